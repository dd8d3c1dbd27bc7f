#pragma once

namespace KalmanTest {

/// An angle estimated from two sensors: an absolute angle that is accurate but noisy, and a
/// rate that is smooth but drifts by an unknown bias. Each call predicts the angle from the
/// rate with the bias taken off, then corrects angle and bias toward the measured angle by
/// the filter's 2 x 2 error covariance. Angles in degrees, rates in degrees a second, times in
/// seconds. The filter starts at angle 0 with no bias and no error.
class Kalman {
public:
    static constexpr float DEFAULT_Q_ANGLE = 0.8f;        ///< process noise of the angle
    static constexpr float DEFAULT_Q_BIAS = 5.f;          ///< process noise of the rate's bias
    static constexpr float DEFAULT_R_MEASURE = 0.00001f;  ///< noise of the measured angle

    /// The new estimate after a step of `dt` with the measured angle and rate.
    float GetAngle(float newAngle, float newRate, float dt);
    /// The last rate given, with the estimated bias taken off.
    float GetRate() const { return rate_; }
    /// Forgets the bias and the error covariance; the angle stays.
    void Reset();
    /// Restores the three noise values.
    void SetDefaults();

    void setAngle(float angle) { angle_ = angle; }
    void setQangle(float qAngle) { qAngle_ = qAngle; }
    void setQbias(float qBias) { qBias_ = qBias; }
    void setRmeasure(float rMeasure) { rMeasure_ = rMeasure; }
    float GetQangle() const { return qAngle_; }
    float GetQbias() const { return qBias_; }
    float GetRmeasure() const { return rMeasure_; }
    float Bias() const { return bias_; }

private:
    float qAngle_ = DEFAULT_Q_ANGLE;
    float qBias_ = DEFAULT_Q_BIAS;
    float rMeasure_ = DEFAULT_R_MEASURE;
    float angle_ = 0.f;
    float bias_ = 0.f;
    float rate_ = 0.f;
    float p_[2][2] = {{0.f, 0.f}, {0.f, 0.f}};
};

}  // namespace KalmanTest
