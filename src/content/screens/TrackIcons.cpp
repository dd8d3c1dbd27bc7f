/*
 * Turns a track's centreline into a small RGBA picture without any image files. Draw wraps a
 * deferred texture whose painter, Paint, rotates and fits the loop into the pixel area with Trace,
 * measures the distance of pixels near the road with StampDistances, fills the inside with
 * Infield, and then blends layer over layer with Over. Distances and loop points are both in icon
 * pixels, so each stage must use the same width and height. RegisterAll puts makers for these
 * sprites in a world's library and keeps finished ones in a map shared by all worlds, so a
 * repeated request does not draw again.
 */
#include "content/screens/TrackIcons.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "content/tracks/TrackCenterline.h"
#include "content/tracks/TrackTable.h"
#include "platform/base/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/widgets/SpriteLibrary.h"

using platform::Color;
using platform::Vec2;

namespace TrackIcons {

namespace {

constexpr float PADDING = 0.06f;           ///< of the icon's shorter side, around the drawing
constexpr float LEAST_ROAD_SHARE = 0.05f;  ///< least road width, of the icon's shorter side
constexpr float RIM_SHARE = 0.16f;         ///< of the road's half width: the edge lines
constexpr int CHECKS = 4;                  ///< squares across the start line

// Row-major pixel grids, indexed y * width + x, with pixel centres at x + 0.5 and y + 0.5. A
// distance is exact only within the reach given to StampDistances; further out it may still hold
// the large starting value.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> distance;  ///< px from the nearest centreline point, per pixel
    std::vector<float> along;     ///< signed px along the start direction from the start point
    std::vector<float> across;    ///< px to the left of the start point, across the start direction
};

/// The loop in icon pixels: the start straight along the bottom, running to the right.
std::vector<Vec2> Trace(const TrackCenterline& line, int width, int height, float leastHalf, float& scale) {
    const auto& samples = line.Samples();
    const float h0 = samples.front().heading;
    // Headings are measured from the z axis: heading 0 gives (0, 1) in (x, z). Projecting on this
    // and on its left normal turns the loop so that the start direction becomes +x and its left
    // side +y.
    const Vec2 forward{std::sin(h0), std::cos(h0)};
    const Vec2 left{-forward.y, forward.x};
    std::vector<Vec2> points;
    points.reserve(samples.size());
    Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (const auto& sample : samples) {
        // Only x and z count, so a banked or hilly track is drawn flat.
        const Vec2 p{sample.position.x, sample.position.z};
        const Vec2 q{glm::dot(p, forward), glm::dot(p, left)};
        points.push_back(q);
        low = glm::min(low, q);
        high = glm::max(high, q);
    }
    // The road's half width, at least `leastHalf` px, lies outside the centreline's box.
    const float shorter = static_cast<float>(std::min(width, height));
    // Room left after the margin on both sides, with one spare pixel for the soft edge. A 260 x
    // 150 icon has a margin of 0.06 * 150 + 1 = 10, which leaves 240 x 130.
    const Vec2 room = Vec2(static_cast<float>(width), static_cast<float>(height)) - Vec2(2.f * (PADDING * shorter + 1.f));
    // At least one unit each way, so a loop without breadth in one direction cannot cause a
    // division by zero below.
    const Vec2 extent = glm::max(high - low, Vec2(1.f));
    const float halfWidth = line.HalfWidth();
    // Both axes share the smaller scale, so the loop keeps its proportions.
    scale = std::min(room.x / (extent.x + 2.f * halfWidth), room.y / (extent.y + 2.f * halfWidth));
    // Once the road is held at its least width, its share no longer shrinks with the scale, so it
    // is taken off the room in pixels. With room 240 x 130, half width 5 and an extent of 465 x
    // 245, the first scale is about 0.505 and the road's half is about 2.5 px. Against a least
    // half of 3.75 that is too thin, and the scale becomes 232.5 / 465 = 0.5.
    if (halfWidth * scale < leastHalf) scale = std::min((room.x - 2.f * leastHalf) / extent.x, (room.y - 2.f * leastHalf) / extent.y);
    const Vec2 offset = (Vec2(static_cast<float>(width), static_cast<float>(height)) - extent * scale) * 0.5f;
    for (Vec2& point : points) point = offset + (point - low) * scale;
    return points;
}

// The loop thinned to chords of about `step` px, which keeps the stamping cheap while
// the chords stay within a fraction of a pixel of the curve.
std::vector<Vec2> Thin(const std::vector<Vec2>& points, float step) {
    // The last kept point is not joined to the first here: StampDistances closes the loop by
    // wrapping its index, so that final chord may be shorter than `step`.
    std::vector<Vec2> thinned{points.front()};
    // Measured from the last kept point, not the previous sample, so many tiny steps add up until
    // one is kept. Samples 1 px apart with a step of 3.75 keep each fourth one.
    for (const Vec2& point : points)
        if (glm::length(point - thinned.back()) >= step) thinned.push_back(point);
    return thinned;
}

// Lowers each pixel's distance to the nearest chord seen so far, visiting only the chord's
// bounding box widened by `reach`. The grid must be filled with a large value first, since a stamp
// can only make a distance smaller.
void StampDistances(Canvas& canvas, const std::vector<Vec2>& points, float reach) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float ax = points[i].x, ay = points[i].y;
        const float bx = points[(i + 1) % points.size()].x, by = points[(i + 1) % points.size()].y;
        const float abx = bx - ax, aby = by - ay;
        // The floor covers two equal points: the chord then has no length, t comes out as 0, and
        // the distance is simply that to the point.
        const float inverse = 1.f / std::max(abx * abx + aby * aby, 1e-6f);
        const int x0 = std::max(0, static_cast<int>(std::min(ax, bx) - reach));
        const int x1 = std::min(canvas.width - 1, static_cast<int>(std::max(ax, bx) + reach));
        const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - reach));
        const int y1 = std::min(canvas.height - 1, static_cast<int>(std::max(ay, by) + reach));
        for (int y = y0; y <= y1; ++y) {
            float* row = &canvas.distance[static_cast<std::size_t>(y * canvas.width)];
            const float py = static_cast<float>(y) + 0.5f - ay;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f - ax;
                // Clamping to the chord's ends gives round joints, so no wedge opens on the outer
                // side of a bend where two chords meet.
                const float t = std::clamp((px * abx + py * aby) * inverse, 0.f, 1.f);
                const float dx = px - abx * t, dy = py - aby * t;
                const float d2 = dx * dx + dy * dy;
                // Comparing squares saves the root for pixels that do get nearer.
                if (d2 < row[x] * row[x]) row[x] = std::sqrt(d2);
            }
        }
    }
}

