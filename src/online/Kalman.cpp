#include "online/Kalman.h"

namespace KalmanTest {

float Kalman::GetAngle(float newAngle, float newRate, float dt) {
    // Predict: the angle moves by the unbiased rate, and the uncertainty grows with time.
    rate_ = newRate - bias_;
    angle_ += dt * rate_;
    p_[0][0] += dt * (dt * p_[1][1] - p_[0][1] - p_[1][0] + qAngle_);
    p_[0][1] -= dt * p_[1][1];
    p_[1][0] -= dt * p_[1][1];
    p_[1][1] += qBias_ * dt;

    // Correct toward the measured angle by the gain of each state.
    const float s = p_[0][0] + rMeasure_;
    const float k0 = p_[0][0] / s;
    const float k1 = p_[1][0] / s;
    const float innovation = newAngle - angle_;
    angle_ += k0 * innovation;
    bias_ += k1 * innovation;

    const float p00 = p_[0][0];
    const float p01 = p_[0][1];
    p_[0][0] -= k0 * p00;
    p_[0][1] -= k0 * p01;
    p_[1][0] -= k1 * p00;
    p_[1][1] -= k1 * p01;
    return angle_;
}

void Kalman::Reset() {
    bias_ = 0.f;
    p_[0][0] = p_[0][1] = p_[1][0] = p_[1][1] = 0.f;
}

void Kalman::SetDefaults() {
    qAngle_ = DEFAULT_Q_ANGLE;
    qBias_ = DEFAULT_Q_BIAS;
    rMeasure_ = DEFAULT_R_MEASURE;
}

}  // namespace KalmanTest
