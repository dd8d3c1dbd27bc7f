// Steering, engine, brakes, air and the driving aids.

#include <algorithm>
#include <cmath>

#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

constexpr float RAD_PER_S_TO_RPM = 60.f / (2.f * math::PI);
// m/s: a reversed throttle brakes above this forward speed and drives backwards below it.
constexpr float REVERSE_SPEED = 1.f;
// m/s below the speed limit over which the drive fades out.
constexpr float SPEED_LIMIT_BAND = 0.5f;
// Degrees of body slip from which steering towards the path counts as counter-steer.
constexpr float COUNTER_STEER_SLIP = 2.f;
// Degrees of counter-steer per degree of slide past the free angle, at a steering assist of 1.
constexpr float ASSIST_COUNTER_STEER = 3.f;
// m/s from which the steering range starts to narrow.
constexpr float STEER_LIMIT_START_SPEED = 5.f;
// rad/s² of yaw per radian of slide past the guard angle, at a steering assist of 1.
constexpr float SPIN_GUARD_STIFFNESS = 90.f;
constexpr float SPIN_GUARD_DAMPING = 12.f;  ///< 1/s of yaw rate, at a steering assist of 1

float Interpolate(const std::vector<std::pair<float, float>>& curve, float x) {
    if (curve.empty()) return 0.f;
    if (x <= curve.front().first) return curve.front().second;
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (x <= curve[i].first) {
            const auto& [x0, y0] = curve[i - 1];
            const auto& [x1, y1] = curve[i];
            return x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y1;
        }
    return curve.back().second;
}

}  // namespace

float CarKit::TreadSpeed(float groundSpeed, float slipX) const {
    return groundSpeed + slipX * settings_.tyres.peakSlipRatio * std::max(std::abs(groundSpeed), SLIP_REFERENCE_SPEED);
}

void CarKit::UpdateSteering(float dt) {
    const AssistSettings& a = settings_.assists;
    const float speed = std::abs(ForwardSpeed());
    const float limit = std::clamp(a.steeringLimit, 0.05f, 1.f);
    const float input = std::clamp(steer_, -1.f, 1.f);
    const float slip = ForwardSpeed() > SLIP_REFERENCE_SPEED ? BodySlipAngle() : 0.f;
    // Turning the wheels towards the path is counter-steer: it catches a
    // slide, so the limit never takes it away.
    const bool counterSteering = std::abs(slip) > COUNTER_STEER_SLIP && input * slip > 0.f;
    const float range = counterSteering ? 1.f : math::Lerp(1.f, limit, math::InverseLerp(STEER_LIMIT_START_SPEED, a.limitSpeed, speed));
    float target = input * settings_.maxSteerAngle * range;
    const float excess = std::max(std::abs(slip) - a.freeSlideAngle, 0.f);
    target += math::Sign(slip) * ASSIST_COUNTER_STEER * std::clamp(a.steeringAssist, 0.f, 1.f) * excess;
    target = std::clamp(target, -settings_.maxSteerAngle, settings_.maxSteerAngle);
    steerAngle_ = math::MoveTowards(steerAngle_, target, settings_.steerSpeed * dt);
}

