/*
 * Exercises how a car recovers on a real track: placing a flipped car, choosing its spot, waiting
 * while that spot is taken, and reversing out of a stall. Most tests open the race, run one step
 * for the start release and then call RecoverByHand, so that the driver's own physics step does
 * not interfere. Results are read from the recovery events, the transform, the tracker cursors and
 * the hub's gear, where 0 is reverse and 2 is first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ai/DriverTrackFixture.h"
#include "platform/physics/BoxCollider.h"

namespace {

using DriverRecoveryTest = DriverTrackFixture;
using platform::Vec3;
namespace math = platform::math;

// The fixture steps the world by the same amount, so a count of steps times STEP is the game time
// passed.
constexpr float STEP = platform::Time::PHYSICS_STEP;
const KALDCarControllerAI::OpponentResult NO_OPPONENTS{-1, -1, -1};

/// Steps until `done` holds or `seconds` have passed; the seconds it took, or -1.
template <class F>
float StepUntil(DriverRecoveryTest& fixture, float seconds, F&& done) {
    // Counting starts at 1 because `done` is asked after each step, never before the first. It is
    // asked once per step, so a caller can also put its per-step driving into it.
    for (int step = 1; step <= DriverTrackFixture::StepsIn(seconds); ++step) {
        fixture.Steps(1);
        if (done()) return float(step) * STEP;
    }
    return -1.f;
}

TEST_F(DriverRecoveryTest, ACarOnItsRoofIsPutBackUprightOverItsWaypointAtRest) {
    // The half turn about the forward axis puts the car on its roof, and the 1.5 m lift gives it
    // room to start above the track surface.
    Car car = Place("WingedCarAI", 60, false, 1.5f, math::AngleAxis(180.f, math::FORWARD));
    car.ai->SetRespawnTimer(1.f);
    car.ai->respawn = false;
    KALDStatistics::SetCanRace(true);
    // The start release happens in this step and has to be over before RecoverByHand changes the
    // driver's flags.
    Steps(1);
    RecoverByHand(car);
    // The stuck flag and reverse gear are set up front, so the checks below show that the respawn
    // itself clears the one and selects first gear for the other.
    car.ai->SetStucked(true);
    car.hub->targetGearExtarnelPhysics = 0;
    int waypoint = -1;
    // The cursor is read inside the event because it names the spot used at that moment. The
    // initial -1 also serves as the sign that no respawn has happened yet.
    car.ai->onRespawn.Add([&] { waypoint = car.tracker->currentWaypointS; });

    const float seconds = StepUntil(*this, 5.f, [&] { return waypoint >= 0; });
    // A timeout returns -1 and so fails this check as well.
    ASSERT_GT(seconds, 1.f) << "not before it has lain on its roof for the respawn time";
    const platform::Transform& at = Waypoint(waypoint);
    const platform::Transform& placed = car.object->GetTransform();
    EXPECT_LT(math::Distance(placed.Position(), at.Position() + math::UP * car.ai->respawnHeight), 1e-3f);
    EXPECT_GT(math::Dot(placed.Forward(), at.Forward()), 0.999f);
    EXPECT_GT(placed.Up().y, 0.99f);
    EXPECT_LT(glm::length(car.body->Velocity()), 1e-3f);
    EXPECT_EQ(car.hub->targetGearExtarnelPhysics, 2);
    EXPECT_FALSE(car.ai->GetStucked());
    EXPECT_EQ(car.ai->resetTimer, 0.f);

    // The car is placed upright to the world and then falls for a second. The check compares it
    // with the waypoint's own up direction, since the track is tilted there.
    Steps(StepsIn(1.f));
    EXPECT_GT(math::Dot(car.object->GetTransform().Up(), at.Up()), 0.99f) << "it lands on its wheels, on the banking";
}

TEST_F(DriverRecoveryTest, ACarCountsAsFlippedByItsOwnRollAndPitchAngles) {
    Car car = Place("WingedCarAI", 60);
    Steps(1);
    car.ai->SetRespawnTimer(100.f);  // counts, never places
    struct Case {
        const char* name;
        float pitch, roll;  ///< degrees: pitch positive nose down, roll about the forward axis
        bool flipped;
    };
    // The cases bracket the limits: a roll of 75 degrees is still driving and 85 is a flip on
    // either side, while 40 degrees counts nose down but not nose up.
    const Case cases[] = {
        {"on its wheels", 0.f, 0.f, false},
        {"leaning on a steep bank", 0.f, 75.f, false},
        {"on its side", 0.f, 85.f, true},
        {"on its other side", 0.f, -85.f, true},
        {"on its roof", 0.f, 180.f, true},
        {"nose down past the limit", 40.f, 0.f, true},
        // Nose up the limit lies at 45 degrees, so climbing a steep face is not a flip.
        {"nose up", -40.f, 0.f, false},
        {"nose up past the limit", -50.f, 0.f, true},
        // Leaning hard does not make a moderate climb count as a flip.
        {"climbing while leaning", -30.f, 70.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The angles are set directly and no step is run before the check, so physics cannot turn
        // the car away from the case under test.
        car.object->GetTransform().SetRotation(math::Euler(c.pitch, 0.f, c.roll));
        // With the timer back at zero, a value above zero can only come from the single call
        // below.
        car.ai->resetTimer = 0.f;
        car.ai->CheckIfCarIsFlipped(0.1f);
        EXPECT_EQ(car.ai->resetTimer > 0.f, c.flipped);
    }
}

TEST_F(DriverRecoveryTest, TheRespawnSpotIsTheProgressWaypointOrTheLapsLastOneJustAfterTheLine) {
    Car car = Place("WingedCarAI", 60);
    Steps(1);
    // Chosen to differ from the 0.5 m used just after the line, so the height shows which of the
    // two rules placed the car.
    car.ai->respawnHeight = 2.f;
    const int n = int(Line().size());
    struct Case {
        int progress, waypoint;
        float height;
    };
    // With the cursor at 30 the car goes to waypoint 30 at respawnHeight. With the cursor at 0 it
    // goes back to the last waypoint of the lap, n - 1, and only 0.5 m up.
    for (const Case c : {Case{30, 30, 2.f}, Case{0, n - 1, 0.5f}}) {
        car.tracker->currentWaypointS = c.progress;
        ASSERT_TRUE(car.ai->FlipCar()) << c.progress;
        EXPECT_LT(math::Distance(car.object->GetTransform().Position(), Waypoint(c.waypoint).Position() + math::UP * c.height), 1e-3f)
            << c.progress;
        EXPECT_GT(math::Dot(car.object->GetTransform().Forward(), Waypoint(c.waypoint).Forward()), 0.999f) << c.progress;
    }
}

TEST_F(DriverRecoveryTest, ARespawnAtAWaypointMovesTheCarAndEveryTrackerCursorThere) {
    Car car = Place("WingedCarAI", 40);
    Steps(1);
    const int n = int(Line().size());
    struct Case {
        int asked, waypoint, steering;
    };
    // Waypoint 90 is steered from 92, two ahead. An index past the end, n + 50, is held at the
    // last waypoint n - 1, and the steering cursor then stands at 2, not at the 1 that a plain
    // wrap of n + 1 would give.
    for (const Case c : {Case{90, 90, 92}, Case{n + 50, n - 1, 2}}) {
        car.ai->RespawnAtWaypoint(c.asked, false, true);
        EXPECT_LT(math::Distance(car.object->GetTransform().Position(), Waypoint(c.waypoint).Position() + math::UP * car.ai->respawnHeight),
                  1e-3f)
            << c.asked;
        const KALDNavigateTWaypoints& t = *car.tracker;
        EXPECT_EQ(t.currentWaypointS, c.waypoint);
        EXPECT_EQ(t.currentWaypointLaps, c.waypoint);
        EXPECT_EQ(t.previousWaypoint, c.waypoint);
        EXPECT_EQ(t.currentWaypoint, c.steering);
        // The limit beside the car is looked up from the progress waypoint, while the limit used
        // for steering, on the next line, is looked up from the steering waypoint further ahead.
        EXPECT_EQ(t.currentWaypointLeftOnCar, track.waypointManager->currentWaypointLeft1[std::size_t(c.waypoint)]);
        EXPECT_EQ(t.currentWaypointRight, track.waypointManager->currentWaypointRight1[std::size_t(c.steering)]);
    }
}

TEST_F(DriverRecoveryTest, AnotherCarOnTheSpotHoldsTheRespawnBackUntilItLeaves) {
    Car car = Place("WingedCarAI", 60, false, 1.5f, math::AngleAxis(180.f, math::FORWARD));
    car.ai->SetRespawnTimer(1.f);
    car.ai->respawn = false;
    Steps(StepsIn(1.f));  // on its roof by now
    KALDStatistics::SetCanRace(true);
    Steps(1);
    RecoverByHand(car);
    // A car parked in the air over the spot: the occupancy cast meets it, not the one on its roof.
    platform::SceneObject& parked = world.CreateObject("Parked");
    parked.SetTag("Player");
    parked.GetTransform().SetPosition(Waypoint(car.tracker->currentWaypointS).Position() + math::UP * 3.5f);
    // The object gets a collider but no Rigidbody, so it stays hanging over the spot instead of
    // falling onto the car.
    parked.AddComponent<platform::BoxCollider>().SetSize({2.f, 1.f, 4.f});
    car.ai->SetStucked(true);
    car.hub->targetGearExtarnelPhysics = 0;

    std::vector<double> attempts;
    car.ai->onRespawn.Add([&] { attempts.push_back(world.GetTime().time); });
    const auto never = [] { return false; };
    // With a respawn time of 1 s, this leaves at least 0.6 s for attempts. Four of them 0.12 s
    // apart span only 0.36 s.
    StepUntil(*this, 1.6f, never);
    ASSERT_GE(attempts.size(), 4u);
    // A blocked respawn is tried again about every 0.12 s rather than after another full respawn
    // time.
    for (std::size_t i = 1; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 0.12, 0.021);
    EXPECT_LT(car.object->GetTransform().Up().y, -0.9f) << "still on its roof";
    EXPECT_FALSE(car.ai->GetStucked());
    EXPECT_EQ(car.hub->targetGearExtarnelPhysics, 2) << "a blocked respawn does not leave the car in reverse";

    world.Destroy(parked);
    attempts.clear();
    // Long enough to hold at least two attempt intervals of 0.12 s, so the first attempt at the
    // free spot falls inside it.
    StepUntil(*this, 0.3f, never);
    EXPECT_GE(attempts.size(), 1u);
    EXPECT_LE(attempts.size(), 2u) << "placed at the first attempt once the parked car is gone";
    EXPECT_GT(car.object->GetTransform().Up().y, 0.99f);
}

TEST_F(DriverRecoveryTest, AStalledAICarReversesOutThenBrakesAndDrivesOnInFirst) {
    struct Case {
        const char* name;
        bool pinned;  ///< against a wall: the reverse never gets going
    };
    for (const Case c : {Case{"pinned", true}, Case{"free", false}}) {
        SCOPED_TRACE(c.name);
        Car car = Place("WingedCarAI", c.pinned ? 40 : 100);
        // All three times below follow from this value: reversing starts after 2 s without
        // progress, is given up after 3 * 2 = 6 s, and settling takes 2 / 1.5 = 1.33 s.
        car.ai->SetUnstuckTime(2.f);
        KALDStatistics::SetCanRace(true);
        Steps(1);
        RecoverByHand(car);
        int starts = 0, ends = 0;
        car.ai->onUnstuck.Add([&] { ++starts; });
        car.ai->onUnStucked.Add([&] { ++ends; });
        // Kept to measure how far the free car has backed up by the end of the reverse.
        const Vec3 start = car.object->GetTransform().Position();
        // What the physics step does with the check: hand the reverse to the hub.
        const auto drive = [&] {
            car.ai->CheckDirection(NO_OPPONENTS);
            // The pinned car never gets throttle and keeps its brake on, so it cannot reach the
            // success speed and only the time limit ends its reverse.
            const bool reversing = car.ai->GetStucked() && !c.pinned;
            car.hub->setThrottleInput(reversing ? 1.f : 0.f);
            car.hub->SetBrake(reversing ? 0.f : 1.f);
        };

        const float begun = StepUntil(*this, 3.f, [&] {
            drive();
            return starts > 0;
        });
        EXPECT_NEAR(begun, 2.f, 0.05f);
        EXPECT_EQ(car.hub->targetGearExtarnelPhysics, 0);

        // The limit of 7 s lies beyond the 6 s at which the driver gives up, so a reverse that
        // never ends shows up as -1.
        const float reversed = StepUntil(*this, 7.f, [&] {
            drive();
            return ends > 0;
        });
        if (c.pinned) {
            EXPECT_NEAR(reversed, 6.f, 0.05f) << "gives up after three times the unstuck time";
        } else {
            EXPECT_GT(reversed, 2.f);
            EXPECT_LT(reversed, 6.f);
            EXPECT_GT(car.hub->GetCarSpeed(), KALDCarControllerAI::UNSTUCK_SUCCESS_SPEED);
            // The movement is projected on the car's forward direction, so a value below -2 means
            // more than 2 m backwards.
            EXPECT_LT(math::Dot(car.object->GetTransform().Position() - start, car.object->GetTransform().Forward()), -2.f);
        }
        EXPECT_EQ(car.hub->targetGearExtarnelPhysics, 2);
        EXPECT_TRUE(car.ai->GetJustUnstucked());

        const float settled = StepUntil(*this, 3.f, [&] {
            // Called by hand on every step, because RecoverByHand keeps the driver's own physics
            // step out of the recovery.
            car.ai->UnstuckSettling();
            return !car.ai->GetJustUnstucked();
        });
        EXPECT_NEAR(settled, 2.f / 1.5f, 0.05f);
        // Counted only after settling, so a second start or end raised during that phase would
        // also be caught.
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        // The car is removed before the next case places its own, so the two cases cannot get in
        // each other's way.
        world.Destroy(*car.object);
        Steps(1);
    }
}

}  // namespace
