/*
 * Builds the things that stand round a track, from the signs on the outer wall to the ridges on
 * the skyline, as scene objects under one root. Build measures the track into a Layout, then
 * passes it to one builder after another, which append coloured geometry to a few shared
 * SceneryMesh buffers. Once the buffers are complete, Place turns each into an object with its
 * material, and handles to the parts of interest go back in Built. The builders that vary draw
 * from a single Dice seeded with the track's name, so the order of the calls and of the draws
 * inside them decides how a track looks. Positions are mostly given as s, metres along the lap,
 * and u, metres across it, positive towards the outer wall.
 */
#include "content/tracks/TrackScenery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "content/tracks/SceneryMesh.h"
#include "content/tracks/TrackCenterline.h"
#include "content/tracks/TrackMeshes.h"
#include "content/tracks/TrackRow.h"
#include "content/tracks/TrackSigns.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/MoveOnPath.h"

namespace math = platform::math;
using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float GROUND = TrackMeshes::GROUND_HEIGHT;
// Together with the two sizes below this makes a stand 8.5 m deep that climbs 4.5 m. StandBack,
// the roof and the closed ends all derive from these values.
constexpr int STAND_ROWS = 10;
constexpr float ROW_DEPTH = 0.85f;  // m
constexpr float ROW_RISE = 0.45f;   // m
constexpr float STAND_GAP = 3.f;    // m from the back of the outer wall to the stand's front
constexpr float CROWD_TILE = 6.f;   // m of stand that one width of the crowd picture covers

// Scales the brightness and gives an opaque result whatever alpha came in. Factors above 1
// lighten, and the clamp stops a bright channel from overshooting: 0.95 at factor 1.1 gives 1, not
// 1.045.
Color Shade(const Color& color, float factor) {
    return {std::clamp(color.r * factor, 0.f, 1.f), std::clamp(color.g * factor, 0.f, 1.f), std::clamp(color.b * factor, 0.f, 1.f), 1.f};
}

Color Hex(unsigned rgb) {
    return Color::FromHex(rgb);
}

// Presentation randomness of its own, the same for a track every time it is built.
class Dice {
public:
    // The builders share one engine, so an added, removed or moved draw changes everything drawn
    // after it for that track.
    explicit Dice(const std::string& seed) : engine_(static_cast<unsigned>(std::hash<std::string>{}(seed))) {}
    float Range(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
    // Both ends of the distribution are inclusive, hence count - 1: Pick(4) gives 0 to 3, which
    // can index an array of four. The count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }
    bool Chance(float p) { return Range(0.f, 1.f) < p; }

private:
    std::mt19937 engine_;
};

// Zero glossiness keeps the surfaces matt. Signs, crowd and flag each ask for a material of their
// own because Build then sets a different texture on each.
std::shared_ptr<platform::Material> Painted(const char* name) {
    auto material = platform::Material::Create("Standard");
    material->SetName(name);
    material->SetFloat("Glossiness", 0.f);
    return material;
}

// Only what stands tall near the track casts shadows; the far land, the thin and the flat do not.
SceneObject& Place(platform::World& world, SceneObject& parent, const char* name, const SceneryMesh& mesh,
                   const std::shared_ptr<platform::Material>& material, bool castsShadows = false) {
    // The object is made before the mesh is looked at, so the caller gets a valid reference even
    // when there is nothing to draw. In that case it has no renderer.
    SceneObject& object = world.CreateObject(name, parent);
    if (mesh.Empty()) return object;
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(mesh.ToMesh(name));
    renderer.SetSharedMaterial(material);
    // Geometry placed here is already in track coordinates and stays put. The balloon moves, so it
    // sets up its own renderer instead of coming through here.
    renderer.SetStatic(true);
    renderer.SetCastsShadows(castsShadows);
    return object;
}

// Seated spectators in rows of shirts and faces on aluminium benches; four variations
// stacked, one per band of the picture.
constexpr platform::IVec2 CROWD_PICTURE{256, 128};
// The sides are a multiple of the 16 pixel wire spacing, so the diagonals meet up where the
// picture repeats.
constexpr platform::IVec2 FENCE_PICTURE{32, 32};

// Paints the crowd picture from a seed, with a generator of its own apart from Dice, so the number
// of draws made here has no effect on the layout of the scenery. The seed is captured by value,
// which leaves the painter independent of this call's lifetime.
std::shared_ptr<platform::Texture> CrowdPicture(unsigned seed) {
    return platform::Texture::Deferred(
        CROWD_PICTURE,
        [seed] {
            std::mt19937 engine(seed);
            const auto range = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
            // Filling with 255 makes the picture opaque from the start; put writes only the three
            // colour bytes and leaves alpha alone.
            std::vector<unsigned char> rgba(static_cast<std::size_t>(CROWD_PICTURE.x * CROWD_PICTURE.y * 4), 255);
            // Clips to the picture, which the figures rely on: in the last slot cx can reach 250,
            // and a raised arm then runs to x = 258, past the last column at 255.
            const auto put = [&](int x, int y, const Color& c) {
                if (x < 0 || y < 0 || x >= CROWD_PICTURE.x || y >= CROWD_PICTURE.y) return;
                // Pixels lie row by row with four bytes each, so x = 1, y = 2 starts at byte (2 *
                // 256 + 1) * 4 = 2052.
                unsigned char* p = &rgba[static_cast<std::size_t>((y * CROWD_PICTURE.x + x) * 4)];
                p[0] = static_cast<unsigned char>(c.r * 255.f), p[1] = static_cast<unsigned char>(c.g * 255.f),
                p[2] = static_cast<unsigned char>(c.b * 255.f);
            };
            const Color shirts[] = {Hex(0xd0281e), Hex(0x1c3f94), Hex(0xf2f2f2), Hex(0x222222), Hex(0xffd21f), Hex(0x2f8f3a),
                                    Hex(0xf07b1f), Hex(0x6fa8dc), Hex(0x8e3b8e), Hex(0x9a8a70), Hex(0x3a3a5a), Hex(0xe05a9a)};
            const Color skins[] = {Hex(0xf1c7a5), Hex(0xd9a37e), Hex(0xa8744f), Hex(0x6e4a33), Hex(0xe8b894)};
            const Color hats[] = {Hex(0x1a1a1a), Hex(0xd0281e), Hex(0x1c3f94), Hex(0xf2f2f2), Hex(0xffd21f)};
            // The background goes down first and the figures paint over it. In each band of 32
            // rows the lowest 9 are the lighter bench, the rest the darker gap behind.
            for (int y = 0; y < CROWD_PICTURE.y; ++y)
                for (int x = 0; x < CROWD_PICTURE.x; ++x) put(x, y, (y % 32) < 9 ? Hex(0x8d949c) : Hex(0x6c737b));
            for (int band = 0; band < 4; ++band) {
                const int y0 = band * 32;
                for (int slot = 0; slot < 16; ++slot) {
                    // Two of the ten values skip the slot, so about a fifth of the seats stay
                    // empty.
                    if (range(0, 9) < 2) continue;  // an empty seat
                    const int cx = slot * 16 + 8 + range(-2, 2);
                    const Color shirt = shirts[range(0, 11)];
                    const Color skin = skins[range(0, 4)];
                    // The shoulder line wobbles between y0 + 19 and y0 + 22. At its highest, an
                    // arm ends at row y0 + 31, the last of the band, so no figure spills into the
                    // band above. Taller figures would break that.
                    const int top = y0 + 20 + range(-1, 2);
                    for (int y = y0 + 4; y < top; ++y)
                        for (int x = cx - 6; x <= cx + 6; ++x) put(x, y, shirt);
                    for (int y = top; y < top + 8; ++y)
                        for (int x = cx - 3; x <= cx + 3; ++x) put(x, y, skin);
                    // One spectator in three gets a hat. It covers the upper two rows of the face
                    // and one row more, so it has to be painted after the skin.
                    if (range(0, 2) == 0) {
                        const Color hat = hats[range(0, 4)];
                        for (int y = top + 6; y < top + 9; ++y)
                            for (int x = cx - 4; x <= cx + 4; ++x) put(x, y, hat);
                    }
                    if (range(0, 5) == 0) {  // an arm up
                        for (int y = top - 4; y < top + 10; ++y)
                            for (int x = cx + 6; x <= cx + 8; ++x) put(x, y, skin);
                    }
                }
            }
            return rgba;
        },
        platform::Texture::Filter::Linear, platform::Texture::Wrap::Repeat, true);
}

// Diamond wire of the catch fence: lines on clear.
std::shared_ptr<platform::Texture> FencePicture() {
    // The static keeps one fence texture for all tracks, since unlike the crowd it depends on no
    // seed.
    static const auto texture = platform::Texture::Deferred(
        FENCE_PICTURE,
        [] {
            std::vector<unsigned char> rgba(static_cast<std::size_t>(FENCE_PICTURE.x * FENCE_PICTURE.y * 4), 0);
            for (int y = 0; y < FENCE_PICTURE.y; ++y)
                for (int x = 0; x < FENCE_PICTURE.x; ++x) {
                    // Two sets of diagonals, each 2 pixels wide and 16 apart, cross into diamonds.
                    // The + 32 keeps the second sum positive, because x - y goes down to -31 and a
                    // negative remainder would pass the < 2 test and fill in the gaps.
                    const bool wire = (x + y) % 16 < 2 || (x - y + 32) % 16 < 2;
                    unsigned char* p = &rgba[static_cast<std::size_t>((y * FENCE_PICTURE.x + x) * 4)];
                    // Clear pixels get the wire's grey too. With linear filtering, black in the
                    // gaps would bleed into the wire as a dark rim.
                    p[0] = p[1] = p[2] = 200;
                    p[3] = wire ? 150 : 0;
                }
            return rgba;
        },
        platform::Texture::Filter::Linear, platform::Texture::Wrap::Repeat, true);
    return texture;
}

// Where things stand round the track.
struct Layout {
    // Held by reference, so a Layout may not outlive the line and row it was made from. Build
    // keeps all three alive for as long as the builders run.
    const TrackCenterline& line;
    const TrackRow& row;
    // Distance from the middle of the road to its edge, so u = half is the outer edge and u =
    // -half the inner one.
    float half = 0.f;
    float length = 0.f;
    float standHalf = 0.f;  // m of the front stretch either side of the line that the stand covers
    // The mean of the centreline samples; the horizon, the fields and the balloon are laid out in
    // circles around it.
    Vec3 centre{0.f};
    float radius = 0.f;  // m from the centre to the furthest point of the track

