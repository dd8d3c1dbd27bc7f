#pragma once

#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "ui/UIScreen.h"

class InputControlMode;

namespace platform {
class CanvasGroup;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace platform

/// The race options screen, which is also the pause screen during a race.
///
/// It edits the control mode and each mode's sensitivity (or, with a controller
/// connected, the controller's), the steering assist, and the current race type's laps,
/// AI count and AI level; every change is stored at once and schedules the debounced
/// save. It keeps none of these values: every show reads them back from the preferences.
/// In a race (while the player's car facade exists) the laps and AI sliders hide, the
/// effects sounds are silenced while it shows, and an assist change reaches the car at
/// once. Main thread only.
class RaceOptionsUI : public UIScreen {
public:
    static constexpr const char* SENSITIVITY_TEXT = "Sensitivity: <color=#e9a70c>{0:0.0}</color>";
    static constexpr const char* DEAD_ZONE_TEXT = "Dead Zone: <color=#e9a70c>{0:0} {1}</color>";
    static constexpr const char* LAPS_TEXT = "Laps: <color=#e9a70c>{0}</color>";
    static constexpr const char* AI_QUANTITY_TEXT = "AI Quantity: <color=#e9a70c>{0}</color>";
    static constexpr const char* AI_LEVEL_TEXT = "AI Level: <color=#e9a70c>{0}</color>";
    static constexpr float DIMMED_ALPHA = 0.25f;  ///< of a group or slider that does not apply

    // ---- touch controls ----
    platform::Handle<platform::SceneObject> DefaultControlsParent;  ///< shown while no controller is connected
    platform::Handle<platform::SceneObject> ControlsToggleGroup;    ///< the control-mode toggles lie below it
    std::vector<platform::Handle<InputControlMode>> InputControlModes;
    platform::Handle<platform::Slider> DeadZoneSensitivitySlider;
    platform::Handle<platform::Text> DeadZoneSensitivitySliderText;
    platform::Handle<platform::Slider> TiltSensitivitySlider;
    platform::Handle<platform::Text> TiltSensitivitySliderText;
    platform::Handle<platform::Slider> ArrowSensitivitySlider;
    platform::Handle<platform::Text> ArrowSensitivitySliderText;
    platform::Handle<platform::Slider> SteeringSensitivitySlider;
    platform::Handle<platform::Text> SteeringSensitivitySliderText;
    // ---- game controller ----
    platform::Handle<platform::SceneObject> ExternalControllerParent;  ///< shown while a controller is connected
    platform::Handle<platform::Slider> ControllerDeadZoneSlider;
    platform::Handle<platform::Slider> ExternalControllerSensitivitySlider;
    platform::Handle<platform::Text> ControllerDeadZoneSliderValueText;
    platform::Handle<platform::Text> ExternalControllerSensitivityValueText;
    // ---- steering assist ----
    platform::Handle<platform::Toggle> FullAssistToggle;
    platform::Handle<platform::Toggle> NormalAssistToggle;
    platform::Handle<platform::Toggle> LimitedAssistToggle;
    platform::Handle<platform::Toggle> NoAssistToggle;
    platform::Handle<platform::Text> FullAssistToggleText;
    platform::Handle<platform::Text> NormalAssistToggleText;
    platform::Handle<platform::Text> LimitedAssistToggleText;
    platform::Handle<platform::Text> NoAssistToggleText;
    platform::Color SelectedAssistToggleTextColor{1.f, 0.84f, 0.31f, 1.f};  ///< the ticked level's label
    // ---- race ----
    platform::Handle<platform::Slider> LapsSlider;
    platform::Handle<platform::Text> NumberOfLapsText;
    platform::Handle<platform::CanvasGroup> AIDifficultyGroup;
    platform::Handle<platform::Slider> AIDifficultySlider;
    platform::Handle<platform::Text> AIDifficultySliderText;
    platform::Handle<platform::CanvasGroup> AIQuantityGroup;
    platform::Handle<platform::Slider> AIQuantitySlider;
    platform::Handle<platform::Text> AIQuantitySliderText;
    // ---- online ----
    /// Whether the online race about to be created is private.
    bool IsPrivateToggleTicked() const { return isPrivateToggleTicked_; }
    /// The private race's password; empty for a public race.
    const std::string& GeneratedPassword() const { return generatedPassword_; }

    /// Nothing when `state` is the shown state. Showing reads every control back and, in
    /// a race, silences the effects; hiding gives the effects their level again.
    void Show(bool state);
    /// Sets every control from the preferences; also run when a controller comes or goes
    /// while this screen is current.
    void RefreshVisuals();

    /// A control-mode toggle turned on: the sensitivity controls follow the mode, and
    /// the mode is saved as the preferred one.
    void UpdateSelectedInputMode(GameConstants::ControlMode controlModeInstance);

    /// Shows the controller's or the touch modes' sensitivity controls, with only the
    /// chosen mode's sliders usable.
    void RefreshSensitivityToggle(GameConstants::ControlMode preferredControlMode);

    /// The laps a slider value stands for: the nearest multiple of five (halves to the
    /// even multiple) within the lap range.
    static int SnapLaps(float lapsValue);
    /// The dead-zone line for `degrees`.
    static std::string DeadZoneText(float degrees);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool InRace();
    void RefreshSteerAssistVisuals();
    void RefreshTiltTexts();
    void RefreshAILevelText();
    void RefreshAIQuantityText();
    void RefreshLapsText();
    void ApplyRaceRowsVisibility();
    void SetSliderUsable(platform::Slider* slider, platform::CanvasGroup* group, bool usable);

    void OnControlGroupToggleChanged(bool isOn);
    void OnArrowValueChanged(float value);
    void OnSteeringValueChanged(float value);
    void OnTiltValueChanged(float value);
    void OnDeadZoneValueChanged(float value);
    void OnExternalControllerSenstivityValueChanged(float value);
    void OnControllerDeadZoneValueChanged(float value);
    void OnAILevelSliderChanged(float value);
    void OnAIQuantitySliderChanged(float value);
    void OnLapsValueChanged(float lapsValue);
    void OnFullAssistToggleSelected(bool isOn);
    void OnNormalAssistToggleSelected(bool isOn);
    void OnLimitedAssistToggleSelected(bool isOn);
    void OnNoAssistToggleSelected(bool isOn);
    void SelectAssist(bool isOn, GameConstants::SteeringAssistState assist);

    platform::Handle<platform::CanvasGroup> _tiltSensitivitySliderGroup;
    platform::Handle<platform::CanvasGroup> _arrowSensitivitySliderGroup;
    platform::Handle<platform::CanvasGroup> _steeringSensitivitySliderGroup;
    platform::Handle<platform::CanvasGroup> _deadZoneSensitivitySliderGroup;
    std::vector<platform::Handle<platform::Toggle>> _controlsToggleGroup;
    bool isPrivateToggleTicked_ = false;
    std::string generatedPassword_;
};
