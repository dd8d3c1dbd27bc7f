/*
 * Paints the pictures of the track dressing into RGBA buffers and wraps each in a deferred
 * texture. The painters run inside the callbacks handed to Texture::Deferred, so whatever they
 * need from the call is captured by value. SignAtlas lays colour blocks on a Canvas and lets
 * Letter blend font glyphs over them, while SignUv computes coordinates on the same grid and has
 * to agree with it. Grain and the flags are created once and shared by later callers; SignAtlas
 * makes a new texture on every call.
 */
#include "content/tracks/TrackSigns.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"
#include "platform/widgets/FontCache.h"
#include "platform/widgets/Text.h"

using platform::Color;
using platform::IVec2;

namespace {

constexpr IVec2 GRAIN{128, 128};
constexpr IVec2 ATLAS{TrackSigns::SIGN_SIZE.x * TrackSigns::SIGN_COLUMNS, TrackSigns::SIGN_SIZE.y* TrackSigns::SIGN_ROWS};

// Background, lettering and stripe of each sign.
struct SignStyle {
    unsigned background, letters, stripe;
};

// Eight styles serve sixteen signs, so signs eight apart, such as 2 and 10, differ only in their
// names.
constexpr SignStyle STYLES[] = {
    {0xffd21f, 0x1a1a1a, 0xd0281e}, {0x1c3f94, 0xffffff, 0xffd21f}, {0xd0281e, 0xffffff, 0x1a1a1a}, {0x1a1a1a, 0xffd21f, 0xffffff},
    {0xffffff, 0x1c3f94, 0xd0281e}, {0x2f8f3a, 0xffffff, 0xffd21f}, {0xf07b1f, 0x1a1a1a, 0xffffff}, {0x6a2c91, 0xffffff, 0x6fd0f0},
};

// Starts as opaque white. Fill also goes through Blend, whose bounds test clips whatever hangs
// over the edge.
struct Canvas {
    IVec2 size;
    std::vector<unsigned char> rgba;

    explicit Canvas(IVec2 s) : size(s), rgba(static_cast<std::size_t>(s.x * s.y * 4), 255) {}

    // Rows bottom first, as textures hold them.
    void Blend(int x, int y, const Color& color, float alpha) {
        if (x < 0 || y < 0 || x >= size.x || y >= size.y || alpha <= 0.f) return;
        unsigned char* p = &rgba[static_cast<std::size_t>((y * size.x + x) * 4)];
        const float c[3] = {color.r, color.g, color.b};
        // Black at alpha 0.25 over white gives 255 * 0.75 = 191.25, stored as 191. Colour parts
        // have to stay within 0 to 1, since the cast to a byte does not clamp.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(std::lround(p[k] * (1.f - alpha) + c[k] * 255.f * alpha));
        p[3] = 255;
    }
    void Fill(int x0, int y0, int x1, int y1, const Color& color) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, color, 1.f);
    }
};

// Writes `text` centred in the box, in the display face, as large as fits.
void Letter(Canvas& canvas, const std::string& text, int x0, int y0, int width, int height, const Color& color) {
    platform::FontCache& fonts = platform::FontCache::Shared();
    const int face = fonts.Face(platform::FONT_SPARTAN_BOLD);
    // Without the face the sign keeps its colours and stays blank.
    if (face < 0) return;
    int size = height;
    float advance = 0.f;
    // Shrinks by two pixels at a time until the text takes at most 92% of the width: a sign's box
    // of 244 pixels leaves about 224 for the name. The advance measured here also centres the line
    // below.
    for (; size > 6; size -= 2) {
        advance = 0.f;
        // Each byte is looked up as one character, so the names have to stay plain ASCII.
        for (char c : text) advance += fonts.GetGlyph({face, static_cast<char32_t>(c), size * 64}).advance;
        if (advance <= static_cast<float>(width) * 0.92f) break;
    }
    const platform::FontMetrics metrics = fonts.Metrics(face, size * 64);
    float pen = static_cast<float>(x0) + (static_cast<float>(width) - advance) * 0.5f;
    const float baseline = static_cast<float>(y0) + (static_cast<float>(height) - metrics.ascender * 0.8f) * 0.5f;
    for (char c : text) {
        const platform::Glyph& glyph = fonts.GetGlyph({face, static_cast<char32_t>(c), size * 64});
        // A glyph without a page draws nothing, yet still moves the pen on.
        if (glyph.page) {
            const auto& page = glyph.page->Pixels();
            const IVec2 pageSize = glyph.page->Size();
            const int gx = static_cast<int>(glyph.uvMin.x * static_cast<float>(pageSize.x));
            const int gy = static_cast<int>(glyph.uvMin.y * static_cast<float>(pageSize.y));
            const int gw = static_cast<int>(std::lround(glyph.size.x)), gh = static_cast<int>(std::lround(glyph.size.y));
            const int left = static_cast<int>(std::lround(pen + glyph.offset.x)),
                      bottom = static_cast<int>(std::lround(baseline + glyph.offset.y));
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    // The page's alpha byte serves as coverage; its colour bytes are ignored.
                    const std::size_t i = static_cast<std::size_t>(((gy + y) * pageSize.x + gx + x) * 4 + 3);
                    if (i < page.size()) canvas.Blend(left + x, bottom + y, color, page[i] / 255.f);
                }
        }
        pen += glyph.advance;
    }
}

