/*
 * Turns tilt or a controller into steering for the player's car, and shows the touch rig of the
 * chosen control mode. Each frame polls the controller first, then reads tilt if no controller is
 * in use; WriteSteering stores the result in deviceSteer_, and the physics step writes it again.
 * An empty deviceSteer_ means that no device steers and the kit is left to the standard input.
 * Applying a mode always leaves the controls off, so EnableControls has to come after
 * SetControlMode. Controller connections and menu buttons reach the screens only as raised events.
 */
#include "vehicle/CF2VOQManager.h"

#include <cmath>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKit.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/widgets/RectTransform.h"
#include "ui/shell/UIManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/controller/ControllerActions.h"
#include "vehicle/controller/GameControllers.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchWheel.h"
#include "vehicle/touch/VirtualInput.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using Mode = GameConstants::ControlMode;

namespace {

// The saved sensitivity and dead zone of a mode; the defaults when the list is short.
PlayerPreferences::ControlSensitivity Saved(Mode mode) {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // The saved list is indexed by the mode's numeric value, so reordering the enum would hand
    // each mode another one's settings.
    const auto index = static_cast<std::size_t>(mode);
    if (preferences && index < preferences->Prefs.Settings.ControlsSensitivity.size())
        return preferences->Prefs.Settings.ControlsSensitivity[index];
    return PlayerPreferences::SettingsData::DefaultSensitivity(mode);
}

// Without a shell the answer is None, which matches none of the screens tested below, so menu
// buttons and refreshes that depend on the screen do nothing.
UIManager::UIScreen CurrentScreen() {
    const UIManager* shell = UIManager::Instance();
    return shell ? shell->CurrentUIScreen() : UIManager::UIScreen::None;
}

void PlaySound(SoundNames name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(name);
}

void SendEvent(std::string_view name, const std::optional<AnalyticsData>& data = std::nullopt) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(name, data);
}

AnalyticsData ControllerData(const std::string& name, const std::string& hardwareName) {
    return {{std::string(AnalyticsConstants::ControllerName), name},
            {std::string(AnalyticsConstants::ControllerHardwareName), hardwareName}};
}

void ShowRig(const platform::Handle<TouchRig>& rig, bool shown) {
    if (TouchRig* touch = rig.Get()) touch->Show(shown);
}

}  // namespace

// With a dead zone of 0.2, an input of -0.5 gives (0.5 - 0.2) * 0.8 = 0.24, returned as -0.24. The
// result starts from 0 at the edge of the zone, so the steering does not jump there.
float CF2VOQManager::ApplyDeadZone(float value, float deadZone) {
    const float size = std::abs(value);
    if (size < deadZone) return 0.f;
    return (size - deadZone) * (1.f - deadZone) * (value < 0.f ? -1.f : 1.f);
}

platform::CarKit* CF2VOQManager::PlayerKit() {
    // The facade sits on the root of the player's car, beside its kit.
    const PlayerAPI* player = PlayerAPI::Instance();
    return player ? player->Owner().GetComponent<platform::CarKit>() : nullptr;
}

void CF2VOQManager::OnCreate() {
    VOQSingleton<CF2VOQManager>::OnCreate();
    // The player's axes read the touch rigs' ramps from now on, keys folded in.
    VirtualInput& axes = GetWorld().GetService<VirtualInput>();
    InputAxes::SetReader([&axes](std::string_view name) { return axes.GetAxis(name); });
}

void CF2VOQManager::OnFirstFrame() {
    ComponentHelpers::CheckReferenceSet(this, ArrowControl);
    ComponentHelpers::CheckReferenceSet(this, WheelControl);
    ComponentHelpers::CheckReferenceSet(this, TiltControl);
    ComponentHelpers::CheckReferenceSet(this, ArrowControlRectTransform);
    ComponentHelpers::CheckReferenceSet(this, WheelControlRectTransform);
    ComponentHelpers::CheckReferenceSet(this, TiltControlRectTransform);
    ComponentHelpers::CheckReferenceSet(this, SteeringWheelControl);
    GameControllers& controllers = GetWorld().GetService<GameControllers>();
    controllers.controllerConnected.Add(this, &CF2VOQManager::OnControllerConnected);
    controllers.controllerDisconnected.Add(this, &CF2VOQManager::OnControllerDisconnected);
    // Tells OnDestroy that there are handlers to remove; the object can be destroyed before its
    // first frame.
    subscribed_ = true;
}

