#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"

namespace platform {

class Collider;
class Rigidbody;

/// How a tyre's grip grows with slip: in a straight line from no slip to the peak, then in
/// a straight line to the sliding value, and flat beyond it. Grip is a share of the load.
struct TyreGripCurve {
    float peakSlip = 0.4f;   ///< slip at the greatest grip
    float peakGrip = 1.f;    ///< share of the load at the peak
    float slideSlip = 0.8f;  ///< slip from which the tyre slides
    float slideGrip = 0.5f;  ///< share of the load while sliding
    float stiffness = 1.f;   ///< factor on the whole curve; 0 takes the tyre's grip away

    /// Share of the load at `slip`, with the sign of the slip.
    float Grip(float slip) const;
    bool Off() const { return stiffness == 0.f; }
};

/// A wheel's spring and damper, measured in shares of its travel: 0 fully extended, 1 at
/// the bump stop.
struct WheelSpring {
    float stiffness = 35'000.f;  ///< N per whole travel compressed past `restPosition`
    float damping = 4'500.f;     ///< N per share of travel per second of compression speed
    float restPosition = 0.f;    ///< share of the travel at which the spring pushes with no force
};

/// Where a wheel met the ground in its last physics step.
struct WheelContact {
    Handle<Collider> collider;  ///< what it stands on
    Vec3 point{0.f};            ///< m, world
    Vec3 normal{0.f, 1.f, 0.f};
    Vec3 forward{0.f, 0.f, 1.f};   ///< the tyre's rolling direction along the ground
    Vec3 sideways{1.f, 0.f, 0.f};  ///< the tyre's axle direction along the ground
    float force = 0.f;             ///< N the suspension pushed the body with
    float forwardSlip = 0.f;       ///< spin speed less ground speed, over the ground speed (at least 1 m/s)
    float sidewaysSlip = 0.f;      ///< sideways ground speed over the forward ground speed (at least 1 m/s)
};

/// A wheel that meets the ground through a ray down its object's up axis instead of a shape,
/// and carries its body on a spring and damper along that axis. It belongs to the nearest
/// rigid body at or above its object and takes no part in contacts: other shapes pass
/// through it, and its ray passes through its own body's colliders and triggers.
///
/// Each physics step, after the components that set its torques, it casts from its centre
/// for the suspension travel plus its radius, pushes the body up at the contact with the
/// spring's force and, unless a grip curve is switched off, adds the tyre's grip along the
/// ground from its own spin and the ground's speed under it. The wheel is turned by
/// `SteerAngle` about its object's up axis. Lengths scale with the object's vertical scale.
/// Without a body, or on a kinematic one, it finds the ground and pushes nothing.
class WheelCollider : public Component {
public:
    /// Steps after the components that set its torques and spring, before the simulation.
    static constexpr int EXECUTION_ORDER = 900;
    /// The bump stop is this many times stiffer than the spring.
    static constexpr float BUMP_STOP_FACTOR = 20.f;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    float Radius() const { return radius_; }  ///< m
    void SetRadius(float radius) { radius_ = radius; }
    float SuspensionDistance() const { return suspensionDistance_; }  ///< m of travel
    void SetSuspensionDistance(float distance) { suspensionDistance_ = distance; }
    const WheelSpring& Spring() const { return spring_; }
    void SetSpring(const WheelSpring& spring) { spring_ = spring; }
    const TyreGripCurve& ForwardGrip() const { return forwardGrip_; }
    void SetForwardGrip(const TyreGripCurve& curve) { forwardGrip_ = curve; }
    const TyreGripCurve& SidewaysGrip() const { return sidewaysGrip_; }
    void SetSidewaysGrip(const TyreGripCurve& curve) { sidewaysGrip_ = curve; }
    float Mass() const { return mass_; }  ///< kg of the wheel, for its spin
    void SetMass(float mass) { mass_ = mass; }
    Vec3 Center() const { return center_; }  ///< where the ray starts, in the object's local space
    void SetCenter(const Vec3& center) { center_ = center; }
    LayerMask Layers() const { return layers_; }  ///< what the ray can meet
    void SetLayers(LayerMask layers) { layers_ = layers; }

    float MotorTorque() const { return motorTorque_; }  ///< N·m spinning the wheel forwards
    void SetMotorTorque(float torque) { motorTorque_ = torque; }
    float BrakeTorque() const { return brakeTorque_; }  ///< N·m holding the spin, never reversing it
    void SetBrakeTorque(float torque) { brakeTorque_ = torque; }
    float SteerAngle() const { return steerAngle_; }  ///< degrees about the object's up axis, positive right
    void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

    /// The last step's contact; false (and `contact` untouched) when the wheel was in the air.
    bool GetGroundHit(WheelContact& contact) const;
    bool IsGrounded() const { return grounded_; }
    /// Share of the travel compressed in the last step; above 1 on the bump stop, 0 in the air.
    float Compression() const { return compression_; }
    float AngularVelocity() const { return spin_; }  ///< rad/s
    float Rpm() const;
    /// The body the wheel carries; null when none is at or above its object.
    Rigidbody* AttachedRigidbody() const { return body_.Get(); }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void Spin(float roadTorque, float dt);

    float radius_ = 0.34f;
    float suspensionDistance_ = 0.2f;
    WheelSpring spring_;
    TyreGripCurve forwardGrip_;
    TyreGripCurve sidewaysGrip_{0.2f, 1.f, 0.5f, 0.75f, 1.f};
    float mass_ = 20.f;
    Vec3 center_{0.f};
    LayerMask layers_ = ALL_LAYERS;
    float motorTorque_ = 0.f;
    float brakeTorque_ = 0.f;
    float steerAngle_ = 0.f;

    Handle<Rigidbody> body_;
    WheelContact contact_;
    bool grounded_ = false;
    bool wasGrounded_ = false;
    float compression_ = 0.f;
    float spin_ = 0.f;
};

}  // namespace platform
