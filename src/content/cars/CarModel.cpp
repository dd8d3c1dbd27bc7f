#include "content/cars/CarModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "content/cars/CarClasses.h"
#include "content/cars/CockpitWheel.h"
#include "content/cars/Livery.h"
#include "content/cars/MeshBuilder.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/BackFireFlames.h"
#include "ui/race/GasNeedleAnimation.h"
#include "vehicle/KALDBackFireFinder.h"

namespace {

using LiveryLayout::Swatch;
using platform::Vec2;
using platform::Vec3;
using CarTypes = GameConstants::CarTypes;
namespace math = platform::math;

/// m, the cockpit wheel's radius and the rake of its column (degrees back from upright).
constexpr float STEERING_WHEEL_RADIUS = 0.17f;
constexpr float STEERING_RAKE = 25.f;
/// Degrees of the rev needle at rest about the gauge's face, counter-clockwise from the
/// driver's right: a little below nine o'clock, so that its sweep ends near one o'clock.
constexpr float NEEDLE_REST = 200.f;

/// The figure's hands hold the wheel here, relative to the seat.
Vec3 WheelCentre(const CarSeat& seat) {
    return {0.f, seat.height - 0.02f, seat.z + 0.4f};
}

Vec3 GaugePosition(const CarSeat& seat) {
    return {0.16f, seat.height - 0.07f, seat.z + 0.545f};
}
platform::Quat GaugeRotation() {
    return math::AngleAxis(-30.f, math::RIGHT);
}

int Pick(int level, int near, int mid, int far) {
    return level == 0 ? near : level == 1 ? mid : far;
}

/// A polygon of (z, y) points standing at `x`: the outline of a board or a panel.
Ring ProfileRing(float x, const std::vector<Vec2>& zy) {
    Ring ring;
    for (const Vec2& p : zy) ring.push_back({x, p.y, p.x});
    return ring;
}

/// A flat panel `thickness` m thick whose outer face stands at `x` with the outline `zy`.
void Panel(MeshBuilder& b, float x, float thickness, const std::vector<Vec2>& zy) {
    const float inner = x - std::copysign(thickness, x);
    b.Loft({ProfileRing(inner, zy), ProfileRing(x, zy)});
}

platform::Bounds BoxOf(const Vec3& min, const Vec3& max) {
    return platform::Bounds::FromMinMax(min, max);
}

// ---- wheels ----

struct TyreSize {
    float radius;
    float halfWidth;
    float rimShare;  ///< of the radius
    float offset;    ///< m outwards from the wheel object's centre (a wider tyre grows outwards)
};

/// A tyre on its rim about the x axis through `centre`: tread, rounded shoulders, flat
/// sidewalls and the wheel's dish recessed into each side.
void Tyre(MeshBuilder& b, const Vec3& centre, const TyreSize& t, int segments, bool detailed) {
    const float r = t.radius, w = t.halfWidth, rim = t.rimShare * r, dish = 0.35f * w;
    std::vector<Vec2> profile;
    if (detailed) {
        profile = {{-w + dish, 0.f}, {-w + dish, rim}, {-w, rim}, {-w, 0.9f * r},  {-0.8f * w, r},
                   {0.8f * w, r},    {w, 0.9f * r},    {w, rim},  {w - dish, rim}, {w - dish, 0.f}};
    } else {
        profile = {{-w, 0.f}, {-w, r}, {w, r}, {w, 0.f}};
    }
    b.Lathe(centre, math::RIGHT, profile, segments);
}

Paint TyrePaint(const Vec3& centre, const TyreSize& t) {
    const platform::Bounds box{centre, Vec3(t.halfWidth, t.radius, t.radius)};
    const LiveryLayout::UvRect disc{{0.f, 0.f}, {1.f, 1.f}};
    const LiveryLayout::UvRect tread{{0.01f, 0.01f}, {0.04f, 0.04f}};
    return Paint{box, disc, disc, tread, tread, tread, tread};
}

// ---- the class's shapes ----

/// The sizes a class's body is drawn to, from its kit geometry.
struct Frame {
    const CarClass* car;
    platform::CarGeometry g;
    float k;  ///< lengths of the details, as a share of the sprint car's
    float zf, zr;
    CarSeat seat;
    float cageTop;
    bool modified;
    bool wing;
    std::array<TyreSize, 4> tyres;
    std::array<Vec3, 4> wheelAt;
};

Frame FrameOf(const CarClass& car) {
    Frame f;
    f.car = &car;
    f.g = car.preset().geometry;
    f.modified = car.type == CarTypes::BBModifiedCar;
    f.wing = car.wing;
    f.k = f.modified ? 1.f : f.g.wheelbase / 2.2f;
    f.zf = 0.5f * f.g.wheelbase;
    f.zr = -0.5f * f.g.wheelbase;
    f.seat = SeatOf(car);
    f.cageTop = f.seat.height + HELMET_HEIGHT + HELMET_RADIUS + 0.07f;
    const float rf = f.g.frontWheelRadius, rr = f.g.rearWheelRadius;
    // Sprint cars and midgets run narrow fronts and a right rear far bigger than the left
    // (the stagger that turns them left); the modified runs a milder set.
    const float front = f.modified ? 0.38f : 0.33f, left = f.modified ? 0.44f : 0.42f, right = f.modified ? 0.5f : 0.56f;
    const float grow = f.modified ? 1.f : 1.04f;
    f.tyres[platform::CarKit::FRONT_LEFT] = {rf, front * rf, 0.52f, 0.f};
    f.tyres[platform::CarKit::FRONT_RIGHT] = {rf, front * rf, 0.52f, 0.f};
    f.tyres[platform::CarKit::REAR_LEFT] = {rr, left * rr, 0.46f, 0.f};
    f.tyres[platform::CarKit::REAR_RIGHT] = {rr * grow, right * rr, 0.42f, (right - left) * rr};
    for (int wheel = 0; wheel < 4; ++wheel) {
        const float halfTrack = 0.5f * (wheel < 2 ? f.g.frontTrack : f.g.rearTrack);
        f.wheelAt[wheel] = {(wheel % 2 == 0 ? -1.f : 1.f) * halfTrack, wheel < 2 ? rf : rr, wheel < 2 ? f.zf : f.zr};
    }
    return f;
}

/// The box over which the body's canvases are projected: the whole car, wings aside.
platform::Bounds BodyBox(const Frame& f) {
    const float half = 0.5f * f.g.bodyLength + (f.modified ? 0.8f : 0.1f * f.k);
    const float width = f.modified ? 1.f : 0.45f * f.k;
    return BoxOf({-width, f.modified ? 0.4f : 0.28f * f.k, -half}, {width, f.modified ? 1.65f : f.seat.height + 0.05f, half});
}

void Helmet(MeshBuilder& b, const Vec3& centre, int level) {
    if (level >= 2) {
        b.SetPaint(Paint::Solid(Swatch::Helmet));
        b.Box(centre - Vec3(0.13f, 0.12f, 0.14f), centre + Vec3(0.13f, 0.14f, 0.14f));
        return;
    }
    b.SetPaintRule([centre](const Vec3& at, const Vec3&) {
        const Vec3 c = at - centre;
        if (c.z > 0.05f && c.y > -0.045f && c.y < 0.05f) return Paint::Solid(Swatch::Visor);
        if (std::abs(c.x) < 0.04f && c.y > 0.05f) return Paint::Solid(Swatch::Accent);
        return Paint::Solid(Swatch::Helmet);
    });
    const std::vector<Vec2> profile{{-0.13f, 0.f},   {-0.13f, 0.1f},  {-0.08f, 0.142f}, {0.f, HELMET_RADIUS},
                                    {0.07f, 0.135f}, {0.12f, 0.085f}, {0.155f, 0.f}};
    b.Lathe(centre, math::UP, profile, Pick(level, 12, 7, 4));
    b.SetPaint(Paint::Solid(Swatch::Black));
}

void Arms(MeshBuilder& b, const CarSeat& seat, int level) {
    const Vec3 wheel = WheelCentre(seat);
    b.SetPaint(Paint::Solid(Swatch::Suit));
    for (const float side : {-1.f, 1.f}) {
        const Vec3 shoulder{side * 0.2f, seat.height + 0.05f, seat.z - 0.02f};
        const Vec3 elbow{side * 0.23f, seat.height - 0.1f, seat.z + 0.2f};
        const Vec3 hand{side * 0.14f, wheel.y + 0.06f, wheel.z - 0.03f};
        b.Bar({shoulder, elbow, hand}, 0.045f, Pick(level, 6, 4, 3));
        if (level == 0) {
            b.SetPaint(Paint::Solid(Swatch::Black));
            b.Box(hand - Vec3(0.035f), hand + Vec3(0.035f));
            b.SetPaint(Paint::Solid(Swatch::Suit));
        }
    }
}

/// The driver's body in the seat: torso, shoulders and the collar of the neck brace.
void Torso(MeshBuilder& b, const CarSeat& seat, int level) {
    b.SetPaint(Paint::Solid(Swatch::Suit));
    const float y = seat.height, z = seat.z;
    b.Box({-0.19f, y - 0.38f, z - 0.17f}, {0.19f, y + 0.06f, z + 0.08f}, level == 0 ? 0.05f : 0.f);
    if (level < 2) b.Box({-0.24f, y - 0.02f, z - 0.14f}, {0.24f, y + 0.12f, z + 0.06f}, level == 0 ? 0.05f : 0.f);
    if (level == 0) {
        b.SetPaint(Paint::Solid(Swatch::Black));
        b.Box({-0.12f, y + 0.1f, z - 0.12f}, {0.12f, y + 0.18f, z + 0.04f}, 0.02f);
    }
}

void FrontAndRearAxles(MeshBuilder& b, const Frame& f, int level) {
    b.SetPaint(Paint::Solid(Swatch::Chrome));
    const Vec3 fl = f.wheelAt[0], fr = f.wheelAt[1], rl = f.wheelAt[2], rr = f.wheelAt[3];
    const int sides = Pick(level, 6, 4, 3);
    b.Tube(fl + Vec3(0.05f, 0.f, 0.f), fr - Vec3(0.05f, 0.f, 0.f), 0.035f, sides);
    b.SetPaint(Paint::Solid(Swatch::Dark));
    b.Tube(rl + Vec3(0.08f, 0.f, 0.f), rr - Vec3(0.08f, 0.f, 0.f), 0.05f, sides);
    if (level == 0) b.Box(Vec3(-0.12f, rl.y - 0.1f, rl.z - 0.1f), Vec3(0.12f, rl.y + 0.1f, rl.z + 0.1f), 0.03f);
}

/// Still tyres for the far level, where the wheel objects draw nothing.
void FarTyres(MeshBuilder& b, const Frame& f) {
    b.SetPaint(Paint::Solid(Swatch::Rubber));
    for (int wheel = 0; wheel < 4; ++wheel) {
        const TyreSize& t = f.tyres[wheel];
        const float side = wheel % 2 == 0 ? -1.f : 1.f;
        const Vec3 c = f.wheelAt[wheel] + Vec3(side * t.offset, 0.f, 0.f);
        b.Box(c - Vec3(t.halfWidth, t.radius, 0.85f * t.radius), c + Vec3(t.halfWidth, t.radius, 0.85f * t.radius));
    }
}

/// Sprint cars, winged and bare, and the midget: a narrow hood over the engine, the
/// cockpit in its cage, the tail tank over the rear axle, nerf bars between the wheels
/// and headers out of the left side.
void SprintShape(MeshBuilder& b, const Frame& f, int level, std::vector<Vec3>* outlets) {
    const float k = f.k, S = f.seat.z, cy = f.seat.height;
    const int chamfered = level == 0;
    b.SetPaint(Paint::Body(BodyBox(f)));
    // Hood and nose, from the cowl forwards.
    const float cowl = S + 0.45f * k;
    const float c = chamfered ? 1.f : 0.f;
    std::vector<Ring> hood{RectRing(cowl, 0.36f * k, 0.3f * k, 0.28f * k, cy - 0.1f, 0.08f * k * c)};
    if (level < 2) hood.push_back(RectRing(0.f, 0.31f * k, 0.26f * k, 0.28f * k, cy - 0.18f, 0.08f * k * c));
    hood.push_back(RectRing(0.7f * k, 0.26f * k, 0.21f * k, 0.3f * k, cy - 0.26f, 0.07f * k * c));
    if (level < 2) hood.push_back(RectRing(f.zf + 0.2f * k, 0.18f * k, 0.15f * k, 0.34f * k, cy - 0.36f, 0.05f * k * c));
    hood.push_back(RectRing(f.zf + 0.45f * k, 0.11f * k, 0.09f * k, 0.4f * k, cy - 0.42f, 0.03f * k * c));
    b.Loft(hood);
    // Cockpit sides, up to the driver's chest.
    for (const float side : {-1.f, 1.f}) {
        const float outer = side * 0.38f * k, inner = side * 0.33f * k;
        b.Box({std::min(outer, inner), 0.28f * k, S - 0.42f * k}, {std::max(outer, inner), cy - 0.04f, cowl}, 0.02f * c);
    }
    // Tail tank, over the rear axle.
    b.Loft({RectRing(S - 0.4f * k, 0.36f * k, 0.33f * k, 0.4f * k, cy + 0.02f, 0.08f * k * c),
            RectRing(f.zr - 0.15f * k, 0.38f * k, 0.34f * k, 0.42f * k, cy + 0.02f, 0.09f * k * c),
            RectRing(f.zr - 0.4f * k, 0.34f * k, 0.28f * k, 0.48f * k, cy - 0.06f, 0.08f * k * c),
            RectRing(f.zr - 0.52f * k, 0.26f * k, 0.2f * k, 0.55f * k, cy - 0.16f, 0.05f * k * c)});
    b.SetPaint(Paint::Solid(Swatch::Black));
    b.Box({-0.34f * k, 0.24f * k, S - 0.42f * k}, {0.34f * k, 0.3f * k, cowl});

    if (level == 2) {
        if (f.wing) {
            const float front = S + 0.95f * k, back = f.zr - 0.35f * k;
            const platform::Bounds box = BoxOf({-0.74f * k, f.cageTop, back}, {0.74f * k, f.cageTop + 0.5f, front});
            b.SetPaint(Paint::Plate(box, LiveryLayout::WING_TOP, Swatch::Primary));
            b.Loft({RectRing(front, 0.74f * k, 0.74f * k, f.cageTop + 0.12f, f.cageTop + 0.16f),
                    RectRing(back, 0.74f * k, 0.74f * k, f.cageTop + 0.4f, f.cageTop + 0.44f)});
            for (const float side : {-1.f, 1.f}) {
                b.SetPaint(Paint::Board(box, side < 0.f ? LiveryLayout::BOARD_LEFT : LiveryLayout::BOARD_RIGHT, Swatch::Secondary));
                Panel(b, side * 0.76f * k, 0.03f,
                      {{front + 0.05f, f.cageTop - 0.02f},
                       {front + 0.05f, f.cageTop + 0.3f},
                       {back - 0.1f, f.cageTop + 0.66f},
                       {back - 0.1f, f.cageTop + 0.14f}});
            }
        }
        b.SetPaint(Paint::Solid(Swatch::Cage));
        b.Box({-0.28f * k, cy, S - 0.3f * k}, {0.28f * k, f.cageTop, S + 0.2f * k});
        return;
    }

    FrontAndRearAxles(b, f, level);
    const int sides = Pick(level, 6, 4, 3);
    // The roll cage around the driver, its roof rails just over the helmet.
    b.SetPaint(Paint::Solid(Swatch::Cage));
    const float top = f.cageTop, rail = 0.27f * k;
    const float cageFront = S + 0.22f * k, cageBack = S - 0.3f * k;
    for (const float side : {-1.f, 1.f}) {
        b.Bar({{side * 0.34f * k, cy - 0.08f, cowl - 0.02f},
               {side * rail, top, cageFront},
               {side * rail, top + 0.02f, cageBack},
               {side * 0.33f * k, cy - 0.02f, S - 0.45f * k}},
              0.024f, sides);
        if (level == 0) b.Tube({side * rail, top, cageFront}, {side * 0.3f * k, cy - 0.02f, S - 0.1f * k}, 0.02f, sides);
    }
    b.Tube({-rail, top, cageFront}, {rail, top, cageFront}, 0.024f, sides);
    b.Tube({-rail, top + 0.02f, cageBack}, {rail, top + 0.02f, cageBack}, 0.024f, sides);
    if (level == 0) b.Tube({-rail, top + 0.02f, cageBack}, {0.33f * k, cy - 0.02f, S - 0.45f * k}, 0.02f, sides);

    // The rear bumper round the tail tank.
    b.Bar({{-0.3f * k, 0.5f * k, f.zr - 0.1f * k},
           {-0.28f * k, 0.46f * k, f.zr - 0.62f * k},
           {0.28f * k, 0.46f * k, f.zr - 0.62f * k},
           {0.3f * k, 0.5f * k, f.zr - 0.1f * k}},
          0.022f, sides);
    // Nerf bars between the wheels, each side.
    const float nx = 0.5f * std::min(f.g.frontTrack, f.g.rearTrack) - 0.06f;
    const float frontEnd = f.zf - f.g.frontWheelRadius - 0.06f, rearEnd = f.zr + f.g.rearWheelRadius + 0.06f;
    for (const float side : {-1.f, 1.f}) {
        b.Bar({{side * 0.3f * k, 0.3f * k, frontEnd + 0.05f},
               {side * (nx - 0.04f), 0.32f * k, frontEnd},
               {side * nx, 0.38f * k, 0.5f * (frontEnd + rearEnd)},
               {side * (nx - 0.04f), 0.4f * k, rearEnd},
               {side * 0.34f * k, 0.42f * k, rearEnd - 0.05f}},
              0.022f, sides);
        if (level == 0)
            b.Bar({{side * 0.34f * k, 0.58f * k, frontEnd - 0.05f},
                   {side * (nx - 0.06f), 0.52f * k, frontEnd - 0.1f},
                   {side * (nx - 0.04f), 0.5f * k, rearEnd + 0.05f},
                   {side * 0.36f * k, 0.6f * k, rearEnd}},
                  0.02f, sides);
    }

    // Headers out of the left side: two pairs of primaries into two collectors that run back
    // beside the cockpit.
    b.SetPaint(Paint::Solid(Swatch::Chrome));
    const float hx = -0.5f * k;
    for (int pair = 0; pair < 2; ++pair) {
        const float portZ = (0.62f - 0.4f * static_cast<float>(pair)) * k;
        const float hy = (0.55f + 0.06f * static_cast<float>(pair)) * k;
        const Vec3 joint{hx, hy - 0.02f, portZ - 0.3f * k};
        const Vec3 outlet{hx - 0.06f * k, hy + 0.03f * k, S + (0.1f - 0.2f * static_cast<float>(pair)) * k};
        if (level == 0) {
            for (const float dz : {0.f, -0.12f * k})
                b.Bar({{-0.2f * k, hy, portZ + dz}, {hx + 0.04f, hy - 0.02f, portZ + dz - 0.06f}, joint}, 0.024f, 6);
        }
        b.Bar({joint, outlet}, 0.032f, sides);
        if (outlets) outlets->push_back(outlet);
    }

    if (!f.wing) return;
    // The top wing: a cambered plate, leading edge low, on tall side boards and struts.
    const float front = S + 0.95f * k, back = f.zr - 0.35f * k;
    const auto wingY = [&](float z) {
        const float t = (front - z) / (front - back);
        return f.cageTop + 0.12f + 0.32f * (1.f - (1.f - t) * (1.f - t));
    };
    const float hw = 0.74f * k, thick = 0.035f;
    const platform::Bounds wingBox = BoxOf({-hw, f.cageTop, back}, {hw, f.cageTop + 0.5f, front});
    b.SetPaint(Paint::Plate(wingBox, LiveryLayout::WING_TOP, Swatch::Primary));
    std::vector<Ring> plate;
    const int stations = Pick(level, 5, 3, 2);
    for (int i = 0; i < stations; ++i) {
        const float z = front + (back - front) * static_cast<float>(i) / static_cast<float>(stations - 1);
        plate.push_back(RectRing(z, hw, hw, wingY(z), wingY(z) + thick));
    }
    b.Loft(plate);
    for (const float side : {-1.f, 1.f}) {
        b.SetPaint(Paint::Board(wingBox, side < 0.f ? LiveryLayout::BOARD_LEFT : LiveryLayout::BOARD_RIGHT, Swatch::Secondary));
        Panel(b, side * (hw + 0.02f), 0.025f,
              {{front + 0.06f, wingY(front) - 0.14f},
               {front + 0.06f, wingY(front) + 0.16f},
               {back - 0.12f, wingY(back) + 0.3f},
               {back - 0.12f, wingY(back) - 0.24f}});
        b.SetPaint(Paint::Solid(Swatch::Cage));
        b.Tube({side * rail, top, cageFront}, {side * 0.32f * k, wingY(cageFront) + 0.005f, cageFront}, 0.02f, sides);
        b.Tube({side * rail, top + 0.02f, cageBack}, {side * 0.32f * k, wingY(cageBack) + 0.005f, cageBack}, 0.02f, sides);
        b.Tube({side * 0.2f * k, cy, f.zr - 0.3f * k}, {side * 0.32f * k, wingY(f.zr - 0.3f * k) + 0.005f, f.zr - 0.3f * k}, 0.018f, sides);
    }
    // The nose wing on its post, with small end plates.
    const float nf = f.zf + 0.78f * k, nb = f.zf + 0.3f * k, ny = cy - 0.2f;
    const platform::Bounds noseBox = BoxOf({-0.42f * k, ny, nb}, {0.42f * k, ny + 0.2f, nf});
    b.SetPaint(Paint::Plate(noseBox, LiveryLayout::NOSE, Swatch::Secondary));
    b.Loft({RectRing(nf, 0.42f * k, 0.42f * k, ny - 0.03f, ny), RectRing(nb, 0.42f * k, 0.42f * k, ny + 0.04f, ny + 0.065f)});
    b.SetPaint(Paint::Solid(Swatch::Secondary));
    for (const float side : {-1.f, 1.f})
        Panel(b, side * 0.44f * k, 0.015f,
              {{nf + 0.03f, ny - 0.12f}, {nf + 0.03f, ny + 0.07f}, {nb - 0.03f, ny + 0.16f}, {nb - 0.03f, ny - 0.06f}});
    b.SetPaint(Paint::Solid(Swatch::Cage));
    b.Tube({0.f, cy - 0.4f, f.zf + 0.3f * k}, {0.f, ny + 0.03f, f.zf + 0.5f * k}, 0.018f, sides);
}

/// The big-block modified: a long, wide slab-sided body under a flat roof, a nose that
/// slopes down between the open front wheels, and headers out of the left flank.
void ModifiedShape(MeshBuilder& b, const Frame& f, int level, std::vector<Vec3>* outlets) {
    const float S = f.seat.z, c = level == 0 ? 1.f : 0.f;
    const float deck = 1.03f, tail = -0.5f * f.g.bodyLength, cowl = S + 0.95f;
    b.SetPaint(Paint::Body(BodyBox(f)));
    std::vector<Ring> slab{RectRing(tail, 0.9f, 0.88f, 0.46f, deck - 0.03f, 0.04f * c)};
    if (level < 2) slab.push_back(RectRing(tail + 0.2f, 0.97f, 0.95f, 0.4f, deck, 0.05f * c));
    slab.push_back(RectRing(cowl - 0.2f, 0.97f, 0.95f, 0.4f, deck, 0.05f * c));
    slab.push_back(RectRing(cowl, 0.9f, 0.86f, 0.4f, deck - 0.02f, 0.05f * c));
    b.Loft(slab);
    std::vector<Ring> nose{RectRing(cowl - 0.05f, 0.6f, 0.54f, 0.42f, deck - 0.04f, 0.05f * c)};
    if (level < 2) nose.push_back(RectRing(f.zf - 0.1f, 0.56f, 0.5f, 0.42f, 0.8f, 0.05f * c));
    nose.push_back(RectRing(f.zf + 0.65f, 0.5f, 0.44f, 0.42f, 0.58f, 0.05f * c));
    if (level < 2) nose.push_back(RectRing(f.zf + 0.78f, 0.42f, 0.36f, 0.46f, 0.54f, 0.03f * c));
    b.Loft(nose);
    // The flat roof over the driver, on sail panels behind and the cage's pillars ahead.
    const float roof = f.cageTop + 0.02f, roofBack = S - 0.5f, roofFront = S + 0.6f;
    b.Box({-0.72f, roof, roofBack}, {0.72f, roof + 0.05f, roofFront}, 0.02f * c);
    for (const float side : {-1.f, 1.f})
        Panel(
            b, side * 0.74f, 0.03f,
            {{roofBack - 0.75f, deck - 0.01f}, {roofBack, roof + 0.01f}, {roofBack + 0.3f, roof + 0.01f}, {roofBack + 0.3f, deck - 0.01f}});
    b.SetPaint(Paint::Solid(Swatch::Secondary));
    b.Box({-0.9f, deck - 0.03f, tail - 0.04f}, {0.9f, deck + 0.2f, tail + 0.02f});

    if (level == 2) return;
    FrontAndRearAxles(b, f, level);
    const int sides = Pick(level, 6, 4, 3);
    b.SetPaint(Paint::Solid(Swatch::Cage));
    for (const float side : {-1.f, 1.f}) {
        b.Tube({side * 0.8f, deck, cowl - 0.05f}, {side * 0.7f, roof, roofFront - 0.05f}, 0.028f, sides);
        if (level == 0) b.Tube({side * 0.7f, roof, roofFront - 0.05f}, {side * 0.7f, roof, roofBack + 0.35f}, 0.024f, sides);
        // Front suspension arms out to the hubs between the nose and the wheels.
        b.SetPaint(Paint::Solid(Swatch::Chrome));
        const Vec3 hub = f.wheelAt[side < 0.f ? 0 : 1];
        for (const float dy : {-0.1f, 0.1f})
            b.Bar({{side * 0.5f, hub.y + dy, hub.z - 0.15f},
                   {hub.x - side * 0.12f, hub.y + dy * 0.6f, hub.z},
                   {side * 0.5f, hub.y + dy, hub.z + 0.15f}},
                  0.02f, sides);
        b.SetPaint(Paint::Solid(Swatch::Cage));
    }
    b.Bar({{-0.4f, 0.47f, f.zf + 0.7f}, {-0.3f, 0.47f, f.zf + 0.85f}, {0.3f, 0.47f, f.zf + 0.85f}, {0.4f, 0.47f, f.zf + 0.7f}}, 0.025f,
          sides);
    // Headers: out of the left flank ahead of the cockpit and back along the body.
    b.SetPaint(Paint::Solid(Swatch::Chrome));
    for (int pipe = 0; pipe < 2; ++pipe) {
        const float dz = 0.16f * static_cast<float>(pipe), dy = 0.06f * static_cast<float>(pipe);
        const Vec3 outlet{-1.02f, 0.5f + dy, S + 0.1f - dz};
        b.Bar(
            {{-0.5f, 0.58f + dy, cowl + 0.35f - dz}, {-0.98f, 0.5f + dy, cowl + 0.1f - dz}, {-1.02f, 0.5f + dy, cowl - 0.2f - dz}, outlet},
            0.035f, sides);
        if (outlets) outlets->push_back(outlet);
    }
}

/// The seat, dash and steering column, which the outline look hides.
void InteriorShape(MeshBuilder& b, const Frame& f) {
    const CarSeat& s = f.seat;
    b.SetPaint(Paint::Solid(Swatch::Seat));
    b.Box({-0.25f, s.height - 0.42f, s.z - 0.3f}, {0.25f, s.height + 0.22f, s.z - 0.2f}, 0.03f);
    b.Box({-0.25f, s.height - 0.45f, s.z - 0.25f}, {0.25f, s.height - 0.36f, s.z + 0.25f}, 0.02f);
    b.SetPaint(Paint::Solid(Swatch::Dark));
    const Vec3 wheel = WheelCentre(s);
    const float dashZ = s.z + 0.55f;
    b.Box({-0.3f, s.height - 0.2f, dashZ}, {0.3f, s.height - 0.02f, dashZ + 0.05f}, 0.01f);
    b.SetPaint(Paint::Solid(Swatch::Black));
    const Vec3 column = math::Rotate(math::AngleAxis(STEERING_RAKE, math::RIGHT), math::FORWARD);
    b.Tube(wheel + column * 0.03f, wheel + column * 0.3f, 0.02f, 6);
}

/// The cockpit wheel in its own frame, facing the driver along -z: rim, three spokes, hub.
void SteeringWheelShape(MeshBuilder& b) {
    b.SetPaint(Paint::Solid(Swatch::Black));
    std::vector<Vec3> rim;
    constexpr int SEGMENTS = 12;
    for (int i = 0; i <= SEGMENTS; ++i) {
        const float a = 2.f * math::PI * static_cast<float>(i) / SEGMENTS;
        rim.push_back({STEERING_WHEEL_RADIUS * std::cos(a), STEERING_WHEEL_RADIUS * std::sin(a), 0.f});
    }
    b.Bar(rim, 0.017f, 5);
    b.SetPaint(Paint::Solid(Swatch::Chrome));
    for (const float a : {0.f, 180.f, 270.f}) {
        const float r = a * math::DEG_TO_RAD;
        b.Tube(Vec3(0.f, 0.f, 0.01f), Vec3(std::cos(r), std::sin(r), 0.f) * (STEERING_WHEEL_RADIUS - 0.01f), 0.01f, 4);
    }
    b.Box({-0.035f, -0.035f, -0.01f}, {0.035f, 0.035f, 0.04f}, 0.01f);
}

struct ClassMeshes {
    std::array<std::shared_ptr<platform::Mesh>, DETAIL_LEVELS> body;
    std::shared_ptr<platform::Mesh> interior, steeringWheel, needle, brakeLights, helmet, arms;
    std::array<std::array<std::shared_ptr<platform::Mesh>, 2>, 4> tyres;  ///< near and mid, per wheel
    std::vector<Vec3> outlets;
};

const ClassMeshes& MeshesFor(const CarClass& car, bool animatedDriver) {
    static std::map<std::pair<int, bool>, ClassMeshes> cache;
    const std::pair<int, bool> key{static_cast<int>(car.type), animatedDriver};
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    ClassMeshes& m = cache[key];
    const Frame f = FrameOf(car);
    const Vec3 helmetAt{0.f, f.seat.height + HELMET_HEIGHT, f.seat.z + 0.02f};
    for (int level = 0; level < DETAIL_LEVELS; ++level) {
        MeshBuilder b;
        if (f.modified)
            ModifiedShape(b, f, level, level == 0 ? &m.outlets : nullptr);
        else
            SprintShape(b, f, level, level == 0 ? &m.outlets : nullptr);
        Torso(b, f.seat, level);
        // The animated figure draws its own helmet and arms up close.
        if (!(animatedDriver && level == 0)) {
            Helmet(b, helmetAt, level);
            if (level < 2) Arms(b, f.seat, level);
        }
        if (level == 2) FarTyres(b, f);
        m.body[level] = b.Build(std::string(car.name) + "Body" + std::to_string(level));
    }
    if (animatedDriver) {
        MeshBuilder helmet;
        Helmet(helmet, Vec3(0.f), 0);
        m.helmet = helmet.Build("Helmet");
        MeshBuilder arms;
        Arms(arms, f.seat, 0);
        // The arms object sits at the seat, so its mesh is drawn from there.
        MeshBuilder local;
        local.Append(arms, glm::translate(platform::Mat4(1.f), -Vec3(0.f, f.seat.height, f.seat.z)));
        m.arms = local.Build("Arms");
    }
    MeshBuilder interior;
    InteriorShape(interior, f);
    MeshBuilder wheel;
    SteeringWheelShape(wheel);
    m.steeringWheel = wheel.Build("SteeringWheel");
    MeshBuilder gauge;
    gauge.SetPaint(Paint::Solid(Swatch::White));
    gauge.Lathe(Vec3(0.f), -math::FORWARD, {{0.f, 0.f}, {0.f, 0.055f}, {-0.015f, 0.055f}}, 12);
    interior.Append(gauge, math::TRS(GaugePosition(f.seat), GaugeRotation(), Vec3(1.f)));
    MeshBuilder needle;
    needle.SetPaint(Paint::Solid(Swatch::Accent));
    const float rest = NEEDLE_REST * math::DEG_TO_RAD;
    needle.Tube(Vec3(0.f, 0.f, -0.004f), Vec3(std::cos(rest), std::sin(rest), 0.f) * 0.045f + Vec3(0.f, 0.f, -0.004f), 0.004f, 3);
    m.needle = needle.Build("Needle");
    m.interior = interior.Build("Interior");
    MeshBuilder lights;
    const float tailZ = f.modified ? -0.5f * f.g.bodyLength - 0.01f : f.zr - 0.52f * f.k - 0.005f;
    const float lightY = f.modified ? 0.88f : f.seat.height - 0.3f, lightX = f.modified ? 0.62f : 0.1f * f.k;
    for (const float side : {-1.f, 1.f})
        lights.Box({side * lightX - 0.06f, lightY - 0.03f, tailZ - 0.02f}, {side * lightX + 0.06f, lightY + 0.03f, tailZ + 0.01f});
    m.brakeLights = lights.Build("BrakeLights");
    for (int w = 0; w < 4; ++w) {
        const TyreSize& t = f.tyres[w];
        const Vec3 centre{(w % 2 == 0 ? -1.f : 1.f) * t.offset, 0.f, 0.f};
        for (int level = 0; level < 2; ++level) {
            MeshBuilder tyre;
            tyre.SetPaint(TyrePaint(centre, t));
            Tyre(tyre, centre, t, level == 0 ? (w >= 2 ? 12 : 10) : 8, level == 0);
            m.tyres[w][level] = tyre.Build(level == 0 ? "Tyre" : "TyreMid");
        }
    }
    return m;
}

std::shared_ptr<platform::Material> CockpitMaterial() {
    static const std::shared_ptr<platform::Material> material = [] {
        auto made = platform::Material::Create("Standard");
        made->SetName("Cockpit");
        made->SetMainTexture(CockpitTexture());
        return made;
    }();
    return material;
}

std::shared_ptr<platform::Material> WheelMaterial() {
    static const std::shared_ptr<platform::Material> material = [] {
        auto made = platform::Material::Create("Standard");
        made->SetName("Wheel");
        made->SetMainTexture(WheelTexture());
        return made;
    }();
    return material;
}

platform::MeshRenderer& Draw(platform::SceneObject& object, std::shared_ptr<platform::Mesh> mesh,
                             std::shared_ptr<platform::Material> material, bool shadows = true) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    renderer.SetCastsShadows(shadows);
    return renderer;
}

}  // namespace

