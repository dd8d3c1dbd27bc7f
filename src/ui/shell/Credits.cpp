/*
 * Keeps the credits in constant tables and hands them out as read-only views, which stay valid for
 * the whole run.
 */
#include "ui/shell/Credits.h"

#include <array>

namespace {

// The size is written out: a twentieth entry does not compile until it is raised, and a size too
// large leaves blank entries at the end. "{fmt}" holds braces, so a name must be passed to a
// formatter as an argument, not as the format string.
constexpr std::array<Credits::Entry, 19> LIBRARIES{{
    {"SDL2", "window, input and links", "zlib"},
    {"OpenGL ES", "drawing", "Khronos"},
    {"Bullet Physics", "rigid bodies", "zlib"},
    {"OpenAL Soft", "positional sound", "LGPL 2"},
    {"GLM", "vectors and rotations", "MIT"},
    {"FreeType", "glyphs", "FreeType"},
    {"stb_image", "images", "public domain"},
    {"{fmt}", "formatting", "MIT"},
    {"JSON for Modern C++", "JSON", "MIT"},
    {"Boost.Describe", "reflection", "Boost 1.0"},
    {"libcurl", "HTTP client", "curl"},
    {"cpp-httplib", "HTTP server", "MIT"},
    {"ENet", "room transport", "MIT"},
    {"SQLite", "server storage", "public domain"},
    {"SQLiteCpp", "server storage", "MIT"},
    {"libsodium", "sealing and tokens", "ISC"},
    {"zlib", "compression", "zlib"},
    {"Minizip", "zip files", "zlib"},
    {"CLI11", "command lines", "BSD 3"},
}};

constexpr std::array<Credits::Entry, 2> FONTS{{
    {"Play", "body text", "SIL OFL 1.1"},
    {"League Spartan", "titles and numbers", "SIL OFL 1.1"},
}};

}  // namespace

namespace Credits {

std::span<const Entry> Libraries() {
    return LIBRARIES;
}

std::span<const Entry> Fonts() {
    return FONTS;
}

}  // namespace Credits
