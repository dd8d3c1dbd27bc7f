#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "vehicle/KALDControlAsigment.h"

namespace platform {
class Rigidbody;
class SceneObject;
class Transform;
struct PointerEvent;
}  // namespace platform

class KALDCarControllInput;
class KALDDrivetrain;
class KALDUIMobileControls;

/// The racing package's controls for a car driven by a local human: keys, named input
/// axes and buttons (a pad or wheel feeds those), and mobile layouts (touch buttons, a
/// touch steering sector, tilt). Each frame it turns them into ramped pedals, a
/// rate-limited steering value with drift correction, a handbrake, a clutch, gear
/// shifts, nitro and siren, keeps them in `Car` and writes them into the car's input hub,
/// leaving alone each channel that a driving aid owns (`auto1` brake, `auto2` steering,
/// `auto3` throttle). It acts only while the hub's `carPilot` is set.
///
/// A named button counts as held while its axis reads at least
/// `platform::Input::AXIS_PRESS_THRESHOLD`, and as pressed in the frame it becomes held.
/// A mobile layout's button images and steering sector pass their presses here through a
/// pointer relay (`KALDUITouchSectorEventHandler`) that the controls put on each.
/// Ramp times are seconds for full travel; a zero one among the eight that ramps divide
/// by becomes the smallest positive float on the first frame.
class KALDPlayerControls : public platform::Component {
public:
    using ControlType = KALDPlayerControlsTypes::ControlType;
    using KALDAnalogueRawInputs = KALDPlayerControlsTypes::KALDAnalogueRawInputs;
    using Key = platform::Key;

    /// The processed driver requests.
    class car {
    public:
        float Brake() const { return brake; }
        void SetBrake(float v) { brake = v; }
        float Throttle() const { return throttle; }
        void SetThrottle(float v) { throttle = v; }
        float ThrottleInput() const { return throttleInput; }
        void SetThrottleInput(float v) { throttleInput = v; }
        float ThrottleInput1() const { return throttleInput1; }
        void SetThrottleInput1(float v) { throttleInput1 = v; }
        float BrakeInput() const { return brakeInput; }
        void SetBrakeInput(float v) { brakeInput = v; }
        float Steering() const { return steering; }
        void SetSteering(float v) { steering = v; }
        float Handbrake() const { return handbrake; }
        void SetHandbrake(float v) { handbrake = v; }
        float LastShiftTime() const { return lastShiftTime; }
        void SetLastShiftTime(float v) { lastShiftTime = v; }

    private:
        friend class KALDPlayerControls;
        float brake = 0.f, throttle = 0.f;
        float throttleInput = 0.f;   ///< throttle-axis pedal position, or a ramp counter with keys
        float throttleInput1 = 0.f;  ///< brake-axis pedal position
        float brakeInput = 0.f;
        float steering = 0.f, handbrake = 0.f;
        int brakeLightIndex = 0;
        float lastShiftTime = 0.f;
    };

    enum class MobileType { AccelerometerX = 0, AccelerometerY = 1, TouchSteering = 2, ButtonsSteering = 3 };
    enum class TouchSteeringType { Static = 0, Dynamic = 1 };
    enum class TouchSteeringSpaceType { LocalSpace = 0, WorldSpace = 1 };
    enum class ParameterType { Float = 0, Int = 1, String = 2, Object = 3, Vector3 = 4, Vector2 = 5, Vector4 = 6 };

    /// A rectangle on the screen, in the canvas units of the layout.
    struct ScreenRect {
        platform::Vec2 position{0.f};  ///< lower-left corner
        platform::Vec2 size{0.f};
        platform::Vec2 Center() const { return position + size * 0.5f; }
    };

    /// One on-screen control of a layout.
    struct MobileButton {
        platform::Handle<platform::SceneObject> image;  ///< its drawn image; none: not shown
        float alphaUp = 0.35f, alphaDown = 0.35f;
        platform::Vec2 position{0.f};
        platform::Vec2 size{50.f, 50.f};
        ScreenRect rect;
        float alpha = 0.35f;  ///< the image's alpha now
    };

    /// A button a layout adds for its own purposes; nothing reads these.
    struct KALDAditionalButtons {
        platform::Handle<platform::SceneObject> image, target, parameterObject;
        std::string targetFunction;
        platform::Vec2 size{0.f}, position{0.f};
        float alpha = 0.35f, alphaDown = 1.f;
        bool pressed = false;
        ParameterType parameterType = ParameterType::Float;
    };

