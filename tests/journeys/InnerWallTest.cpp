#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/tracks/TrackCenterline.h"
#include "content/tracks/TrackMeshes.h"
#include "content/tracks/TrackTable.h"
#include "core/util/EnumHelpers.h"
#include "harness/ArrowKeyDriver.h"
#include "harness/PracticeRun.h"
#include "platform/base/Log.h"
#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace {

namespace math = platform::math;
using platform::Vec3;
using VOQ::Util::Helpers::EnumHelpers;

struct InnerWall : ::testing::Test {
    InnerWall() { platform::Log::SetEcho(false); }
    ~InnerWall() override { platform::Log::SetEcho(true); }

    /// The centreline of the run's track, as its scene was built from it.
    static TrackCenterline Centreline(GameConstants::Tracks track, TrackRow& row) {
        std::string error;
        const auto found = TrackTable::Find(track, error);
        EXPECT_TRUE(found) << error;
        if (found) row = *found;
        return TrackCenterline(row);
    }

    /// Puts the car at rest (or moving at `speed` along its nose) at `s` and `u`, turned
    /// `degrees` to the left of the road's heading.
    static void Place(platform::CarKit& kit, const TrackCenterline& line, float s, float u, float degrees, float speed = 0.f) {
        const Vec3 up = line.SurfaceNormal(s);
        const Vec3 heading = math::Rotate(math::AngleAxis(-degrees, up), line.Forward(s));
        kit.GetTransform().SetPositionAndRotation(line.SurfacePoint(s, u) + up * 0.3f, math::LookRotation(heading, up));
        kit.Body()->SetVelocity(heading * speed);
        kit.Body()->SetAngularVelocity(Vec3(0.f));
    }
};

// The wheels stand on everything but the walls, so the infield beyond the low inner wall
// holds them up as well as the road does; only the wall's solid keeps a car's body out.
// A car of each class nosed into it on full throttle, from rest and at a lively pace,
// steep and glancing, down the banking of a turn and on a straight, stays on the road.
TEST_F(InnerWall, ACarDrivenIntoTheInnerWallStaysOnTheRoad) {
    for (int c = 0; c < 4; ++c) {
        PracticeRun::Options options;
        options.track = GameConstants::Tracks::CushinPushin;
        options.car = GameConstants::CarTypes(c);
        options.driven = false;
        PracticeRun run(options);
        run.RunToTheStart();
        TrackRow row;
        const TrackCenterline line = Centreline(options.track, row);
        platform::CarKit& kit = run.Kit();
        platform::Input& keys = *platform::Input::Current();
        const float straight = row.segments[0].length * 0.5f;
        const float turn = row.segments[0].length + row.segments[1].length * 0.5f;
        for (const float s : {straight, turn}) {
            for (const float degrees : {80.f, 50.f, 25.f}) {
                for (const float speed : {0.f, 8.f}) {
                    SCOPED_TRACE(EnumHelpers::Name(options.car) + (s == turn ? " in the turn, " : " on the straight, ") +
                                 std::to_string(degrees) + " degrees, " + std::to_string(speed) + " m/s");
                    Place(kit, line, s, -line.HalfWidth() + 3.5f, degrees, speed);
                    keys.InjectKey(platform::Key::Up, true);
                    float along = s, inmost = 0.f;
                    const double end = run.Now() + 6.0;
                    while (run.Now() < end) {
                        run.Frame();
                        const platform::Vec2 at = line.Locate(kit.GetTransform().Position(), along);
                        along = at.x;
                        inmost = std::min(inmost, at.y);
                    }
                    keys.InjectKey(platform::Key::Up, false);
                    // Its middle stays short of the wall's face by about half the car.
                    EXPECT_GT(inmost, -line.HalfWidth() + 0.5f);
                }
            }
        }
    }
}

// However a car came to be shut in the infield, the keyboard driver gets it out: it lets
// go, the game puts the standing car back on the track, and it laps on.
TEST_F(InnerWall, TheKeyboardDriverGetsACarShutInTheInfieldBackIntoTheRace) {
    PracticeRun::Options options;
    options.track = GameConstants::Tracks::CushinPushin;
    options.car = GameConstants::CarTypes::BBModifiedCar;
    PracticeRun run(options);
    run.RunToTheStart();
    TrackRow row;
    const TrackCenterline line = Centreline(options.track, row);
    // Beside the wall on the back straight, nosed into the wall's back as if it had come over.
    const float s = row.segments[0].length + row.segments[1].length + row.segments[2].length * 0.5f;
    Place(run.Kit(), line, s, -line.HalfWidth() - TrackMeshes::WALL_THICKNESS - 1.5f, -20.f);
    const ArrowKeyDriver& driver = run.Keys();
    const RacingLine& racing = driver.Line();
    run.Frame();
    const int from = driver.NearestPoint();
    bool waited = false;
    float travelled = 0.f;
    int last = from;
    const double end = run.Now() + 60.0;
    while (run.Now() < end && travelled < racing.Length() * 0.5f) {
        run.Frame();
        waited = waited || driver.Waiting();
        travelled += racing.Travel(last, driver.NearestPoint());
        last = driver.NearestPoint();
    }
    EXPECT_TRUE(waited);
    EXPECT_GE(run.Respawns(), 1);
    // Half a lap on from where it was put back, on the road.
    EXPECT_GE(travelled, racing.Length() * 0.5f);
    const platform::Vec2 at = line.Locate(run.Kit().GetTransform().Position(), s);
    EXPECT_GT(at.y, -line.HalfWidth());
}

}  // namespace