    // A point on the banked road surface, or on its continuation when u lies beyond the edge.
    Vec3 At(float s, float u) const { return line.SurfacePoint(s, u); }
    // Takes the place from the surface but the height from the caller. Things beyond the wall use
    // this, as otherwise the banking would carry on outwards and lift them.
    Vec3 Flat(float s, float u, float y) const {
        Vec3 p = line.SurfacePoint(s, u);
        p.y = y;
        return p;
    }
    // Measured from the surface at the outer edge, so the top rises and falls with the banking
    // round the lap.
    float WallTop(float s) const { return line.SurfacePoint(s, half).y + row.wallHeight; }
    // With half at 9 m the front stands at 9 + 0.6 + 3 = 12.6 m and the back at 21.1 m.
    float StandFront() const { return half + TrackMeshes::WALL_THICKNESS + STAND_GAP; }
    float StandBack() const { return StandFront() + STAND_ROWS * ROW_DEPTH; }
    float StandFloor(float s) const { return WallTop(s) + 0.4f; }
    // The stand straddles the start line, so it covers both the beginning and the end of the lap,
    // with 6 m to spare at each side. On a 400 m lap with standHalf 30, s = 20 and s = 380 are
    // inside and s = 40 is not. Adding the length first lets s be negative by up to one lap.
    bool InStand(float s) const {
        const float wrapped = std::fmod(s + length, length);
        return wrapped < standHalf + 6.f || wrapped > length - standHalf - 6.f;
    }
};

void SignBoards(const Layout& at, SceneryMesh& boards, Dice& dice) {
    constexpr float BOARD = 7.2f, GAP = 0.3f;  // m along the wall
    const int offset = dice.Pick(TrackSigns::SIGN_COUNT);
    int index = 0;
    // Boards sit 7.5 m apart and stop 1 m short of the start line at both ends, so the row does
    // not overlap itself where the lap closes. A 100 m lap takes 13, the last starting at s = 91.
    for (float s = 1.f; s + BOARD < at.length - 1.f; s += BOARD + GAP, ++index) {
        Vec2 low, high;
        // Neighbours show consecutive signs from the atlas, and the drawn offset lets tracks begin
        // with different ones.
        TrackSigns::SignUv((index + offset) % TrackSigns::SIGN_COUNT, low, high);
        // Three centimetres in front of the wall face, so the two surfaces do not flicker through
        // each other.
        const float u = at.half - 0.03f;
        // Seen from the road, the direction of travel runs to the left along the outer wall. The
        // far end a is therefore the left edge and takes the low texture corner, which makes the
        // lettering read the right way round.
        const Vec3 a = at.At(s + BOARD, u), b = at.At(s, u);
        const Vec3 lift(0.f, 0.14f, 0.f), top(0.f, at.row.wallHeight - 0.1f, 0.f);
        boards.Quad(a + lift, b + lift, b + top, a + top, Color{1.f, 1.f, 1.f, 1.f}, -at.line.Right(s), low, high);
    }
}

void Fence(const Layout& at, SceneryMesh& posts, SceneryMesh& wire) {
    const float u = at.half + TrackMeshes::WALL_THICKNESS * 0.5f;
    const Color steel = Hex(0x6d7278);
    // Spans come out at 5 m or slightly more, with at least 8 on a very short lap. Dividing the
    // whole length by the count, instead of stepping by 5 m, leaves no odd gap at the end: 403 m
    // gives 80 spans of about 5.04 m.
    const int spans = std::max(8, static_cast<int>(at.length / 5.f));
    for (int k = 0; k < spans; ++k) {
        const float s0 = at.length * static_cast<float>(k) / static_cast<float>(spans);
        const float s1 = at.length * static_cast<float>(k + 1) / static_cast<float>(spans);
        const Vec3 foot = at.Flat(s0, u, at.WallTop(s0));
        posts.Box(foot + Vec3(0.f, TrackScenery::FENCE_HEIGHT * 0.5f, 0.f), at.line.Right(s0), math::UP, at.line.Forward(s0),
                  {0.06f, TrackScenery::FENCE_HEIGHT * 0.5f, 0.06f}, steel);
        // Rails and wire hang 8 cm to the road side of the post centres. A post is 6 cm from
        // centre to face, so they clear it by 2 cm.
        const Vec3 a = at.Flat(s0, u - 0.08f, at.WallTop(s0)), b = at.Flat(s1, u - 0.08f, at.WallTop(s1));
        // One rail runs along the foot and one flush with the top of the fence.
        for (float h : {0.f, TrackScenery::FENCE_HEIGHT - 0.06f}) {
            posts.Quad(a + Vec3(0.f, h, 0.f), b + Vec3(0.f, h, 0.f), b + Vec3(0.f, h + 0.06f, 0.f), a + Vec3(0.f, h + 0.06f, 0.f), steel,
                       -at.line.Right(s0));
        }
        // The picture repeats every 0.8 m both up and along, so the diamonds keep their
        // proportions. The horizontal coordinate comes from s itself, so each span picks up the
        // pattern where the previous one left off.
        const float v = TrackScenery::FENCE_HEIGHT / 0.8f;
        wire.Quad(a, b, b + Vec3(0.f, TrackScenery::FENCE_HEIGHT, 0.f), a + Vec3(0.f, TrackScenery::FENCE_HEIGHT, 0.f),
                  Color{1.f, 1.f, 1.f, 1.f}, -at.line.Right(s0), {s0 / 0.8f, 0.f}, {s1 / 0.8f, v});
    }
}

void Grandstand(const Layout& at, SceneryMesh& stand, SceneryMesh& crowd, Dice& dice) {
    const Color concrete = Hex(0xb9b4aa), bench = Hex(0x9aa1a8), roof = Shade(Color::FromHex(0x3a5f8f), 1.f);
    const Color accent = dice.Chance(0.5f) ? Hex(0xd0281e) : Hex(0x1c3f94);
    // Pieces are at most 6 m long so that the straight quads follow the line closely: a standHalf
    // of 45 gives 15 pieces, 24 gives 8.
    const int pieces = std::max(2, static_cast<int>(std::ceil(2.f * at.standHalf / 6.f)));
    const float front = at.StandFront(), back = at.StandBack();
    for (int k = 0; k < pieces; ++k) {
        // Runs from -standHalf, before the start line, to +standHalf after it, so the line's
        // functions are called with negative s here.
        const float s0 = -at.standHalf + 2.f * at.standHalf * static_cast<float>(k) / static_cast<float>(pieces);
        const float s1 = -at.standHalf + 2.f * at.standHalf * static_cast<float>(k + 1) / static_cast<float>(pieces);
        const Vec3 out = -at.line.Right((s0 + s1) * 0.5f);  // faces the track
        // Each end of a piece takes its own floor height, the same one its neighbour uses there,
        // so the treads join without steps where the banking changes.
        const float floor0 = at.StandFloor(s0), floor1 = at.StandFloor(s1);
        for (int r = 0; r < STAND_ROWS; ++r) {
            const float d0 = front + static_cast<float>(r) * ROW_DEPTH, d1 = d0 + ROW_DEPTH;
            const float h = static_cast<float>(r) * ROW_RISE;
            // Tread, then the riser up to it.
            stand.Quad(at.Flat(s0, d0, floor0 + h), at.Flat(s1, d0, floor1 + h), at.Flat(s1, d1, floor1 + h), at.Flat(s0, d1, floor0 + h),
                       r % 2 == 0 ? bench : Shade(bench, 0.94f), math::UP);
            // An upper riser starts at the tread below, one ROW_RISE down. The first starts at the
            // ground instead and forms the front wall: with floor0 at 2 m, below is -2.3 and the
            // riser at s0 runs from -0.3 m up to 2 m.
            const float below = r == 0 ? GROUND - floor0 : h - ROW_RISE;
            stand.Quad(at.Flat(s0, d0, floor0 + below), at.Flat(s1, d0, floor1 + below), at.Flat(s1, d0, floor1 + h),
                       at.Flat(s0, d0, floor0 + h), r == 0 ? accent : concrete, out);
            // The seated crowd, one band of the picture per row.
            const float band = static_cast<float>((r + k) % 4) / 4.f;
            // The crowd is a flat upright picture standing on the tread, 25 cm behind its front
            // edge. Adding k to the row shifts the band from piece to piece, so the same strip
            // does not run the length of a row.
            const float du = d0 + 0.25f;
            // A band is 0.25 of the picture high; using only 0.01 to 0.24 of it keeps linear
            // filtering from mixing in the feet or hats of the next band. The corners start at s1,
            // the left side as seen from the track.
            crowd.Quad(at.Flat(s1, du, floor1 + h), at.Flat(s0, du, floor0 + h), at.Flat(s0, du, floor0 + h + 0.95f),
                       at.Flat(s1, du, floor1 + h + 0.95f), Color{1.f, 1.f, 1.f, 1.f}, out, {s1 / CROWD_TILE, band + 0.01f},
                       {s0 / CROWD_TILE, band + 0.24f});
        }
        // One rise above the last tread, which lies at 9 * 0.45 = 4.05 m. Roof and back wall are
        // measured from here.
        const float top = STAND_ROWS * ROW_RISE;
        // The back wall, and a roof on posts over the upper rows.
        stand.Quad(at.Flat(s0, back, GROUND), at.Flat(s1, back, GROUND), at.Flat(s1, back, floor1 + top + 3.2f),
                   at.Flat(s0, back, floor0 + top + 3.2f), concrete, out);
        // The same corners with the opposite normal, in a darker shade, so the wall can be seen
        // from outside as well. The roof is doubled in the same way for its underside.
        stand.Quad(at.Flat(s0, back, GROUND), at.Flat(s1, back, GROUND), at.Flat(s1, back, floor1 + top + 3.2f),
                   at.Flat(s0, back, floor0 + top + 3.2f), Shade(concrete, 0.8f), -out);
        // The roof leaves the first three rows open and slopes up from 2.6 m above top at the eave
        // to 3.2 m at the back wall.
        const float eave = front + ROW_DEPTH * 3.f;
        stand.Quad(at.Flat(s0, eave, floor0 + top + 2.6f), at.Flat(s1, eave, floor1 + top + 2.6f), at.Flat(s1, back, floor1 + top + 3.2f),
                   at.Flat(s0, back, floor0 + top + 3.2f), roof, math::UP);
        stand.Quad(at.Flat(s0, eave, floor0 + top + 2.6f), at.Flat(s1, eave, floor1 + top + 2.6f), at.Flat(s1, back, floor1 + top + 3.2f),
                   at.Flat(s0, back, floor0 + top + 3.2f), Shade(roof, 0.6f), -math::UP);
        // Box takes a centre and half sizes, so a post from the ground to the eave needs the mean
        // of the two heights and half their difference. With floor0 at 2.3 m the eave is at 9.4 m:
        // centre 4.55, half height 4.85, reaching from -0.3 to 9.4.
        stand.Box(at.Flat(s0, eave, (GROUND + floor0 + top + 2.6f) * 0.5f + 0.f), at.line.Right(s0), math::UP, at.line.Forward(s0),
                  {0.12f, (floor0 + top + 2.6f - GROUND) * 0.5f, 0.12f}, Hex(0x50565c));
    }
    // Closed ends.
    for (float s : {-at.standHalf, at.standHalf}) {
        const float floor = at.StandFloor(s), top = STAND_ROWS * ROW_RISE;
        // The end walls look away from the stand: backwards along the lap at the negative end,
        // forwards at the other.
        const Vec3 side = at.line.Forward(s) * (s < 0.f ? -1.f : 1.f);
        stand.Quad(at.Flat(s, front, GROUND), at.Flat(s, back, GROUND), at.Flat(s, back, floor + top + 3.2f), at.Flat(s, front, floor),
                   concrete, side);
    }
}

void LightPoles(const Layout& at, SceneryMesh& poles, SceneryMesh& lamps, SceneryMesh& glow,
                std::vector<TrackScenery::Floodlight>& lights) {
    const Color steel = Hex(0x5d636a), head = Hex(0x3a3f45), lamp = Hex(0xd8d8d0);
    for (int k = 0; k < TrackScenery::POLE_COUNT; ++k) {
        // The half step keeps poles off the start line and spaces them evenly across it. Eight
        // poles on a 400 m lap would stand at 25, 75 and so on up to 375 m.
        const float s = at.length * (static_cast<float>(k) + 0.5f) / static_cast<float>(TrackScenery::POLE_COUNT);
        // Along the stand a pole moves back behind it, since 7 m beyond the wall would put it
        // among the seats.
        const float u = at.InStand(s) ? at.StandBack() + 3.f : at.half + TrackMeshes::WALL_THICKNESS + 7.f;
        const Vec3 foot = at.Flat(s, u, GROUND);
        poles.Block(foot, 0.f, {0.5f, TrackScenery::POLE_HEIGHT, 0.5f}, steel);
        const Vec3 top = foot + Vec3(0.f, TrackScenery::POLE_HEIGHT, 0.f);
        // Aimed across the road, a little inside its middle: the beam's bright heart lies on
        // the clay and its rim spreads over both edges.
        const Vec3 target = at.At(s, -0.3f * at.half);
        // Dropping the height keeps the lamp head upright. Only the light's own direction, pushed
        // at the end of the loop, keeps the downward tilt.
        Vec3 facing = target - top;
        facing.y = 0.f;
        facing = math::Normalize(facing);
        const Vec3 across = math::Normalize(math::Cross(math::UP, facing));
        poles.Box(top + Vec3(0.f, 0.6f, 0.f), across, math::UP, facing, {2.3f, 1.3f, 0.2f}, head);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 5; ++column) {
                // The grid of 3 by 5 lamps is centred on the head: the outer columns reach 2 *
                // 0.88 + 0.36 = 2.12 m, inside its half width of 2.3 m. The 0.21 m forward puts
                // them 1 cm in front of its face.
                const Vec3 c = top + Vec3(0.f, 0.6f + (static_cast<float>(row) - 1.f) * 0.8f, 0.f) +
                               across * ((static_cast<float>(column) - 2.f) * 0.88f) + facing * 0.21f;
                const Vec3 a = across * 0.36f, b = Vec3(0.f, 0.32f, 0.f);
                lamps.Quad(c - a - b, c + a - b, c + a + b, c - a + b, lamp, facing);
                // The glowing panes lie 2 cm in front of the plain lamps, so they cover them when
                // the night object is switched on, and the plain lamps show when it is off.
                const Vec3 lift = facing * 0.02f;
                glow.Quad(c - a - b + lift, c + a - b + lift, c + a + b + lift, c - a + b + lift, Color{1.f, 0.96f, 0.84f, 1.f}, facing);
            }
        }
        // One light stands for the whole head, starting half a metre in front of it.
        lights.push_back({top + Vec3(0.f, 0.6f, 0.f) + facing * 0.5f, math::Normalize(target - top)});
    }
}

