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
constexpr float SLIP_REFERENCE_SPEED = 3.f;  // as in the drive
// Share of grip moved between the axles per unit of tyre balance.
constexpr float BALANCE_GAIN = 1.f;

float Sign0(float value) {
    return value > 0.f ? 1.f : (value < 0.f ? -1.f : 0.f);
}

}  // namespace

void CarKit::ApplyTyres(const std::array<Contact, WHEEL_COUNT>& contacts, float driveForce, float dt) {
    Rigidbody& body = *Body();
    const Transform& t = GetTransform();
    const Vec3 up = t.Up();
    const Vec3 gravity = GetWorld().GetService<PhysicsWorld>().Gravity();
    const TyreSettings& tyres = settings_.tyres;
    const float balance = std::clamp(settings_.assists.tyreBalance - settings_.assists.neutralBalance, -0.2f, 0.2f);

    float totalLoad = 0.f;
    for (const Contact& c : contacts)
        if (c.grounded) totalLoad += c.load;

    for (int i = 0; i < WHEEL_COUNT; ++i) {
        const Contact& c = contacts[i];
        WheelRecord& record = records_[i];
        WheelState& state = states_[i];
        const bool front = i < 2;
        const float radius = WheelRadius(i);
        record.grounded = c.grounded;
        record.compression = c.compression;
        if (!c.grounded) {
            // In the air a wheel's slip runs down and it keeps turning as it was.
            state.excessSlip = math::MoveTowards(state.excessSlip, 0.f, tyres.lockUpRate * dt);
            record.load = 0.f;
            record.downforceRatio = 0.f;
            record.combinedSlip = 0.f;
            record.collider = nullptr;
            record.force = Vec3(0.f);
            record.spinAngle = std::fmod(record.spinAngle + record.spinSpeed * dt * math::RAD_TO_DEG, 360.f);
            continue;
        }
        const Vec3 n = c.hit.normal;
        const Vec3 heading = math::Rotate(math::AngleAxis(front ? steerAngle_ : 0.f, up), t.Forward());
        Vec3 along = math::Normalize(math::ProjectOnPlane(heading, n));
        if (math::SqrMagnitude(along) == 0.f) along = math::Normalize(math::ProjectOnPlane(t.Forward(), n));
        const Vec3 across = math::Cross(n, along);

        const Vec3 velocity = body.GetPointVelocity(c.hit.point);
        const float vLong = math::Dot(velocity, along);
        const float vLat = math::Dot(velocity, across);
        const float staticLoad = StaticLoad(i);
        const float axleShare = 1.f + BALANCE_GAIN * (front ? balance : -balance);
        const float grip = TyreModel::Friction(tyres, c.load, staticLoad, c.hit.friction) * axleShare * c.load;

        // The force that would stop this contact sliding within the step, gravity included.
        const float share = totalLoad > 0.f ? c.load / totalLoad : 0.f;
        const float wheelMass = body.Mass() * share;
        const Vec3 gravityOnPlane = math::ProjectOnPlane(gravity, n);
        const float holdX = -wheelMass * (HOLD_RESPONSE * vLong / dt + math::Dot(gravityOnPlane, along));
        const float holdY = -wheelMass * (HOLD_RESPONSE * vLat / dt + math::Dot(gravityOnPlane, across));

        // Brakes and rolling resistance resist up to their strength and never push back.
        const float drive = front ? 0.f : driveForce;
        const float resist = BrakeForce(i) + tyres.rollingResistance * c.load;
        const float demand = drive + std::clamp(holdX - drive, -resist, resist);

        const float peakAngle = std::max(front ? tyres.frontPeakSlipAngle : tyres.rearPeakSlipAngle, 0.5f) * math::DEG_TO_RAD;
        const float slipY = std::atan2(vLat, std::max(std::abs(vLong), MIN_SLIP_SPEED)) / peakAngle;
        const float demandSlip = grip > 0.f ? Sign0(demand) * TyreModel::SlipForShare(std::abs(demand) / grip) : 0.f;
        float slipX = demandSlip + state.excessSlip;

        // The tread can turn no slower than standing still, and no faster
        // than the engine's limiter (a free wheel no faster than the ground).
        const float reference = tyres.peakSlipRatio * std::max(std::abs(vLong), SLIP_REFERENCE_SPEED);
        float lowest = -std::max(std::abs(vLong) / reference, 1.f);
        float highest = 1.f;
        if (!front && !settings_.drive.gearRatios.empty()) {
            const float ratio = settings_.drive.gearRatios[std::max(gear_, 0)];
            const float limiterTread = settings_.engine.limiterRpm / ratio * (2.f * math::PI / 60.f) * radius;
            const float spinRoom = std::max((limiterTread - std::abs(vLong)) / reference, 1.f);
            highest = math::Lerp(spinRoom, 1.f, math::Clamp01(settings_.assists.tractionControl));
        }
        if (vLong < 0.f) {
            const float spinUp = highest;
            highest = -lowest;
            lowest = -spinUp;
        }
        slipX = std::clamp(slipX, lowest, highest);

        const TyreModel::Shares shares = TyreModel::Combine(tyres, slipX, slipY);
        float fx = shares.x * grip;
        float fy = shares.y * grip;

        // The wheel's own balance: torque beyond what the tread passes spins it
        // up (or locks it); less lets it settle back onto the ground's speed.
        const float rate = demand * vLong >= 0.f ? tyres.spinUpRate : tyres.lockUpRate;
        if (grip > 0.f) state.excessSlip += rate * (demand - fx) / grip * dt;
        state.excessSlip = std::clamp(state.excessSlip, lowest - demandSlip, highest - demandSlip);

        // Near standstill the tyre holds like static friction, within its grip.
        const float hold = math::Clamp01(1.f - std::abs(vLong) / HOLD_SPEED);
        const float lateralRoom = std::sqrt(std::max(grip * grip - fx * fx, 0.f));
        fy = math::Lerp(fy, std::clamp(holdY, -lateralRoom, lateralRoom), hold);
        // Never more than takes the slide away within the step.
        if (fy * holdY > 0.f && std::abs(fy) > std::abs(holdY)) fy = holdY;

        const Vec3 force = along * fx + across * fy;
        body.AddForceAtPosition(n * c.load, c.hit.point);
        body.AddForceAtPosition(force, c.hit.point + up * Suspension(i).rollCentreHeight);

        const float tread = TreadSpeed(vLong, slipX);
        state.slipX = slipX;
        record.hitPoint = c.hit.point;
        record.hitNormal = n;
        record.collider = c.hit.collider;
        record.contactVelocity = velocity;
        record.load = c.load;
        record.downforceRatio = staticLoad > 0.f ? c.load / staticLoad : 0.f;
        record.combinedSlip = shares.combined;
        record.slipAngle = std::atan2(vLat, std::max(std::abs(vLong), MIN_SLIP_SPEED)) * math::RAD_TO_DEG;
        record.slipRatio = (tread - vLong) / std::max(std::abs(vLong), 0.5f);
        record.spinSpeed = tread / radius;
        record.spinAngle = std::fmod(record.spinAngle + record.spinSpeed * dt * math::RAD_TO_DEG, 360.f);
        record.force = force;
    }
}

}  // namespace platform
