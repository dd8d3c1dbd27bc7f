/*
 * Follows a driver from its set-up on a real track through the start to the destruction of its
 * car. Cars come from the fixture's Place, and their set-up runs in the steps that follow, so
 * values changed between the two are in force from the first step. KALDStatistics::SetCanRace is
 * the start signal for the whole field and is shared static state.
 */
#include <gtest/gtest.h>

#include "ai/DriverTrackFixture.h"
#include "platform/storage/LogCapture.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/StandardCarInput.h"

namespace {

using DriverSetupTest = DriverTrackFixture;
using platform::Vec3;

TEST_F(DriverSetupTest, AKitCarIsMeasuredPlacedOnItsPathAndGivenItsSpeedModelAndOpponents) {
    Car ai = Place("WingedCarAI", 40);
    Place("MidgetCarAI", 80);
    Car player = Place("WingedCar", 70, true);
    player.ai->playerNumber = 0;
    ai.tracker->SetEnabled(false);  // the progress cursors as the set-up leaves them
    Steps(1);

    const int n = int(Line().size());
    // Guards the waypoint numbers used below: the last car is placed at waypoint 100, which needs
    // more than 100 waypoints.
    ASSERT_GT(n, 100);
    KALDNavigateTWaypoints& tracker = *ai.tracker;
    EXPECT_EQ(tracker.currentWaypoint, 40);
    EXPECT_EQ(tracker.currentWaypointS, 40);
    EXPECT_EQ(tracker.lastWaypointsForSpeed, 40);
    // The cursor that looks ahead for speed starts a fifth of a lap in front and wraps at the
    // line. With 300 waypoints it would be (40 + 60) % 300 = 100.
    EXPECT_EQ(tracker.currentWaypointsForSpeed, (40 + n / 5) % n);
    EXPECT_EQ(tracker.currentWaypointLeft, track.waypointManager->currentWaypointLeft1[40]);
    EXPECT_EQ(tracker.currentWaypointLeftOnCar, track.waypointManager->currentWaypointLeft1[40]);
    EXPECT_EQ(tracker.currentWaypointRightOnCar, track.waypointManager->currentWaypointRight1[40]);
    EXPECT_EQ(ai.ai->GetManager(), track.raceRoot);

    // Measured in its own frame, whatever its heading on the track.
    const Vec3 size = ai.hub->carSize.Size();
    EXPECT_NEAR(ai.ai->GetCarDepth(), size.z, 1e-4f);
    EXPECT_NEAR(ai.ai->GetCarWidth(), size.x, 1e-4f);
    ASSERT_NE(ai.ai->GetCenter(), nullptr);
    // The centre is a child of the car, so it moves with it, and its local position is the middle
    // of the measured box.
    EXPECT_EQ(ai.ai->GetCenter()->Owner().Parent(), ai.object);
    EXPECT_LT(glm::length(ai.ai->GetCenter()->LocalPosition() - ai.hub->carSize.center), 1e-3f);

    // The kit adapter's constants reshaped into the downforce coefficient.
    EXPECT_NEAR(ai.ai->h, 1.952f, 1e-3f);
    EXPECT_NEAR(ai.ai->GetDownforceCoefficient(), 4.586f, 1e-3f);
    EXPECT_EQ(ai.hub->targetGearExtarnelPhysics, 2);

    EXPECT_EQ(ai.ai->maxSpeed.size(), std::size_t(n));
    ASSERT_TRUE(ai.ai->currentWaypointTransform);
    // The target marker hangs under the waypoint manager rather than under the car, so it does not
    // move along with the car.
    EXPECT_EQ(ai.ai->currentWaypointTransform->Parent(), &track.waypointManager->Owner());

    // Every other kit car is watched; the player's slot is the one the rubber band reads.
    EXPECT_EQ(ai.ai->OpponentsVar.size(), 2u);
    // The list follows the order in which the cars were placed and leaves out the car itself, so
    // the midget is in slot 0 and the player in slot 1.
    EXPECT_EQ(ai.ai->OpponentsVar[1].Get(), player.ai);
    EXPECT_EQ(ai.ai->player1IndexDAC, 1);
    EXPECT_EQ(ai.ai->opponentColl.size(), 2u);
    EXPECT_EQ(ai.ai->lastOvertakeTime.size(), 2u);

    // A car added later: every car's arrays are made afresh, empty.
    ai.ai->opponentColl[0] = true;
    Place("BBModifiedCarAI", 100);
    ai.ai->UpdateOppQuantity();
    // Three other cars now exist, so there are three flags, all zero. The one set just above is
    // gone, because the arrays are rebuilt and not extended.
    EXPECT_EQ(ai.ai->opponentColl, KALDCarControllerAI::OpponentFlags(3, 0));
    EXPECT_EQ(ai.ai->OpponentsVar.size(), 2u) << "the list itself is the spawner's to keep";
}

TEST_F(DriverSetupTest, ARollingStartLetsTheAIDriveThePlayersCarUntilTheGreen) {
    Car player = Place("WingedCar", 40, true);
    int starts = 0;
    player.ai->onRaceStart.Add([&] { ++starts; });
    Steps(5);
    EXPECT_TRUE(player.ai->IsPlayer());
    // The car already counts as the player's, but until the green the AI has the wheel.
    EXPECT_FALSE(player.hub->carPilot);
    EXPECT_FALSE(player.ai->Released());

    KALDStatistics::SetCanRace(true);
    Steps(5);
    EXPECT_TRUE(player.ai->Released());
    EXPECT_TRUE(player.hub->carPilot);
    // After the green, the player's input component is on and the other one is off.
    EXPECT_TRUE(player.object->GetComponent<StandardCarInput>()->Enabled());
    EXPECT_FALSE(player.object->GetComponent<KALDCarControllInputPelko>()->Enabled());
    // The listener was added before the first step, so one call over both phases means the event
    // comes at the green only and is not repeated on later steps.
    EXPECT_EQ(starts, 1);
}

TEST_F(DriverSetupTest, AStandingStartHoldsThePlayerInNeutralAndSendsTheFieldOffInFirst) {
    Car player = Place("WingedCar", 40, true);
    Car ai = Place("WingedCarAI", 60);
    // Set before the first step, so the cars go through the standing start from the beginning.
    player.ai->rollingStart = ai.ai->rollingStart = false;
    Steps(3);
    EXPECT_TRUE(player.hub->carPilot);
    EXPECT_EQ(player.hub->targetGearExtarnelPhysics, 1);
    EXPECT_EQ(player.hub->handbrake, 1.f);
    EXPECT_TRUE(player.ai->autoBrake);
    // Set-up leaves an AI car in first, so it is put into neutral by hand. Finding first gear
    // after the green then proves that the start selected it.
    ai.hub->targetGearExtarnelPhysics = 1;

    KALDStatistics::SetCanRace(true);
    Steps(1);
    EXPECT_EQ(player.hub->handbrake, 0.f);
    EXPECT_FALSE(player.ai->autoBrake) << "back to the race settings' choice";
    EXPECT_EQ(ai.hub->targetGearExtarnelPhysics, 2);

    KALDStatistics::SetCanRace(false);  // as the debug autopilot does, for everyone
    Steps(3);
    EXPECT_EQ(player.hub->handbrake, 0.f) << "the grid hold is for the grid only";
}

TEST_F(DriverSetupTest, TheFrontWheelsCentreSitsBetweenTheFrontWheelsAndTheBodyCentreStandsInWithoutThem) {
    Car car = Place("WingedCarAI", 40);
    Steps(1);
    const platform::SceneObject* front = car.ai->WheelsCenter();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Name(), "FrontKALDWheelsCenter");
    // Halfway between left and right wheel the sideways offset cancels to zero, while the point
    // lies well ahead of the car's origin.
    EXPECT_NEAR(front->GetTransform().LocalPosition().x, 0.f, 1e-3f);
    EXPECT_GT(front->GetTransform().LocalPosition().z, 0.5f);