void FlagStand(const Layout& at, SceneryMesh& stand, SceneryMesh& flag) {
    constexpr float S = 4.f;
    // The platform reaches 1.25 m each way from its centre, so its near edge is 15 cm behind the
    // wall's back.
    const float u = at.half + TrackMeshes::WALL_THICKNESS + 1.4f;
    // The deck clears the top of the catch fence, which leaves an open view of the track from it.
    const float deck = at.WallTop(S) + TrackScenery::FENCE_HEIGHT + 0.4f;
    const Vec3 right = at.line.Right(S), forward = at.line.Forward(S);
    const Vec3 centre = at.Flat(S, u, deck);
    const Color steel = Hex(0x4f555b), white = Hex(0xf0f0ea);
    for (float a : {-1.f, 1.f})
        for (float b : {-1.f, 1.f}) {
            // Legs run from the ground to the deck by the same mean and half difference as the
            // stand's posts.
            const Vec3 leg = at.Flat(S + b * 1.f, u + a * 1.f, (deck + GROUND) * 0.5f);
            stand.Box(leg, right, math::UP, forward, {0.08f, (deck - GROUND) * 0.5f, 0.08f}, steel);
        }
    stand.Box(centre, right, math::UP, forward, {1.25f, 0.12f, 1.25f}, white, true);
    // Handrails on the track side and at both ends; the side away from the track stays open.
    stand.Box(centre + Vec3(0.f, 0.55f, 0.f) - right * 1.2f, right, math::UP, forward, {0.05f, 0.05f, 1.25f}, white);
    stand.Box(centre + Vec3(0.f, 0.55f, 0.f) + forward * 1.2f, right, math::UP, forward, {1.25f, 0.05f, 0.05f}, white);
    stand.Box(centre + Vec3(0.f, 0.55f, 0.f) - forward * 1.2f, right, math::UP, forward, {1.25f, 0.05f, 0.05f}, white);
    stand.Box(centre + Vec3(0.f, 3.f, 0.f), right, math::UP, forward, {1.4f, 0.06f, 1.4f}, Hex(0xd0281e), true);
    for (float a : {-1.f, 1.f})
        for (float b : {-1.f, 1.f})
            stand.Box(centre + right * a * 1.2f + forward * b * 1.2f + Vec3(0.f, 1.5f, 0.f), right, math::UP, forward, {0.04f, 1.5f, 0.04f},
                      steel);
    // The flagger, a furled yellow flag at the rail, and the flag in hand towards the track.
    stand.Box(centre + Vec3(0.f, 0.6f, 0.f), right, math::UP, forward, {0.22f, 0.48f, 0.14f}, Hex(0x1a1a1a));
    // The figure is stacked from the deck's upper face at 0.12 m: the body ends at 1.08 m, the
    // head at 1.32 m, and the cap sits on that.
    stand.Box(centre + Vec3(0.f, 1.2f, 0.f), right, math::UP, forward, {0.11f, 0.12f, 0.11f}, Hex(0xd9a37e));
    stand.Box(centre + Vec3(0.f, 1.33f, 0.f), right, math::UP, forward, {0.13f, 0.04f, 0.13f}, Hex(0xf2f2f2));
    stand.Box(centre - right * 1.2f + forward * 0.6f + Vec3(0.f, 0.6f, 0.f), right, math::UP, forward, {0.07f, 0.55f, 0.07f},
              Hex(0xffd21f));
    const Vec3 hand = centre + Vec3(0.f, 1.0f, 0.f) - right * 0.3f;
    const Vec3 tip = hand - right * 1.1f + Vec3(0.f, 0.9f, 0.f);
    // The stick is a box turned so that its first axis runs from hand to tip. That direction has
    // no part along forward, so the cross product completes three axes at right angles, which Box
    // needs to keep its shape.
    stand.Box((hand + tip) * 0.5f, math::Normalize(tip - hand), math::Normalize(math::Cross(forward, tip - hand)), forward,
              {glm::length(tip - hand) * 0.5f, 0.02f, 0.02f}, Hex(0x8a6a3c));
    const Vec3 fly = -right * 1.1f, drop = Vec3(0.f, -0.72f, 0.f);
    // The cloth has no thickness, so it is drawn once for each side. It goes into a mesh of its
    // own because it carries a texture the stand does not.
    flag.Quad(tip, tip + fly * 0.95f + Vec3(0.f, -0.08f, 0.f), tip + fly + drop, tip + drop, Color{1.f, 1.f, 1.f, 1.f}, forward);
    flag.Quad(tip, tip + fly * 0.95f + Vec3(0.f, -0.08f, 0.f), tip + fly + drop, tip + drop, Color{1.f, 1.f, 1.f, 1.f}, -forward);
}

