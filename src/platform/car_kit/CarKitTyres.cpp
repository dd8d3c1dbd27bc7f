// Tyre forces: each wheel's grip from its load, its slips and the ground.

#include <algorithm>
#include <cmath>

#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/TyreModel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// m/s: slip angles are measured against at least this forward speed.
constexpr float MIN_SLIP_SPEED = 1.f;
// m/s below which the tyres hold the contact still like static friction,
// fading to the slip curve above it.
constexpr float HOLD_SPEED = 2.5f;
// Share of a contact's sliding speed that the holding force takes away each
// step: less than all, so that four wheels pulling at once do not overshoot.
constexpr float HOLD_RESPONSE = 0.5f;
// Share of grip moved between the axles per unit of tyre balance.
constexpr float BALANCE_GAIN = 1.f;

float Sign0(float value) {
    return value > 0.f ? 1.f : (value < 0.f ? -1.f : 0.f);
}

/// The tyre's own axes on the ground and the contact's motion along them.
struct TyreFrame {
    Vec3 along{0.f};   ///< where the wheel rolls
    Vec3 across{0.f};  ///< to its right
    float vLong = 0.f;
    float vLat = 0.f;
};

TyreFrame FrameAt(const Vec3& normal, const Vec3& heading, const Vec3& bodyForward, const Vec3& velocity) {
    TyreFrame frame;
    frame.along = math::Normalize(math::ProjectOnPlane(heading, normal));
    if (math::SqrMagnitude(frame.along) == 0.f) frame.along = math::Normalize(math::ProjectOnPlane(bodyForward, normal));
    frame.across = math::Cross(normal, frame.along);
    frame.vLong = math::Dot(velocity, frame.along);
    frame.vLat = math::Dot(velocity, frame.across);
    return frame;
}

/// N that would stop a contact carrying `mass` from sliding at `speed` within
/// the step, against the pull of `gravity` along the same axis.
float HoldForce(float mass, float speed, float gravity, float dt) {
    return -mass * (HOLD_RESPONSE * speed / dt + gravity);
}

}  // namespace

void CarKit::ApplyTyres(const std::array<Contact, WHEEL_COUNT>& contacts, float driveForce, float dt) {
    float totalLoad = 0.f;
    for (const Contact& c : contacts)
        if (c.grounded) totalLoad += c.load;
    const float mass = Body()->Mass();
    // Where each axle's wheels point: the same for both wheels of an axle.
    const Transform& t = GetTransform();
    const Vec3 up = t.Up();
    const std::array<Vec3, 2> headings = {math::Rotate(math::AngleAxis(steerAngle_, up), t.Forward()),
                                          math::Rotate(math::AngleAxis(0.f, up), t.Forward())};
    for (int i = 0; i < WHEEL_COUNT; ++i) {
        records_[i].grounded = contacts[i].grounded;
        records_[i].compression = contacts[i].compression;
        if (contacts[i].grounded)
            ApplyTyre(i, contacts[i], headings[i < 2 ? 0 : 1], i < 2 ? 0.f : driveForce,
                      totalLoad > 0.f ? mass * contacts[i].load / totalLoad : 0.f, dt);
        else
            IdleWheel(i, dt);
    }
}

void CarKit::IdleWheel(int wheel, float dt) {
    // In the air a wheel's slip runs down and it keeps turning as it was.
    WheelRecord& record = records_[wheel];
    states_[wheel].excessSlip = math::MoveTowards(states_[wheel].excessSlip, 0.f, settings_.tyres.lockUpRate * dt);
    record.load = 0.f;
    record.downforceRatio = 0.f;
    record.combinedSlip = 0.f;
    record.collider = nullptr;
    record.force = Vec3(0.f);
    record.spinAngle = std::fmod(record.spinAngle + record.spinSpeed * dt * math::RAD_TO_DEG, 360.f);
}

std::pair<float, float> CarKit::SlipRange(int wheel, float vLong) const {
    // The tread can turn no slower than standing still, and no faster than
    // the engine's limiter allows (a free wheel no faster than the ground).
    const float reference = settings_.tyres.peakSlipRatio * std::max(std::abs(vLong), SLIP_REFERENCE_SPEED);
    float lowest = -std::max(std::abs(vLong) / reference, 1.f);
    float highest = 1.f;
    if (wheel >= 2 && !settings_.drive.gearRatios.empty()) {
        const float ratio = settings_.drive.gearRatios[std::max(gear_, 0)];
        const float limiterTread = settings_.engine.limiterRpm / ratio * (2.f * math::PI / 60.f) * WheelRadius(wheel);
        const float spinRoom = std::max((limiterTread - std::abs(vLong)) / reference, 1.f);
        highest = math::Lerp(spinRoom, 1.f, math::Clamp01(settings_.assists.tractionControl));
    }
    if (vLong < 0.f) return {-highest, -lowest};
    return {lowest, highest};
}

