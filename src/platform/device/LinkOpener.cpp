/*
 * Checks an address, notes it in a bounded list, then passes it to SDL unless the environment
 * calls for recording only. The order in OpenLink matters: a refused address never reaches the
 * list, while an accepted one is listed even if SDL then fails to open it. The list is shared by
 * the whole process, and its mutex is held for each read and change.
 */
#include "platform/device/LinkOpener.h"

#include <SDL_error.h>
#include <SDL_misc.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {
namespace {

constexpr std::size_t MAX_RECORDED = 32;
constexpr std::string_view SCHEMES[] = {"http://", "https://", "mailto:"};

struct Recorded {
    std::mutex mutex;
    std::deque<std::string> links;
};

// The static is built on the first call, which C++ makes thread-safe.
Recorded& Links() {
    static Recorded recorded;
    return recorded;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Non-ASCII is refused too: it brings its own spaces and controls (no-break
// space, line separators, direction marks), and real addresses escape it.
bool IsPlainPrintable(char c) {
    const auto code = static_cast<unsigned char>(c);
    // The strict bounds leave out both space (0x20) and delete (0x7f).
    return code > 0x20 && code < 0x7f;
}

bool ShouldOnlyRecord() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return set("VOSTREL_TEST") || (!set("DISPLAY") && !set("WAYLAND_DISPLAY"));
}

void Record(std::string_view url) {
    Recorded& recorded = Links();
    std::lock_guard lock(recorded.mutex);
    recorded.links.emplace_back(url);
    // Each call adds one link, so dropping one keeps the limit: the 33rd pushes out the first.
    if (recorded.links.size() > MAX_RECORDED) recorded.links.pop_front();
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    if (!std::all_of(url.begin(), url.end(), IsPlainPrintable)) return false;
    // Something must follow the scheme, so a bare "mailto:" is refused. An empty address passes
    // the character check above but fails here.
    return std::any_of(std::begin(SCHEMES), std::end(SCHEMES),
                       [url](std::string_view scheme) { return url.size() > scheme.size() && StartsWithIgnoringCase(url, scheme); });
}

bool OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) return false;
    Record(url);
    if (ShouldOnlyRecord()) return true;
    // SDL_OpenURL needs a terminating NUL, which a string_view does not promise.
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning(fmt::format("Cannot open the link {}: {}", text, SDL_GetError()));
        return false;
    }
    return true;
}

std::vector<std::string> LastOpenedLinks() {
    Recorded& recorded = Links();
    std::lock_guard lock(recorded.mutex);
    return {recorded.links.begin(), recorded.links.end()};
}

void ClearOpenedLinks() {
    Recorded& recorded = Links();
    std::lock_guard lock(recorded.mutex);
    recorded.links.clear();
}

}  // namespace platform
