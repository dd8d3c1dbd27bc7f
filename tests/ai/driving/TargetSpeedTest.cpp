#include <gtest/gtest.h>

#include <cmath>

#include "ai/driving/DrivingRig.h"

namespace {

using Probe = KALDDrivingProbe;
using platform::math::MAX_FLOAT;

struct TargetSpeedTest : DrivingRig {
    Car car = MakeCar(OnLine(25.f), 10);
    KALDCarControllerAI& ai = *car.ai;
    const KALDWPManager::Waypoints& line = track->waypointsSerialized;
};

// ---- corner and crest speeds ----

TEST_F(TargetSpeedTest, CornerSpeedGrowsWithGripAndBank) {
    // sqrt(9.81 × 50 × 1) flat; sqrt(9.81 × 50 × (tan 10° + 1) / (1 - tan 10°)) banked.
    EXPECT_NEAR(ai.GetMaxSpeed(10, 50.f, line), 22.147f, 1e-3f);
    const std::vector<float> bank(WAYPOINTS, 10.f);
    EXPECT_NEAR(ai.GetMaxSpeed(10, 50.f, line, &bank), 26.467f, 1e-3f);
    // The flat form never reads a bank.
    Waypoint(10).SetLocalEulerAngles({0.f, 0.f, 10.f});
    EXPECT_NEAR(ai.GetMaxSpeed(10, 50.f, line), 22.147f, 1e-3f);
    // Without an entry in the bank table, the waypoint's own roll is the bank.
    const std::vector<float> shortTable(5, 0.f);
    EXPECT_NEAR(ai.GetMaxSpeed(10, 50.f, line, &shortTable), 26.467f, 1e-3f);
}

TEST_F(TargetSpeedTest, NoGripFlatIsZeroAndImpossibleBankingOrRadiusIsNoLimit) {
    Probe::Model(ai, 0.f, 10.f, 0.f, 0.f);
    EXPECT_EQ(ai.GetMaxSpeed(10, 50.f, line), 0.f);
    Probe::Model(ai, 1.f, 10.f, 0.f, 0.f);
    const std::vector<float> steep(WAYPOINTS, 60.f);  // tan 60° × 1 > 1
    EXPECT_EQ(ai.GetMaxSpeed(10, 50.f, line, &steep), MAX_FLOAT);
    EXPECT_EQ(ai.GetMaxSpeed(10, std::nanf(""), line), MAX_FLOAT);
    EXPECT_EQ(ai.GetMaxSpeed(-1, 50.f, line), MAX_FLOAT);
    EXPECT_EQ(ai.GetMaxSpeed(WAYPOINTS, 50.f, line), MAX_FLOAT);
    // A straight's huge radius overflows to no limit, never to infinity.
    EXPECT_EQ(ai.GetMaxSpeed(10, MAX_FLOAT, line), MAX_FLOAT);
}

TEST_F(TargetSpeedTest, TheCrestSentinelMeansNoCrestAndAFiniteCrestReplacesTheCorner) {
    // The largest float: no crest, so the corner limits (and the car will brake for it).
    track->radiusHill1[10] = MAX_FLOAT;
    EXPECT_NEAR(ai.GetMaxSpeed(10, 50.f, line), 22.147f, 1e-3f);
    EXPECT_NEAR(ai.GetMaxSpeed(10, 10.f, line), 9.905f, 1e-3f);
    // A crest of 40 m: sqrt(9.81 × 40), even though the 10 m corner is slower.
    track->radiusHill1[10] = 40.f;
    EXPECT_NEAR(ai.GetMaxSpeed(10, 10.f, line), 19.809f, 1e-3f);
    EXPECT_NEAR(ai.GetMaxSpeed(10, 500.f, line), 19.809f, 1e-3f);
    // Bound for the pits, crests are not looked at.
    car.hub->SetGoPits(true);
    EXPECT_NEAR(ai.GetMaxSpeed(10, 10.f, line), 9.905f, 1e-3f);
}

// ---- throttle target ----

struct AccelCase {
    float speed;
    float target;
};

class AccelTest : public TargetSpeedTest, public ::testing::WithParamInterface<AccelCase> {};

TEST_P(AccelTest, TheTargetIsTheDeficitBeyondTheMargin) {
    ai.humanError = 0.f;
    ai.FullAccelMaring = 2.f;
    ai.maxSpeed[10] = 20.f;
    car.hub->SetCarSpeed(GetParam().speed);
    EXPECT_NEAR(Probe::Accel(ai), GetParam().target, 1e-5f) << GetParam().speed;
}

INSTANTIATE_TEST_SUITE_P(Speeds, AccelTest,
                         ::testing::Values(AccelCase{17.f, 1.f},    // 3 under: exactly full
                                           AccelCase{17.6f, 0.4f},  // 2.4 under: the 0.4 beyond the margin
                                           AccelCase{18.f, 0.f},    // at the margin: 1 - 20/18 clamps to 0
                                           AccelCase{18.5f, 0.f},   // 1.5 under
                                           AccelCase{19.5f, 0.f},   // 0.5 under
                                           AccelCase{25.f, 0.f},    // over
                                           AccelCase{0.f, 1.f}));   // at rest

TEST_F(TargetSpeedTest, AMissingTableEntryIsWorkedOutAndStoredUnscaled) {
    ai.humanError = 0.f;
    ai.CorneringSpeedFactorDAC = 1.5f;
    car.hub->SetCarSpeed(10.f);
    EXPECT_EQ(Probe::Accel(ai), 1.f);
    EXPECT_NEAR(ai.maxSpeed[10], 22.147f, 1e-3f);
    // A speed cap below the target takes its place: 11 is within the 2 m/s margin of 10.
    ai.maxSpeed[10] = 20.f;
    ai.speedOverride = 11.f;
    car.hub->SetCarSpeed(10.f);
    EXPECT_EQ(Probe::Accel(ai), 0.f);
}

// ---- braking look-ahead ----

struct BrakeTest : TargetSpeedTest {
    /// 30 m/s with braking 10 m/s², drag 0.01 per metre and aggressiveness 1: the car
    /// looks 900 / 20 + 27 = 72 m ahead.
    void Fast(float speed = 30.f, float c = 10.f, float d = 0.01f) {
        ai.AggressivenessOnBrake = 1.f;
        Probe::Model(ai, 1.f, c, d, speed);
        car.hub->SetCarSpeed(speed);
        ai.maxSpeed.assign(WAYPOINTS, 100.f);
        Probe::Throttle(ai) = 1.f;
    }
};

TEST_F(BrakeTest, TheBrakingDistanceCountsReactionAndDrag) {
    Fast();
    // 0.9 × 30 + ln((10 + 400 × 0.01) / (10 + 900 × 0.01)) / -0.02
    EXPECT_NEAR(Probe::BrakingDistance(ai, 20.f), 42.269f, 1e-3f);
    // Without drag, the plain v² - t² over 2c.
    Probe::Model(ai, 1.f, 10.f, 0.f, 30.f);
    EXPECT_NEAR(Probe::BrakingDistance(ai, 20.f), 27.f + 25.f, 1e-4f);
}

TEST_F(BrakeTest, ACornerInsideTheBrakingDistanceBrakesByHowFarInsideItIs) {
    Fast();
    // Waypoint 25 lies 37.5 m on from S = 10 and asks for 20 m/s.
    ai.maxSpeed[25] = 20.f;
    const float brake = Probe::BrakeFor(ai);
    EXPECT_NEAR(brake, (1.f - 37.5f / 42.2691f) * 5.f, 1e-3f);
    EXPECT_NEAR(Probe::Throttle(ai), 1.f - brake, 1e-5f);
    EXPECT_EQ(car.tracker->currentWaypointB, 25);
    // The present waypoint takes the next one's limit.
    EXPECT_EQ(ai.maxSpeed[10], 100.f);

    // 50 m on, beyond the 42.3 m it needs: no brake, and the throttle is left alone.
    Fast();
    ai.maxSpeed[30] = 20.f;
    EXPECT_EQ(Probe::BrakeFor(ai), 0.f);
    EXPECT_EQ(Probe::Throttle(ai), 1.f);
}

TEST_F(BrakeTest, ABrakingPointAtTheLookDistanceEndsTheLookAheadWithoutBrake) {
    // c = 9.375: 900 / 18.75 + 27 = 75 m of look, exactly the 30 waypoints to 40.
    Fast(30.f, 9.375f, 0.001f);
    ai.maxSpeed[40] = 1.f;
    EXPECT_EQ(Probe::BrakeFor(ai), 0.f);
    // One stride nearer, the same corner is inside the 72.8 m it needs.
    Fast(30.f, 9.375f, 0.001f);
    ai.maxSpeed[35] = 1.f;
    EXPECT_GT(Probe::BrakeFor(ai), 0.f);
}

TEST_F(BrakeTest, AlreadyTooFastBrakesAtOnceUpToTheBrakeRatio) {
    // 4 m/s over the present limit: |4 × 0.5| clamps to 1, which a kit car's ratio 1 keeps.
    Fast(24.f);
    ai.maxSpeed[11] = 20.f;
    EXPECT_EQ(Probe::BrakeFor(ai), 1.f);
    EXPECT_EQ(Probe::Throttle(ai), 0.f);
    // A car on its own brakes, whose tyres give twice c: ratio 0.5, brake 0.6.
    Fast(24.f);
    ai.maxSpeed[11] = 20.f;
    ai.isExternalCarPhysics = false;
    ai.tireBrakeForce = 20.f;
    EXPECT_NEAR(Probe::BrakeFor(ai), 0.6f, 1e-6f);
    EXPECT_NEAR(Probe::Throttle(ai), 0.4f, 1e-6f);
}

TEST_F(BrakeTest, TheCursorWrapsAtTheLapEndAndTheGapWithIt) {
    Fast();
    car.tracker->currentWaypointS = WAYPOINTS - 8;
    car.object->GetTransform().SetPosition(Waypoint(WAYPOINTS - 8).Position());
    // Five on is 197, ten on wraps to 2: 17.5 m to the end of the lap, then 5 m.
    ai.maxSpeed[2] = 28.f;
    const float needed = Probe::BrakingDistance(ai, 28.f);
    EXPECT_NEAR(Probe::BrakeFor(ai), (1.f - 22.5f / needed) * 1.f, 1e-4f);
    EXPECT_EQ(car.tracker->currentWaypointB, 2);
}

TEST_F(BrakeTest, AtRestTheHubReadsOneMetreASecond) {
    Fast(0.f);
    Probe::BrakeFor(ai);
    EXPECT_EQ(car.hub->GetCarSpeed(), 1.f);
}

TEST_F(BrakeTest, TheCrestSentinelStillBrakesForTheCorner) {
    // Every crest radius is the sentinel; the corner at 25 is worked out from its radius.
    Fast();
    ai.maxSpeed.assign(WAYPOINTS, 0.f);
    ai.maxSpeed[11] = 100.f;
    track->radius1.assign(WAYPOINTS, 5'000.f);
    track->radius1[25] = 40.f;  // sqrt(9.81 × 40) = 19.8 m/s
    EXPECT_GT(Probe::BrakeFor(ai), 0.5f);
    EXPECT_NEAR(ai.maxSpeed[25], 19.809f, 1e-3f);
}

// ---- the opponent filter ----

TEST_F(BrakeTest, ACarAheadInsideTheStoppingDistanceCutsTheThrottleAndBrakesFully) {
    Fast(28.f);
    Car ahead = MakeCar(OnLine(40.f), 16, 20.f);
    Probe::Opponents(ai, {ahead.ai});
    Probe::FrontDistance(ai)[0] = 10.f;
    // SD(20) = 2 + ln(14 / 17.84) / -0.02 = 14.12 m; e = 1 - 10 / 14.12 + 20 = 20.29.
    const float brake = Probe::OpponentFilter(ai, 0.2f, {0, -1, -1});
    EXPECT_EQ(brake, 1.f);
    EXPECT_NEAR(Probe::Throttle(ai), 1.f / 202.9f, 1e-4f);
    // Clear of it, nothing changes.
    Probe::Throttle(ai) = 1.f;
    Probe::FrontDistance(ai)[0] = 20.f;
    EXPECT_EQ(Probe::OpponentFilter(ai, 0.2f, {0, -1, -1}), 0.2f);
    EXPECT_EQ(Probe::Throttle(ai), 1.f);
    // Closing at less than 5 m/s only the throttle goes: SD(25) = 6.67 m.
    Probe::FrontDistance(ai)[0] = 5.f;
    ahead.hub->SetCarSpeed(25.f);
    EXPECT_EQ(Probe::OpponentFilter(ai, 0.2f, {0, -1, -1}), 0.2f);
    EXPECT_LT(Probe::Throttle(ai), 0.05f);
}

}  // namespace