// A vehicle's boxes: offsets (right, up, forward) from its foot in metres.
struct Vehicle {
    // Parts are written straight into the caller's mesh, which must outlive the Vehicle.
    SceneryMesh& mesh;
    Vec3 foot, right, forward;
    // The offset gives the middle of the part and size its full extent, halved here for Box. A
    // part that rests on the ground therefore needs an upward offset of half its height.
    void Part(const Vec3& offset, const Vec3& size, const Color& color) const {
        mesh.Box(foot + right * offset.x + math::UP * offset.y + forward * offset.z, right, math::UP, forward, size * 0.5f, color);
    }
    // The value `track` is the distance from the middle to each wheel, half the spacing. Raising
    // the centre by half the size stands the wheels on the ground.
    void Wheels(float front, float back, float track, float size) const {
        for (float z : {front, back})
            for (float x : {-track, track}) Part({x, size * 0.5f, z}, {0.35f, size, size}, Hex(0x1c1c1c));
    }
};

void InfieldVehicles(const Layout& at, SceneryMesh& mesh, SceneryMesh& boards, Dice& dice) {
    const Color liveries[] = {Hex(0xd0281e), Hex(0x1c3f94), Hex(0xf2f2f2), Hex(0x1a1a1a), Hex(0xffd21f), Hex(0x2f8f3a), Hex(0xf07b1f)};
    const float inner = -at.half - TrackMeshes::WALL_THICKNESS;
    // Finds a place `back` metres inside the inner wall, at height 0, facing the way the lap runs
    // there. Inside is negative u, so a larger `back` lies deeper in the infield.
    const auto spot = [&](float s, float back) {
        const Vec3 forward = at.line.Forward(s), right = at.line.Right(s);
        return Vehicle{mesh, at.Flat(s, inner - back, 0.f), right, forward};
    };
    // The row reaches 10 m beyond the stand at most, and no more than a fifth of the lap to either
    // side, so that it stays by the front stretch on a short track.
    const float reach = std::min(at.standHalf + 10.f, at.length * 0.2f);
    int sign = dice.Pick(TrackSigns::SIGN_COUNT);
    // Vehicles extend forwards from their foot, the hauler by 14.2 m, which is why the row stops
    // 14 m early and steps by 19 m. With a reach of 55 they stand at -55, -36, -17, 2, 21 and 40.
    for (float s = -reach; s < reach - 14.f; s += 19.f) {
        const Vehicle v = spot(s, 9.f + dice.Range(0.f, 3.f));
        // Both colours are drawn before the kind is known, and some kinds leave one or both
        // unused. Moving the draws into the cases would shift every later draw.
        const Color body = liveries[dice.Pick(7)];
        const Color cab = liveries[dice.Pick(7)];
        switch (dice.Pick(4)) {
            case 0: {  // hauler: a cab and a long box trailer with its team's name down the side
                v.Part({0.f, 1.9f, 13.f}, {2.5f, 2.7f, 2.4f}, cab);
                v.Part({0.f, 2.15f, 5.5f}, {2.55f, 3.4f, 12.5f}, body);
                v.Wheels(12.6f, 1.f, 1.05f, 1.f);
                v.Part({0.f, 0.6f, 5.5f}, {2.3f, 0.5f, 12.f}, Hex(0x2a2a2a));
                Vec2 low, high;
                // Counting on gives the next hauler the next sign, and the remainder starts again
                // after the last.
                TrackSigns::SignUv(sign++ % TrackSigns::SIGN_COUNT, low, high);
                // The trailer is 2.55 m wide, so 1.3 m from its middle puts the sign 2.5 cm
                // outside its side, facing the road.
                const Vec3 side = v.foot + v.right * 1.3f;
                // Here the front of the vehicle is on the viewer's right, the reverse of the wall
                // boards. The first corner lies at the front and so takes high.x, which lets the
                // name read from rear to front.
                boards.Quad(side + v.forward * 11.f + Vec3(0.f, 1.3f, 0.f), side + Vec3(0.f, 1.3f, 0.f) + v.forward * 0.f,
                            side + Vec3(0.f, 2.6f, 0.f), side + v.forward * 11.f + Vec3(0.f, 2.6f, 0.f), Color{1.f, 1.f, 1.f, 1.f}, v.right,
                            {high.x, low.y}, {low.x, high.y});
                break;
            }
            case 1:  // water truck: cab, tank and spray bar
                v.Part({0.f, 1.6f, 7.f}, {2.4f, 2.3f, 2.2f}, cab);
                v.Part({0.f, 1.8f, 2.6f}, {2.3f, 2.f, 6.2f}, Hex(0xdfe6ea));
                // Four centimetres wider than the tank, so the stripe shows 2 cm proud on both
                // sides instead of sharing its surface.
                v.Part({0.f, 1.8f, 2.6f}, {2.34f, 0.25f, 6.25f}, Hex(0x2b6cb0));
                v.Part({0.f, 0.55f, -0.7f}, {2.6f, 0.12f, 0.12f}, Hex(0x555555));
                v.Wheels(6.8f, 1.2f, 1.f, 1.f);
                break;
            case 2:  // tractor with its grading blade
                v.Part({0.f, 1.2f, 1.5f}, {1.3f, 1.f, 2.6f}, Hex(dice.Chance(0.5f) ? 0xe06a1a : 0x2f7a3a));
                v.Part({0.f, 2.2f, 0.7f}, {1.3f, 1.2f, 1.2f}, Hex(0x303840));
                v.Part({0.f, 0.8f, 0.7f}, {2.f, 1.6f, 1.6f}, Hex(0x1c1c1c));
                v.Part({0.f, 0.45f, 2.7f}, {1.6f, 0.9f, 0.9f}, Hex(0x1c1c1c));
                v.Part({0.f, 0.4f, 3.7f}, {2.8f, 0.6f, 0.12f}, Hex(0xe0c21a));
                break;
            default:  // open trailer with a pickup, and a pop-up tent beside it
                v.Part({0.f, 0.7f, 3.f}, {2.3f, 0.2f, 7.f}, Hex(0x606060));
                v.Part({0.f, 1.4f, 3.6f}, {1.9f, 1.f, 4.8f}, body);
                v.Part({0.f, 2.1f, 4.4f}, {1.8f, 0.6f, 1.8f}, Shade(body, 0.7f));
                v.Wheels(3.5f, 2.2f, 1.05f, 0.7f);
                // The tent stands 4 m to the left, on the side away from the road, and ahead of
                // the pickup.
                for (float a : {-1.5f, 1.5f})
                    for (float b : {-1.5f, 1.5f}) v.Part({-4.f + a, 1.3f, 10.f + b}, {0.06f, 2.6f, 0.06f}, Hex(0xcccccc));
                v.Part({-4.f, 2.65f, 10.f}, {3.2f, 0.15f, 3.2f}, cab);
                break;
        }
    }
}

