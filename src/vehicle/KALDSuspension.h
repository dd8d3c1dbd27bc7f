#pragma once

#include <cmath>

#include "platform/math/Math.h"

// The suspension geometries that place a wheel hub for a compression. Points are in the
// car's local frame; angles passed around in degrees.
namespace KALDSuspensionGeometry {

/// The angle (radians) opposite side `o` of a triangle with sides `a` and `h` beside it.
inline float AngleFromSides(float a, float h, float o) {
    return std::acos((a * a + h * h - o * o) / (2.f * a * h));
}
/// The side opposite `theta` (radians) of a triangle with sides `a` and `h` beside it.
inline float SideFromAngle(float theta, float a, float h) {
    return std::sqrt(a * a + h * h - 2.f * a * h * std::cos(theta));
}
inline platform::Vec3 RotatePointAroundPivot(const platform::Vec3& point, const platform::Vec3& pivot, const platform::Vec3& degrees) {
    return pivot + platform::math::Euler(degrees) * (point - pivot);
}
inline float SignOf(float value) {
    return value >= 0.f ? 1.f : -1.f;
}

}  // namespace KALDSuspensionGeometry

/// A hinged arm: the hub swings on a circle about the anchor.
struct KALDBasicSuspension {
    platform::Vec3 hinge_anchor{0.f};
    platform::Vec3 wheel_hub{0.f};

    void Init(const platform::Vec3& localPos) {
        hingeArm_ = wheel_hub - hinge_anchor;
        hingeRadius_ = glm::length(hingeArm_);
        shiftedAnchor_ = hinge_anchor + (localPos - wheel_hub);
    }
    platform::Vec3 GetWheelPosition(float displacementFraction, float suspensionTravel) const {
        const platform::Vec3 arm = hingeArm_ + platform::Vec3(0.f, 1.f, 0.f) * displacementFraction * suspensionTravel;
        return shiftedAnchor_ + (glm::length(arm) > 0.f ? glm::normalize(arm) : arm) * hingeRadius_;
    }

private:
    platform::Vec3 hingeArm_{0.f};
    float hingeRadius_ = 0.f;
    platform::Vec3 shiftedAnchor_{0.f};
};

/// A strut: the lower arm turns about `hinge`, the strut runs from its `end` to `top`.
struct KALDMacPhersonSuspension {
    platform::Vec3 top{0.f}, end{0.f}, hinge{0.f};
    platform::Quat mountrot{1.f, 0.f, 0.f, 0.f};  ///< the hub's rotation of the last position

    void Init() {
        tempEnd_ = end;
        hingeToEnd_ = end - hinge;
        endToTop_ = top - end;
        length_ = glm::length(hingeToEnd_);
        axis_ = SafeNormal(glm::cross(-hingeToEnd_, endToTop_));
    }
    platform::Vec3 GetWheelPosition(float f, float travel, const platform::Vec3& wheelLocalPosition, bool isLeft) {
        using namespace KALDSuspensionGeometry;
        const float d = f * travel - (wheelLocalPosition.y - hinge.y);
        float theta = AngleFromSides(length_, length_, d) * SignOf(d);
        if (std::isnan(theta)) theta = 0.f;
        tempEnd_ = RotatePointAroundPivot(end, hinge, axis_ * (-theta) * 57.29578f);
        hingeToEnd_ = tempEnd_ - hinge;
        axis_ = SafeNormal(glm::cross(-hingeToEnd_, endToTop_));
        const platform::Vec3 strut = top - tempEnd_;
        const float beta = std::atan2(strut.x, strut.y);
        platform::Vec3 position = RotatePointAroundPivot(wheelLocalPosition, hinge, axis_ * theta * 57.29578f);
        position.y = (f - 1.f) * travel;
        mountrot = platform::math::AngleAxis((isLeft ? -1.f : 1.f) * beta * 57.29578f, axis_);
        return position;
    }

private:
    static platform::Vec3 SafeNormal(const platform::Vec3& v) { return glm::length(v) > 0.f ? glm::normalize(v) : v; }
    platform::Vec3 tempEnd_{0.f}, hingeToEnd_{0.f}, endToTop_{0.f}, axis_{0.f};
    float length_ = 0.f;
};

/// A double wishbone: upper and lower arms from the chassis to the hub.
struct KALDWishboneSuspension {
    platform::Vec3 up_ch0{0.f}, up_hub{0.f}, lo_ch0{0.f}, lo_hub{0.f};
    platform::Quat mountrot{1.f, 0.f, 0.f, 0.f};  ///< the hub's rotation of the last position
    platform::Vec3 rot_lo_hub{0.f}, rot_up_hub{0.f};

    void Init() {
        const platform::Vec3 lowerArm = lo_hub - lo_ch0;
        lowerLength_ = glm::length(lowerArm);
        upperLength_ = glm::length(up_hub - up_ch0);
        const platform::Vec3 axis = glm::cross(-lowerArm, up_hub - lo_hub) * 100.f;
        axis_ = glm::length(axis) > 0.f ? glm::normalize(axis) : axis;
    }
    platform::Vec3 GetWheelPosition(float f, const platform::Vec3& wheelLocalPosition, float travel, bool isLeft) {
        using namespace KALDSuspensionGeometry;
        const float d = f * travel - (wheelLocalPosition.y - lo_ch0.y);
        float thetaUpper = AngleFromSides(upperLength_, upperLength_, d) * SignOf(d);
        float thetaLower = AngleFromSides(lowerLength_, lowerLength_, d) * SignOf(d);
        if (std::isnan(thetaUpper)) thetaUpper = 0.f;
        if (std::isnan(thetaLower)) thetaLower = 0.f;
        rot_lo_hub = RotatePointAroundPivot(lo_hub, lo_ch0, axis_ * (-thetaLower) * 57.29578f);
        rot_up_hub = RotatePointAroundPivot(up_hub, up_ch0, axis_ * (-thetaUpper) * 57.29578f);
        const platform::Vec3 upright = rot_up_hub - rot_lo_hub;
        const float beta = std::atan2(upright.x, upright.y);
        platform::Vec3 position = RotatePointAroundPivot(wheelLocalPosition, lo_ch0, axis_ * thetaLower * 57.29578f);
        position.y = (f - 1.f) * travel;
        mountrot = platform::math::AngleAxis((isLeft ? -1.f : 1.f) * beta * 57.29578f, axis_);
        return position;
    }

private:
    platform::Vec3 axis_{0.f};
    float upperLength_ = 0.f, lowerLength_ = 0.f;
};
