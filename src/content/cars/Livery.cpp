/*
 * Paints the cars' skins pixel by pixel in memory and hands them out as textures. A seeded
 * generator deals each driver fixed colours, a pattern, a number and a sponsor; PaintLivery lays
 * that design on a canvas for one car class, patterns first and lettering over them, and turns it
 * into RGBA bytes. LiveryTexture wraps that work in a deferred texture, shared while something
 * holds it. Resource paths reach it through the finder that InstallLiveryFinder sets, so that call
 * has to come before any path is looked up. The cockpit and wheel textures depend on no driver and
 * are kept for the whole run.
 */
#include "content/cars/Livery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <utility>

#include "content/cars/CarClasses.h"
#include "content/cars/CarModel.h"
#include "content/cars/LiveryLayout.h"
#include "core/util/EnumHelpers.h"
#include "platform/render/Texture.h"
#include "platform/widgets/FontCache.h"
#include "platform/widgets/Text.h"

namespace {

using LiveryLayout::UvRect;
using platform::Color;
using platform::Vec2;
using Driver = GameConstants::Driver;
using CarTypes = GameConstants::CarTypes;
using VOQ::Util::Helpers::EnumHelpers;

constexpr int SIZE = LiveryLayout::TEXTURE_SIZE;
/// Fixed seed of the liveries' own generator: the same designs every run, and the race's
/// random numbers untouched.
constexpr unsigned DESIGN_SEED = 0x5EED'CA75u;

// The order matters: Designs picks entries 0, 2 and 6 by index as candidate accents, and the
// shuffled colour pairs are made of indices into this table. Moving, adding or removing a paint
// therefore repaints the drivers.
const std::array<Color, 17> PAINTS{{
    {0.86f, 0.07f, 0.07f, 1.f},  // red
    {1.f, 0.45f, 0.f, 1.f},      // orange
    {1.f, 0.82f, 0.05f, 1.f},    // yellow
    {0.55f, 0.9f, 0.1f, 1.f},    // lime
    {0.04f, 0.58f, 0.22f, 1.f},  // green
    {0.f, 0.62f, 0.62f, 1.f},    // teal
    {0.1f, 0.72f, 1.f, 1.f},     // sky
    {0.08f, 0.24f, 0.86f, 1.f},  // blue
    {0.05f, 0.09f, 0.38f, 1.f},  // navy
    {0.45f, 0.14f, 0.78f, 1.f},  // purple
    {0.92f, 0.1f, 0.6f, 1.f},    // magenta
    {1.f, 0.5f, 0.72f, 1.f},     // pink
    {0.96f, 0.96f, 0.94f, 1.f},  // white
    {0.06f, 0.06f, 0.07f, 1.f},  // black
    {0.7f, 0.72f, 0.76f, 1.f},   // silver
    {0.5f, 0.04f, 0.1f, 1.f},    // maroon
    {0.88f, 0.66f, 0.14f, 1.f},  // gold
}};
constexpr Color WHITE{0.97f, 0.97f, 0.95f, 1.f};
constexpr Color BLACK{0.04f, 0.04f, 0.05f, 1.f};

// Straight-line distance in RGB, alpha ignored: 0 for equal colours, about 1.73 between pure black
// and pure white.
float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Perceived brightness; the weights add up to 1, so colours in 0..1 give 0..1 and callers can
// split light from dark at 0.5.
float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Goes from `a` at t = 0 to `b` at t = 1. `t` is not clamped here, so callers keep it in range,
// and the result is opaque whatever the inputs' alpha.
Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

/// Of `choices`, the one farthest from the nearer of `a` and `b`.
Color Contrasting(const std::vector<Color>& choices, const Color& a, const Color& b) {
    // `choices` must not be empty. The starting distance of -1 lets the first candidate win even
    // when it equals `a` or `b`, and the strict comparison below gives ties to the earlier
    // candidate, so the order of the list is a preference.
    Color best = choices.front();
    float bestDistance = -1.f;
    for (const Color& c : choices) {
        const float d = std::min(Distance(c, a), Distance(c, b));
        if (d > bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

// These lists are indexed with a random draw modulo their length, so adding a word also changes
// which words existing drivers get. Text draws byte by byte, so the entries have to stay plain
// ASCII.
const char* const SPONSOR_FRONTS[] = {"CLAY", "GRIT", "IRON", "DUST",  "BOLT",  "TORQ",   "APEX", "ROCK",  "SLICK", "FLINT",
                                      "MUD",  "KROM", "VALE", "RIDGE", "BRASS", "COPPER", "OAK",  "STONE", "HAWK",  "RUST"};
const char* const SPONSOR_BACKS[] = {"LINE", "TEK", "WORKS", "MAX", "FLO", "FORGE", "CO", "PRO", "DYNE", "HAUS", "TON", "VILLE"};
const char* const BUSINESSES[] = {"TRUCKING",   "EXCAVATING", "AUTO PARTS", "CONCRETE", "FENCING",   "TIRE & WHEEL", "FEED & SEED",
                                  "MACHINE",    "PLUMBING",   "DIESEL",     "ROOFING",  "GRAVEL",    "WELDING",      "TOWING",
                                  "LANDSCAPES", "STEEL",      "LUMBER",     "PAVING",   "HYDRAULICS"};

/// Every driver's design, drawn once: colour pairs and numbers dealt out without repeats.
const std::vector<LiveryDesign>& Designs() {
    // Built on the first call and kept, so a driver's design is the same for each car class and
    // each repaint.
    static const std::vector<LiveryDesign> designs = [] {
        const int drivers = EnumHelpers::GetLength<Driver>();
        // One generator feeds both shuffles and then the draws inside the loop. An extra or
        // missing draw shifts the designs of all the drivers after it, so new random details
        // change existing liveries.
        std::mt19937 random(DESIGN_SEED);
        std::vector<std::pair<int, int>> pairs;
        // Pairs are ordered, so red with blue and blue with red are two different designs. The 0.6
        // limit drops colours too alike to read at speed: white and silver are about 0.40 apart
        // and are left out, red and blue about 1.12 and stay.
        for (int a = 0; a < static_cast<int>(PAINTS.size()); ++a)
            for (int b = 0; b < static_cast<int>(PAINTS.size()); ++b)
                if (a != b && Distance(PAINTS[a], PAINTS[b]) > 0.6f) pairs.emplace_back(a, b);
        std::shuffle(pairs.begin(), pairs.end(), random);
        std::vector<int> numbers;
        for (int n = 1; n <= 99; ++n) numbers.push_back(n);
        std::shuffle(numbers.begin(), numbers.end(), random);
        std::vector<LiveryDesign> made;
        for (int i = 0; i < drivers; ++i) {
            LiveryDesign d;
            // The shuffled list is dealt from the front, so pairs repeat only once there are more
            // drivers than pairs; the modulo then starts over instead of reading past the end.
            const auto [p, s] = pairs[static_cast<std::size_t>(i) % pairs.size()];
            d.primary = PAINTS[p];
            d.secondary = PAINTS[s];
            // The accent has to stand out from both base colours, since it edges one against the
            // other. The number chooses from a shorter list of white, black and yellow.
            d.accent = Contrasting({WHITE, BLACK, PAINTS[2], PAINTS[0], PAINTS[6]}, d.primary, d.secondary);
            d.number = Contrasting({WHITE, BLACK, PAINTS[2]}, d.primary, d.secondary);
            // The outline is the opposite of the number's brightness, so the digits stay legible
            // on whichever pattern colour lies behind them.
            d.numberOutline = Luma(d.number) > 0.5f ? BLACK : WHITE;
            // Patterns go round in driver order, so neighbouring drivers differ: driver 0 and
            // driver 6 share one, drivers 0 to 5 do not.
            d.pattern = static_cast<LiveryDesign::Pattern>(i % 6);
            const int n = numbers[static_cast<std::size_t>(i) % numbers.size()];
            // A few drivers carry a letter after their number, as the sport's stars do.
            const char* const SUFFIXES[] = {"", "", "", "", "", "", "W", "X", "S", "K"};
            // Six of the ten suffixes are blank, so about four drivers in ten get a letter. From
            // the 100th driver on, the numbers 1 to 99 come round again, and the "J", which is not
            // among the suffixes, keeps those texts apart from the first round. That branch makes
            // no random draw.
            d.numberText = std::to_string(n) + (i >= static_cast<int>(numbers.size()) ? "J" : SUFFIXES[random() % 10]);
            d.sponsor =
                std::string(SPONSOR_FRONTS[random() % std::size(SPONSOR_FRONTS)]) + SPONSOR_BACKS[random() % std::size(SPONSOR_BACKS)];
            d.business = BUSINESSES[random() % std::size(BUSINESSES)];
            made.push_back(std::move(d));
        }
        return made;
    }();
    return designs;
}

// ---- the painter ----

/// Linear RGB pixels, rows bottom first, at the texture's size.
struct Canvas {
    // Starts white, so texels that no region or swatch covers stay white.
    std::vector<Color> pixels = std::vector<Color>(static_cast<std::size_t>(SIZE * SIZE), Color{1.f, 1.f, 1.f, 1.f});

    // Unchecked: the caller has to stay inside the canvas. Pattern and Swatches write through it
    // directly and so rely on the layout's rectangles lying within 0..1.
    Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y * SIZE + x)]; }
    void Blend(int x, int y, const Color& c, float coverage) {
        // Lettering and panels may run past the texture's edge, so pixels outside are dropped here
        // instead of wrapping into the next row.
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE || coverage <= 0.f) return;
        Color& p = At(x, y);
        p = Mix(p, c, std::min(coverage, 1.f));
    }
};