// Height of a ridge line at angle `a`, from a few waves.
float Ridge(float a, float base, float swell, float phase) {
    // Whole multiples of the angle bring the line back to the same height after a full turn, so
    // the ring closes without a step. The weights add up to 1, so the result stays within base
    // plus or minus swell: 35 and 30 give 5 to 65 m. A swell above the base could dip below zero.
    return base +
           swell * (0.55f * std::sin(3.f * a + phase) + 0.3f * std::sin(7.f * a + 2.f * phase) + 0.15f * std::sin(13.f * a + phase * 3.f));
}

void RidgeRing(SceneryMesh& mesh, const Vec3& centre, float radius, int columns, float base, float swell, float phase, const Color& color,
               const Color& topColor) {
    // Builds an upright band of quads that looks inwards at the track. Its foot goes 1 m below the
    // ground, so no gap opens under it.
    for (int k = 0; k < columns; ++k) {
        const float a0 = 2.f * math::PI * static_cast<float>(k) / static_cast<float>(columns);
        const float a1 = 2.f * math::PI * static_cast<float>(k + 1) / static_cast<float>(columns);
        const Vec3 p0 = centre + Vec3(std::cos(a0), 0.f, std::sin(a0)) * radius;
        const Vec3 p1 = centre + Vec3(std::cos(a1), 0.f, std::sin(a1)) * radius;
        const Vec3 h0(0.f, Ridge(a0, base, swell, phase), 0.f), h1(0.f, Ridge(a1, base, swell, phase), 0.f);
        const Vec3 inward = -Vec3(std::cos((a0 + a1) * 0.5f), 0.f, std::sin((a0 + a1) * 0.5f));
        // Noted before the quad is added, to find its vertices afterwards. Quad adds them in
        // corner order, so the third and fourth are the upper two; recolouring those makes the
        // ridge fade from color at the foot to topColor at the crest.
        const auto base0 = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.Quad(p0 + Vec3(0.f, GROUND - 1.f, 0.f), p1 + Vec3(0.f, GROUND - 1.f, 0.f), p1 + h1, p0 + h0, color, inward);
        mesh.colors[base0 + 2] = mesh.colors[base0 + 3] = topColor;
    }
}

// A patchwork of crops lying just above the land, clear of the track.
void Fields(const Layout& at, SceneryMesh& mesh, Dice& dice, int count, const std::vector<Color>& crops) {
    for (int k = 0; k < count; ++k) {
        const float angle = dice.Range(0.f, 2.f * math::PI);
        const float width = dice.Range(50.f, 110.f), depth = dice.Range(40.f, 90.f);
        // A rectangle turned to any angle reaches about 0.7 of its longer side at most from its
        // centre, and 30 m more are kept free. A field of 100 by 80 m has its centre at least 100
        // m outside the track's radius.
        const float reach = at.radius + 30.f + std::max(width, depth) * 0.7f;
        const Vec3 c =
            at.centre + Vec3(std::cos(angle), 0.f, std::sin(angle)) * dice.Range(reach, reach + 260.f) + Vec3(0.f, GROUND + 0.1f, 0.f);
        const float turn = dice.Range(0.f, 3.14f);
        // The half sides, turned together and at right angles to each other. The sum and
        // difference of the two give the four corners.
        const Vec3 x(std::cos(turn) * width * 0.5f, 0.f, std::sin(turn) * width * 0.5f);
        const Vec3 z(-std::sin(turn) * depth * 0.5f, 0.f, std::cos(turn) * depth * 0.5f);
        // Pick needs at least one entry, so the list of crops may not be empty.
        mesh.Quad(c - x - z, c + x - z, c + x + z, c - x + z, crops[static_cast<std::size_t>(dice.Pick(static_cast<int>(crops.size())))],
                  math::UP);
    }
}

// All parts scale with the height, so one shape serves for small and tall trees. A conifer is one
// cone from 0.2 of the height to the tip; otherwise two cones overlap, covering 0.3 to 0.75 and
// 0.55 to 1, so a 10 m tree keeps its trunk hidden from 3 m up.
void Tree(SceneryMesh& mesh, const Vec3& foot, float height, const Color& leaves, const Color& trunk, bool conifer) {
    mesh.Block(foot, 0.f, {height * 0.06f, height * 0.35f, height * 0.06f}, trunk);
    if (conifer) {
        mesh.Cone(foot + Vec3(0.f, height * 0.2f, 0.f), height * 0.24f, height * 0.8f, 6, leaves);
    } else {
        mesh.Cone(foot + Vec3(0.f, height * 0.3f, 0.f), height * 0.38f, height * 0.45f, 6, leaves);
        mesh.Cone(foot + Vec3(0.f, height * 0.55f, 0.f), height * 0.3f, height * 0.45f, 6, Shade(leaves, 1.1f));
    }
}

// A point on the land, with angle 0 along +x and growing towards +z. The ridges measure angles in
// the same way, so a landmark and a ridge at one angle line up.
Vec3 Around(const Layout& at, float angle, float distance) {
    return at.centre + Vec3(std::cos(angle), 0.f, std::sin(angle)) * distance + Vec3(0.f, GROUND, 0.f);
}

