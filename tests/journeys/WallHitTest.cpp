#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/util/EnumHelpers.h"
#include "harness/ArrowKeyDriver.h"
#include "harness/PracticeRun.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/LogCapture.h"
#include "race/KALDWPManager.h"

namespace {

namespace math = platform::math;
using platform::Vec3;
using VOQ::Util::Helpers::EnumHelpers;

Vec3 Nearest(const KALDWPManager::Waypoints& line, const Vec3& p) {
    Vec3 best{0.f};
    float distance = math::INFINITY_F;
    for (const auto& point : line) {
        if (!point) continue;
        const Vec3 q = point->GetTransform().Position();
        if (math::Distance(p, q) < distance) {
            distance = math::Distance(p, q);
            best = q;
        }
    }
    return best;
}

/// Where the car lies across the road: 0 on the inner limit line, 1 on the outer one.
float Across(const Vec3& car) {
    const Vec3 inner = Nearest(*KALDWPManager::waypointsLeft.Get(), car);
    const Vec3 outer = Nearest(*KALDWPManager::waypointsRight.Get(), car);
    const Vec3 span = outer - inner;
    return math::Dot(car - inner, span) / math::Dot(span, span);
}

// A car of each class driven into the outer wall at 40 m/s, head on, at 45 degrees and
// glancing, on a straight and in a turn, comes off it on the track side: never over
// the wall or through it.
TEST(WallHits, ACarHittingTheWallAtFortyMetresASecondStaysOnTheTrack) {
    platform::Log::SetEcho(false);
    for (int c = 0; c < 4; ++c) {
        for (const int at : {0, 1}) {  // the middle of the back straight, the middle of a turn
            for (const float angle : {90.f, 45.f, 15.f}) {
                PracticeRun::Options options;
                options.track = GameConstants::Tracks::ElbowsUp;
                options.car = GameConstants::CarTypes(c);
                options.driven = false;
                PracticeRun run(options);
                run.RunToTheStart();
                const RacingLine& line = run.Keys().Line();
                SCOPED_TRACE(EnumHelpers::Name(options.car) + (at ? " in the turn at " : " on the straight at ") + std::to_string(angle));
                // The point of the line half a lap on, or a quarter lap on, well into the bend.
                const int index = (at ? 3 : 2) * line.PointCount() / (at ? 8 : 4);
                const KALDWPManager::Waypoints& points = *KALDWPManager::GetWaypointsList();
                const platform::Transform& waypoint = points[static_cast<std::size_t>(index)]->GetTransform();
                // Outwards is to the driver's right on these anticlockwise tracks.
                const Vec3 heading = math::Rotate(math::AngleAxis(angle, waypoint.Up()), waypoint.Forward());
                platform::CarKit& kit = run.Kit();
                kit.GetTransform().SetPositionAndRotation(waypoint.Position() + waypoint.Up() * 0.3f,
                                                          math::LookRotation(heading, waypoint.Up()));
                kit.Body()->SetVelocity(heading * 40.f);
                float widest = 0.f;
                const double end = run.Now() + 4.0;
                while (run.Now() < end) {
                    run.Frame();
                    widest = std::max(widest, Across(kit.GetTransform().Position()));
                }
                EXPECT_LT(widest, 1.2f);
                EXPECT_GT(Across(kit.GetTransform().Position()), -0.2f);
            }
        }
    }
    platform::Log::SetEcho(true);
}

}  // namespace
