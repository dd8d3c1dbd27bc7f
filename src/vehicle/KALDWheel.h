#pragma once

#include <cmath>
#include <string>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
class SceneObject;
class Transform;
}  // namespace platform

// The suspension geometries that place a wheel hub for a compression. Points are in the
// car's local frame; angles passed around in degrees.
namespace KALDSuspensionGeometry {

/// The angle (radians) opposite side `o` of a triangle with sides `a` and `h` beside it.
inline float AngleFromSides(float a, float h, float o) {
    return std::acos((a * a + h * h - o * o) / (2.f * a * h));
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

/// The racing package's wheel component. What the input hub exchanges with a wheel each
/// physics step and what the car visuals read to draw the tyre live here; the wheel's
/// own physics step comes with the racing package's own car model.
class KALDWheel : public platform::Component {
public:
    enum class SuspensionType { Old = 0, Basic = 1, MacPherson = 2, Double_Whishbone = 3 };

    /// Where the wheel met the ground in its last step.
    struct GroundHit {
        platform::Handle<platform::Collider> collider;  ///< empty: no ground
        platform::Vec3 point{0.f};
        platform::Vec3 normal{0.f, 1.f, 0.f};
    };

    std::string wheelPosition;           ///< "FL", "FR", "RL" or "RR"
    float brake = 0.f;                   ///< 0..1, written by the hub
    float handbrake = 0.f;               ///< 0..1, written by the hub
    float steering = 0.f;                ///< -1..1, written by the hub
    float slipVelo = 0.f;                ///< m/s, slip velocity of the last step
    float slipRatio = 0.f;               ///< longitudinal slip of the last step
    float maxSlip = 1.f;                 ///< slip ratio at the tyre's peak
    float materialFriction = 1.f;        ///< friction factor of the surface under the wheel
    float compression = 0.f;             ///< 0 when the wheel hangs free
    float brakeFrictionTorque = 1500.f;  ///< N·m of full brake

    platform::Vec3 wheelVelo{0.f};  ///< m/s, world velocity of the body at the contact
    float angularVelocity = 0.f;    ///< rad/s
    float rotation = 0.f;           ///< rad, accumulated spin
    float radius = 0.34f;           ///< m
    float driveTorque = 0.f;        ///< N·m, from the drivetrain
    bool isFront = false;
    bool isLeft = false;
    bool oldSuspension = true;  ///< the ground hit is `GetHit()`; else `GetRayHit()`
    /// 0 and up: an entry of the surface table's own list; -1 track, -2 grass, -3 sand,
    /// -4 grass and sand, -5 nothing matched.
    int materialIndex = -1;
    platform::Handle<platform::SceneObject> model;          ///< the tyre's drawn model
    platform::Handle<platform::SceneObject> modelCalliper;  ///< the brake calliper's model
    float maxSteeringAngle = 28.f;                          ///< degrees at steering ±1
    float CamberAngle = 0.f;                                ///< degrees
    platform::Vec3 tireAngles{0.f};                         ///< degrees, of the calliper parent
    SuspensionType suspensionType = SuspensionType::Old;
    float suspensionTravel = 0.2f;  ///< m
    platform::Vec3 wheelLocalPosition{0.f};
    KALDBasicSuspension basicSuspension;
    KALDMacPhersonSuspension macPhersonSuspension;
    KALDWishboneSuspension wishBoneSuspension;

    GroundHit hit;   ///< the last wheel-collider hit
    GroundHit hit1;  ///< the last ray hit
    GroundHit GetHit() const { return hit; }
    GroundHit GetRayHit() const { return hit1; }
    /// The object whose turn carries the camber (the wheel's own object until the wheel
    /// model makes one).
    platform::Transform& GetCamberTransform() const { return GetTransform(); }

    // Read by the car's sound: the tyre's forces against its load, and how hard the
    // suspension moved in the last step.
    float Fx = 0.f;               ///< N, longitudinal tyre force
    float Fy = 0.f;               ///< N, lateral tyre force
    float compresionRatio = 0.f;  ///< compression change of the last step over its travel, per second
    float normalForce = 0.f;      ///< N of load on the tyre
    float GetNormalForce() const { return normalForce; }
};
