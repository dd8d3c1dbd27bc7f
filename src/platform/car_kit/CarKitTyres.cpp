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

/// `degrees` as std::fmod by a full turn gives it: a wheel's angle that is still
/// within one turn either way comes back unchanged, without the division.
float WrapTurn(float degrees) {
    return std::abs(degrees) < 360.f ? degrees : std::fmod(degrees, 360.f);
}

/// N that would stop a contact carrying `mass` from sliding at `speed` within
/// the step, against the pull of `gravity` along the same axis.
float HoldForce(float mass, float speed, float gravity, float dt) {
    return -mass * (HOLD_RESPONSE * speed / dt + gravity);
}

}  // namespace

/// What the two wheels of an axle share within a step.
struct CarKit::TyreAxle {
    Vec3 heading{0.f};  ///< where its wheels point, world
    float driveForce = 0.f;
    float balanceShare = 1.f;  ///< of the grip, after the balance between the axles
    float axleGrip = 1.f;      ///< the rear grip, 1 at the front
    float staticLoad = 0.f;
    float brakeForce = 0.f;
    float peakAngle = 0.f;  ///< rad
    float rollCentreHeight = 0.f;
    float wheelRadius = 0.f;
    /// Whether the engine's limiter bounds the tread, at `limiterTread` m/s.
    bool limited = false;
    float limiterTread = 0.f;
};

/// What every tyre of the car meets alike within a step, worked out once for
/// the step rather than at each wheel.
struct CarKit::TyreStep {
    Rigidbody* body = nullptr;
    Vec3 up{0.f};
    Vec3 forward{0.f};
    Vec3 gravity{0.f};
    float tractionControl = 0.f;  ///< 0..1
    float dt = 0.f;
    std::array<TyreAxle, 2> axles;  ///< front, rear
};