void CF2VOQManager::OnDestroy() {
    // The reader holds a reference to this world's VirtualInput, so it is cleared before anything
    // else and even when nothing was subscribed.
    InputAxes::SetReader({});
    if (!subscribed_) return;
    // FindService can come back empty, and then there is nothing left to unsubscribe from.
    if (GameControllers* controllers = GetWorld().FindService<GameControllers>()) {
        controllers->controllerConnected.Remove(this, &CF2VOQManager::OnControllerConnected);
        controllers->controllerDisconnected.Remove(this, &CF2VOQManager::OnControllerDisconnected);
    }
}

// ---- control modes ----

void CF2VOQManager::SetControlMode(Mode mode) {
    controlMode_ = mode;
    ApplyControlMode();
}

// Clearing deviceSteer_ along with the flag keeps an old tilt or stick value from being written
// once the controls come back on. ApplyControlMode passes false because it still needs the mode.
void CF2VOQManager::DisableAllControls(bool resetControlMode) {
    if (resetControlMode) controlMode_.reset();
    areControlsOn_ = false;
    deviceSteer_.reset();
    ShowRig(ArrowControl, false);
    ShowRig(WheelControl, false);
    ShowRig(TiltControl, false);
}

void CF2VOQManager::ApplyControlMode() {
    DisableAllControls(false);
    // A controller takes precedence over any stored mode. The mode stays in controlMode_ and can
    // be applied later, but no rig is shown now.
    if (isControllerConnected_) {
        const auto saved = Saved(Mode::ExternalController);
        const float s = saved.Sensitivity;
        // Sensitivity runs either side of 0, which leaves the steering as it is. With the default
        // curves, 1 gives a multiplier of 2 and -1 gives 0.5.
        controllerSensitivityMultiplier_ = s >= 0.f ? 1.f + ExternalControllerHighSensitivityCurve.Evaluate(s)
                                                    : 1.f - ExternalControllerLowSensitivityCurve.Evaluate(std::abs(s));
        controllerDeadZone_ = saved.TiltDeadZonePercentage;
        VOQDebug::LogFormat("ExternalControllerSens: {0}. DeadZone: {1}", controllerSensitivityMultiplier_, controllerDeadZone_);
        return;
    }
    if (!controlMode_) return;
    platform::RectTransform* shown = nullptr;
    switch (*controlMode_) {
        case Mode::TiltSteering: {
            const auto saved = Saved(Mode::TiltSteering);
            ShowRig(TiltControl, true);
            tiltDeadZone_ = saved.TiltDeadZonePercentage;
            tiltSensitivitySetting_ = saved.Sensitivity;
            shown = TiltControlRectTransform.Get();
            break;
        }
        case Mode::VirtualWheel: {
            const float s = Saved(Mode::VirtualWheel).Sensitivity;
            ShowRig(WheelControl, true);
            // At sensitivity 1 the wheel's maximum turn is the default angle alone; at 0 the whole
            // delta is added to it.
            if (TouchWheel* wheel = SteeringWheelControl.Get())
                wheel->SetMaxTurnAngle(GameConstants::DEFAULT_STEERING_TURN_ANGLE_VALUE +
                                       (1.f - s) * GameConstants::STEERING_DELTA_ANGLE_VALUE);
            shown = WheelControlRectTransform.Get();
            break;
        }
        case Mode::DirectionalArrows: {
            const float s = Saved(Mode::DirectionalArrows).Sensitivity;
            ShowRig(ArrowControl, true);
            // Sensitivity 1 leaves the default ramp time alone, 0 adds the whole delta, and 0.5
            // adds half of it.
            const float rampUp =
                (GameConstants::DEFAULT_ARROW_SENSITIVITY_MS_VALUE + (1.f - s) * GameConstants::ARROW_SENSITIVITY_DELTA_MS_VALUE) / 1000.f;
            GetWorld()
                .GetService<VirtualInput>()
                .Axis(HORIZONTAL_BINDING)
                .SetRampTimes(rampUp, GameConstants::ARROW_SENSITIVITY_DECEL_MS_VALUE);
            shown = ArrowControlRectTransform.Get();
            break;
        }
        // This mode has no rig, so without a controller connected everything stays hidden.
        case Mode::ExternalController:
            return;
    }
    if (shown) GameConstants::OffsetRectTransfromIfIphoneX(*shown);
}