std::shared_ptr<platform::Texture> FlagOf(std::function<Color(int x, int y)> paint) {
    constexpr IVec2 SIZE{64, 40};
    // Copies `paint` into the callback, which may run after this function has returned.
    return platform::Texture::Deferred(SIZE, [paint] {
        Canvas canvas(SIZE);
        for (int y = 0; y < SIZE.y; ++y)
            for (int x = 0; x < SIZE.x; ++x) canvas.Blend(x, y, paint(x, y), 1.f);
        return canvas.rgba;
    });
}

}  // namespace

const std::vector<std::string>& TrackSigns::SponsorNames() {
    static const std::vector<std::string> names = {
        "RUSTBELT OIL", "KORVAN TYRES",  "CLAYMORE",   "HOTWIRE",   "DUSTDEVIL",     "BRENNER BRAKES", "SIXGUN",    "MUDCAT",
        "VOLTARA",      "REDLINE RADIO", "OXBOW FEED", "GRITSTONE", "PISTOL PETE'S", "HAULMARK",       "QUIKSPARK", "TALLGRASS",
    };
    return names;
}

std::shared_ptr<platform::Texture> TrackSigns::SignAtlas(unsigned seed, bool lit) {
    return platform::Texture::Deferred(
        ATLAS,
        [seed, lit] {
            Canvas canvas(ATLAS);
            const auto& names = SponsorNames();
            for (int index = 0; index < SIGN_COUNT; ++index) {
                // The seed shifts the styles but leaves the names in place: with seed 3, sign 6
                // takes style (6 + 3) % 8 = 1, white on blue.
                const SignStyle& style = STYLES[(static_cast<unsigned>(index) + seed) % std::size(STYLES)];
                const int x0 = (index % SIGN_COLUMNS) * SIGN_SIZE.x, y0 = (index / SIGN_COLUMNS) * SIGN_SIZE.y;
                const float glow = lit ? 1.f : 0.9f;
                const auto shade = [glow](unsigned hex) {
                    const Color c = Color::FromHex(hex);
                    return Color{std::min(c.r * glow, 1.f), std::min(c.g * glow, 1.f), std::min(c.b * glow, 1.f), 1.f};
                };
                canvas.Fill(x0, y0, x0 + SIGN_SIZE.x, y0 + SIGN_SIZE.y, shade(style.background));
                canvas.Fill(x0, y0, x0 + SIGN_SIZE.x, y0 + 3, shade(style.stripe));
                canvas.Fill(x0, y0 + SIGN_SIZE.y - 3, x0 + SIGN_SIZE.x, y0 + SIGN_SIZE.y, shade(style.stripe));
                // Painted after the stripes, so the dark left edge runs the full height of the
                // sign.
                canvas.Fill(x0, y0, x0 + 2, y0 + SIGN_SIZE.y, shade(0x202020));
                // The inset keeps the text box clear of the edge and the three-pixel stripes,
                // leaving 244 by 24 pixels.
                Letter(canvas, names[static_cast<std::size_t>(index) % names.size()], x0 + 6, y0 + 4, SIGN_SIZE.x - 12, SIGN_SIZE.y - 8,
                       shade(style.letters));
            }
            return canvas.rgba;
        },
        platform::Texture::Filter::Linear, platform::Texture::Wrap::Clamp, true);
}