// Half open: x0 and y0 belong to the rectangle, x1 and y1 are one past it, so rectangles that
// share an edge neither overlap nor leave a gap.
struct PixelRect {
    int x0, y0, x1, y1;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

// Rounds each corner by itself instead of rounding a size, so two regions with a common edge in
// texture coordinates land on the same pixel border.
PixelRect Pixels(const UvRect& r) {
    return {static_cast<int>(std::lround(r.min.x * SIZE)), static_cast<int>(std::lround(r.min.y * SIZE)),
            static_cast<int>(std::lround(r.max.x * SIZE)), static_cast<int>(std::lround(r.max.y * SIZE))};
}

/// A region-local sub-rectangle in pixels.
PixelRect Sub(const UvRect& region, Vec2 min, Vec2 max) {
    return Pixels(UvRect{region.At(min), region.At(max)});
}

/// Fills a region with the design's pattern, laid out from the car's front (at the region's
/// right when `frontAtRight`) to its back; `stretch` widens the pattern's cells.
void Pattern(Canvas& canvas, const LiveryDesign& d, const UvRect& region, bool frontAtRight, float stretch) {
    const PixelRect r = Pixels(region);
    // Width over height. Multiplying `a` by it measures the length in region heights, the same
    // unit as `up`, which keeps dots round, checks square and stars even on long regions.
    const float aspect = static_cast<float>(r.Width()) / static_cast<float>(std::max(r.Height(), 1)) * stretch;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Half a pixel is added to sample at pixel centres, so `u` and `up` stay strictly
            // between 0 and 1 and a pattern mirrors exactly when `u` is flipped.
            const float u = (static_cast<float>(x - r.x0) + 0.5f) / static_cast<float>(r.Width());
            const float up = (static_cast<float>(y - r.y0) + 0.5f) / static_cast<float>(r.Height());
            // From here on `a` is 0 at the front and 1 at the back, so the cases below need not
            // know which side they paint.
            const float a = frontAtRight ? 1.f - u : u;
            Color c = d.primary;
            switch (d.pattern) {
                case LiveryDesign::Pattern::Stripes: {
                    // The band is 0.26 of the height wide and its centre rises from 0.42 at the
                    // front to 0.67 at the back. Between 0.13 and 0.145 from the centre the
                    // primary shows through, which sets the accent pinstripe off from the band.
                    const float centre = 0.42f + 0.25f * a;  // a band that climbs towards the back
                    const float off = std::abs(up - centre);
                    if (off < 0.13f)
                        c = d.secondary;
                    else if (off < 0.17f && off > 0.145f)
                        c = d.accent;
                    break;
                }
                case LiveryDesign::Pattern::Flames: {
                    // The absolute sine gives three and a half tongues over the height, and the
                    // power narrows them into points.
                    const float tongue = std::pow(std::abs(std::sin(up * 3.1416f * 3.5f + 0.4f)), 2.5f);
                    // Long regions get shorter flames in proportion: at an aspect of 4 they reach
                    // from 0.18 to 0.60 of the length, at 8 from 0.09 to 0.30. The lower limit of
                    // 0.5 stops the reach from growing without bound on narrow regions.
                    const float reach = (0.18f + 0.42f * tongue) / std::max(aspect / 4.f, 0.5f);
                    if (a < reach - 0.025f)
                        c = d.secondary;
                    else if (a < reach)
                        c = d.accent;
                    break;
                }
                case LiveryDesign::Pattern::Fade: {
                    // A halftone: the secondary's dots grow from nothing at a = 0.2 to full cover
                    // at 0.75. At a = 0.475, `t` is 0.5 and a dot's radius is 0.36 of a cell. The
                    // corner of a cell is 0.707 from its centre, so the factor 0.72 closes the
                    // last gaps just before `t` reaches 1.
                    const float t = std::clamp((a - 0.2f) / 0.55f, 0.f, 1.f);
                    const float cell = 0.09f;
                    const float cx = std::fmod(a * aspect, cell) / cell - 0.5f, cy = std::fmod(up, cell) / cell - 0.5f;
                    if (t >= 1.f || std::sqrt(cx * cx + cy * cy) < 0.72f * t) c = d.secondary;
                    break;
                }
                case LiveryDesign::Pattern::Checks: {
                    if (a > 0.62f) {
                        // Checks are 0.16 of the height on a side. At an aspect of 4, a = 0.7 and
                        // up = 0.5 give i = 17 and j = 3; the sum 20 is even, so the cell takes
                        // the secondary.
                        const int i = static_cast<int>(std::floor(a * aspect / 0.16f)), j = static_cast<int>(std::floor(up / 0.16f));
                        c = ((i + j) % 2 == 0) ? d.secondary : WHITE;
                    } else if (a > 0.58f) {
                        c = d.accent;
                    }
                    break;
                }
                case LiveryDesign::Pattern::Stars: {
                    // The lower band tapers towards the back, from 0.2 of the height to 0.1,
                    // because its bottom edge rises while its top stays at 0.32.
                    if (up < 0.32f && up > 0.12f + 0.1f * a) c = d.secondary;
                    // Five-pointed stars on a grid, every other row shifted.
                    const float cell = 0.3f;
                    const float gx = a * aspect / cell, gy = up / cell;
                    const float row = std::floor(gy);
                    const float fx = gx + (static_cast<int>(row) % 2 == 0 ? 0.f : 0.5f);
                    const float sx = (fx - std::floor(fx) - 0.5f), sy = (gy - row - 0.5f);
                    const float radius = std::sqrt(sx * sx + sy * sy);
                    const float angle = std::atan2(sy, sx) + 3.1416f / 2.f;
                    // The cosine gives the outline five lobes, with a radius between 0.07 and 0.33
                    // of a cell. That is under half a cell, so a star does not touch its
                    // neighbours.
                    const float star = 0.2f + 0.13f * std::cos(5.f * angle);
                    if (up > 0.4f && radius < star * 0.9f) c = d.accent;
                    break;
                }
                case LiveryDesign::Pattern::Scallops: {
                    for (const float centre : {0.25f, 0.55f, 0.82f}) {
                        // Each spear is widest at the front and closes to a point at 0.55 + 0.3 *
                        // centre of the length: about 0.63, 0.72 and 0.80 from the lowest to the
                        // highest.
                        const float half = 0.12f * std::max(0.f, 1.f - a / (0.55f + 0.3f * centre));
                        const float off = std::abs(up - centre);
                        if (off < half)
                            c = d.secondary;
                        else if (off < half + 0.025f && half > 0.f)
                            c = d.accent;
                    }
                    break;
                }
            }
            canvas.At(x, y) = c;
        }
}