void Horizon(const Layout& at, SceneryMesh& far, SceneryMesh& near, SceneryMesh& glow, Dice& dice) {
    const TrackRow& row = at.row;
    // The reference distance for the backdrop: scattered trees mostly lie nearer, ridges and big
    // landmarks at or beyond it.
    const float r = at.radius + 150.f;
    const Color land = Shade(row.outfield, 0.85f);
    // Mixing slightly more than half of the sky's horizon colour into the land makes the far
    // ridges look faded by distance.
    const Color haze = math::Lerp(Shade(row.outfield, 0.7f), row.haze, 0.55f);
    // The venue's landmark stands where the field looks down the front stretch at the start.
    const Vec3 ahead = at.At(0.f, 0.f) + at.line.Forward(0.f) * r - at.centre;
    // The bearing from the centre to a point r metres straight ahead of the start line, with up to
    // 0.3 rad of variation. Landmarks use it as their angle, and the ridges also as the shift of
    // their waves.
    const float phase = std::atan2(ahead.z, ahead.x) + dice.Range(-0.3f, 0.3f);
    // Picks the spots for a number of things between two distances and lets `make` build each one.
    // Angle and distance are drawn before whatever `make` draws for itself.
    const auto scatter = [&](int count, float from, float to, const std::function<void(const Vec3&, float)>& make) {
        for (int k = 0; k < count; ++k) {
            const float angle = dice.Range(0.f, 2.f * math::PI);
            const Vec3 foot = Around(at, angle, dice.Range(from, to));
            make(foot, angle);
        }
    };
    // A name that matches no branch adds nothing here and leaves only the plain land drawn at the
    // end.
    const std::string& kind = row.horizon;
    if (kind == "hills") {
        RidgeRing(far, at.centre, r + 260.f, 64, 35.f, 30.f, phase, haze, Shade(haze, 1.05f));
        RidgeRing(near, at.centre, r, 64, 10.f, 10.f, phase + 1.f, land, Shade(row.outfield, 1.f));
        Fields(at, near, dice, 14, {Hex(0x6f8f3a), Hex(0x8aa048), Hex(0xb8a858), Hex(0x5f7f34)});
        // These trees stay at least 10 m in front of the near ridge, which stands at r and would
        // otherwise hide or cut through them.
        scatter(36, at.radius + 30.f, r - 10.f, [&](const Vec3& p, float) {
            Tree(near, p, dice.Range(8.f, 14.f), Shade(Hex(0x3f6b2e), dice.Range(0.85f, 1.1f)), Hex(0x5a4030), false);
        });
        const Vec3 farm = Around(at, phase, r - 40.f);
        near.Block(farm, phase, {14.f, 8.f, 22.f}, Hex(0xa8322a));
        near.Lathe(farm + Vec3(12.f, 0.f, 0.f), {3.f, 3.f, 2.2f}, {0.f, 16.f, 18.f}, 10, Hex(0xc8c8c0), Hex(0xa0a0a0));
    } else if (kind == "pines") {
        RidgeRing(far, at.centre, r + 300.f, 64, 45.f, 35.f, phase, Shade(haze, 0.85f), haze);
        RidgeRing(near, at.centre, r + 20.f, 48, 14.f, 6.f, phase, Hex(0x1f3a26), Hex(0x2a4a30));
        scatter(150, at.radius + 30.f, r, [&](const Vec3& p, float) {
            Tree(near, p, dice.Range(12.f, 22.f), Shade(Hex(0x244a2c), dice.Range(0.8f, 1.15f)), Hex(0x4a3626), true);
        });
    } else if (kind == "mountains") {
        // Peaks sit about 0.24 rad apart with some jitter, at most 0.39, while each reaches at
        // least 0.22 to either side. Neighbours therefore overlap and the range has no gaps down
        // at its foot.
        for (int k = 0; k < 26; ++k) {
            const float a = 2.f * math::PI * (static_cast<float>(k) + dice.Range(-0.3f, 0.3f)) / 26.f;
            const float width = dice.Range(0.22f, 0.36f), height = dice.Range(90.f, 190.f);
            const float distance = r + 300.f + dice.Range(0.f, 120.f);
            const Vec3 left = Around(at, a - width, distance), right = Around(at, a + width, distance);
            const Vec3 peak = Around(at, a + dice.Range(-0.05f, 0.05f), distance) + Vec3(0.f, height, 0.f);
            const Vec3 inward = -Vec3(std::cos(a), 0.f, std::sin(a));
            const Color rock = Shade(math::Lerp(Hex(0x5a6470), row.haze, 0.45f), dice.Range(0.9f, 1.05f));
            far.Triangle(left, right, peak, rock, inward);
            // The cap begins 30 percent of the way down from the peak, at 70 m on a 100 m
            // mountain. It is moved 2 m towards the track so that it does not lie in the same
            // plane as the rock.
            const Vec3 snowLeft = math::Lerp(peak, left, 0.3f), snowRight = math::Lerp(peak, right, 0.3f);
            far.Triangle(snowLeft + inward * 2.f, snowRight + inward * 2.f, peak + inward * 2.f, Hex(0xf4f6f8), inward);
        }
        RidgeRing(near, at.centre, r + 60.f, 64, 18.f, 14.f, phase, Shade(row.outfield, 0.7f), Shade(row.outfield, 0.85f));
        scatter(60, at.radius + 30.f, r, [&](const Vec3& p, float) {
            Tree(near, p, dice.Range(10.f, 18.f), Shade(Hex(0x2c4f32), dice.Range(0.85f, 1.1f)), Hex(0x4a3626), true);
        });
    } else if (kind == "plains") {
        RidgeRing(far, at.centre, r + 450.f, 48, 3.f, 3.f, phase, haze, haze);
        Fields(at, near, dice, 40, {Hex(0xc9a94a), Hex(0x7f9a3e), Hex(0x8a6a44), Hex(0xb8b070), Hex(0xd8c070)});
        const Vec3 elevator = Around(at, phase, r - 40.f);
        // Spacing of 12.5 m for silos 6 m in radius leaves half a metre between them. The tall
        // block behind stands level with the middle one.
        for (int k = 0; k < 5; ++k)
            near.Lathe(elevator + Vec3(static_cast<float>(k) * 12.5f, 0.f, 0.f), {6.f, 6.f, 1.f}, {0.f, 36.f, 39.f}, 12, Hex(0xd8d4c8),
                       Hex(0xbab4a8));
        near.Block(elevator + Vec3(25.f, 0.f, 10.f), 0.f, {9.f, 52.f, 9.f}, Hex(0xc8c0b0));
        near.Block(elevator + Vec3(25.f, 52.f, 10.f), 0.f, {11.f, 6.f, 11.f}, Hex(0xa8322a));
        scatter(60, at.radius + 30.f, r, [&](const Vec3& p, float a) { near.Block(p, a, {1.6f, 1.5f, 1.6f}, Hex(0xd8b85a)); });
        scatter(5, r * 0.8f, r * 1.4f, [&](const Vec3& p, float a) {
            near.Block(p, a, {10.f, 7.f, 16.f}, Hex(dice.Chance(0.5f) ? 0xa8322a : 0xe8e4da));
            near.Lathe(p + Vec3(10.f, 0.f, 4.f), {2.6f, 2.6f, 1.5f}, {0.f, 14.f, 16.f}, 10, Hex(0xb8c0c4), Hex(0x909aa0));
        });
        scatter(40, at.radius + 40.f, r, [&](const Vec3& p, float) {
            Tree(near, p, dice.Range(12.f, 20.f), Shade(Hex(0x5a7a34), dice.Range(0.85f, 1.1f)), Hex(0x5a4030), true);
        });
    } else if (kind == "industry") {
        RidgeRing(far, at.centre, r + 420.f, 48, 8.f, 5.f, phase, haze, haze);
        scatter(44, at.radius + 20.f, r + 120.f, [&](const Vec3& p, float a) {
            const Color wall = Shade(math::Lerp(Hex(0x7a746a), Hex(0x8a949c), dice.Range(0.f, 1.f)), dice.Range(0.85f, 1.1f));
            const Vec3 size{dice.Range(25.f, 60.f), dice.Range(10.f, 26.f), dice.Range(20.f, 40.f)};
            near.Block(p, a, size, wall);
            // Block grows upwards from its foot, so adding the building's height sets this piece
            // on its roof.
            near.Block(p + Vec3(0.f, size.y, 0.f), a, {size.x * 0.9f, 1.2f, size.z * 0.3f}, Shade(wall, 0.8f));
        });
        const float offsets[] = {-0.45f, -0.15f, 0.12f, 0.4f};
        for (float offset : offsets) {
            const Vec3 p = Around(at, phase + offset, r + 40.f + 50.f * std::fabs(offset));
            // Each band is its own piece so that the colours meet in a hard edge. The upper radius
            // equals the lower radius of the next band, 3.2 m between the first two, which keeps
            // the taper smooth.
            for (int band = 0; band < 6; ++band) {
                const Color c = Hex(band % 2 ? 0xd03a2a : 0xeeeeee);
                near.Lathe(p, {3.4f - 0.2f * band, 3.2f - 0.2f * band}, {band * 12.f, band * 12.f + 12.f}, 8, c, c);
            }
        }
        for (int k = 0; k < 5; ++k) {
            // The tanks alternate between two distances 26 m apart, so they overlap as a group
            // instead of standing in a plain row.
            const Vec3 p = Around(at, phase + 0.8f + static_cast<float>(k) * 0.07f, r + static_cast<float>(k % 2) * 26.f);
            near.Lathe(p, {11.f, 11.f, 8.f}, {0.f, 14.f, 16.f}, 12, Hex(0xd8dade), Hex(0xb4b8bc));
        }
        const Vec3 crane = Around(at, phase - 0.8f, r + 20.f);
        for (float side : {-12.f, 12.f}) near.Block(crane + Vec3(side, 0.f, 0.f), 0.f, {1.5f, 30.f, 1.5f}, Hex(0xe0b21a));
        near.Block(crane + Vec3(0.f, 30.f, 0.f), 0.f, {34.f, 2.5f, 2.5f}, Hex(0xe0b21a));
        const Vec3 tower = Around(at, phase + 2.5f, at.radius + 60.f);
        for (float a : {-1.f, 1.f})
            for (float b : {-1.f, 1.f}) near.Block(tower + Vec3(a * 3.f, 0.f, b * 3.f), 0.f, {0.5f, 26.f, 0.5f}, Hex(0x7a8088));
        near.Lathe(tower + Vec3(0.f, 26.f, 0.f), {6.f, 7.f, 7.f, 0.5f}, {0.f, 2.f, 8.f, 11.f}, 12, Hex(0xb8c4cc), Hex(0x9aa6ae));
    } else if (kind == "gums") {
        RidgeRing(far, at.centre, r + 350.f, 48, 25.f, 18.f, phase, Shade(math::Lerp(Hex(0xa86a3c), row.haze, 0.5f), 1.f),
                  math::Lerp(Hex(0xb87a4c), row.haze, 0.55f));
        scatter(80, at.radius + 25.f, r + 40.f, [&](const Vec3& p, float) {
            const float h = dice.Range(12.f, 22.f);
            near.Block(p, dice.Range(0.f, 3.f), {0.6f, h * 0.7f, 0.6f}, Hex(0xd8d0c0));
            const Color leaves = Shade(Hex(0x7a8a5a), dice.Range(0.8f, 1.1f));
            for (int c = 0; c < 3; ++c) {
                const Vec3 crown = p + Vec3(dice.Range(-2.5f, 2.5f), h * dice.Range(0.5f, 0.75f), dice.Range(-2.5f, 2.5f));
                near.Cone(crown, h * 0.22f, h * 0.28f, 5, leaves);
                // The negative height turns the cone upside down, which closes the crown from
                // below with a shallow, darker underside.
                near.Cone(crown + Vec3(0.f, h * 0.02f, 0.f), h * 0.22f, -h * 0.1f, 5, Shade(leaves, 0.7f));
            }
        });
    } else if (kind == "towers") {
        RidgeRing(far, at.centre, r + 320.f, 64, 22.f, 14.f, phase, haze, Shade(haze, 1.05f));
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = Around(at, phase + (static_cast<float>(k) - 1.f) * 0.22f, r + 200.f + static_cast<float>(k % 2) * 50.f);
            // Radii and heights pair up from the ground: the shell narrows from 30 m to 18.5 m at
            // a height of 63 m and widens again to 21 m at the rim.
            near.Lathe(p, {30.f, 24.f, 19.f, 18.5f, 19.5f, 21.f}, {0.f, 24.f, 50.f, 63.f, 73.f, 80.f}, 14, Hex(0xa8aaa6), Hex(0xd4d4ce));
            // Steam drifting off the top, wider than the mouth and thinning as it rises.
            const Vec3 drift(6.f, 0.f, 3.f);
            near.Lathe(p + Vec3(0.f, 80.f, 0.f) + drift, {20.f, 25.f, 27.f, 22.f, 9.f}, {0.f, 8.f, 18.f, 28.f, 34.f}, 10, Hex(0xf2f2f2),
                       Hex(0xffffff));
        }
        const Vec3 stack = Around(at, phase - 0.35f, r + 110.f);
        near.Lathe(stack, {4.f, 2.5f}, {0.f, 120.f}, 8, Hex(0xc8c8c0), Hex(0xd03a2a));
        scatter(10, at.radius + 40.f, r, [&](const Vec3& p, float a) {
            near.Block(p, a, {1.2f, 30.f, 1.2f}, Hex(0x80868c));
            near.Block(p + Vec3(0.f, 24.f, 0.f), a, {10.f, 0.6f, 0.6f}, Hex(0x80868c));
        });
        RidgeRing(near, at.centre, r, 64, 4.f, 4.f, phase, land, Shade(row.outfield, 0.95f));
    } else if (kind == "city") {
        RidgeRing(far, at.centre, r + 420.f, 48, 6.f, 4.f, phase, haze, haze);
        for (int k = 0; k < 70; ++k) {
            const float a = phase + dice.Range(-1.2f, 1.2f);
            const Vec3 p = Around(at, a, r + 120.f + dice.Range(0.f, 260.f));
            // Buildings grow towards the middle of the skyline. The factor is 2.6 at phase, about
            // 1.6 at 0.5 rad and close to 1 at the edges, so a 30 m draw becomes 78, 48 or 30 m.
            const float height = dice.Range(18.f, 45.f) * (1.f + 1.6f * std::exp(-4.f * (a - phase) * (a - phase)));
            const Vec3 size{dice.Range(18.f, 40.f), height, dice.Range(18.f, 40.f)};
            const Color facade = Shade(math::Lerp(Hex(0x6a7a8c), Hex(0xa89a88), dice.Range(0.f, 1.f)), dice.Range(0.8f, 1.1f));
            const float heading = dice.Range(0.f, 3.14f);
            near.Block(p, heading, size, facade);
            // Lit windows, seen at night: rows of panes on the face towards the track.
            Vec3 facing = at.centre - p;
            facing.y = 0.f;
            facing = math::Normalize(facing);
            const Vec3 across = math::Normalize(math::Cross(math::UP, facing));
            const float reach = std::min(size.x, size.z) * 0.5f;
            // Rows start at 6 m, repeat every 7 m and stop 4 m below the roof. A 40 m building has
            // five, and about three in ten stay dark.
            for (float h = 6.f; h < height - 4.f; h += 7.f) {
                if (!dice.Chance(0.7f)) continue;
                // The building is turned at random while the panes face the track, so they are set
                // just beyond its furthest corner. Half the diagonal is at most 0.707 of the
                // longer side, and 0.72 clears that at any heading.
                const Vec3 c = p + Vec3(0.f, h, 0.f) + facing * (std::max(size.x, size.z) * 0.72f);
                glow.Quad(c - across * reach, c + across * reach, c + across * reach + Vec3(0.f, 2.2f, 0.f),
                          c - across * reach + Vec3(0.f, 2.2f, 0.f), Color{1.f, 0.85f, 0.55f, 1.f}, facing);
            }
        }
        const Vec3 mast = Around(at, phase + 0.9f, r + 80.f);
        near.Lathe(mast, {3.f, 0.4f}, {0.f, 160.f}, 4, Hex(0xd03a2a), Hex(0xeeeeee));
    }
    // The land runs on to the horizon beyond the ground the track stands on.
    const int columns = 48;
    // The ring starts under the infield and runs past the furthest ridge, at r + 450. It lies 15
    // cm below the ground height, so the track's own land covers it without flicker.
    const float inner = 30.f, outer = r + 560.f;
    for (int k = 0; k < columns; ++k) {
        const float a0 = 2.f * math::PI * static_cast<float>(k) / static_cast<float>(columns);
        const float a1 = 2.f * math::PI * static_cast<float>(k + 1) / static_cast<float>(columns);
        const auto ring = [&](float a, float d) { return at.centre + Vec3(std::cos(a) * d, GROUND - 0.15f, std::sin(a) * d); };
        far.Quad(ring(a0, inner), ring(a1, inner), ring(a1, outer), ring(a0, outer),
                 kind == "gums" ? Hex(0x9a6a40) : Shade(row.outfield, 0.95f), math::UP);
    }
}