// Indices from 0 up may run past the last sign and wrap: 21 gives the same as 5, column 1 and row
// 2, so x runs from 256.5 / 512 to 511.5 / 512 and y from 64.5 / 256 to 95.5 / 256.
void TrackSigns::SignUv(int index, platform::Vec2& low, platform::Vec2& high) {
    const int column = index % SIGN_COLUMNS, row = (index / SIGN_COLUMNS) % SIGN_ROWS;
    // Half a pixel in, so that filtering never reaches the next sign.
    low = {(static_cast<float>(column * SIGN_SIZE.x) + 0.5f) / static_cast<float>(ATLAS.x),
           (static_cast<float>(row * SIGN_SIZE.y) + 0.5f) / static_cast<float>(ATLAS.y)};
    high = {(static_cast<float>((column + 1) * SIGN_SIZE.x) - 0.5f) / static_cast<float>(ATLAS.x),
            (static_cast<float>((row + 1) * SIGN_SIZE.y) - 0.5f) / static_cast<float>(ATLAS.y)};
}

std::shared_ptr<platform::Texture> TrackSigns::Grain() {
    static const auto texture = platform::Texture::Deferred(
        GRAIN,
        [] {
            std::vector<unsigned char> rgba(static_cast<std::size_t>(GRAIN.x * GRAIN.y * 4), 255);
            // Two octaves of a small hash noise, plus scattered dark clods.
            const auto hash = [](int x, int y) {
                // Masking with 127 repeats the noise every 128 pixels, the size of the tile, so
                // offsets past the edge stay in step with it.
                unsigned h = static_cast<unsigned>(x & 127) * 374761393u + static_cast<unsigned>(y & 127) * 668265263u;
                h = (h ^ (h >> 13)) * 1274126177u;
                return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
            };
            const auto smooth = [&](int x, int y, int cell) {
                const int x0 = x / cell, y0 = y / cell;
                const float fx = static_cast<float>(x % cell) / static_cast<float>(cell),
                            fy = static_cast<float>(y % cell) / static_cast<float>(cell);
                const int wrap = GRAIN.x / cell;
                // Wrapping the lattice index closes the tile, provided `cell` divides 128: at x
                // 120 with cell 16, x0 is 7 and fx is 0.5, halfway between points 7 and 0.
                const auto at = [&](int cx, int cy) { return hash((cx % wrap) * 7, (cy % wrap) * 13); };
                const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
                const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
                return top + (bottom - top) * fy;
            };
            for (int y = 0; y < GRAIN.y; ++y)
                for (int x = 0; x < GRAIN.x; ++x) {
                    float v = 0.9f + 0.06f * smooth(x, y, 16) + 0.05f * hash(x, y);
                    // Roughly 1.5% of the pixels pass this and drop by 0.12, to 0.78 at the
                    // darkest. Without a clod the value can reach 1.01, which the clamp cuts to 1.
                    if (hash(x + 31, y + 17) > 0.985f) v -= 0.12f;
                    const auto c = static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f);
                    unsigned char* p = &rgba[static_cast<std::size_t>((y * GRAIN.x + x) * 4)];
                    p[0] = p[1] = p[2] = c;
                }
            return rgba;
        },
        platform::Texture::Filter::Linear, platform::Texture::Wrap::Repeat, true);
    return texture;
}

std::shared_ptr<platform::Texture> TrackSigns::GreenFlag() {
    static const auto texture = FlagOf([](int, int) { return Color::FromHex(0x1f9e3a); });
    return texture;
}

std::shared_ptr<platform::Texture> TrackSigns::WhiteFlag() {
    static const auto texture = FlagOf([](int, int) { return Color::FromHex(0xf4f4f0); });
    return texture;
}

std::shared_ptr<platform::Texture> TrackSigns::ChequeredFlag() {
    // Squares of 8 pixels make 8 columns by 5 rows, dark at the bottom left; pixel (9, 3) adds 1 +
    // 0, which is odd, and is light.
    static const auto texture =
        FlagOf([](int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? Color::FromHex(0x111111) : Color::FromHex(0xf4f4f0); });
    return texture;
}