// ---- each frame ----

void CF2VOQManager::OnFrame() {
    // Polled before the checks below, because the first ready poll can change
    // isControllerConnected_, and the menu buttons have to work while the controls are off.
    PollController();
    if (isControllerConnected_ || !areControlsOn_) return;
    // An empty mode also compares unequal to tilt. Clearing the value here hands steering back to
    // the standard input; otherwise the physics step would go on writing the last tilt over the
    // arrows or the wheel.
    if (controlMode_ != Mode::TiltSteering) {
        deviceSteer_.reset();
        return;
    }
    const platform::Input* input = platform::Input::Current();
    const float x = input ? input->Acceleration().x : 0.f;
    // The saved tilt sensitivity is a gain: 1 leaves the shaped tilt as it is.
    WriteSteering(ApplyDeadZone(x, tiltDeadZone_) * tiltSensitivitySetting_);
}

void CF2VOQManager::OnPhysicsStep() {
    // A stored 0 is not the same as no value: a centred stick is still written, while an empty
    // value leaves the kit's steering alone.
    if (!deviceSteer_ || !areControlsOn_) return;
    if (platform::CarKit* kit = PlayerKit()) kit->SetSteer(*deviceSteer_);
}

// Writes to the kit at once and keeps the value for the physics steps. With no car the value is
// dropped, so a car that appears later does not start with stale steering.
void CF2VOQManager::WriteSteering(float steer) {
    platform::CarKit* kit = PlayerKit();
    if (!kit) {
        deviceSteer_.reset();
        return;
    }
    deviceSteer_ = steer;
    kit->SetSteer(steer);
}

// ---- the controller ----

void CF2VOQManager::TakeStockOfControllers(const ControllerPlayer& player) {
    // Set before looking at the pads, so that finding none also counts as done; later arrivals
    // come through OnControllerConnected.
    runOnce_ = true;
    const auto joysticks = player.Joysticks();
    isControllerConnected_ = !joysticks.empty();
    VOQDebug::LogFormat("1. ControllerB {0}", joysticks.size());
    if (!isControllerConnected_) return;
    for (const ControllerJoystick& joystick : joysticks) {
        VOQDebug::LogFormat("2. ControllerB {0} - {1}", joystick.name, joystick.hardwareName);
        if (joystick.hardwareName.find("Controller") == std::string::npos) isControllerConnected_ = false;
        SendEvent(AnalyticsConstants::ControllerConnected, ControllerData(joystick.name, joystick.hardwareName));
    }
}