/// 1 inside the loop, 0 outside, by even-odd crossings along each pixel row.
std::vector<float> Infield(const std::vector<Vec2>& points, int width, int height) {
    std::vector<float> inside(static_cast<std::size_t>(width * height), 0.f);
    std::vector<float> crossings;
    for (int y = 0; y < height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i], b = points[(i + 1) % points.size()];
            // A point exactly on the row counts as below it, so a corner on the row is not counted
            // twice where the loop passes through. Level edges are skipped as well, which keeps
            // b.y - a.y from being zero in the next line.
            if ((a.y <= py) == (b.y <= py)) continue;
            crossings.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        // Between the first and second crossing is inside, between the second and third outside,
        // and so on. Crossings at 12.3 and 40.7 fill pixels 12 to 40; the slight overshoot lies on
        // the centreline, where the road is painted later.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = std::max(0, static_cast<int>(crossings[i])); x < std::min(width, static_cast<int>(crossings[i + 1]) + 1); ++x)
                inside[static_cast<std::size_t>(y * width + x)] = 1.f;
    }
    return inside;
}

// Blends colours that are not premultiplied, so the result is divided by its own alpha. White at
// coverage 0.5 over nothing stays pure white with alpha 0.5 rather than turning grey, which keeps
// the road's outer edge free of a dark fringe.
Color Over(const Color& top, const Color& bottom, float coverage) {
    const float a = std::clamp(coverage, 0.f, 1.f) * top.a;
    const float outA = a + bottom.a * (1.f - a);
    // Two fully clear layers would divide by zero in the mix.
    if (outA <= 0.f) return {0.f, 0.f, 0.f, 0.f};
    const auto mix = [&](float t, float b) { return (t * a + b * bottom.a * (1.f - a)) / outA; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), outA};
}

}  // namespace