// A striped envelope over its basket, drifting on a slow loop above the outfield.
SceneObject& Balloon(platform::World& world, SceneObject& parent, const Layout& at, Dice& dice) {
    const Color stripes[][2] = {{Hex(0xd0281e), Hex(0xffd21f)}, {Hex(0x1c3f94), Hex(0xf2f2f2)}, {Hex(0x2f8f3a), Hex(0xf07b1f)}};
    const auto& pair = stripes[dice.Pick(3)];
    SceneryMesh mesh;
    const float radii[] = {2.f, 6.5f, 9.f, 10.f, 9.5f, 7.5f, 4.5f, 1.f};
    const float heights[] = {0.f, 3.5f, 8.f, 12.5f, 16.5f, 20.f, 22.5f, 23.5f};
    // Eight radii make seven bands. Each is a separate piece in alternating colours, and shares
    // its radius and height with the next so the envelope has no gaps.
    for (int ring = 0; ring + 1 < 8; ++ring) {
        const Color& c = pair[ring % 2];
        mesh.Lathe(Vec3(0.f, 4.f, 0.f), {radii[ring], radii[ring + 1]}, {heights[ring], heights[ring + 1]}, 12, c, c);
    }
    mesh.Box(Vec3(0.f, 0.6f, 0.f), math::RIGHT, math::UP, math::FORWARD, {0.8f, 0.6f, 0.8f}, Hex(0x8a6a3c), true);
    const float angle = dice.Range(0.f, 2.f * math::PI);
    const Vec3 start = at.centre + Vec3(std::cos(angle), 0.f, std::sin(angle)) * (at.radius + 60.f) + Vec3(0.f, 70.f, 0.f);
    SceneObject& object = world.CreateObject("Balloon", parent);
    // The mesh is built around its own origin, with the basket at the bottom, and the transform
    // carries it into the sky. That lets it move, unlike the scenery built in track coordinates.
    object.GetTransform().SetPosition(start);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(mesh.ToMesh("Balloon"));
    renderer.SetSharedMaterial(Painted("Balloon"));
    renderer.SetCastsShadows(false);
    auto& mover = object.AddComponent<MoveOnPath>();
    mover.Speed = 2.f;
    mover.RotationSpeed = 3.f;
    // A loop round a quarter of the venue and back, rising and sinking a little.
    for (int k = 0; k < 6; ++k) {
        // The angle steps out by 0, 0.12, 0.24 and 0.36 rad, then back by 0.24 and 0.12, so the
        // last point leads on to the first without a jump.
        const float a = angle + 0.12f * static_cast<float>(k < 4 ? k : 6 - k);
        const float reach = at.radius + 60.f + 25.f * static_cast<float>(k % 2);
        // Waypoints are stored relative to the start. The first works out as exactly zero, so the
        // balloon begins on its path. The heights go 70, 76, 82 and again, so the way back differs
        // from the way out.
        mover.WaypointList.push_back(at.centre + Vec3(std::cos(a), 0.f, std::sin(a)) * reach +
                                     Vec3(0.f, 70.f + 6.f * static_cast<float>(k % 3), 0.f) - start);
    }
    return object;
}

}  // namespace