CarSeat SeatOf(const CarClass& car) {
    const platform::CarGeometry g = car.preset().geometry;
    // The figure's origin sits at the driver's chest, a little under the hull's top, which
    // stands at about two thirds of the body's height over the ground clearance.
    const float underside = std::min(g.frontWheelRadius, g.rearWheelRadius);
    const float hullTop = underside + 0.65f * g.bodyHeight;
    return CarSeat{hullTop - 0.05f, car.type == CarTypes::BBModifiedCar ? -0.2f * g.wheelbase : -0.25f * g.wheelbase, hullTop};
}

std::shared_ptr<platform::Material> BodyMaterial(const CarClass& car) {
    static std::map<int, std::shared_ptr<platform::Material>> materials;
    std::shared_ptr<platform::Material>& material = materials[static_cast<int>(car.type)];
    if (!material) {
        material = platform::Material::Create("VOQDirtShader");
        material->SetName(std::string(car.name) + "Paint");
        material->SetMainTexture(LiveryTexture(GameConstants::HOUSE_DRIVER, car.type));
    }
    return material;
}

CarModel BuildCarModel(platform::SceneObject& root, const CarClass& car, const CarModelOptions& options) {
    platform::World& world = root.GetWorld();
    const ClassMeshes& meshes = MeshesFor(car, options.animatedDriver);
    const Frame f = FrameOf(car);
    CarModel model;
    model.bodyTilt = &world.CreateObject("BodyTilt", root);
    model.body = &world.CreateObject("Body", *model.bodyTilt);
    model.interior = &world.CreateObject("Interior", *model.bodyTilt);
    model.windows = &world.CreateObject("Windows", *model.bodyTilt);

    std::array<platform::LodGroup::Level, DETAIL_LEVELS> levels;
    for (int level = 0; level < DETAIL_LEVELS; ++level) {
        levels[level].screenRelativeHeight = DETAIL_THRESHOLDS[level];
        platform::SceneObject& part = world.CreateObject("Level" + std::to_string(level), *model.body);
        platform::MeshRenderer& renderer = Draw(part, meshes.body[level], BodyMaterial(car));
        model.skinned.push_back(&renderer);
        levels[level].renderers.emplace_back(renderer);
    }
    levels[0].renderers.emplace_back(Draw(*model.interior, meshes.interior, CockpitMaterial(), false));

    // The cockpit wheel sits on a raked column; its own rotation is the steering's roll.
    const Vec3 wheelAt = WheelCentre(f.seat);
    model.steeringWheel = &world.CreateObject("SteeringWheel", *model.interior);
    model.steeringWheel->GetTransform().SetLocalPosition(wheelAt);
    const platform::Quat rake = math::AngleAxis(STEERING_RAKE, math::RIGHT);
    model.steeringWheel->GetTransform().SetLocalRotation(rake);
    levels[0].renderers.emplace_back(Draw(*model.steeringWheel, meshes.steeringWheel, CockpitMaterial(), false));
    if (options.kit) {
        auto& turn = model.steeringWheel->AddComponent<CockpitWheel>();
        turn.Kit = options.kit;
        turn.Rest = rake;
    }

    platform::SceneObject& gauge = world.CreateObject("Gauge", *model.interior);
    // The gauge's face is cast into the interior; its object turns the needle's frame to face the driver.
    gauge.GetTransform().SetLocalPosition(GaugePosition(f.seat));
    gauge.GetTransform().SetLocalRotation(GaugeRotation());
    model.needle = &world.CreateObject("Needle", gauge);
    levels[0].renderers.emplace_back(Draw(*model.needle, meshes.needle, CockpitMaterial(), false));
    if (options.audio) model.needle->AddComponent<GasNeedleAnimation>().VehicleAudioInstance = options.audio;

    // The brake lights show up close and in the middle distance; a renderer belongs to
    // one level only, so each of those levels has its own, both lit together.
    model.brakeLights = &world.CreateObject("BrakeLights", *model.bodyTilt);
    auto lamp = platform::Material::Create("Car/LightsEmmissive");
    lamp->SetName("BrakeLights");
    lamp->SetMainColor(platform::Color{1.f, 0.08f, 0.05f, 1.f});
    lamp->SetFloat("_Intensity", 0.f);
    levels[0].renderers.emplace_back(Draw(*model.brakeLights, meshes.brakeLights, lamp, false));
    platform::SceneObject& midLights = world.CreateObject("BrakeLightsMid", *model.brakeLights);
    levels[1].renderers.emplace_back(Draw(midLights, meshes.brakeLights, lamp, false));

    // The flames that the car's visuals copy to every exhaust marker.
    if (!world.FindTemplate(BackFireFlames::RESOURCE)) world.RegisterTemplate(BackFireFlames::RESOURCE, BackFireFlames::MakeTemplate());
    for (std::size_t i = 0; i < meshes.outlets.size(); ++i) {
        platform::SceneObject& marker = world.CreateObject("Exhaust" + std::to_string(i), *model.bodyTilt);
        marker.GetTransform().SetLocalPosition(meshes.outlets[i]);
        // Flames leave along the marker's forward: backwards and out to the left.
        marker.GetTransform().SetLocalRotation(math::LookRotation(math::Normalize(Vec3(-0.35f, 0.f, -1.f))));
        marker.AddComponent<KALDBackFireFinder>();
        model.exhausts.push_back(&marker);
    }

    if (options.animatedDriver) {
        // Under the body, so that the figure's helmet and arms wear the skin with it.
        model.driver = &world.CreateObject("Driver", *model.body);
        model.driver->GetTransform().SetLocalPosition({0.f, f.seat.height, f.seat.z});
        platform::SceneObject& helmet = world.CreateObject("Helmet", *model.driver);
        helmet.GetTransform().SetLocalPosition({0.f, HELMET_HEIGHT, 0.02f});
        model.helmet = &Draw(helmet, meshes.helmet, BodyMaterial(car));
        platform::SceneObject& arms = world.CreateObject("Arms", *model.driver);
        platform::MeshRenderer& armsRenderer = Draw(arms, meshes.arms, BodyMaterial(car));
        model.skinned.push_back(model.helmet);
        model.skinned.push_back(&armsRenderer);
        levels[0].renderers.emplace_back(*model.helmet);
        levels[0].renderers.emplace_back(armsRenderer);
    }

    static const char* const WHEEL_NAMES[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int w = 0; w < 4; ++w) {
        platform::SceneObject* object = options.wheels[w];
        if (!object) {
            object = &world.CreateObject(WHEEL_NAMES[w], root);
            object->GetTransform().SetLocalPosition(f.wheelAt[w]);
        }
        model.wheels[w] = object;
        levels[0].renderers.emplace_back(Draw(*object, meshes.tyres[w][0], WheelMaterial()));
        platform::SceneObject& mid = world.CreateObject("TyreMid", *object);
        levels[1].renderers.emplace_back(Draw(mid, meshes.tyres[w][1], WheelMaterial()));
    }

    model.detail = &root.AddComponent<platform::LodGroup>();
    model.detail->SetLevels(std::vector<platform::LodGroup::Level>(levels.begin(), levels.end()));
    return model;
}

