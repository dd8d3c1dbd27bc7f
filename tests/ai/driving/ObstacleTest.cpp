#include <gtest/gtest.h>

#include "ai/KALDObstacle.h"
#include "ai/driving/DrivingRig.h"

namespace {

using Probe = KALDDrivingProbe;

struct ObstacleTest : DrivingRig {
    Car car = MakeCar(OnLine(25.f), 10, 10.f);
    KALDCarControllerAI& ai = *car.ai;

    /// An unmeasured obstacle (a point) at the height of the car's centre.
    KALDObstacle& Crate(float z, float x = 0.f) {
        platform::SceneObject& object = world.CreateObject("Crate");
        object.GetTransform().SetPosition({x, CENTRE_HEIGHT, z});
        KALDObstacle& obstacle = object.AddComponent<KALDObstacle>();
        ai.obstacleVars.emplace_back(&obstacle);
        return obstacle;
    }
};

TEST_F(ObstacleTest, AnObstacleOnThePathIsTheNearestAndACollisionAndInsideTheStoppingDistanceItBrakes) {
    Crate(25.f + 10.f);
    Crate(25.f + 20.f, 6.f);  // further on, to the side
    Probe::ObstaclePass(ai);
    const auto& records = Probe::Obstacles(ai);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Probe::NearestObstacle(ai), 0);
    EXPECT_TRUE(records[0].coll && records[0].inFront);
    EXPECT_NEAR(records[0].distanceWeight, 10.f, 1e-4f);
    EXPECT_FALSE(records[1].coll);
    EXPECT_EQ(Probe::NearestCollisionObstacle(ai), 0);
    // At 10 m/s with 10 m/s² the car stops in 2 + 5 m: 10 m away it needs no brake ...
    EXPECT_EQ(Probe::ObstacleFilter(ai, 0.1f), 0.1f);
    // ... 6 m away it brakes by 1 - 6/7 and the throttle falls to 1/1.43 of itself.
    ai.obstacleVars.clear();
    Crate(25.f + 6.f);
    Probe::ObstaclePass(ai);
    Probe::Throttle(ai) = 1.f;
    EXPECT_NEAR(Probe::ObstacleFilter(ai, 0.1f), 1.f / 7.f, 1e-5f);
    EXPECT_NEAR(Probe::Throttle(ai), 0.7f, 1e-5f);
}

TEST_F(ObstacleTest, TheCarStepsAroundAnObstacleInTheWayOrOntoOneToBeHit) {
    KALDObstacle& crate = Crate(25.f + 10.f, 0.5f);
    Probe::ObstaclePass(ai);
    Probe::Obstacles(ai)[0].waypointIndex = 14;  // as the braking look-ahead tags it
    Probe::OffsetIncrement(ai) = 0.01f;
    // Just right of the line: around it on the left, by the largest step from the line.
    EXPECT_NEAR(Probe::ObstacleOffset(ai, {-1, -1, -1}), -ai.overtakeOffsetIncrementMax, 1e-6f);
    // A car alongside on the left leaves the right.
    Car other = MakeCar(OnLine(25.f, -2.5f), 10, 10.f);
    Probe::Opponents(ai, {other.ai});
    ai.opponentInLeft[0] = true;
    Probe::Obstacle(ai) = 0.f;
    EXPECT_NEAR(Probe::ObstacleOffset(ai, {-1, 0, -1}), ai.overtakeOffsetIncrementMax, 1e-6f);
    // One to be hit: towards it, never past its own offset.
    crate.hitObject = true;
    Probe::Obstacle(ai) = 0.f;
    for (int i = 0; i < 40; ++i) Probe::ObstacleOffset(ai, {-1, -1, -1});
    EXPECT_NEAR(Probe::Obstacle(ai), 0.5f, 1e-5f);
}

}  // namespace
