/*
 * Computes tyre forces from load, slip ratio and slip angle with Magic Formula curves, whose
 * coefficients sit in the tables a, b and cCoefficients. InitSlipMaxima searches the curves in
 * advance for the slips of peak force at a row of loads, after SetSuspension has set Fn_ and
 * springForce_. In a grounded step UpdateMaxSlips looks up the peaks for the current load, and
 * CombinedForce measures slip against them before reading the curves. CalcMz works from the
 * camber, slip and load the step leaves behind.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/WheelCollider.h"
#include "vehicle/KALDWheel.h"

using platform::math::Clamp;

namespace {
constexpr float SEARCH_STEP = 0.001f;  ///< rad of slip angle, or of slip ratio, per search step
constexpr float SEARCH_LIMIT_ANGLE = platform::math::PI / 2.f;
constexpr float RAD_TO_DEG = 57.29578f;

// An index past the end reads as zero, so a shorter table drops terms instead of reading out of
// bounds.
float At(const std::vector<float>& table, std::size_t index) {
    return index < table.size() ? table[index] : 0.f;
}
}  // namespace

std::vector<float> KALDWheel::DefaultLongitudinalCoefficients() {
    return {1.65f, 0.f, 1688.f, 0.f, 229.f, 0.f, 0.f, 0.f, -10.f, 0.f, 0.f, 0.f, 0.f, 0.f};
}
std::vector<float> KALDWheel::DefaultLateralCoefficients() {
    return {1.799f, 0.f, 1688.f, 4140.f, 6.026f, 0.f, -0.3589f, 1.f, 0.f, -0.006111f, -0.03244f, 0.f, 0.f, 0.f, 0.f};
}
std::vector<float> KALDWheel::DefaultAligningCoefficients() {
    return {2.2f,  -3.9f,  -3.9f,  -1.26f,   -8.2f,  0.025f, 0.f,     0.044f, -0.58f,
            0.18f, 0.043f, 0.048f, -0.0035f, -0.18f, 0.14f,  -1.029f, 0.27f,  -1.1f};
}

float KALDWheel::CalcLongitudinalForce(float Fz, float slip) {
    const float z = Fz / 1000.f;
    const float C = At(b, 0);
    const float D0 = At(b, 1) * z + At(b, 2);
    // Load is in kilonewtons. With the default table and 4000 N, D0 is 1688, the peak force is 4 *
    // 1688 = 6752 N at a materialFriction of 1, and B is 229 / (1688 * 1.65), about 0.082.
    const float B = (At(b, 3) * z + At(b, 4)) * std::exp(-At(b, 5) * z) / (D0 * C);
    const float x = B * (100.f * slip + At(b, 9) * z + At(b, 10));
    const float E = At(b, 6) * z * z + At(b, 7) * z + At(b, 8);
    const float n = Fn_ / 1000.f;
    // Taken at the static load Fn_, not at Fz, so the slip searches leave the same value behind.
    friction1 = materialFriction * n * (At(b, 1) * n + At(b, 2)) / (1.3f * Fn_);
    return materialFriction * z * D0 * std::sin(C * std::atan(x + E * (std::atan(x) - x)));
}

float KALDWheel::CalcLateralForce(float Fz, float alpha, float gamma) {
    const float z = Fz / 1000.f;
    const float D = materialFriction * (At(a, 1) * z * z + At(a, 2) * z);
    // The sine term grows with load until z equals a[4], about 6 kN in the default table, and
    // falls beyond it.
    const float B = At(a, 3) * std::sin(2.f * std::atan(z / At(a, 4))) * (1.f - std::fabs(gamma) * At(a, 5)) / (At(a, 0) * D);
    // Camber thrust fades in with the tyre's surface speed.
    const float k = Clamp(std::fabs(angularVelocity * radius) * 100.f, 0.f, 1.f);
    // The old form takes camber by magnitude and shifts only the force; the other keeps its sign
    // and shifts the slip angle as well.
    float x = 0.f, V = 0.f;
    if (suspensionType == SuspensionType::Old) {
        x = B * alpha;
        V = At(a, 12) * z - At(a, 11) * z * std::fabs(k * gamma) + At(a, 13);
    } else {
        x = B * (alpha + At(a, 8) * gamma + At(a, 9) * z + At(a, 10));
        V = z * (At(a, 11) * z * k * gamma + At(a, 12)) + At(a, 13);
    }
    const float E = At(a, 6) * z + At(a, 7);
    const float n = Fn_ / 1000.f;
    friction = materialFriction * n * (At(a, 1) * n + At(a, 2)) / (1.3f * Fn_);
    return D * std::sin(At(a, 0) * std::atan(x - E * (x - std::atan(x)))) + V;
}

platform::Vec3 KALDWheel::CombinedForce(float Fz, float slip, float angle) {
    unitSlip_ = Clamp(slip / maxSlip, -slipRatioClamp, slipRatioClamp);
    unitAngle_ = Clamp(angle / maxAngle, -slipAngleClamp, slipAngleClamp);
    const float rho = std::sqrt(unitAngle_ * unitAngle_ + unitSlip_ * unitSlip_);
    // Written as a negation so that a NaN rho, as from 0/0 when a peak is zero, also ends in no
    // force.
    if (!(rho > std::numeric_limits<float>::epsilon())) return platform::Vec3{0.f};
    const platform::Vec3 d = -platform::math::Normalize(slipVelocity_);
    platform::Vec3 result{0.f};
    // Mode 0 reads both curves at the joint slip rho and splits them by slip direction: half the
    // peak slip with half the peak angle gives a rho of 0.71. Other modes read each curve at its
    // own slip and turn the combined length against the slip.
    if (tyreMode == 0) {
        const float lateral = multiplierFY * CalcLateralForce(Fz, std::min(rho, slipAngleClamp) * maxAngle, camber_);
        const float longitudinal = multiplierFX * CalcLongitudinalForce(Fz, std::min(rho, slipRatioClamp) * maxSlip);
        result = {std::fabs(lateral) * d.x, 0.f, std::fabs(longitudinal) * d.z};
    } else {
        const float lateral = multiplierFY * CalcLateralForce(Fz, unitAngle_ * maxAngle, camber_);
        const float longitudinal = multiplierFX * CalcLongitudinalForce(Fz, unitSlip_ * maxSlip);
        result = d * glm::length(platform::Vec3{lateral, 0.f, longitudinal});
    }
    // Zero load makes the lateral stiffness 0/0, and the resulting NaN must not reach the rigid
    // body.
    if (std::isnan(result.x) || std::isnan(result.z)) return platform::Vec3{0.f};
    Fy = result.x;
    Fx = result.z;
    return result;
}

platform::Vec2 KALDWheel::CalcMaxLongitudinalLateralSlips(float Fn1) {
    // Slip angle: walk up the curve until it stops rising. A curve that never rises above
    // zero (no load, no friction) would keep the walk going for ever, so it ends at 90
    // degrees with a peak of 0.
    float peakAngle = 0.f;
    float best = 0.f;
    for (float angle = SEARCH_STEP;; angle += SEARCH_STEP) {
        if (angle > SEARCH_LIMIT_ANGLE) {
            peakAngle = best > 0.f ? SEARCH_LIMIT_ANGLE : 0.f;
            break;
        }
        const float force = CalcLateralForce(Fn1, angle * RAD_TO_DEG, CamberAngle);
        // A falling value ends the walk only after a positive one, so a curve that starts below
        // zero is followed until it rises. The peak is then one step back.
        if (force > best) {
            best = force;
        } else if (best > 0.f) {
            peakAngle = angle - SEARCH_STEP;
            break;
        }
    }

    float peakSlip = 0.f;
    float last = CalcLongitudinalForce(Fn1, SEARCH_STEP);
    if (last > 0.f) {  // also false for a curve that is not a number
        float slip = SEARCH_STEP;
        for (;;) {
            slip += SEARCH_STEP;
            const float force = CalcLongitudinalForce(Fn1, slip);
            if (!(force > last)) break;
            last = force;
        }
        peakSlip = slip - SEARCH_STEP;
    }
    return {peakAngle * RAD_TO_DEG, peakSlip};
}

void KALDWheel::InitSlipMaxima() {
    for (int i = 0; i < SLIP_TABLE_SIZE; ++i) {
        // The rows run from one equal share of springForce_ up to all of it.
        const float load = float(i + 1) * springForce_ / float(SLIP_TABLE_SIZE);
        const platform::Vec2 peaks = CalcMaxLongitudinalLateralSlips(load);
        peakAngles_[std::size_t(i)] = peaks.x;
        peakSlips_[std::size_t(i)] = peaks.y;
    }
}

void KALDWheel::UpdateMaxSlips() {
    constexpr int n = SLIP_TABLE_SIZE;
    const float F = springForce_;
    const int j = F > 0.f ? int(normalForce * float(n) / F) : 0;
    if (j <= 0) {
        maxSlip = peakSlips_.front();
        maxAngle = peakAngles_.front();
    } else if (j > n - 2) {
        // Beyond n - 2 there is no row j + 1 to blend with, so heavier loads keep the last row.
        maxSlip = peakSlips_.back();
        maxAngle = peakAngles_.back();
    } else {
        const float t = (normalForce - F * float(j) / float(n)) / (F * float(j + 1) / float(n));
        maxSlip = platform::math::Lerp(peakSlips_[std::size_t(j)], peakSlips_[std::size_t(j + 1)], t);
        maxAngle = platform::math::Lerp(peakAngles_[std::size_t(j)], peakAngles_[std::size_t(j + 1)], t);
    }
    // Kept apart so that TyreWearStep can scale maxSlip and maxAngle from unworn values.
    lowerMaxSlip_ = maxSlip;
    lowerMaxAngle_ = maxAngle;
}

float KALDWheel::PseudoAtan(float x) {
    const float ax = std::fabs(x);
    // A rational approximation of atan that keeps the sign of x: 1 gives 0.772 against 0.785, and
    // large inputs tend to pi/2.
    return (1.f + 1.1f * ax) * x / (1.f + 2.f * (1.6f * ax + 1.1f * x * x) / platform::math::PI);
}

float KALDWheel::CalcMz() {
    const platform::WheelCollider* collider = GetWheelCollider();
    // The collider answers for the old suspension; on the ray suspension a compression of zero
    // covers both an airborne wheel and one just touching.
    if (oldSuspension ? !(collider && collider->IsGrounded()) : compression == 0.f) return 0.f;
    const std::vector<float>& c = cCoefficients;
    const float z = normalForce / 1000.f;
    const float gamma = camber_;
    const float alpha = slipAngle;
    const float D = grip * (At(c, 1) * z * z + At(c, 2) * z);
    const float C = At(c, 0);
    const float B = (At(c, 3) * z * z + At(c, 4) * z) * (1.f - At(c, 6) * std::fabs(gamma)) * std::exp(-At(c, 5) * z) / (C * D);
    const float x = alpha * 57.295776f + At(c, 11) * gamma + At(c, 12) * z + At(c, 13);
    const float E = (At(c, 7) * z * z + At(c, 8) * z + At(c, 9)) * (1.f - At(c, 10) * std::fabs(gamma));
    const float Mz = gamma * (At(c, 14) * z * z + At(c, 15) * z) + At(c, 16) * z + At(c, 17) +
                     D * std::sin(C * PseudoAtan((1.f - E) * B * x + E * PseudoAtan(B * x)));
    if (std::isnan(Mz)) return 0.f;
    return Mz * platform::math::Sign(-slipVelocity_.x);
}