    /// One mobile layout.
    struct KALDMobileControlers {
        std::string layoutName = "New Layout";
        platform::Handle<platform::SceneObject> layoutObject;
        bool autoResize = false;
        platform::Vec2 autoResizeBaseResolution{1024.f, 768.f};
        MobileType mobileType = MobileType::TouchSteering;
        MobileButton gt_accel, gt_brake, gt_handBrake, gt_shiftUp, gt_shiftDwn, gt_touchSteering, gt_rbuttonSteering, gt_lbuttonSteering,
            gt_clutch, gt_nitro;
        TouchSteeringType touchSteeringType = TouchSteeringType::Dynamic;
        TouchSteeringSpaceType touchSteeringSpaceType = TouchSteeringSpaceType::LocalSpace;
        platform::Vec2 touchSteeringSectorPos{0.f};                 ///< the sector's point of the last drag, world-space steering
        ScreenRect rTouchStrSector;                                 ///< the touch steering sector
        platform::Handle<platform::SceneObject> touchSectorObject;  ///< the sector's widget, which hears the steering touches
        bool testSector = false;
        float touchSteeringMaxAngle = 90.f;  ///< degrees the steering image turns at full steer
        float touchSteeringLength = 90.f;    ///< canvas units (or degrees, world space) of full steer
        platform::Vec2 touchSteeringFirstHitPos{-1.f, -1.f};
        bool wasLastTouchStr = false;
        bool accelerometerSettings = false;  ///< shape the steering by the dead zone instead of rate-limiting it
        float accelerometerDeadZone = 0.01f;
        float AccelerometerUpdateInterval = 1.f / 60.f;  ///< s
        float LowPassKernelWidthInSeconds = 1.f;         ///< s
        float steerSensitivity = 1.f;
        float LowPassFilterFactor = 0.f;
        float lowPassValue = 0.f;
        std::vector<KALDAditionalButtons> customButtons;

        KALDMobileControlers() { gt_touchSteering.size = {250.f, 250.f}; }
    };

    // ---- settings ----
    float throttleTime = 1.f, throttleTimeTraction = 10.f, throttleReleaseTime = 0.5f, throttleReleaseTimeTraction = 0.1f;
    bool tractionControl = true;    ///< kept for the template; no step reads it
    float steerTime = 1.2f;         ///< s of steering travel away from centre
    float veloSteerTime = 0.1f;     ///< s per m/s added to it
    float steerReleaseTime = 0.6f;  ///< s of steering travel back to centre
    float veloSteerReleaseTime = 0.f;
    float steerCorrectionFactor = 4.f;  ///< gain of the drift correction of the steering rate
    car Car;
    std::string steeringAxis = "Horizontal", steeringButtonLeft = "Horizontal", steeringButtonRight = "Horizontal";
    std::string throttleAxis = "Vertical1", throttleButton = "Vertical1";
    bool overrideThrottleAxis = false;  ///< the throttle axis is not read; the last axis throttle stays
    std::string brakeAxis = "Vertical2", brakeButton = "Vertical2";
    bool overrideBrakeAxis = false;
    std::string shiftUpButton = "ShiftUp", shiftDownButton = "ShiftDown", handbrakeButton = "Jump";
    std::string clutchAxis = "Clutch", clutchButton = "Clutch";
    Key throttleKey = Key::Up, altThrottleKey = Key::LeftShift, brakesKey = Key::Down, leftKey = Key::Left, rightKey = Key::Right,
        handbrakeKey = Key::Space, shiftUpKey = Key::A, shiftDownKey = Key::Z, clutchKey = Key::S;
    float clutchInput = 0.f;  ///< clutch engagement 0..1 (1 engaged)
    float clutchTime = 1.f, clutchReleaseTime = 0.5f;
    Key startEngineKey = Key::Q;
    std::string startEngineButton = "StartEngine";
    Key nitroKey = Key::LeftControl;
    std::string nitroButton = "Nitro";
    ControlType controlType = ControlType::Old_Previus_Version;
    std::vector<KALDMobileControlers> mobileControls;
    int mobileControlSelected = 0;
    KALDAnalogueRawInputs steerRawInput, throttleRawInput, brakeRawInput, clutchRawInput;
    Key activateSirenKey = Key::E;
    std::string activateSirenButton = "Siren";
    std::vector<std::string> gearShifterButtons;  ///< H-pattern gear buttons, the first for reverse
    bool useGearShifter = false;
    bool overrideNitroInput = false;  ///< the nitro request is left to others
    bool isAISystemActive = false;    ///< the car's AI component exists and is enabled; no step reads it
    float handbrakeTime = 1.f, handbrakeReleaseTime = 1.f;
    bool combinedAxisPedals = false;  ///< throttle and brake axes run 0..1 instead of -1..1