/// A face loaded once for the liveries' own glyph cache, kept apart from the interface's.
struct Fonts {
    // Has to be declared before the two faces: members are initialised in this order, and both
    // faces are loaded through the cache.
    platform::FontCache cache;
    int number = cache.Face(platform::FONT_SPARTAN_BOLD);
    int words = cache.Face(platform::FONT_PLAY_BOLD);
};
Fonts& LiveryFonts() {
    static Fonts fonts;
    return fonts;
}

struct TextStyle {
    int face;
    int slantMilli;
    bool embolden;
};

/// Draws `text` as big as fits in `box`, centred, filled with `fill` inside an outline
/// `outlineShare` of its height wide (none at 0).
void Text(Canvas& canvas, const std::string& text, const PixelRect& box, const TextStyle& style, const Color& fill, const Color& outline,
          float outlineShare) {
    Fonts& fonts = LiveryFonts();
    // A negative face draws nothing, as do an empty text and a box too small to hold a letter; the
    // livery is then painted without that text.
    if (style.face < 0 || text.empty() || box.Width() <= 2 || box.Height() <= 2) return;
    const auto keyAt = [&](char32_t c, int px, int outline26) {
        // Sizes and outlines are in 1/64 pixel, hence the factor of 64. The outline is part of the
        // key, so a stroked glyph and its plain form are separate entries.
        return platform::GlyphKey{style.face, c, px * 64, style.embolden, style.slantMilli, outline26};
    };
    // Measure at a trial size, then scale to fit; sizes step by 4 px so the cache stays small.
    constexpr int TRIAL = 64;
    float width = 0.f, top = 0.f, bottom = 0.f;
    // One byte is one glyph. The casts through unsigned char keep bytes above 127 from turning
    // into huge code points where char is signed.
    for (const char c : text) {
        const platform::Glyph& g = fonts.cache.GetGlyph(keyAt(static_cast<unsigned char>(c), TRIAL, 0));
        width += g.advance;
        // Heights are measured from the baseline, upwards. Both limits start at 0, so the measured
        // height includes the baseline even if no glyph touches it.
        top = std::max(top, g.offset.y + g.size.y);
        bottom = std::min(bottom, g.offset.y);
    }
    if (width <= 0.f || top - bottom <= 0.f) return;
    // Leaves room for the outline on both sides: a share of 0.08 makes the text count as 1.16
    // times its size.
    const float margin = 1.f + 2.f * outlineShare;
    const float scale =
        std::min(static_cast<float>(box.Width()) / (width * margin), static_cast<float>(box.Height()) / ((top - bottom) * margin));
    // Rounds down so that the text still fits: a scale of 1.7 gives 108.8, which becomes 108 px.
    // The minimum of 8 px can exceed a tiny box; the clipping further down limits what spills
    // over.
    const int px = std::max(8, static_cast<int>(std::floor(static_cast<float>(TRIAL) * scale / 4.f)) * 4);
    const float s = static_cast<float>(px) / TRIAL;
    const float penStart = static_cast<float>(box.x0) + 0.5f * (static_cast<float>(box.Width()) - width * s);
    // Centres the ink's height, then lifts the baseline by the part that hangs below it; `bottom`
    // is zero or negative.
    const float baseline = static_cast<float>(box.y0) + 0.5f * (static_cast<float>(box.Height()) - (top - bottom) * s) - bottom * s;
    const int outline26 = static_cast<int>(outlineShare * (top - bottom) * s * 64.f);
    // The outlines of the whole text go down before the fills, so one letter's outline cannot
    // cover the fill of its neighbour.
    for (const bool stroke : {true, false}) {
        if (stroke && outline26 <= 0) continue;
        float pen = penStart;
        for (const char c : text) {
            const platform::Glyph& g = fonts.cache.GetGlyph(keyAt(static_cast<unsigned char>(c), px, stroke ? outline26 : 0));
            // The pen moves by the plain glyph's advance in both passes, so the fill stays centred
            // in its outline.
            const platform::Glyph& advance = fonts.cache.GetGlyph(keyAt(static_cast<unsigned char>(c), px, 0));
            // A glyph without a page has nothing to draw but still moves the pen below.
            if (g.page) {
                const std::vector<unsigned char>& page = g.page->Pixels();
                const platform::IVec2 pageSize = g.page->Size();
                const int gx0 = static_cast<int>(std::lround(g.uvMin.x * static_cast<float>(pageSize.x)));
                const int gy0 = static_cast<int>(std::lround(g.uvMin.y * static_cast<float>(pageSize.y)));
                const int x0 = static_cast<int>(std::lround(pen + g.offset.x)), y0 = static_cast<int>(std::lround(baseline + g.offset.y));
                for (int y = 0; y < static_cast<int>(g.size.y); ++y)
                    for (int x = 0; x < static_cast<int>(g.size.x); ++x) {
                        // The page holds four bytes a pixel, and the fourth is read as coverage.
                        const std::size_t i =
                            (static_cast<std::size_t>(gy0 + y) * static_cast<std::size_t>(pageSize.x) + static_cast<std::size_t>(gx0 + x)) *
                                4 +
                            3;
                        const int tx = x0 + x, ty = y0 + y;
                        // Lets edges and rounding run two pixels past the box, and cuts off the
                        // rest.
                        if (tx < box.x0 - 2 || tx >= box.x1 + 2 || ty < box.y0 - 2 || ty >= box.y1 + 2) continue;
                        canvas.Blend(tx, ty, stroke ? outline : fill, static_cast<float>(page[i]) / 255.f);
                    }
            }
            pen += advance.advance;
        }
    }
}