namespace {

// Region-local coordinates of a point of the body as the left side and the top show it.
Vec2 SideLocal(const platform::Bounds& box, float z, float y) {
    const Vec3 min = box.Min(), size = box.Size();
    return {1.f - (z - min.z) / size.z, (y - min.y) / size.y};
}
Vec2 TopLocal(const platform::Bounds& box, float z, float x) {
    const Vec3 min = box.Min(), size = box.Size();
    return {1.f - (z - min.z) / size.z, (x - min.x) / size.x};
}

void Span(Vec2& lo, Vec2& hi, Vec2 a, Vec2 b) {
    lo = glm::clamp(glm::min(a, b), Vec2(0.f), Vec2(1.f));
    hi = glm::clamp(glm::max(a, b), Vec2(0.f), Vec2(1.f));
}

}  // namespace

LiverySpots SpotsOf(const CarClass& car) {
    const Frame f = FrameOf(car);
    const platform::Bounds box = BodyBox(f);
    LiverySpots spots;
    spots.wing = f.wing;
    const float k = f.k, S = f.seat.z;
    if (f.modified) {
        // The door ahead of the rear wheel carries the number, the sail panel the sponsor.
        Span(spots.sideNumberMin, spots.sideNumberMax, SideLocal(box, -1.05f, 0.47f), SideLocal(box, 0.25f, 0.99f));
        Span(spots.sideSponsorMin, spots.sideSponsorMax, SideLocal(box, -1.4f, 1.07f), SideLocal(box, -0.8f, 1.3f));
        Span(spots.topNumberMin, spots.topNumberMax, TopLocal(box, S - 0.45f, -0.62f), TopLocal(box, S + 0.55f, 0.62f));
        Span(spots.topSponsorMin, spots.topSponsorMax, TopLocal(box, f.zf - 0.3f, -0.4f), TopLocal(box, f.zf + 0.6f, 0.4f));
    } else {
        // The cockpit's flank, clear of the rear tyre, carries the number; the hood the sponsor.
        Span(spots.sideNumberMin, spots.sideNumberMax, SideLocal(box, S - 0.15f * k, 0.42f * k),
             SideLocal(box, S + 0.75f * k, f.seat.height - 0.02f));
        Span(spots.sideSponsorMin, spots.sideSponsorMax, SideLocal(box, S + 0.85f * k, 0.34f * k),
             SideLocal(box, f.zf + 0.1f * k, f.seat.height - 0.3f));
        Span(spots.topNumberMin, spots.topNumberMax, TopLocal(box, f.zr - 0.45f * k, -0.3f * k), TopLocal(box, S - 0.45f * k, 0.3f * k));
        Span(spots.topSponsorMin, spots.topSponsorMax, TopLocal(box, 0.f, -0.24f * k), TopLocal(box, f.zf + 0.2f * k, 0.24f * k));
    }
    return spots;
}
