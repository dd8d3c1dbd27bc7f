#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Collider;
struct BodyState;
struct PhysicsCore;

/// What an amount passed to `AddForce` and its kin means.
enum class ForceMode {
    Force,           ///< N (N·m for torque), spread over the next step
    Impulse,         ///< N·s (N·m·s), applied at once
    Acceleration,    ///< m/s² (rad/s²) over the next step, whatever the mass
    VelocityChange,  ///< m/s (rad/s) at once, whatever the mass
};

/// Axes of world space along or about which a body may not move.
enum class FreezeAxes : unsigned {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr FreezeAxes operator|(FreezeAxes a, FreezeAxes b) {
    return FreezeAxes(unsigned(a) | unsigned(b));
}
constexpr bool Has(FreezeAxes set, FreezeAxes axes) {
    return (unsigned(set) & unsigned(axes)) == unsigned(axes);
}

enum class BodyInterpolation {
    None,         ///< drawn at the pose of the last step
    Interpolate,  ///< drawn between the last two steps' poses
};

enum class CollisionDetection {
    Discrete,    ///< tested at each step's end pose
    Continuous,  ///< also swept along the step, so that a fast body cannot pass through a thin one
};

/// Where an object stands, in world space.
struct BodyPose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
};

/// Makes its object a rigid body, shaped by the solid colliders on the object
/// and its descendants (down to any nested body).
///
/// Each step the simulation writes the body's pose to the transform; a write
/// to the transform in between moves the body there at once, keeping its
/// velocity. A kinematic body is moved only by transform writes and pushes
/// others with the speed of that motion. Velocities are in world space, and
/// they survive sleep and disabling. The centre of mass and the inertia follow
/// the colliders (each weighted by its volume) until they are set.
class Rigidbody : public Component, private TransformListener {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }  ///< kg
    void SetMass(float mass);
    /// 1/s: each step keeps the share 1 - drag · step of the velocity.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }  ///< 1/s, as `Drag` for spin
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    FreezeAxes Constraints() const { return constraints_; }
    void SetConstraints(FreezeAxes constraints);
    BodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(BodyInterpolation interpolation) { interpolation_ = interpolation; }
    CollisionDetection CollisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetection mode);
    float MaxAngularVelocity() const { return maxAngularVelocity_; }  ///< rad/s
    void SetMaxAngularVelocity(float maxAngularVelocity) { maxAngularVelocity_ = maxAngularVelocity; }

    Vec3 Velocity() const;  ///< m/s of the centre of mass
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;  ///< rad/s
    void SetAngularVelocity(const Vec3& angularVelocity);

    /// m, in the object's local space.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& center);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;
    /// kg·m² about the principal axes, which `InertiaTensorRotation` turns from the object's local axes.
    Vec3 InertiaTensor() const;
    void SetInertiaTensor(const Vec3& inertia);
    Quat InertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quat& rotation);
    void ResetInertiaTensor();

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: it pushes the centre of mass and turns the body about it.
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    /// m/s of the body's material at a world point.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;

    /// The object's pose as the simulation holds it.
    Vec3 Position() const;
    Quat Rotation() const;
    /// Moves the object (a kinematic body sweeps there within the next step).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    /// The pose to draw at `alpha` (0..1, `Time::physicsAlpha`) of the way
    /// from the last step to the next: between the last two steps' poses.
    BodyPose InterpolatedPose(float alpha) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsCore;
    friend BodyState& StateOf(const Rigidbody& body);

    void OnTransformChanged() override;
    void ApplyDamping();
    void ApplyFactors();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    FreezeAxes constraints_ = FreezeAxes::None;
    BodyInterpolation interpolation_ = BodyInterpolation::None;
    CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
    float maxAngularVelocity_ = 50.f;
    std::unique_ptr<BodyState> state_;
};

}  // namespace platform
