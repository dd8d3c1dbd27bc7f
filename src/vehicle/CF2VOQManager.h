#pragma once

#include <optional>
#include <string_view>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Curve.h"
#include "vehicle/StepOrder.h"
#include "vehicle/controller/ControllerPlayer.h"

namespace platform {
class CarKit;
class RectTransform;
}  // namespace platform

class TouchRig;
class TouchWheel;
struct ControllerJoystick;

/// The player's input devices during a race: one touch rig per control mode, tilt
/// steering and an external controller.
///
/// Applying a control mode hides every rig, then shows the mode's rig shaped by the
/// saved sensitivity: the arrows' steering ramp, the wheel's turn for full lock, the
/// tilt's dead zone and gain. With a controller in use no rig shows and the controller's
/// sensitivity and dead zone apply instead. While the controls are on, tilt or
/// controller steering goes straight to the player's car: worked out each frame and
/// written again in every physics step after the standard input's own write (see
/// `StepOrder`), so the device's steering is what the kit uses. The controller's pedals
/// are published for the standard input, which reads the rigs' pedals otherwise.
///
/// Controllers come from the controller layer (`GameControllers`): the first frame on
/// which it is ready takes stock of the pads present, and only a pad whose hardware
/// name has "Controller" in it counts then; later connections and removals count pads
/// only, pause a race in progress and refresh the race menus. The controller's menu
/// buttons act on the current screen through the events below, which the screens
/// subscribe to. Main thread only.
class CF2VOQManager : public VOQSingleton<CF2VOQManager> {
public:
    static constexpr std::string_view HORIZONTAL_BINDING = "Horizontal";
    static constexpr float SOFT_IMPACT_STRENGTH = 0.1f;
    static constexpr float SOFT_IMPACT_SECONDS = 0.025f;
    static constexpr float HARD_IMPACT_STRENGTH = 0.2f;
    static constexpr float HARD_IMPACT_SECONDS = 0.05f;

    int ExecutionOrder() const override { return StepOrder::INPUT_DEVICES; }

    // ---- set up by the race screen's builder ----
    platform::Handle<TouchRig> ArrowControl;
    platform::Handle<platform::RectTransform> ArrowControlRectTransform;
    platform::Handle<TouchRig> WheelControl;
    platform::Handle<platform::RectTransform> WheelControlRectTransform;
    platform::Handle<TouchRig> TiltControl;
    platform::Handle<platform::RectTransform> TiltControlRectTransform;
    platform::Handle<TouchWheel> SteeringWheelControl;
    /// Maps the size of a negative controller sensitivity (0..1) to a cut in steering.
    platform::Curve ExternalControllerLowSensitivityCurve = platform::Curve::Linear(0.f, 0.f, 1.f, 0.5f);
    /// Maps a controller sensitivity of 0..1 to a gain in steering.
    platform::Curve ExternalControllerHighSensitivityCurve = platform::Curve::Linear(0.f, 0.f, 1.f, 1.f);

    // ---- raised by the controller's menu buttons, for the screens ----
    platform::Event<> raceScreenPause;     ///< the race screen's pause button
    platform::Event<> raceScreenCamera;    ///< the race screen's camera button
    platform::Event<> raceScreenVisor;     ///< the race screen's visor button
    platform::Event<> topBarHome;          ///< the top bar's home button
    platform::Event<> topBarResume;        ///< the top bar's resume button
    platform::Event<> raceSetupRefresh;    ///< a controller came or went on the race setup screen
    platform::Event<> raceOptionsRefresh;  ///< a controller came or went on the race options screen

    /// The mode in force; none after a reset.
    std::optional<GameConstants::ControlMode> ControlMode() const { return controlMode_; }
    /// Stores the mode and applies it.
    void SetControlMode(GameConstants::ControlMode mode);
    /// Hides every rig and turns the controls off; `resetControlMode` forgets the mode.
    void DisableAllControls(bool resetControlMode);
    void EnableControls() { areControlsOn_ = true; }
    bool AreControlsOn() const { return areControlsOn_; }

    void VibrateSoftImpact();
    void VibrateHardImpact();

    bool IsControllerConnected() const { return isControllerConnected_; }
    float ThrottelInput() const { return throttelInput_; }  ///< 0..1
    float BrakeInput() const { return brakeInput_; }        ///< 0..1 as the controller gives it

    float ControllerSensitivityMultiplier() const { return controllerSensitivityMultiplier_; }
    float TiltDeadZone() const { return tiltDeadZone_; }                      ///< fraction of 1 g
    float TiltSensitivitySetting() const { return tiltSensitivitySetting_; }  ///< gain on tilt steering
    float ControllerDeadZone() const { return controllerDeadZone_; }          ///< fraction of full stick

    /// The dead-zone shaping of tilt and stick: 0 inside `deadZone`, beyond it the
    /// distance past the edge times (1 - `deadZone`), with the input's sign.
    static float ApplyDeadZone(float value, float deadZone);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void ApplyControlMode();
    void PollController();
    void TakeStockOfControllers(const ControllerPlayer& player);
    void RefreshControlsDisplay();
    void OnControllerConnected(const ControllerJoystick& joystick);
    void OnControllerDisconnected(const ControllerJoystick& joystick);
    void WriteSteering(float steer);
    static platform::CarKit* PlayerKit();

    std::optional<GameConstants::ControlMode> controlMode_;
    bool areControlsOn_ = false;
    bool runOnce_ = false;
    bool subscribed_ = false;
    bool isControllerConnected_ = false;
    float throttelInput_ = 0.f;
    float brakeInput_ = 0.f;
    float controllerSensitivityMultiplier_ = 1.f;
    float tiltSensitivitySetting_ = 0.f;
    float tiltDeadZone_ = 0.f;
    float controllerDeadZone_ = 0.f;
    /// The device steering of the last frame, written again in each physics step.
    std::optional<float> deviceSteer_;
};
