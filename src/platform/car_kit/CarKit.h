#pragma once

#include <array>
#include <utility>

#include "platform/car_kit/CarKitSettings.h"
#include "platform/car_kit/GroundQuery.h"
#include "platform/car_kit/WheelRecord.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

/// A four-wheel ray-cast car on the `Rigidbody` of its own object.
///
/// Each physics step, after every other component's, it casts each wheel's
/// suspension axis down to the ground, pushes the body up with a spring and
/// damper along the ground's normal (load transfer follows from the springs),
/// and adds each tyre's grip from a combined-slip curve scaled by its load and
/// the ground's friction. The rear wheels are driven through a simple engine;
/// all four brake; the handbrake locks the rear. Drag and downforce act on the
/// body.
///
/// Wheels: 0 front left, 1 front right (these two steer), 2 rear left, 3 rear
/// right. Inputs persist until set again and are kept exactly as given; the
/// kit clamps them when it uses them (steer -1..1, positive right; throttle
/// -1..1, negative brakes and then reverses; brake and handbrake 0..1).
///
/// Disabled, or on a kinematic body, the kit applies nothing and leaves the
/// wheel records to whoever writes them; the ground query still answers.
class CarKit : public Component {
public:
    static constexpr int WHEEL_COUNT = 4;
    static constexpr int FRONT_LEFT = 0;
    static constexpr int FRONT_RIGHT = 1;
    static constexpr int REAR_LEFT = 2;
    static constexpr int REAR_RIGHT = 3;
    /// m/s under which a tyre's longitudinal slip is measured against this
    /// speed instead, so that a car at rest sees no huge slips from tiny motions.
    static constexpr float SLIP_REFERENCE_SPEED = 3.f;
    /// The kit steps after the components that set its inputs.
    static constexpr int EXECUTION_ORDER = 1'000;

    CarKit();
    ~CarKit() override;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    /// Applies mass, centre of mass and inertia to the body, and resets the
    /// steering, the engine and the wheels' slip; the body's motion is kept.
    const CarKitSettings& Settings() const { return settings_; }
    void SetSettings(const CarKitSettings& settings);
    const AssistSettings& Assists() const { return settings_.assists; }
    void SetAssists(const AssistSettings& assists) { settings_.assists = assists; }

    // ---- inputs, stored as given ----
    float Steer() const { return steer_; }
    void SetSteer(float steer) { steer_ = steer; }
    float Throttle() const { return throttle_; }
    void SetThrottle(float throttle) { throttle_ = throttle; }
    float Brake() const { return brake_; }
    void SetBrake(float brake) { brake_ = brake; }
    float Handbrake() const { return handbrake_; }
    void SetHandbrake(float handbrake) { handbrake_ = handbrake; }

    /// m/s along the car's forward axis, negative going backwards.
    float ForwardSpeed() const;
    /// m/s above which the engine stops driving; infinite at first.
    float SpeedLimit() const { return speedLimit_; }
    void SetSpeedLimit(float speedLimit) { speedLimit_ = speedLimit; }
    /// Degrees the front wheels are turned now, positive right.
    float SteerAngle() const { return steerAngle_; }
    float MaxSteerAngle() const { return settings_.maxSteerAngle; }  ///< degrees
    void SetMaxSteerAngle(float degrees) { settings_.maxSteerAngle = degrees; }
    /// Degrees between the car's heading and its direction of travel over the
    /// ground, positive when the car slides to its right (the nose points left of the path).
    float BodySlipAngle() const;

    /// Front axle's share of the static weight (see `CarKitSettings`); cheap to
    /// write every frame.
    float CenterOfMassPosition() const { return comPosition_; }
    void SetCenterOfMassPosition(float share) { comPosition_ = share; }
    /// m above the wheel-centre line; cheap to write every frame.
    float CenterOfMassHeight() const { return comHeight_; }
    void SetCenterOfMassHeight(float height) { comHeight_ = height; }

    float EngineRpm() const { return engineRpm_; }
    /// 0..1: the brake the last step applied, from the brake and a reversed throttle.
    float AppliedBrake() const { return brakeInput_; }
    int Gear() const { return gear_; }  ///< 0 the lowest, -1 reverse

    /// Puts the car upright on its wheels where it is, keeping its heading,
    /// at rest.
    void ResetOntoWheels();