TrackScenery::Built TrackScenery::Build(platform::World& world, SceneObject& parent, const TrackCenterline& line, const TrackRow& row) {
    Built built;
    SceneObject& root = world.CreateObject("Scenery", parent);
    built.root = &root;
    // The same name gives the same sequence. Among the calls below, the sign boards, stand,
    // vehicles, horizon and balloon draw from it in that order, and swapping two of them would
    // change the look of the tracks.
    Dice dice(row.name);

    Layout at{line, row};
    at.half = line.HalfWidth();
    at.length = line.Length();
    // A row needs at least one segment, as front and back of an empty list are undefined.
    const TrackSegment& first = row.segments.front();
    const TrackSegment& last = row.segments.back();
    // The stand is centred on the start line, so the shorter stretch before or after it sets the
    // limit. A turn there counts as 30 m whatever its real length.
    const float stretch = std::min(first.isTurn ? 30.f : first.length, last.isTurn ? 30.f : last.length);
    // Stretches of 20, 40 and 80 m give 24, 36 and 45 m to either side.
    at.standHalf = std::clamp(stretch - 4.f, 24.f, 45.f);
    // The centre has to be finished before the radius loop, which measures from it. The division
    // needs a line with at least one sample.
    for (const auto& sample : line.Samples()) at.centre += sample.position;
    at.centre /= static_cast<float>(line.Samples().size());
    // The added 20 m take in what stands close outside the wall: the stand ends 12.1 m beyond the
    // road's edge and the poles behind it 3 m further. Things placed from the radius outwards stay
    // clear of them.
    for (const auto& sample : line.Samples()) at.radius = std::max(at.radius, math::Distance(sample.position, at.centre) + at.half + 20.f);

    // One buffer for each combination of material and shadow setting, roughly, which keeps the
    // number of objects low. Several builders write to the same one: the flag stand joins the
    // grandstand, hauler signs join the wall boards, and city windows join the lamp glow. Objects
    // are therefore placed only after the last builder has run.
    SceneryMesh boards, posts, wire, stand, crowd, poles, lamps, glow, flag, vehicles, far, near;
    SignBoards(at, boards, dice);
    Fence(at, posts, wire);
    Grandstand(at, stand, crowd, dice);
    LightPoles(at, poles, lamps, glow, built.floodlights);
    FlagStand(at, stand, flag);
    InfieldVehicles(at, vehicles, boards, dice);
    Horizon(at, far, near, glow, dice);

    const auto painted = Painted("Scenery");
    Place(world, root, "Fence", posts, painted);
    Place(world, root, "Grandstand", stand, painted, true);
    Place(world, root, "LightPoles", poles, painted, true);
    Place(world, root, "Lamps", lamps, painted);
    Place(world, root, "Vehicles", vehicles, painted, true);
    Place(world, root, "HorizonNear", near, painted);
    Place(world, root, "HorizonFar", far, painted);

    built.signs = Painted("Signs");
    // Wall boards and haulers share this one texture, as SignUv picks each sign's part of it.
    built.signs->SetMainTexture(TrackSigns::SignAtlas(static_cast<unsigned>(std::hash<std::string>{}(row.name)), false));
    Place(world, root, "SignBoards", boards, built.signs);

    auto people = Painted("Crowd");
    // The added suffix gives the crowd a different seed from the sign atlas, still fixed for each
    // track.
    people->SetMainTexture(CrowdPicture(static_cast<unsigned>(std::hash<std::string>{}(row.name + "crowd"))));
    Place(world, root, "Crowd", crowd, people);

    // The fence picture is mostly clear, so it needs a material that honours alpha; the posts and
    // rails stay with the painted scenery.
    auto mesh = platform::Material::Create("Transparent");
    mesh->SetName("CatchFence");
    mesh->SetMainTexture(FencePicture());
    Place(world, root, "CatchFenceWire", wire, mesh);

    built.flag = Painted("Flag");
    built.flag->SetMainTexture(TrackSigns::GreenFlag());
    Place(world, root, "StartFlag", flag, built.flag);

    // An unlit material shows lamps and windows in their full colour without any light falling on
    // them, as they should appear in the dark.
    auto lit = platform::Material::Create("Unlit");
    lit->SetName("NightLamps");
    built.nightLamps = &Place(world, root, "NightLamps", glow, lit);
    // Starts switched off, so the track comes up in its daytime look until the holder of this
    // pointer activates it.
    built.nightLamps->SetActive(false);

    // Built last, so its draws come after those of the fixed scenery and do not disturb them.
    built.balloon = &Balloon(world, root, at, dice);
    built.lapLength = at.length;

    // A point in the middle of the stand's depth at the start line, 2 m above its floor.
    built.grandstand = at.Flat(0.f, (at.StandFront() + at.StandBack()) * 0.5f, at.StandFloor(0.f) + 2.f);
    return built;
}
