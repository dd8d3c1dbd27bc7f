// The angle filter: it trusts the measured angle, learns the rate sensor's bias and forgets
// what it learnt on a reset.

#include <gtest/gtest.h>

#include "online/Kalman.h"

namespace {

using KalmanTest::Kalman;

constexpr float DT = 0.01f;  ///< s

TEST(Kalman, FollowsTheMeasuredAngleAndLearnsTheRateSensorsBias) {
    // The car turns at 10 degrees a second; the rate sensor reads 3 degrees a second too much.
    Kalman filter;
    float truth = 0.f;
    for (int step = 0; step < 500; ++step) {
        truth += 10.f * DT;
        EXPECT_NEAR(filter.GetAngle(truth, 13.f, DT), truth, 0.05f) << step;
    }
    EXPECT_NEAR(filter.Bias(), 3.f, 0.05f);
    EXPECT_NEAR(filter.GetRate(), 10.f, 0.05f);
}

TEST(Kalman, AResetForgetsTheBiasAndTheDefaultsComeBack) {
    Kalman filter;
    for (int step = 0; step < 200; ++step) filter.GetAngle(5.f, 2.f, DT);
    ASSERT_GT(filter.Bias(), 1.f);
    filter.Reset();
    EXPECT_EQ(filter.Bias(), 0.f);
    // With no error left the first prediction runs on the raw rate, then corrects toward 5.
    filter.setAngle(5.f);
    EXPECT_NEAR(filter.GetAngle(5.f, 0.f, DT), 5.f, 1e-4f);
    EXPECT_EQ(filter.GetRate(), 0.f);

    filter.setQangle(0.1f);
    filter.setQbias(0.2f);
    filter.setRmeasure(0.3f);
    EXPECT_EQ(filter.GetQangle(), 0.1f);
    EXPECT_EQ(filter.GetQbias(), 0.2f);
    EXPECT_EQ(filter.GetRmeasure(), 0.3f);
    filter.SetDefaults();
    EXPECT_EQ(filter.GetQangle(), Kalman::DEFAULT_Q_ANGLE);
    EXPECT_EQ(filter.GetQbias(), Kalman::DEFAULT_Q_BIAS);
    EXPECT_EQ(filter.GetRmeasure(), Kalman::DEFAULT_R_MEASURE);
}

TEST(Kalman, ANoisierAngleIsTrustedLessThanTheRate) {
    // With a large measurement noise one wild reading barely moves the estimate.
    Kalman filter;
    filter.setRmeasure(1000.f);
    filter.setQangle(0.001f);
    filter.setQbias(0.0001f);
    for (int step = 0; step < 100; ++step) filter.GetAngle(0.f, 0.f, DT);
    EXPECT_LT(filter.GetAngle(90.f, 0.f, DT), 1.f);
}

}  // namespace
