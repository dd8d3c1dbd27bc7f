#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

Color Color::FromHex(unsigned rgb, float alpha) {
    const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.f; };
    return Color{channel(16), channel(8), channel(0), alpha};
}

namespace math {

Color Lerp(const Color& a, const Color& b, float t) {
    return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

namespace {

// The critically damped spring's decay over one step, by a rational fit of exp(-omega * dt).
float SpringDecay(float omega, float deltaTime) {
    const float x = omega * deltaTime;
    return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float originalTarget = target;
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        // Never overshoot; resting exactly on the target means no velocity (also for a zero step).
        output = originalTarget;
        velocity = 0.f;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float decay = SpringDecay(omega, deltaTime);
    const Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vec3 movedTarget = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = movedTarget + (change + temp) * decay;
    if (Dot(target - current, output - target) > 0.f) {
        output = target;
        velocity = Vec3(0.f);
    }
    return output;
}

float RoundHalfEven(float value) {
    const float rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5f) return 2.f * std::round(value * 0.5f);
    return rounded;
}

int RoundToInt(float value) {
    return static_cast<int>(RoundHalfEven(value));
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.f);
}

float Angle(const Vec3& from, const Vec3& to) {
    const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f) return 0.f;
    return std::acos(Clamp(Dot(from, to) / denominator, -1.f, 1.f)) * RAD_TO_DEG;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 toTarget = target - current;
    const float distance = Magnitude(toTarget);
    if (distance <= maxDelta || distance == 0.f) return target;
    return current + toTarget / distance * maxDelta;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    // Most axes come in unit length already (the world's own axes), and dividing by a
    // length of exactly 1 would give them back unchanged.
    const Vec3 unit = SqrMagnitude(axis) == 1.f ? axis : Normalize(axis);
    if (unit == Vec3(0.f)) return Identity();
    // No turn (a wheel that does not steer): the sine of a zero half angle is that
    // half angle and its cosine is 1, so this is the quaternion below to the bit.
    if (degrees == 0.f) return Quat(1.f, unit * (degrees * DEG_TO_RAD * 0.5f));
    return glm::angleAxis(degrees * DEG_TO_RAD, unit);
}

Quat Euler(float x, float y, float z) {
    return AngleAxis(y, UP) * AngleAxis(x, RIGHT) * AngleAxis(z, FORWARD);
}

Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

namespace {

float WrapDegrees(double degrees) {
    float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
    if (wrapped < 0.f) wrapped += 360.f;
    // No 360 from rounding, and no -0 for a plain zero.
    return (wrapped >= 360.f || wrapped == 0.f) ? 0.f : wrapped;
}

}  // namespace

Vec3 EulerAngles(const Quat& rotation) {
    // R = Ry * Rx * Rz. Row 1 is (cos x sin z, cos x cos z, -sin x) and column 2 is
    // (cos x sin y, -sin x, cos x cos y); at x = ±90 only y - z (or y + z) is defined, so z = 0.
    const glm::dmat3 m = glm::mat3_cast(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z));
    const auto at = [&m](int row, int column) { return m[column][row]; };
    const double cosX = std::hypot(at(1, 0), at(1, 1));
    const double x = std::atan2(-at(1, 2), cosX);
    double y = 0.0;
    double z = 0.0;
    if (cosX > 1e-4) {  // below this, float noise in the quaternion outweighs the lost roll
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    const double toDegrees = 180.0 / 3.14159265358979323846;
    return Vec3(WrapDegrees(x * toDegrees), WrapDegrees(y * toDegrees), WrapDegrees(z * toDegrees));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalize(forward);
    if (z == Vec3(0.f)) return Identity();
    const Vec3 x = Normalize(Cross(up, z));
    if (x == Vec3(0.f)) return FromToRotation(FORWARD, z);  // up is parallel to forward: any roll will do
    const Vec3 y = Cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = Normalize(from);
    const Vec3 b = Normalize(to);
    if (a == Vec3(0.f) || b == Vec3(0.f)) return Identity();
    return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const Quat& a, const Quat& b) {
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.f);
    return dot > 1.f - 1e-6f ? 0.f : std::acos(dot) * 2.f * RAD_TO_DEG;
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // The product of the translation, the rotation and the scale, written out: each
    // rotation column scaled, then the position. Multiplying the three matrices adds
    // only zeros to these, at four times the cost.
    const glm::mat3 turn = glm::mat3_cast(rotation);
    Mat4 m;
    m[0] = Vec4(turn[0] * scale.x, 0.f);
    m[1] = Vec4(turn[1] * scale.y, 0.f);
    m[2] = Vec4(turn[2] * scale.z, 0.f);
    m[3] = Vec4(position, 1.f);
    return m;
}

}  // namespace math
}  // namespace platform