void CF2VOQManager::PollController() {
    GameControllers& controllers = GetWorld().GetService<GameControllers>();
    // Until the controller layer is ready nothing is read, and runOnce_ stays false so that stock
    // is taken on the first ready frame.
    if (!controllers.IsReady()) return;
    const ControllerPlayer player = controllers.GetPlayer(0);
    if (!runOnce_) TakeStockOfControllers(player);
    if (!isControllerConnected_) return;
    if (PlayerAPI::Instance() && areControlsOn_) {
        WriteSteering(ApplyDeadZone(player.GetAxis(ControllerActions::STEERING), controllerDeadZone_) * controllerSensitivityMultiplier_);
        // The larger of pedal and button wins: a trigger at 0.4 with the full-brake button held
        // gives 1. The throttle works the same way.
        brakeInput_ = std::max(player.GetAxis(ControllerActions::BRAKE), player.GetButton(ControllerActions::FULL_BRAKE) ? 1.f : 0.f);
        throttelInput_ =
            std::max(player.GetAxis(ControllerActions::THROTTLE), player.GetButton(ControllerActions::FULL_THROTTLE) ? 1.f : 0.f);
        const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
        if (player.GetButtonDown(ControllerActions::CLEAN_VISOR) && preferences && preferences->Prefs.Settings.IsScreenDirtOn)
            raceScreenVisor.Raise();
    }
    // The menu buttons work without a car too, in the menus around a race.
    const UIManager::UIScreen screen = CurrentScreen();
    if (screen == UIManager::UIScreen::InGame && player.GetButtonDown(ControllerActions::CHANGE_CAMERA)) raceScreenCamera.Raise();
    // One button, two meanings: it pauses a running race, and on the race options screen it acts
    // as the top bar's home button.
    if (player.GetButtonDown(ControllerActions::MENU)) {
        VOQDebug::Log("Menu button pressed");
        if (screen == UIManager::UIScreen::InGame)
            raceScreenPause.Raise();
        else if (screen == UIManager::UIScreen::RaceOptionsScreen)
            topBarHome.Raise();
    }
    // The screen was read once above, so a pause raised in this same poll cannot make this test
    // pass and resume the race at once.
    if (player.GetButtonDown(ControllerActions::BACK) && screen == UIManager::UIScreen::RaceOptionsScreen) {
        VOQDebug::Log("Back button pressed");
        topBarResume.Raise();
    }
}

// Brings the connection flag up to date before raising any event, so that a handler asking
// IsControllerConnected gets the new answer. Screens other than the three listed are not told.
void CF2VOQManager::RefreshControlsDisplay() {
    isControllerConnected_ = GetWorld().GetService<GameControllers>().GetPlayer(0).JoystickCount() > 0;
    // Without this the physics step would hold the car at the last stick position after the pad is
    // gone.
    if (!isControllerConnected_) deviceSteer_.reset();
    switch (CurrentScreen()) {
        case UIManager::UIScreen::InGame:
            raceScreenPause.Raise();
            break;
        case UIManager::UIScreen::RaceSetup:
            raceSetupRefresh.Raise();
            break;
        case UIManager::UIScreen::RaceOptionsScreen:
            raceOptionsRefresh.Raise();
            break;
        default:
            break;
    }
}

void CF2VOQManager::OnControllerConnected(const ControllerJoystick& joystick) {
    VOQDebug::LogFormat("Controller connected {0} - {1} ", joystick.name, joystick.hardwareName);
    // Refreshed ahead of the sound and the analytics event, so the flag and the screens are
    // already up to date when those go out.
    RefreshControlsDisplay();
    PlaySound(SoundNames::ConnectController);
    SendEvent(AnalyticsConstants::ControllerConnected, ControllerData(joystick.name, joystick.hardwareName));
}

void CF2VOQManager::OnControllerDisconnected(const ControllerJoystick&) {
    VOQDebug::Log("Controller disconnected");
    RefreshControlsDisplay();
    PlaySound(SoundNames::DisconnectController);
    SendEvent(AnalyticsConstants::ControllerDisconnected);
}

void CF2VOQManager::VibrateSoftImpact() {
    // Goes by the connection flag, so it does nothing while touch or tilt is the input in use.
    if (isControllerConnected_) GetWorld().GetService<GameControllers>().GetPlayer(0).Vibrate(SOFT_IMPACT_STRENGTH, SOFT_IMPACT_SECONDS);
}

void CF2VOQManager::VibrateHardImpact() {
    if (isControllerConnected_) GetWorld().GetService<GameControllers>().GetPlayer(0).Vibrate(HARD_IMPACT_STRENGTH, HARD_IMPACT_SECONDS);
}
