#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/scene/Component.h"
#include "vehicle/StepOrder.h"

namespace platform {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace platform

class KALDWheel;
class KALDWing;
class KALDAntiRollBar;
class KALDCarVisuals;
class KALDAerodynamicResistance;
class KALDCarDamage;
class KALDPlayerControls;
class KALDSoundController;
class KALDSimplePhysics;
class KALDDrivetrain;

/// A car's input hub: the one place where whoever drives the car (the AI driver, the
/// player's controls, the grid spawner's set-up) leaves its requests, and from which the
/// kit adapter takes them to the vehicle-physics kit.
///
/// Requests persist until written again. Once per physics step the hub latches the
/// throttle and brake requests (readers see the latched values, so a request read back
/// in the same step gives the previous one), measures the car's local velocity and
/// forward speed and, on a car that carries the racing package's wheel components, hands
/// them brake, handbrake and steering through the anti-lock and stability filters. The
/// clamping setters keep requests in range; the plain `inputTorque` and `brake` setters
/// and direct field writes do not. The hub has no engine of its own: a kit-integrated car
/// only carries a target gear index here for the adapter and the AI.
class KALDCarControllInput : public platform::Component {
public:
    /// Declared for readers that subscribe; the hub never raises it.
    using OnInputsUpdate = platform::Event<float /*steering*/, float /*throttle*/, float /*brake*/, float /*handBrake*/>;

    int ExecutionOrder() const override { return StepOrder::INPUT_HUB; }

    std::vector<platform::Handle<KALDWheel>> wheels;  ///< may be empty: the kit-integrated cars carry none
    float ABSSlip = 0.45f;                            ///< share of a wheel's slip limit above which the anti-lock releases the brake
    float TCLSlip = 0.8f;                             ///< traction-control slip threshold
    float TCLminSPD = 0.001f;                         ///< m/s below which traction control does nothing
    float escFactor = 0.5f;                           ///< stability-control brake on one rear wheel; 0 switches it off
    float steerHelp = 0.5f;                           ///< steering-help factor; kept for readers
    float dummy2 = 0.f;
    float handbrake = 0.f;                                 ///< 0..1 request
    float shiftSpeed = 0.8f;                               ///< s, gear-shift duration; kept for readers
    platform::Handle<platform::SceneObject> centerOfMass;  ///< optional marker of the centre of mass
    float inertiaFactor = 1.f;                             ///< multiplier of the inertia tensor in `SetCenterOfMass`
    float inputSteer = 0.f;                                ///< request, -1 full left .. +1 full right
    float dummy1 = 0.f;
    bool carPilot = false;                ///< the local player's devices drive the car; false while the AI does
    float topSpeed = 0.f;                 ///< m/s as the AI's speed planning reads it; 0 becomes 10 on the first frame
    float maxSteerLock = 0.f;             ///< degrees, read by the package's player controls
    bool controllerInputDigital = false;  ///< the player's device is keys rather than analogue
    float inputSteerP = 0.f;
    bool absEnable = true, escEnable = true, tclEnable = true, steerHelpEnable = true;
    bool absTriggered = false, escTriggered = false, tclTriggered = false, steerHelpTriggered = false;
    float clampFactor = 0.f;
    float inputClutch = 0.f;  ///< 0..1 request
    bool startEngine = false;
    bool grassSound = false, gravelSound = false;  ///< the wheels are on grass or gravel (written by the car visuals)
    platform::Handle<KALDSoundController> soundController;
    std::vector<platform::Handle<KALDWing>> wings;
    platform::Handle<KALDCarVisuals> carVisuals;
    platform::Handle<KALDAerodynamicResistance> airResistance;
    std::vector<platform::Handle<KALDAntiRollBar>> antirollbars;
    platform::Handle<KALDCarDamage> carDamage;
    platform::Handle<KALDPlayerControls> playerControls;
    float lastEngineStart = -100.f;
    platform::Handle<platform::Rigidbody> body;  ///< the car's body; found on the object when unset
    platform::Vec3 bodyVelocity{0.f};            ///< m/s, the body's velocity in the car's own frame
    bool auto1 = false;                          ///< the AI owns the player's brake
    bool auto2 = false;                          ///< the AI owns the player's steering
    bool auto3 = false;                          ///< the AI owns the player's throttle
    bool activateNitro = false;
    bool activatePoliceSiren = false;
    bool isTopSpeedLimited = false;
    float topSpeedLimit = 100.f;
    platform::Handle<KALDCarControllInput> trailer;  ///< optional trailer, made a root object at creation
    platform::Bounds carSize;                        ///< m, the car's solid colliders in its own frame
    int targetGearExtarnelPhysics = 0;               ///< 0 reverse, 1 neutral, 2 and up forward
    float rpmExternalPhysics = 0.f;
    float maxRpmExternalPhysics = 0.f;
    int gearRatiosLengthExternalPhysics = 0;
    std::vector<float> gearSpeedsExternalCarPhysics;  ///< m/s, shift speed per gear index
    bool allTiresOffGround = false;
    bool overrideBrake = false;
    bool useSimplePhysics = false;
    float frontAxleDist = 0.f, rearAxleDist = 0.f;
    OnInputsUpdate onInputsUpdate;

