#pragma once

// Vectors, rotations and the small numeric helpers of the whole game.
// Space is left-handed: x right, y up, z forward. Angles are degrees unless
// a name says radians.

#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using IVec2 = glm::ivec2;

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    static Color FromHex(unsigned rgb, float alpha = 1.f);  ///< 0xRRGGBB
    friend bool operator==(const Color&, const Color&) = default;
};

/// A half-line from `origin` along `direction` (unit length).
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.f;
inline constexpr float RAD_TO_DEG = 180.f / PI;
inline constexpr float INFINITY_F = std::numeric_limits<float>::infinity();
inline constexpr float MAX_FLOAT = 3.4028235e38f;
inline constexpr float EPSILON = 1.17549435e-38f;

inline const Vec3 RIGHT{1.f, 0.f, 0.f};
inline const Vec3 UP{0.f, 1.f, 0.f};
inline const Vec3 FORWARD{0.f, 0.f, 1.f};

// A vector shorter than this has no usable direction.
inline constexpr float MIN_NORMAL_LENGTH = 1e-5f;

// The small helpers below are inline: physics and driving call them many
// times a step.

/// Clamp that tolerates low > high: then values below `low` give `low` and all others `high`.
inline float Clamp(float value, float low, float high) {
    if (value < low) return low;
    return value > high ? high : value;
}
inline int Clamp(int value, int low, int high) {
    if (value < low) return low;
    return value > high ? high : value;
}
inline float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}
/// +1 for zero and positive values, -1 for negative.
inline float Sign(float value) {
    return value >= 0.f ? 1.f : -1.f;
}

/// Interpolation with the fraction clamped to 0..1.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(const Color& a, const Color& b, float t);
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Fraction of `value` between a and b, clamped to 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.f;
}
/// Interpolates angles in degrees along the shorter way.
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
/// Signed shortest difference b - a in degrees, in -180..180.
float DeltaAngle(float a, float b);
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed = MAX_FLOAT);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed = MAX_FLOAT);
/// Rounds to the nearest whole number, halves to the even one.
float RoundHalfEven(float value);
int RoundToInt(float value);
bool Approximately(float a, float b);

inline float SqrMagnitude(const Vec3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
inline float Magnitude(const Vec3& v) {
    return std::sqrt(SqrMagnitude(v));
}
/// Unit vector of v, or zero when v is (almost) zero.
inline Vec3 Normalize(const Vec3& v) {
    const float length = Magnitude(v);
    return length > MIN_NORMAL_LENGTH ? v / length : Vec3(0.f);
}
inline float Distance(const Vec3& a, const Vec3& b) {
    return Magnitude(a - b);
}
inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
inline Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    const float lengthSquared = SqrMagnitude(onNormal);
    if (lengthSquared < EPSILON) return Vec3(0.f);
    return onNormal * (Dot(v, onNormal) / lengthSquared);
}
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}
/// Unsigned angle between two vectors in degrees, 0..180.
float Angle(const Vec3& from, const Vec3& to);
/// Angle in degrees from `from` to `to`, signed by the rotation around `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
inline Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float lengthSquared = SqrMagnitude(v);
    if (lengthSquared <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lengthSquared));
}
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Rotation from Euler degrees, applied about z, then x, then y.
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
/// Euler degrees of a rotation, each in 0..360.
Vec3 EulerAngles(const Quat& rotation);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation that looks along `forward` with `up` as near to up as it can; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = UP);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
inline Quat Inverse(const Quat& q) {
    return glm::inverse(q);
}
inline Vec3 Rotate(const Quat& q, const Vec3& v) {
    return q * v;
}
inline Quat Identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

/// Translation, rotation, scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
/// `m` times (p, 1), its first three rows only. Each row sums its products in the same
/// order as the full matrix product, and times 1 the last column stays as it is, so
/// this is Vec3(m * Vec4(p, 1)) to the bit without the fourth row.
inline Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
    return {(m[0][0] * p.x + m[1][0] * p.y) + (m[2][0] * p.z + m[3][0]), (m[0][1] * p.x + m[1][1] * p.y) + (m[2][1] * p.z + m[3][1]),
            (m[0][2] * p.x + m[1][2] * p.y) + (m[2][2] * p.z + m[3][2])};
}
/// `m` times (d, 0), its first three rows only, as Vec3(m * Vec4(d, 0)) to the bit: the
/// last column's products with 0 stay, since they decide the sign of a zero.
inline Vec3 TransformDirection(const Mat4& m, const Vec3& d) {
    return {(m[0][0] * d.x + m[1][0] * d.y) + (m[2][0] * d.z + m[3][0] * 0.f),
            (m[0][1] * d.x + m[1][1] * d.y) + (m[2][1] * d.z + m[3][1] * 0.f),
            (m[0][2] * d.x + m[1][2] * d.y) + (m[2][2] * d.z + m[3][2] * 0.f)};
}

}  // namespace math
}  // namespace platform
