#include <gtest/gtest.h>

#include <cmath>

#include "ai/driving/DrivingRig.h"

namespace {

using Probe = KALDDrivingProbe;
using platform::Vec3;

struct SteeringTest : DrivingRig {
    Car car = MakeCar(OnLine(25.f), 10, 20.f);
    KALDCarControllerAI& ai = *car.ai;

    /// A world point seen from the front wheels' centre at `degrees` right of ahead, 10 m off.
    Vec3 Bearing(float degrees) const {
        const Vec3 wheels = car.wheels->GetTransform().Position();
        const float r = degrees * platform::math::DEG_TO_RAD;
        return wheels + Vec3(std::sin(r), 0.f, std::cos(r)) * 10.f;
    }
    Vec3 Marker() const { return ai.currentWaypointTransform->GetTransform().Position(); }
};

TEST_F(SteeringTest, TheSteeringIsTheSineOfTheTargetsBearingOverAMassGain) {
    EXPECT_NEAR(Probe::Steer(ai, Bearing(0.f), Bearing(0.f), false), 0.f, 1e-6f);
    EXPECT_NEAR(Probe::Steer(ai, Bearing(90.f), Bearing(90.f), false), 1.f, 1e-5f);
    EXPECT_NEAR(Probe::Steer(ai, Bearing(-30.f), Bearing(-30.f), false), -0.5f, 1e-5f);
    // 750 kg: the divisor is Lerp(1, 2, 0.33 × 0.25) = 1.0825.
    Probe::Mass(ai) = 750.f;
    EXPECT_NEAR(Probe::Steer(ai, Bearing(90.f), Bearing(90.f), false), 1.f / 1.0825f, 1e-5f);
    EXPECT_LT(glm::length(Marker() - Bearing(90.f)), 1e-4f) << "the marker shows the target";
}

TEST_F(SteeringTest, WheelSpinRaisesTheGainToTwoAndItFallsBackAStepAtATime) {
    Probe::TyreSpin(ai) = true;
    float steer = 0.f;
    for (int i = 0; i < 200; ++i) steer = Probe::Steer(ai, Bearing(30.f), Bearing(30.f), false);
    EXPECT_FLOAT_EQ(Probe::SteerGain(ai), 2.f);
    EXPECT_NEAR(steer, 1.f, 1e-5f);
    Probe::TyreSpin(ai) = false;
    Probe::Steer(ai, Bearing(30.f), Bearing(30.f), false);
    EXPECT_NEAR(Probe::SteerGain(ai), 1.99f, 1e-5f);
    for (int i = 0; i < 100; ++i) Probe::Steer(ai, Bearing(30.f), Bearing(30.f), false);
    EXPECT_EQ(Probe::SteerGain(ai), 1.f);
}

TEST_F(SteeringTest, TheDriftAddsItsShareOfCounterSteerAndAMissingLockAddsNoNumberThatIsNot) {
    // Aiming along the line at waypoint 16, 15 m ahead.
    car.tracker->currentWaypoint = 16;
    car.tracker->previousWaypointSteer = 15;
    ai.steeringDriftFactor = 0.5f;
    Probe::DriftAngle(ai) = 28.f;
    Probe::SteeringStep(ai, {-1, -1, -1});
    EXPECT_NEAR(Probe::Steering(ai), 0.5f, 1e-4f);
    Probe::DriftAngle(ai) = -90.f;
    Probe::SteeringStep(ai, {-1, -1, -1});
    EXPECT_NEAR(Probe::Steering(ai), -0.5f, 1e-4f);

    ai.maxSteerLock = 0.f;
    Probe::DriftAngle(ai) = 0.f;
    Probe::SteeringStep(ai, {-1, -1, -1});
    EXPECT_NEAR(Probe::Steering(ai), 0.f, 1e-4f);
    Probe::DriftAngle(ai) = 5.f;
    Probe::SteeringStep(ai, {-1, -1, -1});
    EXPECT_NEAR(Probe::Steering(ai), 0.5f, 1e-4f);
}

TEST_F(SteeringTest, TheFiveOffsetsRunInTheirOrderEachSeeingWhatTheOthersLeft) {
    // Off the track, 2 m right of the line, with every offset at 1 m and no opponent: the
    // line correction (fourth) clears the overtaking, collision and side offsets, after the
    // first two gave their values and before the side offset (fifth) starts again from 0.
    car.object->GetTransform().SetPosition(OnLine(25.f, 2.f));
    car.tracker->RelativeWaypointPositionSideways.x = 2.f;
    car.tracker->RelativeWaypointPositionLeftOnCar.x = HALF_WIDTH + 2.f;
    car.tracker->RelativeWaypointPositionRightOnCar.x = 2.f - HALF_WIDTH;
    car.tracker->currentWaypoint = car.tracker->previousWaypointSteer = 16;
    Probe::OnTrack(ai) = false;
    Probe::OpponentCount(ai) = 0;
    Probe::X(ai) = Probe::X1(ai) = Probe::X2(ai) = 1.f;
    Probe::X3(ai) = 2.f;
    Probe::OpenClamps(ai);
    ai.overtakeFactor = 0.5f;
    ai.collisionSideFactor = ai.sideAvoidingFactor = 0.33f;
    ai.backToLineIncrement = 0.01f;

    Probe::Steer(ai, Waypoint(16).Position(), Waypoint(16).Position(), true);
    // 1.99 (line correction) + 0.99 × 0.5 (overtaking) + 0 (collision: no slots) + 0 (side).
    EXPECT_NEAR(Marker().x, 1.99f + 0.495f, 1e-4f);
    EXPECT_EQ(Probe::X(ai), 0.f);
    EXPECT_EQ(Probe::X1(ai), 0.f);
    EXPECT_EQ(Probe::X2(ai), 0.f);
    EXPECT_NEAR(Probe::X3(ai), 1.99f, 1e-5f);
}

TEST_F(SteeringTest, ZeroLengthsGiveThePreviousWaypointOrStraightOnNeverANumberThatIsNot) {
    // A zero-length segment with the car at the look-ahead: 0/0, the previous waypoint.
    track->SegmentDistanceFromStart1[16] = track->SegmentDistanceFromStart1[15];
    car.tracker->currentWaypoint = 16;
    ai.lookAheadDistance = 0.f;
    car.tracker->RelativeWaypointPosition = Vec3(0.f);
    const float steer = Probe::Steer(ai, Bearing(90.f), Bearing(0.f), false);
    EXPECT_NEAR(steer, 0.f, 1e-5f);
    EXPECT_LT(glm::length(Marker() - Bearing(0.f)), 1e-4f);
    // A target on the front wheels' centre itself.
    const Vec3 wheels = car.wheels->GetTransform().Position();
    EXPECT_EQ(Probe::Steer(ai, wheels, wheels, false), 0.f);
}

TEST_F(SteeringTest, OnTheLapsFirstWaypointTheTargetIsThatWaypoint) {
    car.tracker->currentWaypoint = 0;
    ai.lookAheadDistance = 10.f;
    car.tracker->RelativeWaypointPosition = {0.f, 0.f, -4.f};
    Probe::Steer(ai, Waypoint(0).Position(), Waypoint(WAYPOINTS - 1).Position(), false);
    EXPECT_LT(glm::length(Marker() - Waypoint(0).Position()), 1e-4f);
    // Elsewhere it lies |look-ahead + z| = 1.5 m short of the steering waypoint on its segment.
    car.tracker->currentWaypoint = 16;
    car.tracker->RelativeWaypointPosition = {0.f, 0.f, -8.5f};
    Probe::Steer(ai, Waypoint(16).Position(), Waypoint(15).Position(), false);
    EXPECT_NEAR(Marker().z, Waypoint(15).Position().z + 2.5f * (1.f - 1.5f / 2.5f), 1e-4f);
}

TEST_F(SteeringTest, TheLineCorrectionStepsTowardsTheLine) {
    ai.backToLineIncrement = 0.01f;
    Probe::X3(ai) = 1.f;
    EXPECT_NEAR(Probe::Correction(ai), 0.99f, 1e-6f);
    Probe::X3(ai) = -1.f;
    EXPECT_NEAR(Probe::Correction(ai), -0.99f, 1e-6f);
    Probe::X3(ai) = 0.015f;  // within 0.02 of the line: on it
    EXPECT_EQ(Probe::Correction(ai), 0.f);
    // Compared with the smallest offset step, not with 0: equal to it, it stays.
    ai.overtakeOffsetIncrementMin = 0.05f;
    Probe::X3(ai) = 0.05f;
    EXPECT_EQ(Probe::Correction(ai), 0.05f);
    // On the grid, the car aims straight ahead from where it stands.
    KALDStatistics::SetCanRace(false);
    ai.rollingStart = false;
    car.object->GetTransform().SetPosition(OnLine(25.f, -3.f));
    EXPECT_NEAR(Probe::Correction(ai), -3.f, 1e-5f);
}

TEST_F(SteeringTest, TheSideOffsetPushesOffALimitTheCarIsClose) {
    Probe::OffsetIncrement(ai) = 0.02f;
    car.tracker->RelativeWaypointPositionLeftOnCar.x = 2.f;  // within 1.5 + 1 of the left limit
    EXPECT_NEAR(Probe::SideFilter(ai), 0.02f, 1e-6f);
    car.tracker->RelativeWaypointPositionLeftOnCar.x = 8.f;
    car.tracker->RelativeWaypointPositionRightOnCar.x = -1.f;
    EXPECT_NEAR(Probe::SideFilter(ai), 0.f, 1e-6f);
    EXPECT_NEAR(Probe::SideFilter(ai), -0.02f, 1e-6f);
}

struct OvertakeTest : SteeringTest {
    Car other = MakeCar(OnLine(31.f, 1.f), 12, 20.f);