    // ---- requests ----
    void setSteerInput(float SteerInput);   ///< clamped to -1..1
    void setThrottleInput(float throttle);  ///< clamped to 0..1
    void setBrakeInput(float brake1);       ///< clamped to 0..1
    void setHandBrakeInput(float Hbrake);   ///< clamped to 0..1
    void setClutchInput(float clutch);      ///< clamped to 0..1
    /// The latched throttle; setting writes the request unclamped.
    float inputTorque() const { return actualInputTorque; }
    void SetInputTorque(float value) { _inputTorque = value; }
    /// The latched brake; setting writes the request unclamped.
    float brake() const { return actualBrake; }
    void SetBrake(float value) { _brake = value; }
    /// Replaces the latched brake with what the car really applies, for those who read it
    /// between steps (lamps, sound); the next step latches the request again.
    void SetAppliedBrake(float value) { actualBrake = value; }
    void SetCarPilot(bool flag) { carPilot = flag; }
    void SetGoPits(bool flag) { goPits = flag; }
    void SetDigitalControl(bool digital) { controllerInputDigital = digital; }
    void SetCarSpeed(float speed) { carSpeed = speed; }
    void SetTCLSlip(float value) { TCLSlip = value; }
    void SetABSSlip(float value) { ABSSlip = value; }
    void SetTCLMinSPD(float value) { TCLminSPD = value; }
    void SetescFactor(float value) { escFactor = value; }
    void SetSteerHelpFactor(float value) { steerHelp = value; }
    void SetTopSpeedExternalPhysics(float value) { topSpeed = value; }
    /// Moves the target gear index by one, unbounded.
    void shiftUp();
    void shiftDown();
    /// There is no engine here: logs an error.
    void StartEngine();

    // ---- readings ----
    float GetThrottleInput() const { return actualInputTorque; }
    float GetBrakeInput() const { return actualBrake; }
    float GetSteerInput() const { return inputSteer; }
    float GetHandBrakeInput() const { return handbrake; }
    float GetClutchInput() const { return inputClutch; }
    float CarSpeed() const { return carSpeed; }  ///< m/s, unsigned forward speed
    float GetCarSpeed() const { return carSpeed; }
    bool GetOnGround() const { return onGround; }
    bool GetOnTrack() const { return onTrack; }
    float GetSlipVelo() const { return slipVelo; }
    float GetTopSpeed() const { return topSpeed; }
    float GetLastShiftTime() const { return lastShiftTime; }
    void SetLastShiftTime(float time) { lastShiftTime = time; }
    float GetDriftAngle() const { return driftAngle; }  ///< degrees, positive when the car moves to its right
    bool GetCarPilot() const { return carPilot; }
    bool GetGoPits() const { return goPits; }
    bool GetDigitalControl() const { return controllerInputDigital; }
    float GetTCLSlip() const { return TCLSlip; }
    float GetABSSlip() const { return ABSSlip; }
    float GetTCLMinSPD() const { return TCLminSPD; }
    float GetescFactor() const { return escFactor; }
    float GetSteerHelpFactor() const { return steerHelp; }
    const std::vector<platform::Handle<KALDWheel>>& GetKALDWheels() const { return wheels; }
    const std::vector<platform::Handle<KALDWing>>& GetWings() const { return wings; }
    const std::vector<platform::Handle<KALDAntiRollBar>>& GetAntiRollBars() const { return antirollbars; }
    KALDSoundController* GetSoundController() const { return soundController.Get(); }
    KALDCarVisuals* GetCarVisuals() const { return carVisuals.Get(); }
    KALDAerodynamicResistance* GetAerodynamicResistance() const { return airResistance.Get(); }
    KALDCarDamage* GetCarDamage() const { return carDamage.Get(); }
    KALDPlayerControls* GetPlayerControls() const { return playerControls.Get(); }
    /// The racing package's drivetrain on the same object; none on a car without one
    /// (as the kit-integrated cars are).
    KALDDrivetrain* GetDrivetrain() const { return drivetrain.Get(); }
    /// There is no engine here: logs an error and gives 0.
    float GetMaxRpms() const;
    bool IsThirdPartyPhysics() const { return isThirdPartyPhysics; }

    /// Moves the body's centre of mass to the marker and sets a box inertia from
    /// `carSize`. Nothing calls it during a race.
    void SetCenterOfMass();
    /// Labels each wheel by its corner and remembers the rear ones for the stability
    /// filter. Nothing calls it during a race.
    void findKALDWheelsPosition();
    /// Traction filter over a throttle value; nothing calls it during a race.
    float tractionFilter(float accel);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    platform::Bounds MeasureCarSize() const;
    /// Anti-lock over the latched brake; gives the steering to hand to the wheels.
    float SteerHelp(float steer);
    void escFilter();

    float slipVelo = 0.f;  ///< m/s, mean slip velocity of the wheels in the last step
    bool goPits = false;
    bool onGround = true;
    float driftAngle = 0.f;
    platform::Transform* myTransform = nullptr;
    float carSpeed = 0.f;
    float lastShiftTime = 0.f;
    bool onTrack = true;
    float resetTime = 0.f, resetTimer = 0.f;
    int wheelFL = 0, wheelFR = 0, wheelRL = 0, wheelRR = 0;
    bool isThirdPartyPhysics = false;
    float actualInputTorque = 0.f;
    float actualBrake = 0.f;
    float _inputTorque = 0.f;
    float _brake = 0.f;
    platform::Handle<KALDSimplePhysics> simplePhysics;
    platform::Handle<KALDDrivetrain> drivetrain;
};