void CarKit::ApplyTyre(int wheel, const Contact& c, const Vec3& heading, float driveForce, float wheelMass, float dt) {
    Rigidbody& body = *Body();
    const Transform& t = GetTransform();
    const TyreSettings& tyres = settings_.tyres;
    const bool front = wheel < 2;
    WheelState& state = states_[wheel];
    const Vec3 up = t.Up();
    const Vec3 n = c.hit.normal;
    const Vec3 velocity = body.GetPointVelocity(c.hit.point);
    const TyreFrame frame = FrameAt(n, heading, t.Forward(), velocity);

    const float balance = std::clamp(settings_.assists.tyreBalance - settings_.assists.neutralBalance, -0.2f, 0.2f);
    const float axleShare = 1.f + BALANCE_GAIN * (front ? balance : -balance);
    const float staticLoad = StaticLoad(wheel);
    const float grip = TyreModel::Friction(tyres, c.load, staticLoad, c.hit.friction) * axleShare * (front ? 1.f : tyres.rearGrip) * c.load;

    const Vec3 gravity = math::ProjectOnPlane(Physics().Gravity(), n);
    const float holdX = HoldForce(wheelMass, frame.vLong, math::Dot(gravity, frame.along), dt);
    const float holdY = HoldForce(wheelMass, frame.vLat, math::Dot(gravity, frame.across), dt);
    // Brakes and rolling resistance resist up to their strength and never push back.
    const float resist = BrakeForce(wheel) + tyres.rollingResistance * c.load;
    const float demand = driveForce + std::clamp(holdX - driveForce, -resist, resist);

    const float peakAngle = std::max(front ? tyres.frontPeakSlipAngle : tyres.rearPeakSlipAngle, 0.5f) * math::DEG_TO_RAD;
    const float slipAngle = std::atan2(frame.vLat, std::max(std::abs(frame.vLong), MIN_SLIP_SPEED));
    const float demandSlip = grip > 0.f ? Sign0(demand) * TyreModel::SlipForShare(std::abs(demand) / grip) : 0.f;
    const auto [lowest, highest] = SlipRange(wheel, frame.vLong);
    const float slipX = std::clamp(demandSlip + state.excessSlip, lowest, highest);
    const TyreModel::Shares shares = TyreModel::Combine(tyres, slipX, slipAngle / peakAngle);
    const float fx = shares.x * grip;

    // The wheel's own balance: torque beyond what the tread passes spins it
    // up (or locks it); less lets it settle back onto the ground's speed.
    const float rate = demand * frame.vLong >= 0.f ? tyres.spinUpRate : tyres.lockUpRate;
    if (grip > 0.f) state.excessSlip += rate * (demand - fx) / grip * dt;
    state.excessSlip = std::clamp(state.excessSlip, lowest - demandSlip, highest - demandSlip);
    state.slipX = slipX;

    // Near standstill the tyre holds like static friction, within its grip,
    // and it never pushes harder than takes the slide away within the step.
    const float lateralRoom = std::sqrt(std::max(grip * grip - fx * fx, 0.f));
    const float hold = math::Clamp01(1.f - std::abs(frame.vLong) / HOLD_SPEED);
    float fy = math::Lerp(shares.y * grip, std::clamp(holdY, -lateralRoom, lateralRoom), hold);
    if (fy * holdY > 0.f && std::abs(fy) > std::abs(holdY)) fy = holdY;

    const Vec3 force = frame.along * fx + frame.across * fy;
    body.AddForceAtPosition(n * c.load, c.hit.point);
    body.AddForceAtPosition(force, c.hit.point + up * Suspension(wheel).rollCentreHeight);

    WheelRecord& record = records_[wheel];
    const float tread = TreadSpeed(frame.vLong, slipX);
    record.hitPoint = c.hit.point;
    record.hitNormal = n;
    record.collider = c.hit.collider;
    record.contactVelocity = velocity;
    record.load = c.load;
    record.downforceRatio = staticLoad > 0.f ? c.load / staticLoad : 0.f;
    record.combinedSlip = shares.combined;
    record.slipAngle = slipAngle * math::RAD_TO_DEG;
    record.slipRatio = (tread - frame.vLong) / std::max(std::abs(frame.vLong), 0.5f);
    record.spinSpeed = tread / WheelRadius(wheel);
    record.spinAngle = std::fmod(record.spinAngle + record.spinSpeed * dt * math::RAD_TO_DEG, 360.f);
    record.force = force;
}

}  // namespace platform