// The face is left at 0 in both styles and filled in by Number and Words, so that setting up these
// constants does not load any font.
const TextStyle NUMBER_STYLE{0, 220, true};
const TextStyle WORD_STYLE{0, 140, false};

void Number(Canvas& canvas, const LiveryDesign& d, const PixelRect& box) {
    TextStyle style = NUMBER_STYLE;
    style.face = LiveryFonts().number;
    Text(canvas, d.numberText, box, style, d.number, d.numberOutline, 0.08f);
}

void Words(Canvas& canvas, const std::string& words, const PixelRect& box, const Color& fill, const Color& outline) {
    TextStyle style = WORD_STYLE;
    style.face = LiveryFonts().words;
    // With an outline share of 0 the stroke pass is skipped, so `outline` has no effect on the
    // result.
    Text(canvas, words, box, style, fill, outline, 0.f);
}

/// A sponsor panel: a rounded band of the accent's opposite with the name on it and the
/// business line under it.
void SponsorPanel(Canvas& canvas, const LiveryDesign& d, const PixelRect& box, bool withBusiness) {
    // Of the accents that Designs deals, white, yellow and sky are light and get a black panel;
    // red and black get a white one. The inks follow from that: white and the accent on black,
    // darkened primary and black on white.
    const Color back = Luma(d.accent) > 0.5f ? BLACK : WHITE;
    const Color ink = Luma(back) > 0.5f ? Mix(d.primary, BLACK, 0.2f) : WHITE;
    const Color ink2 = Luma(back) > 0.5f ? BLACK : d.accent;
    const float radius = 0.25f * static_cast<float>(box.Height());
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            // How far the pixel lies beyond the straight part of the panel, 0 in the middle. Only
            // in the corners are both distances above 0, which rounds them.
            const float dx = std::max({0.f, static_cast<float>(box.x0) + radius - static_cast<float>(x),
                                       static_cast<float>(x) - (static_cast<float>(box.x1) - radius)});
            const float dy = std::max({0.f, static_cast<float>(box.y0) + radius - static_cast<float>(y),
                                       static_cast<float>(y) - (static_cast<float>(box.y1) - radius)});
            // The half pixel softens the edge. With a height of 40 the radius is 10; a pixel 3 in
            // and 3 up from a corner is 9.9 from the arc's centre and gets a coverage of about
            // 0.6.
            canvas.Blend(x, y, back, std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f));
        }
    const int pad = std::max(1, box.Height() / 10);
    if (withBusiness) {
        // The name takes the upper 65 percent. With a height of 40 the padding is 4 and the split
        // is at 14, so the name fills rows 14 to 36 and the trade rows 4 to 14, set in by 12 on
        // both sides.
        const int split = box.y0 + box.Height() * 35 / 100;
        Words(canvas, d.sponsor, {box.x0 + pad, split, box.x1 - pad, box.y1 - pad}, ink, ink);
        Words(canvas, d.business, {box.x0 + 3 * pad, box.y0 + pad, box.x1 - 3 * pad, split}, ink2, ink2);
    } else {
        Words(canvas, d.sponsor, {box.x0 + pad, box.y0 + pad, box.x1 - pad, box.y1 - pad}, ink, ink);
    }
}