    Car bare = Place("MidgetCarAI", 80);
    Steps(1);
    platform::testing::LogCapture log;
    // The step above has already built the body centre, which takes over when the list of front
    // wheels is empty.
    bare.ai->KALDWheelsCenter({});
    EXPECT_TRUE(log.Mentions("No front wheels set - return."));
    EXPECT_EQ(bare.ai->WheelsCenter(), &bare.ai->GetCenter()->Owner());
}

TEST_F(DriverSetupTest, ADestroyedCarTakesItsMarkersAndLeavesNoLiveReferenceBehind) {
    Car car = Place("WingedCar", 40, true);
    Steps(1);
    // The static reference points at a car that is about to be destroyed, and GetCurrentCar has to
    // answer null afterwards instead of returning it.
    KALDStatistics::CurrentCar = car.ai;
    // The names are copied now because the objects that carry them are destroyed with the car.
    const std::string marker = car.ai->currentWaypointTransform->Name();
    const std::string trail = car.ai->currentTrail->Name();
    EXPECT_EQ(trail, "WingedCar(Clone)_TargetTrail");
    EXPECT_EQ(car.ai->GetCarName(), "WingedCar");
    // Shows that the marker can be found by this name while the car lives, so the null result
    // later really means it is gone.
    ASSERT_NE(world.FindObject(marker), nullptr);

    world.Destroy(*car.object);
    Steps(1);
    EXPECT_EQ(world.FindObject(marker), nullptr);
    EXPECT_EQ(world.FindObject(trail), nullptr);
    EXPECT_EQ(KALDStatistics::GetCurrentCar(), nullptr);

    // An empty scene takes the place of the track. The waypoint manager and race root go with the
    // old scene, and their static accessors have to return null.
    world.RegisterScene("Menu", 2, [](platform::World& w, platform::Scene& scene) { w.CreateObject("Menu", &scene); });
    world.LoadScene("Menu");
    Steps(1);
    EXPECT_EQ(KALDWPManager::GetWaypointsList(), nullptr);
    EXPECT_EQ(KALDManager::Instance(), nullptr);
}

}  // namespace