    // ---- ramp times ----
    float GetThrottleTime() const { return throttleTime; }
    float GetThrottleTimeTraction() const { return throttleTimeTraction; }
    float GetThrottleReleaseTime() const { return throttleReleaseTime; }
    float GetThrottleReleaseTimeTraction() const { return throttleReleaseTimeTraction; }
    float GetSteerTime() const { return steerTime; }
    float GetVeloSteerTime() const { return veloSteerTime; }
    float GetSteerReleaseTime() const { return steerReleaseTime; }
    float GetVeloSteerReleaseTime() const { return veloSteerReleaseTime; }
    float GetSteerCorrectionFactor() const { return steerCorrectionFactor; }
    void SetThrottleTime(float Value) { throttleTime = Value; }
    void SetThrottleTimeTraction(float Value) { throttleTimeTraction = Value; }
    void SetThrottleReleaseTime(float Value) { throttleReleaseTime = Value; }
    void SetThrottleReleaseTimeTraction(float Value) { throttleReleaseTimeTraction = Value; }
    void SetSteerTime(float Value) { steerTime = Value; }
    void SetVeloSteerTime(float Value) { veloSteerTime = Value; }
    void SetSteerReleaseTime(float Value) { steerReleaseTime = Value; }
    void SetVeloSteerReleaseTime(float Value) { veloSteerReleaseTime = Value; }
    void SetSteerCorrectionFactor(float Value) { steerCorrectionFactor = Value; }

    /// Takes the mobile layouts and starts the raw-axis filters; run on the first frame.
    void InitializeInputs();
    /// Hides the active mobile layout.
    void ClearCurrentMobileInput();

    // ---- mobile button handlers: true on press, false on release ----
    void ThrottleMobile(bool value);
    void BrakeMobile(bool value);
    void HandbrakeMobile(bool value);
    void ClutchMobile(bool value);
    void NitroMobile(bool value);
    void RightSteerMobile(bool value);
    void LeftSteerMobile(bool value);
    void ShiftUpMobile(bool value);
    void ShiftDownMobile(bool value);

    // ---- touch steering sector; points are canvas units ----
    void OnPointerDown(const platform::PointerEvent& event);
    void OnDrag(const platform::PointerEvent& event);
    void OnPointerUp(const platform::PointerEvent& event);
    /// The same with the point already relative to the sector's centre.
    void PointerDownAt(platform::Vec2 local);
    void DragTo(platform::Vec2 local);
    void PointerUp();

    static float LowPassFilterAccelerometer(float input, float& lowPassValue, float LowPassFilterFactor);

    float MobileSteer() const { return steer_; }  ///< the mobile steering target, -1..1

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SteerTowards(float target, float dt);
    void CarControllerDigitalInputs(float dt);
    void CarControllerAnalogueInput(float dt);
    void CarControllerMobile(float dt);
    void PedalsFrom(bool throttleHeld, bool altThrottleHeld, bool brakeHeld, bool handbrakeHeld, bool clutchHeld, float dt);
    void WriteHub();
    bool ButtonHeld(const std::string& name) const;
    bool ButtonPressed(const std::string& name);
    void ToggleSiren();
    KALDMobileControlers* Layout();
    void SetButton(MobileButton KALDMobileControlers::*button, bool& state, bool value);
    void HookLayout(KALDMobileControlers& layout);
    float Shaped(KALDAnalogueRawInputs& filter, float value) const;

    platform::Handle<KALDCarControllInput> carInputs;
    platform::Handle<KALDDrivetrain> drivetrain;
    platform::Handle<platform::Rigidbody> body;
    platform::Transform* myTransform = nullptr;
    bool brake = false, throttle = false, upB = false, lastUpB = false, downB = false, lastDownB = false, handBrake = false, rSteer = false,
         lSteer = false, clutchs = false, nitro = false;
    float throttleButtonInput = 0.f, throttleAxisInput = 0.f, brakeButtonInput = 0.f, brakeAxisInput = 0.f;
    float steer_ = 0.f;
    std::map<std::string, bool, std::less<>> heldButtons_;  ///< held state of each named button in the last frame
};

/// The scene's holder of mobile layouts, found once and then remembered.
class KALDUIMobileControls : public platform::Component {
public:
    std::vector<KALDPlayerControls::KALDMobileControlers> mobileControlsLayouts;
    bool dontDestroyOnLoad = false;

    /// The stored holder, or an active one found in `world` (then stored).
    static KALDUIMobileControls* Instance(platform::World& world);

protected:
    void OnDestroy() override;

private:
    static platform::Handle<KALDUIMobileControls>& Stored();
};