void Swatches(Canvas& canvas, const LiveryDesign& d, int seed) {
    // `seed` must not be negative; its remainder by 3 picks the colour of cell 12: light metal,
    // the secondary or near black.
    const Color cage = seed % 3 == 0 ? Color{0.72f, 0.74f, 0.78f, 1.f} : seed % 3 == 1 ? d.secondary : Color{0.1f, 0.1f, 0.11f, 1.f};
    // The position in this list is the cell's number, so a new order would recolour whatever
    // samples these cells.
    const std::array<Color, LiveryLayout::SWATCH_COUNT> colours{{
        d.primary,
        d.secondary,
        d.accent,
        {0.05f, 0.05f, 0.06f, 1.f},
        {0.78f, 0.78f, 0.8f, 1.f},
        {0.09f, 0.09f, 0.09f, 1.f},
        WHITE,
        d.secondary,
        {0.03f, 0.05f, 0.09f, 1.f},
        Mix(d.primary, WHITE, 0.15f),
        {0.16f, 0.16f, 0.17f, 1.f},
        WHITE,
        cage,
        {0.8f, 0.05f, 0.04f, 1.f},
        d.number,
        {0.14f, 0.14f, 0.15f, 1.f},
    }};
    const PixelRect all = Pixels(LiveryLayout::SWATCHES);
    const int cw = all.Width() / 2, ch = all.Height() / 8;
    for (int i = 0; i < LiveryLayout::SWATCH_COUNT; ++i) {
        // Cells run down from the top of the first column, then the second: cell 11 is column 1,
        // row 3. The canvas's rows count upwards, so the row is subtracted from the top edge.
        const int column = i / 8, row = i % 8;
        const int x0 = all.x0 + column * cw, y1 = all.y1 - row * ch;
        for (int y = y1 - ch; y < y1; ++y)
            for (int x = x0; x < x0 + cw; ++x) canvas.At(x, y) = colours[static_cast<std::size_t>(i)];
    }
}