    OvertakeTest() {
        Probe::Opponents(ai, {other.ai});
        Probe::Width(ai)[0] = CAR_WIDTH;
        Probe::OffsetIncrement(ai) = 0.01f;
    }
};

TEST_F(OvertakeTest, OverlappingAtSpeedTheOffsetStaysInTheBandAroundTheOpponent) {
    // Own offset 0, the opponent's 1: they overlap by 2 m, and the band is
    // 1 ± (1 + 1 + SIDE_MARGIN).
    Probe::X(ai) = 10.f;
    Probe::ToOvertake(ai) = true;
    const float x = Probe::OvertakeOffset(ai, {-1, -1, 0});
    EXPECT_FLOAT_EQ(x, 4.f);
    Probe::X(ai) = -10.f;
    Probe::ToOvertake(ai) = true;
    EXPECT_FLOAT_EQ(Probe::OvertakeOffset(ai, {-1, -1, 0}), -2.f);
}

TEST_F(OvertakeTest, ACarAlongsideTooCloseMovesTheCarAwayByAStepThatGrowsAsTheGapCloses) {
    // On the right, 2.5 m centre to centre: 0.5 m of free gap, under SIDE_MARGIN.
    Probe::CatchDistance(ai)[0] = 2.5f;
    ai.opponentInRight[0] = true;
    EXPECT_NEAR(Probe::CollisionOffset(ai, 0), -0.02f, 1e-6f);  // 0.01 × 1 / 0.5
    EXPECT_NEAR(Probe::CatchDistance(ai)[0], 0.5f, 1e-6f);
    // No gap left and no margin wanted: 0/0 takes the largest step, here a pursuer's push.
    ai.SIDE_MARGIN = 0.f;
    ai.copMode = true;
    track->copModeActive = true;
    Probe::X1(ai) = 0.f;
    Probe::CatchDistance(ai)[0] = 2.f;
    EXPECT_NEAR(Probe::CollisionOffset(ai, 0), ai.overtakeOffsetIncrementMax, 1e-6f);
}

}  // namespace
