#include <gtest/gtest.h>

#include "ai/driving/DrivingRig.h"
#include "presentation/KALDSoundController.h"

namespace {

using Probe = KALDDrivingProbe;
using Record = KALDCarControllerAI::KALDobstaclesInRange;

// Two cars 4 m long: the bumper allowance between their centres is 2 + 2 m.
constexpr float BUMPERS = 4.f;

struct TrackingTest : DrivingRig {
    Car car = MakeCar(OnLine(25.f), 10, 10.f);
    KALDCarControllerAI& ai = *car.ai;
    const float lap = SPACING * float(WAYPOINTS - 1);

    TrackingTest() { ai.myDistance = -25.f; }

    /// The other car at `z` (and `x` to the right), its progress waypoint `s` and its
    /// distance along the lap as the tracker keeps it (falling as it advances).
    Car Other(float z, int s, float speed, float x = 0.f, float yaw = 0.f) {
        Car other = MakeCar(OnLine(z, x), s, speed, yaw);
        other.ai->myDistance = -SPACING * float(s);
        Probe::Opponents(ai, {other.ai});
        return other;
    }
    void Step() { Probe::OpponentState(ai, 0); }
};

TEST_F(TrackingTest, AcrossTheLapLineTheGapIsTheShortWayRound) {
    // This car still on the lap's last waypoints, 4 m before the line; the other 6 m past it.
    car.tracker->currentWaypointS = WAYPOINTS - 1;
    ai.myDistance = -(lap - 4.f);
    Car other = Other(35.f, 3, 10.f);
    other.ai->myDistance = -6.f;
    Step();
    EXPECT_NEAR(Probe::FrontDistance(ai)[0], 10.f - BUMPERS, 1e-3f);
    EXPECT_TRUE(ai.opponentInFront[0]);
    EXPECT_TRUE(ai.opponentColl[0]);
}

TEST_F(TrackingTest, OnAnotherSubTrackTheStraightDistanceCounts) {
    Car other = Other(75.f, 40, 10.f);  // 50 m ahead in space, 75 m along the line
    other.tracker->currentTrack = 1;
    Step();
    EXPECT_NEAR(Probe::FrontDistance(ai)[0], 50.f - BUMPERS, 1e-3f);
}

TEST_F(TrackingTest, BeyondTheWindowEveryFlagStaysDown) {
    Probe::Lap(ai) = 2;
    Other(25.f + 350.f, 150, 0.f);
    Step();
    EXPECT_FALSE(ai.opponentInFront[0]);
    EXPECT_FALSE(ai.opponentColl[0]);
    EXPECT_FALSE(ai.overTakeOP[0]);
    EXPECT_FALSE(ai.opponentInLeft[0] || ai.opponentInRight[0]);
    const auto o = Probe::Avoidance(ai);
    EXPECT_EQ(o, (KALDCarControllerAI::OpponentResult{-1, -1, -1}));
}

TEST_F(TrackingTest, ASlowCarDecidesToOvertakeAStoppedOneTwentyMetresAhead) {
    Probe::Lap(ai) = 2;
    car.hub->SetCarSpeed(3.f);
    Other(40.f, 16, 0.f);  // 15 m between the centres, 11 m between the bumpers
    const auto o = Probe::Avoidance(ai);
    EXPECT_TRUE(ai.overTakeOP[0]);
    EXPECT_TRUE(ai.opponentColl[0]);
    EXPECT_EQ(o, (KALDCarControllerAI::OpponentResult{0, -1, 0}));
    // At 5.5 m/s the reach is 2 × 4.5 m and the stopping rule 10.5 m: no decision.
    car.hub->SetCarSpeed(5.5f);
    Probe::Model(ai, 1.f, 10.f, 0.f, 5.5f);
    Probe::Avoidance(ai);
    EXPECT_FALSE(ai.overTakeOP[0]);
    EXPECT_TRUE(ai.opponentColl[0]) << "still on its path";
}

TEST_F(TrackingTest, EarlyInTheFirstLapOnlyAHumanAheadOffThePathIsMarkedForOvertaking) {
    // 5 m to the right and 10 m ahead, stopped: off the path the car steers along.
    Car other = Other(35.f, 14, 0.f, 5.f);
    Step();
    EXPECT_TRUE(ai.opponentInFront[0]);
    EXPECT_FALSE(ai.opponentColl[0]);
    EXPECT_FALSE(ai.overTakeOP[0]);
    other.hub->carPilot = true;
    Step();
    EXPECT_TRUE(ai.overTakeOP[0]);
}

TEST_F(TrackingTest, AFreshDecisionOffThePathAfterTwoQuietSecondsHoldsFromTheNextStep) {
    for (int i = 0; i < 150; ++i) world.Step(platform::Time::PHYSICS_STEP);  // 3 s with nothing noted
    Probe::Lap(ai) = 2;
    Other(35.f, 14, 0.f, 5.f);
    Step();
    EXPECT_FALSE(ai.overTakeOP[0]) << "undone in the step it is made";
    Step();
    EXPECT_TRUE(ai.overTakeOP[0]);
}

TEST_F(TrackingTest, ACarCrossingAtRightAnglesIsAsWideAsItIsLong) {
    Other(35.f, 14, 10.f, 0.f, 90.f);
    Step();
    EXPECT_NEAR(Probe::Width(ai)[0], CAR_DEPTH, 1e-4f);
    Other(35.f, 14, 10.f);
    Step();
    EXPECT_NEAR(Probe::Width(ai)[0], CAR_WIDTH, 1e-4f);
}

TEST_F(TrackingTest, ACarAlongsideIsOnItsSideAndTheNearestSideOneIsChosen) {
    Car other = Other(26.f, 10, 10.f, 2.5f);
    other.ai->myDistance = ai.myDistance - 1.f;
    const auto o = Probe::Avoidance(ai);
    EXPECT_TRUE(ai.opponentInRight[0]);
    EXPECT_FALSE(ai.opponentInLeft[0]);
    EXPECT_EQ(o[1], 0);
    EXPECT_NEAR(Probe::CatchDistance(ai)[0], 2.5f, 1e-4f) << "the sideways offset kept";
}

TEST_F(TrackingTest, APackageCarsSoundHearsTheCarAlongsideAndAKitCarsIsLeftAlone) {
    KALDSoundController& sound = car.hub->Owner().AddComponent<KALDSoundController>();
    car.hub->soundController = &sound;
    Car other = Other(26.f, 10, 10.f, 2.5f);
    other.ai->myDistance = ai.myDistance - 1.f;
    for (const bool kit : {true, false}) {
        SCOPED_TRACE(kit ? "kit car" : "package car");
        ai.isExternalCarPhysics = kit;
        sound.avoiding = sound.avoidingLeft = sound.avoidingRight = false;
        sound.overtaking = true;  // an earlier step's cue
        Probe::Avoidance(ai);
        EXPECT_EQ(sound.avoiding, !kit);
        EXPECT_EQ(sound.avoidingLeft, !kit) << "the car on the right is avoided to the left";
        EXPECT_FALSE(sound.avoidingRight);
        EXPECT_EQ(sound.overtaking, kit) << "a package car's earlier cue is cleared";
    }
}

// ---- obstacle groups ----

Record At(float x, float z, float width = 1.f) {
    Record r;
    r.obstacleDistance = {x, 0.f, z};
    r.width = r.depth = width;
    r.distanceWeight = z;
    r.sideWeight = x;
    return r;
}

TEST_F(TrackingTest, ObstaclesTooCloseToPassBetweenFormOneGroupOnTheNearest) {
    auto& records = Probe::Obstacles(ai);
    records = {At(0.f, 10.f), At(2.f, 10.f), At(-2.f, 10.5f), At(10.f, 10.f)};
    records[0].coll = records[1].coll = true;
    records[1].distanceWeight = 9.f;
    records[1].inRight = records[2].inLeft = true;
    Probe::NearestObstacle(ai) = 0;
    Probe::Merge(ai);
    // 1 m between the edges, under the car's 2 m and the 1.5 m side margin: joined.
    EXPECT_EQ(records[0].obstacleToRightIndex, 1);
    EXPECT_FLOAT_EQ(records[0].rightMostObstacleDinstance, 2.5f);
    EXPECT_EQ(records[0].obstacleToLeftIndex, 2);
    EXPECT_FLOAT_EQ(records[0].leftMostObstacleDinstance, -2.5f);
    // 7 m on from the group's right edge: the car fits through.
    EXPECT_EQ(Probe::NearestCollisionObstacle(ai), 1);
    EXPECT_EQ(Probe::NearestSideObstacle(ai), 2) << "the signed offset: left wins";
}

TEST_F(TrackingTest, WithoutObstaclesNoIndexIsSet) {
    Probe::Merge(ai);
    EXPECT_EQ(Probe::NearestObstacle(ai), -1);
    EXPECT_EQ(Probe::NearestCollisionObstacle(ai), -1);
    EXPECT_EQ(Probe::NearestSideObstacle(ai), -1);
}

}  // namespace