std::vector<unsigned char> Bytes(const Canvas& canvas) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(SIZE * SIZE * 4));
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const Color& c = canvas.pixels[i];
        // Clamped before the conversion, because a value outside 0..1 would not fit a byte.
        // Rounding sends 0.5 to 128. Row order stays as in the canvas, bottom first.
        rgba[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255.f));
        rgba[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255.f));
        rgba[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255.f));
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

const CarClass& ClassOf(CarTypes type) {
    for (const CarClass& car : CAR_CLASSES)
        if (car.type == type) return car;
    // An unknown type falls back to the first class, so painting has a class to ask for its spots.
    return CAR_CLASSES.front();
}

/// Every livery's resource path, and whose it is.
const std::map<std::string, std::pair<Driver, CarTypes>>& Paths() {
    static const std::map<std::string, std::pair<Driver, CarTypes>> paths = [] {
        std::map<std::string, std::pair<Driver, CarTypes>> made;
        for (const CarClass& car : CAR_CLASSES)
            for (int i = 0; i < EnumHelpers::GetLength<Driver>(); ++i) {
                const auto driver = static_cast<Driver>(i);
                // `emplace` leaves an existing entry alone, so if two liveries had the same path,
                // the first would keep it.
                made.emplace(GameConstants::GetDriverResourcePath(driver, car.type), std::make_pair(driver, car.type));
            }
        return made;
    }();
    return paths;
}

}  // namespace

LiveryDesign DesignFor(Driver driver) {
    const std::vector<LiveryDesign>& designs = Designs();
    const auto index = static_cast<std::size_t>(driver);
    // The cast turns a negative driver into a huge index, so it falls to the house design together
    // with values past the end.
    return index < designs.size() ? designs[index] : designs[static_cast<std::size_t>(GameConstants::HOUSE_DRIVER)];
}