float CarKit::UpdateEngine(float forwardSpeed) {
    const EngineSettings& e = settings_.engine;
    const DriveSettings& d = settings_.drive;
    const float throttle = std::clamp(throttle_, -1.f, 1.f);
    const bool reversing = throttle < 0.f && forwardSpeed < REVERSE_SPEED;
    brakeInput_ = std::clamp(brake_, 0.f, 1.f);
    if (throttle < 0.f && !reversing) brakeInput_ = std::max(brakeInput_, -throttle);

    const float radius = settings_.geometry.rearWheelRadius;
    const float tread = 0.5f * (TreadSpeed(forwardSpeed, states_[REAR_LEFT].slipX) + TreadSpeed(forwardSpeed, states_[REAR_RIGHT].slipX));
    const float wheelSpin = std::abs(tread) / std::max(radius, 0.01f);
    if (d.gearRatios.empty()) {
        engineRpm_ = e.idleRpm;
        return 0.f;
    }
    const int top = int(d.gearRatios.size()) - 1;
    if (reversing) {
        gear_ = -1;
    } else {
        gear_ = std::clamp(gear_, 0, top);
        if (gear_ < top && wheelSpin * d.gearRatios[gear_] * RAD_PER_S_TO_RPM > d.shiftUpRpm) ++gear_;
        if (gear_ > 0 && wheelSpin * d.gearRatios[gear_] * RAD_PER_S_TO_RPM < d.shiftDownRpm) --gear_;
    }
    const float ratio = d.gearRatios[std::max(gear_, 0)];
    const float rpm = std::max(e.idleRpm, wheelSpin * ratio * RAD_PER_S_TO_RPM);
    engineRpm_ = rpm;

    const float limiter = math::Clamp01((e.limiterRpm - rpm) / std::max(e.limiterBand, 1.f));
    const float curve = std::min(Interpolate(e.torqueCurve, rpm), e.maxPower / (rpm / RAD_PER_S_TO_RPM));
    float torque = 0.f;
    if (reversing) {
        const float speedFade = math::Clamp01((d.maxReverseSpeed + forwardSpeed) / SPEED_LIMIT_BAND);
        torque = throttle * d.reverseTorqueShare * curve * limiter * speedFade;
    } else {
        const float open = math::Clamp01(throttle) * math::Clamp01((speedLimit_ - forwardSpeed) / SPEED_LIMIT_BAND);
        torque = open * curve * limiter;
        // A shut throttle holds the car back, harder the faster the engine turns.
        torque -= (1.f - open) * e.engineBraking * math::Clamp01(rpm / e.limiterRpm) * (forwardSpeed > 0.f ? 1.f : 0.f);
    }
    return 0.5f * torque * ratio * d.efficiency / std::max(radius, 0.01f);
}

float CarKit::BrakeForce(int wheel) const {
    const BrakeSettings& b = settings_.brakes;
    if (wheel < 2) return 0.5f * b.maxForce * b.frontShare * brakeInput_;
    return 0.5f * (b.maxForce * (1.f - b.frontShare) * brakeInput_ + b.handbrakeForce * math::Clamp01(handbrake_));
}

void CarKit::ApplyAero() {
    Rigidbody& body = *Body();
    const AeroSettings& a = settings_.aero;
    const Transform& t = GetTransform();
    const Vec3 velocity = body.Velocity();
    const float area = a.dragArea + math::Clamp01(settings_.assists.aeroDrag) * a.assistDragArea;
    body.AddForce(-0.5f * a.airDensity * area * math::Magnitude(velocity) * velocity);
    const float forward = math::Dot(velocity, t.Forward());
    const float downforce = 0.5f * a.airDensity * a.liftArea * forward * forward;
    if (downforce <= 0.f) return;
    const float share = math::Clamp01(a.downforceFrontShare);
    const Vec3 down = -t.Up();
    const float axleHeight = WheelRestPosition(FRONT_LEFT).y;
    const float halfBase = 0.5f * settings_.geometry.wheelbase;
    body.AddForceAtPosition(down * (downforce * share), t.TransformPoint({0.f, axleHeight, halfBase}));
    body.AddForceAtPosition(down * (downforce * (1.f - share)), t.TransformPoint({0.f, axleHeight, -halfBase}));
}

void CarKit::ApplyAssists() {
    const float assist = math::Clamp01(settings_.assists.steeringAssist);
    if (assist <= 0.f || ForwardSpeed() < SLIP_REFERENCE_SPEED) return;
    const float slip = BodySlipAngle();
    const float past = std::abs(slip) - settings_.assists.spinGuardAngle;
    if (past <= 0.f) return;
    Rigidbody& body = *Body();
    const Vec3 up = GetTransform().Up();
    const float yawRate = math::Dot(body.AngularVelocity(), up);
    // A slide to the right grows as the nose swings left (negative yaw); push
    // the nose back towards the path, and damp only the swing that grows the slide.
    const float side = math::Sign(slip);
    const float growing = std::min(yawRate * side, 0.f);
    const float acceleration = assist * (SPIN_GUARD_STIFFNESS * past * math::DEG_TO_RAD - SPIN_GUARD_DAMPING * growing) * side;
    body.AddTorque(up * acceleration, ForceMode::Acceleration);
}

}  // namespace platform