Vec2 SizeOf(Kind kind) {
    switch (kind) {
        case Kind::Big:
            return {480.f, 280.f};
        case Kind::Small:
        case Kind::Transparent:
            return {260.f, 150.f};
    }
    // Reached only by a value outside the enum, since each named kind returns above.
    return {260.f, 150.f};
}

namespace {

// Needs at least one centreline sample, because Trace and the start line read the first point;
// Draw checks this before it defers the work.
std::vector<unsigned char> Paint(const TrackRow& row, Kind kind, platform::IVec2 pixels) {
    const TrackCenterline line(row);
    Canvas canvas;
    canvas.width = pixels.x;
    canvas.height = pixels.y;
    float scale = 1.f;
    const float leastHalf = 0.5f * LEAST_ROAD_SHARE * static_cast<float>(std::min(canvas.width, canvas.height));
    const std::vector<Vec2> points = Trace(line, canvas.width, canvas.height, leastHalf, scale);
    // Must follow the same rule as Trace, which left exactly this much room around the centreline.
    const float half = std::max(line.HalfWidth() * scale, leastHalf);
    canvas.distance.assign(static_cast<std::size_t>(canvas.width * canvas.height), 1e6f);
    // The reach goes 2 px past the road's edge, while the loop below needs distances only up to
    // half a pixel past it. A smaller reach would cut into the soft edge.
    StampDistances(canvas, Thin(points, std::max(2.f, half)), half + 2.f);
    const std::vector<float> infield = kind == Kind::Transparent ? std::vector<float>{} : Infield(points, canvas.width, canvas.height);

    const Vec2 start = points.front();
    // Up to four samples ahead rather than one, so a single short step does not decide the tilt of
    // the start line.
    const Vec2 forward = glm::normalize(points[std::min<std::size_t>(4, points.size() - 1)] - points[0]);
    const Vec2 left{-forward.y, forward.x};
    // Four squares fill the road's width. With a half width of 8 px each is 4 px, and the two
    // columns of the start line together cover 8 px along the road.
    const float check = 2.f * half / CHECKS;
    const Color road = kind == Kind::Transparent ? Color{1.f, 1.f, 1.f, 1.f} : row.clay;
    const Color rim{1.f, 1.f, 1.f, 0.85f};
    Color grass = row.infield;
    grass.a = 0.9f;

    std::vector<unsigned char> rgba(static_cast<std::size_t>(canvas.width * canvas.height * 4));
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * canvas.width + x);
            const float d = canvas.distance[i];
            unsigned char* out = &rgba[i * 4];
            Color pixel{0.f, 0.f, 0.f, 0.f};
            if (!infield.empty() && infield[i] > 0.f) pixel = grass;
            if (d > half + 0.5f) {
                // Off the road: the infield or nothing.
                out[0] = static_cast<unsigned char>(pixel.r * 255.f + 0.5f);
                out[1] = static_cast<unsigned char>(pixel.g * 255.f + 0.5f);
                out[2] = static_cast<unsigned char>(pixel.b * 255.f + 0.5f);
                out[3] = static_cast<unsigned char>(pixel.a * 255.f + 0.5f);
                continue;
            }
            // Coverage falls from 1 to 0 over one pixel around the edge: full at half - 0.5, one
            // half at the edge itself, none at half + 0.5.
            pixel = Over(road, pixel, half + 0.5f - d);
            if (kind != Kind::Transparent) {
                // Thin white lines along both edges of the road.
                const float rimWidth = std::max(1.f, half * RIM_SHARE);
                // The smaller of an outer and an inner ramp leaves a band along the edge. With
                // half = 20 the rim is 3.2 px wide: at distance 18 it is fully covered, at 16.8
                // half covered, at 16 not at all.
                pixel = Over(rim, pixel, std::min(half + 0.5f - d, d - (half - rimWidth) + 0.5f));
                const Vec2 p = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - start;
                const float u = glm::dot(p, forward), v = glm::dot(p, left) + half;
                if (std::abs(u) < check && v >= 0.f && v < 2.f * half) {
                    // Adding 1 before the floor gives column 0 behind the start point and 1 ahead
                    // of it, never a negative index. With squares of 4 px, u = -1 and v = 5 give 0
                    // + 1, dark; u = 1 gives 1 + 1, white.
                    const bool white = (static_cast<int>(std::floor(u / check + 1.f)) + static_cast<int>(v / check)) % 2 == 0;
                    pixel = Over(white ? Color{1.f, 1.f, 1.f, 1.f} : Color{0.08f, 0.08f, 0.1f, 1.f}, pixel, half + 0.5f - d);
                }
            }
            // Rows go bottom first, as the texture stores them.
            out[0] = static_cast<unsigned char>(std::clamp(pixel.r, 0.f, 1.f) * 255.f + 0.5f);
            out[1] = static_cast<unsigned char>(std::clamp(pixel.g, 0.f, 1.f) * 255.f + 0.5f);
            out[2] = static_cast<unsigned char>(std::clamp(pixel.b, 0.f, 1.f) * 255.f + 0.5f);
            out[3] = static_cast<unsigned char>(std::clamp(pixel.a, 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return rgba;
}

}  // namespace

platform::Sprite Draw(const TrackRow& row, Kind kind, float pixelsPerUnit) {
    // Fewer than three points enclose nothing. The centreline is built here only for this test,
    // and Paint builds its own again later.
    if (TrackCenterline(row).Samples().size() < 3) return {};
    const Vec2 size = SizeOf(kind) * pixelsPerUnit;
    const platform::IVec2 pixels{static_cast<int>(size.x), static_cast<int>(size.y)};
    // The painter holds copies of the row, kind and size, because it may run long after the
    // caller's row is gone.
    platform::Sprite sprite;
    // The pixels are painted when the icon is first shown or read, so a run without a window paints none.
    sprite.texture = platform::Texture::Deferred(pixels, [row, kind, pixels] { return Paint(row, kind, pixels); });
    sprite.pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

void RegisterAll(platform::World& world, float pixelsPerUnit) {
    std::string error;
    const auto rows = TrackTable::Load(TrackTable::DefaultPath(), error);
    if (!rows) {
        platform::Log::Error("No track icons: " + error);
        return;
    }
    platform::SpriteLibrary& library = world.GetService<platform::SpriteLibrary>();
    // These folder names are half of the path that layouts ask the library for, so a change here
    // must be made there too.
    const std::pair<Kind, const char*> kinds[] = {{Kind::Transparent, "TrackSelectionIconsTransparent"},
                                                  {Kind::Small, "TrackSelectionIconsSmall"},
                                                  {Kind::Big, "TrackSelectionIconsBig"}};
    // The table does not change while the game runs, so every world of the run shares
    // the icons drawn for the first; each is drawn only once a screen asks for it.
    static std::map<std::string, platform::Sprite> drawn;
    for (const TrackRow& row : *rows) {
        for (const auto& [kind, folder] : kinds) {
            const std::string path = std::string(folder) + "/" + row.name;
            // The density is part of the key but not of the path: a world with another density
            // asks by the same name and gets its own sprite instead of one at the wrong
            // resolution.
            const std::string key = path + "@" + std::to_string(pixelsPerUnit);
            // The maker outlives this call, so it copies the row and key. `kind = kind` makes a
            // plain copy, since C++17 does not let a lambda capture a structured binding by name.
            library.AddMaker(path, [key, row, kind = kind, pixelsPerUnit] {
                auto found = drawn.find(key);
                // An empty sprite for a row that cannot be traced is stored as well, so it is not
                // tried again.
                if (found == drawn.end()) found = drawn.emplace(key, Draw(row, kind, pixelsPerUnit)).first;
                return found->second;
            });
        }
    }
}

}  // namespace TrackIcons