void CarKit::ApplyTyres(const std::array<Contact, WHEEL_COUNT>& contacts, float driveForce, float dt) {
    float totalLoad = 0.f;
    for (const Contact& c : contacts)
        if (c.grounded) totalLoad += c.load;
    TyreStep step;
    step.body = Body();
    const float mass = step.body->Mass();
    const Transform& t = GetTransform();
    step.up = t.Up();
    step.forward = t.Forward();
    step.gravity = Physics().Gravity();
    step.tractionControl = math::Clamp01(settings_.assists.tractionControl);
    step.dt = dt;
    const TyreSettings& tyres = settings_.tyres;
    const float balance = std::clamp(settings_.assists.tyreBalance - settings_.assists.neutralBalance, -0.2f, 0.2f);
    for (int axle = 0; axle < 2; ++axle) {
        // Wheels 0 and 1 are the front axle's, 2 and 3 the rear's.
        const int wheel = 2 * axle;
        const bool front = axle == 0;
        TyreAxle& a = step.axles[axle];
        a.heading = math::Rotate(math::AngleAxis(front ? steerAngle_ : 0.f, step.up), step.forward);
        a.driveForce = front ? 0.f : driveForce;
        a.balanceShare = 1.f + BALANCE_GAIN * (front ? balance : -balance);
        a.axleGrip = front ? 1.f : tyres.rearGrip;
        a.staticLoad = StaticLoad(wheel);
        a.brakeForce = BrakeForce(wheel);
        a.peakAngle = std::max(front ? tyres.frontPeakSlipAngle : tyres.rearPeakSlipAngle, 0.5f) * math::DEG_TO_RAD;
        a.rollCentreHeight = Suspension(wheel).rollCentreHeight;
        a.wheelRadius = WheelRadius(wheel);
        a.limited = !front && !settings_.drive.gearRatios.empty();
        if (a.limited) {
            const float ratio = settings_.drive.gearRatios[std::max(gear_, 0)];
            a.limiterTread = settings_.engine.limiterRpm / ratio * (2.f * math::PI / 60.f) * a.wheelRadius;
        }
    }
    for (int i = 0; i < WHEEL_COUNT; ++i) {
        records_[i].grounded = contacts[i].grounded;
        records_[i].compression = contacts[i].compression;
        if (contacts[i].grounded)
            ApplyTyre(i, contacts[i], step, totalLoad > 0.f ? mass * contacts[i].load / totalLoad : 0.f);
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
    record.spinAngle = WrapTurn(record.spinAngle + record.spinSpeed * dt * math::RAD_TO_DEG);
}

inline std::pair<float, float> CarKit::SlipRange(const TyreStep& step, const TyreAxle& axle, float vLong) const {
    // The tread can turn no slower than standing still, and no faster than
    // the engine's limiter allows (a free wheel no faster than the ground).
    const float reference = settings_.tyres.peakSlipRatio * std::max(std::abs(vLong), SLIP_REFERENCE_SPEED);
    float lowest = -std::max(std::abs(vLong) / reference, 1.f);
    float highest = 1.f;
    if (axle.limited) {
        const float spinRoom = std::max((axle.limiterTread - std::abs(vLong)) / reference, 1.f);
        highest = math::Lerp(spinRoom, 1.f, step.tractionControl);
    }
    if (vLong < 0.f) return {-highest, -lowest};
    return {lowest, highest};
}

void CarKit::ApplyTyre(int wheel, const Contact& c, const TyreStep& step, float wheelMass) {
    Rigidbody& body = *step.body;
    const TyreSettings& tyres = settings_.tyres;
    const TyreAxle& axle = step.axles[wheel < 2 ? 0 : 1];
    const float dt = step.dt;
    WheelState& state = states_[wheel];
    const Vec3 n = c.hit.normal;
    const Vec3 velocity = body.GetPointVelocity(c.hit.point);
    const TyreFrame frame = FrameAt(n, axle.heading, step.forward, velocity);

    const float staticLoad = axle.staticLoad;
    const float grip = TyreModel::Friction(tyres, c.load, staticLoad, c.hit.friction) * axle.balanceShare * axle.axleGrip * c.load;

    const Vec3 gravity = math::ProjectOnPlane(step.gravity, n);
    const float holdX = HoldForce(wheelMass, frame.vLong, math::Dot(gravity, frame.along), dt);
    const float holdY = HoldForce(wheelMass, frame.vLat, math::Dot(gravity, frame.across), dt);
    // Brakes and rolling resistance resist up to their strength and never push back.
    const float resist = axle.brakeForce + tyres.rollingResistance * c.load;
    const float demand = axle.driveForce + std::clamp(holdX - axle.driveForce, -resist, resist);

    const float slipAngle = std::atan2(frame.vLat, std::max(std::abs(frame.vLong), MIN_SLIP_SPEED));
    const float demandSlip = grip > 0.f ? Sign0(demand) * TyreModel::SlipForShare(std::abs(demand) / grip) : 0.f;
    const auto [lowest, highest] = SlipRange(step, axle, frame.vLong);
    const float slipX = std::clamp(demandSlip + state.excessSlip, lowest, highest);
    const TyreModel::Shares shares = TyreModel::Combine(tyres, slipX, slipAngle / axle.peakAngle);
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
    body.AddForceAtPosition(force, c.hit.point + step.up * axle.rollCentreHeight);

    WheelRecord& record = records_[wheel];
    const float tread = TreadSpeed(frame.vLong, slipX);
    record.hitPoint = c.hit.point;
    record.hitNormal = n;
    // The same ground as last step keeps its handle: a new one would take a count on its lifetime.
    if (record.collider.Get() != c.hit.collider) record.collider = c.hit.collider;
    record.contactVelocity = velocity;
    record.load = c.load;
    record.downforceRatio = staticLoad > 0.f ? c.load / staticLoad : 0.f;
    record.combinedSlip = shares.combined;
    record.slipAngle = slipAngle * math::RAD_TO_DEG;
    record.slipRatio = (tread - frame.vLong) / std::max(std::abs(frame.vLong), 0.5f);
    record.spinSpeed = tread / axle.wheelRadius;
    record.spinAngle = WrapTurn(record.spinAngle + record.spinSpeed * dt * math::RAD_TO_DEG);
    record.force = force;
}

}  // namespace platform