    /// The objects drawn as the wheels; children of the car, whose local pose
    /// the kit writes each frame. Null leaves a wheel undrawn.
    void SetWheelObject(int wheel, SceneObject* object);
    SceneObject* WheelObject(int wheel) const { return wheelObjects_[wheel].Get(); }

    const WheelRecord& Wheel(int wheel) const { return records_[wheel]; }
    WheelRecord& Wheel(int wheel) { return records_[wheel]; }
    /// N a wheel carries at rest on flat ground with the current centre of mass.
    float StaticLoad(int wheel) const;
    /// m, local: the wheel's centre with the car at rest.
    Vec3 WheelRestPosition(int wheel) const;
    /// Casts wheel `wheel`'s suspension axis from the car's current pose.
    bool QueryGround(int wheel, GroundQuery::Hit& hit) const;
    const GroundQuery& Ground() const { return ground_; }

    Rigidbody* Body() const;
    /// Enabled, active, on a body that moves by forces.
    bool Drives() const;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    /// What a step found at one wheel before the tyres act.
    struct Contact {
        GroundQuery::Hit hit;
        bool grounded = false;
        float compression = 0.f;  ///< m above full droop
        float load = 0.f;         ///< N
    };
    struct WheelState {
        /// Normalised longitudinal slip beyond what the force demand alone
        /// asks: positive spinning up, negative locking.
        float excessSlip = 0.f;
        float slipX = 0.f;  ///< last step's normalised longitudinal slip
    };

    // CarKit.cpp
    /// The world's physics, which outlives every component.
    PhysicsWorld& Physics() const;
    void ApplyBodySettings();
    void ApplyCenterOfMass();
    Vec3 LocalCenterOfMass() const;
    float WheelRadius(int wheel) const;
    const SuspensionSettings& Suspension(int wheel) const;
    /// m, local y of the suspension's top, where the wheel's cast starts.
    float AnchorHeight(int wheel) const;
    float StaticCompression(int wheel) const;
    // CarKitSuspension.cpp
    void SenseWheels(std::array<Contact, WHEEL_COUNT>& contacts);
    void ApplyAntiRoll(std::array<Contact, WHEEL_COUNT>& contacts) const;
    // CarKitDrive.cpp
    void UpdateSteering(float dt);
    /// N of drive at each rear wheel before the tyres' limit.
    float UpdateEngine(float forwardSpeed);
    float BrakeForce(int wheel) const;
    /// m/s of the tyre's tread for a normalised longitudinal slip at a ground speed.
    float TreadSpeed(float groundSpeed, float slipX) const;
    void ApplyAero();
    void ApplyAssists();
    // CarKitTyres.cpp
    struct TyreAxle;
    struct TyreStep;
    void ApplyTyres(const std::array<Contact, WHEEL_COUNT>& contacts, float driveForce, float dt);
    /// `wheelMass`: kg of the car this wheel carries, its share of the load.
    void ApplyTyre(int wheel, const Contact& contact, const TyreStep& step, float wheelMass);
    void IdleWheel(int wheel, float dt);
    /// The normalised longitudinal slips the tread of a wheel on `axle` can reach at a ground speed.
    std::pair<float, float> SlipRange(const TyreStep& step, const TyreAxle& axle, float vLong) const;
    // CarKitPose.cpp
    void PoseWheels();

    CarKitSettings settings_;
    GroundQuery ground_;
    /// The body, while a physics step of the kit runs: the step asks for it at
    /// every wheel, and no one can take it away meanwhile.
    Rigidbody* stepBody_ = nullptr;
    mutable PhysicsWorld* physics_ = nullptr;
    float steer_ = 0.f;
    float throttle_ = 0.f;
    float brake_ = 0.f;
    float handbrake_ = 0.f;
    float speedLimit_ = math::INFINITY_F;
    float steerAngle_ = 0.f;
    float comPosition_ = 0.4f;
    float comHeight_ = 0.1f;
    Vec3 appliedCom_{math::INFINITY_F};
    bool bodyConfigured_ = false;
    float engineRpm_ = 0.f;
    int gear_ = 0;
    float brakeInput_ = 0.f;  ///< 0..1 this step, from the brake and a reversed throttle
    std::array<WheelRecord, WHEEL_COUNT> records_{};
    std::array<WheelState, WHEEL_COUNT> states_{};
    std::array<Handle<SceneObject>, WHEEL_COUNT> wheelObjects_{};
};

}  // namespace platform