std::vector<unsigned char> PaintLivery(const LiveryDesign& d, CarTypes carType) {
    const CarClass& car = ClassOf(carType);
    const LiverySpots spots = SpotsOf(car);
    Canvas canvas;
    namespace L = LiveryLayout;
    // Patterns overwrite their whole region, so they have to precede the numbers and panels. The
    // right side and right board have their front at the right, which makes both flanks run from
    // nose to tail alike.
    Pattern(canvas, d, L::LEFT_SIDE, false, 1.f);
    Pattern(canvas, d, L::RIGHT_SIDE, true, 1.f);
    Pattern(canvas, d, L::TOP, false, 1.f);
    Pattern(canvas, d, L::NOSE, false, 1.f);
    Pattern(canvas, d, L::TAIL, false, 1.f);
    Pattern(canvas, d, L::BOARD_LEFT, false, 1.f);
    Pattern(canvas, d, L::BOARD_RIGHT, true, 1.f);
    Pattern(canvas, d, L::WING_TOP, false, 1.f);

    // The flanks: number and sponsor, the right side mirrored along the car.
    const auto mirrored = [](Vec2 min, Vec2 max) { return std::make_pair(Vec2(1.f - max.x, min.y), Vec2(1.f - min.x, max.y)); };
    Number(canvas, d, Sub(L::LEFT_SIDE, spots.sideNumberMin, spots.sideNumberMax));
    const auto [rMin, rMax] = mirrored(spots.sideNumberMin, spots.sideNumberMax);
    Number(canvas, d, Sub(L::RIGHT_SIDE, rMin, rMax));
    // A midget's hood is long enough for the sponsor's trade under its name; it also tells a
    // driver's midget livery from the same driver's sprint car.
    const bool business = carType == CarTypes::MidgetCar;
    SponsorPanel(canvas, d, Sub(L::LEFT_SIDE, spots.sideSponsorMin, spots.sideSponsorMax), business);
    const auto [sMin, sMax] = mirrored(spots.sideSponsorMin, spots.sideSponsorMax);
    SponsorPanel(canvas, d, Sub(L::RIGHT_SIDE, sMin, sMax), business);
    Number(canvas, d, Sub(L::TOP, spots.topNumberMin, spots.topNumberMax));
    SponsorPanel(canvas, d, Sub(L::TOP, spots.topSponsorMin, spots.topSponsorMax), false);
    Number(canvas, d, Sub(L::TAIL, {0.2f, 0.3f}, {0.8f, 0.85f}));
    SponsorPanel(canvas, d, Sub(L::NOSE, {0.1f, 0.2f}, {0.9f, 0.6f}), false);
    if (spots.wing) {
        for (const UvRect& board : {L::BOARD_LEFT, L::BOARD_RIGHT}) {
            // On the boards the number stands above the sponsor, with a gap from 0.27 to 0.30; on
            // the wing's top the two lie side by side.
            Number(canvas, d, Sub(board, {0.14f, 0.3f}, {0.86f, 0.92f}));
            SponsorPanel(canvas, d, Sub(board, {0.08f, 0.04f}, {0.92f, 0.27f}), true);
        }
        Number(canvas, d, Sub(L::WING_TOP, {0.45f, 0.12f}, {0.95f, 0.88f}));
        SponsorPanel(canvas, d, Sub(L::WING_TOP, {0.05f, 0.2f}, {0.42f, 0.8f}), false);
    }
    // The lengths of the texts serve as a stable seed: "7W" and "CLAYTEK" give 2 + 7 = 9,
    // remainder 0, so light metal.
    Swatches(canvas, d, static_cast<int>(d.numberText.size() + d.sponsor.size()));
    return Bytes(canvas);
}

std::shared_ptr<platform::Texture> LiveryTexture(Driver driver, CarTypes carType) {
    // Kept only while a car wears it: after many races every driver's livery would
    // otherwise stay in memory once painted.
    static std::map<std::pair<int, int>, std::weak_ptr<platform::Texture>> textures;
    // A reference into the map, so the assignment below stores the new texture in the same entry.
    // An expired entry stays behind empty and is filled again on the next request.
    std::weak_ptr<platform::Texture>& kept = textures[{static_cast<int>(driver), static_cast<int>(carType)}];
    std::shared_ptr<platform::Texture> texture = kept.lock();
    if (!texture) {
        // The painter captures copies of the driver and the type, so it does not depend on this
        // call still running.
        texture = platform::Texture::Deferred(
            {SIZE, SIZE}, [driver, carType] { return PaintLivery(DesignFor(driver), carType); }, platform::Texture::Filter::Linear,
            platform::Texture::Wrap::Clamp, true);
        kept = texture;
    }
    return texture;
}

bool LiveryOf(const std::string& resourcePath, Driver& driver, CarTypes& carType) {
    const auto& paths = Paths();
    const auto found = paths.find(resourcePath);
    // Leaves both outputs untouched when the path is no livery's.
    if (found == paths.end()) return false;
    driver = found->second.first;
    carType = found->second.second;
    return true;
}

void InstallLiveryFinder() {
    GameConstants::SetTextureFinder([](const std::string& path) -> std::shared_ptr<platform::Texture> {
        Driver driver;
        CarTypes carType;
        // The two variables above have no value until LiveryOf succeeds, so they must not be read
        // before this test.
        if (!LiveryOf(path, driver, carType)) return nullptr;
        return LiveryTexture(driver, carType);
    });
}

std::shared_ptr<platform::Texture> CockpitTexture() {
    static const std::shared_ptr<platform::Texture> texture = platform::Texture::Deferred(
        {SIZE / 8, SIZE / 8},
        [] {
            // Only the swatches are sampled; their cells are whole pixels at this size.
            LiveryDesign cockpit;
            cockpit.primary = Color{0.2f, 0.2f, 0.22f, 1.f};
            cockpit.secondary = Color{0.3f, 0.3f, 0.32f, 1.f};
            cockpit.accent = Color{1.f, 0.45f, 0.f, 1.f};
            cockpit.number = WHITE;
            Canvas canvas;
            // Reads just the four colours set above. The seed 2 selects the near-black variant of
            // cell 12.
            Swatches(canvas, cockpit, 2);
            const std::vector<unsigned char> full = Bytes(canvas);
            std::vector<unsigned char> small(static_cast<std::size_t>(SIZE / 8 * SIZE / 8 * 4));
            // Takes one pixel from the middle of each 8 by 8 block: pixel (3, 2) comes from (28,
            // 20) on the full canvas. With flat swatches that loses nothing, and nearest filtering
            // keeps neighbouring cells from mixing.
            for (int y = 0; y < SIZE / 8; ++y)
                for (int x = 0; x < SIZE / 8; ++x)
                    for (int c = 0; c < 4; ++c)
                        small[static_cast<std::size_t>((y * SIZE / 8 + x) * 4 + c)] =
                            full[static_cast<std::size_t>(((y * 8 + 4) * SIZE + x * 8 + 4) * 4 + c)];
            return small;
        },
        platform::Texture::Filter::Nearest, platform::Texture::Wrap::Clamp, false);
    return texture;
}

std::shared_ptr<platform::Texture> WheelTexture() {
    constexpr int WHEEL = 256;
    static const std::shared_ptr<platform::Texture> texture = platform::Texture::Deferred(
        {WHEEL, WHEEL},
        [] {
            // Filled with 255 so that alpha is already opaque; `put` writes just the three
            // colours, without clamping, so they have to be within 0..1.
            std::vector<unsigned char> rgba(static_cast<std::size_t>(WHEEL * WHEEL * 4), 255);
            const auto put = [&](int x, int y, Color c) {
                unsigned char* p = &rgba[static_cast<std::size_t>((y * WHEEL + x) * 4)];
                p[0] = static_cast<unsigned char>(c.r * 255.f);
                p[1] = static_cast<unsigned char>(c.g * 255.f);
                p[2] = static_cast<unsigned char>(c.b * 255.f);
            };
            const Color rubber{0.1f, 0.1f, 0.1f, 1.f}, tread{0.07f, 0.07f, 0.07f, 1.f}, letters{0.78f, 0.78f, 0.76f, 1.f};
            const Color rim{0.92f, 0.92f, 0.9f, 1.f}, bolt{0.25f, 0.25f, 0.27f, 1.f}, hub{0.2f, 0.2f, 0.22f, 1.f};
            for (int y = 0; y < WHEEL; ++y)
                for (int x = 0; x < WHEEL; ++x) {
                    const float dx = (static_cast<float>(x) + 0.5f) / WHEEL * 2.f - 1.f,
                                dy = (static_cast<float>(y) + 0.5f) / WHEEL * 2.f - 1.f;
                    // Distance from the centre in half widths of the picture: the hub ends at
                    // 0.12, the rim at 0.48, the sidewall at 0.97, and beyond that is tread.
                    const float r = std::sqrt(dx * dx + dy * dy), angle = std::atan2(dy, dx);
                    Color c = tread;
                    if (r < 0.12f) {
                        c = hub;
                        for (int lug = 0; lug < 5; ++lug) {
                            // 1.2566 is a fifth of a full turn, and 0.3927 below is a sixteenth,
                            // which spaces the marks evenly.
                            const float a = static_cast<float>(lug) * 1.2566f;
                            if (std::hypot(dx - 0.07f * std::cos(a), dy - 0.07f * std::sin(a)) < 0.018f) c = rim;
                        }
                    } else if (r < 0.48f) {
                        c = rim;
                        if (r > 0.42f) c = Mix(rim, bolt, 0.5f);  // the bead-lock ring
                        for (int b = 0; b < 16; ++b) {
                            const float a = static_cast<float>(b) * 0.3927f;
                            if (std::hypot(dx - 0.45f * std::cos(a), dy - 0.45f * std::sin(a)) < 0.014f) c = bolt;
                        }
                        if (r > 0.3f && r < 0.33f) c = Mix(rim, bolt, 0.25f);
                    } else if (r < 0.97f) {
                        c = rubber;
                        // The maker's lettering round the sidewall: blocks of light rubber in two arcs.
                        if (r > 0.7f && r < 0.8f) {
                            // 3.1416 is slightly more than pi, so the sum stays positive and the
                            // remainder cannot turn negative.
                            const float t = std::fmod(angle + 3.1416f, 3.1416f) / 3.1416f;  // 0..1 over each half
                            const float letter = std::fmod(t * 22.f, 1.f);
                            // Twenty-two blocks per half with gaps between them, wider gaps at
                            // each seventh to form words, and blank ends. At t = 0.52, `letter` is
                            // 0.44 and the word phase 0.64, so the pixel is lettering; at t = 0.5,
                            // `letter` is 0 and it stays rubber.
                            if (t > 0.12f && t < 0.88f && letter > 0.18f && letter < 0.82f && std::fmod(t * 7.f, 1.f) > 0.1f) c = letters;
                        }
                    }
                    if (x < 12 && y < 12) c = tread;
                    put(x, y, c);
                }
            return rgba;
        },
        platform::Texture::Filter::Linear, platform::Texture::Wrap::Clamp, true);
    return texture;
}
