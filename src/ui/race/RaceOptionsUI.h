#pragma once

#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "ui/UIScreen.h"

class InputControlMode;

namespace platform {
class Button;
class CanvasGroup;
class Image;
class InputField;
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
///
/// For an online race it also names the race about to be created and makes it private
/// with a password: the name is saved in the preferences, the private switch and the
/// password are only held here, for the race setup screen to create the room with. In a
/// race they show as read-only lines. The race name and the password are drawn literally.
class RaceOptionsUI : public UIScreen {
public:
    static constexpr const char* SENSITIVITY_TEXT = "Sensitivity: <color=#e9a70c>{0:0.0}</color>";
    static constexpr const char* DEAD_ZONE_TEXT = "Dead Zone: <color=#e9a70c>{0:0} {1}</color>";
    static constexpr const char* LAPS_TEXT = "Laps: <color=#e9a70c>{0}</color>";
    static constexpr const char* AI_QUANTITY_TEXT = "Opponents: <color=#e9a70c>{0}</color>";
    static constexpr const char* AI_LEVEL_TEXT = "AI level: <color=#e9a70c>{0}</color>";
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
    static constexpr const char* RACE_NAME_LABEL_TEXT = "Race Name:";
    static constexpr const char* PRIVATE_RACE_LABEL_TEXT = "Private Race:";
    static constexpr const char* PRIVATE_RACE_IN_RACE_TEXT = "Private Race: <color=#e9a70c>{0}</color>";
    /// The value colour of the lines above, also of the race name and the password, which
    /// are drawn literally in it.
    inline static const platform::Color VALUE_TEXT_COLOR = platform::Color::FromHex(0xe9a70c);
    inline static const platform::Vec2 PRIVATE_TOGGLE_ON_ANCHORED_POSITION{10.f, -0.8f};
    inline static const platform::Vec2 PRIVATE_TOGGLE_OFF_ANCHORED_POSITION{-10.f, -0.8f};

    platform::Handle<platform::SceneObject> MPRaceNameGo;
    /// "Race Name:"; in a race the race name itself.
    platform::Handle<platform::Text> RaceNameLabelText;
    platform::Handle<platform::InputField> RaceNameField;
    platform::Handle<platform::SceneObject> PrivateRaceGo;
    /// "Private Race:"; in a race with "Yes" or "No".
    platform::Handle<platform::Text> PrivateRaceLabelText;
    platform::Handle<platform::Button> PrivateToggleButton;
    platform::Handle<platform::Image> PrivateToggleSelection;  ///< the switch's knob
    platform::Color PrivateToggleOnColour{0.65f, 0.94f, 0.03f, 1.f};
    platform::Color PrivateToggleOffColour{0.64f, 0.67f, 0.71f, 1.f};
    /// The password line, shown for a private race outside a race.
    platform::Handle<platform::SceneObject> PasswordSectionGo;
    /// The password itself, after the line's caption.
    platform::Handle<platform::Text> PasswordText;
    platform::Handle<platform::Button> SetPasswordButton;
    platform::Handle<platform::SceneObject> PasswordPopupBg;
    /// Its character limit is the length a typed password must reach.
    platform::Handle<platform::InputField> PasswordField;
    platform::Handle<platform::Button> ClosePasswordPopupButton;
    platform::Handle<platform::Button> ConfirmPasswordButton;
    platform::Handle<platform::Button> CancelButton;

    /// Whether the online race about to be created is private.
    bool IsPrivateToggleTicked() const { return isPrivateToggleTicked_; }
    /// The private race's password; empty for a public race.
    const std::string& GeneratedPassword() const { return generatedPassword_; }

    // The online section's handlers, attached with the others.
    /// The end of editing the race name: saved (with the next save), and an empty name shows the default.
    void OnRaceNameFieldEdited(const std::string& raceName);
    void OnPrivateToggleButtonClicked();
    void OnSetPasswordButtonClicked();
    void OnPasswordTextValueChanged(const std::string& passwordEntered);
    void OnConfirmPasswordButtonClicked();
    void OnClosePasswordPopupButtonClicked();
    void OnCancelButtonClicked();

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
    // The online section (RaceOptionsUIOnline.cpp).
    void RefreshOnlineSection();
    void RefreshRaceName();
    void RefreshPrivateToggleButtonState(bool ticked);
    void ShowPasswordPopup(bool show);
    void AttachOnlineHandlers();
    void DetachOnlineHandlers();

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
    std::string _lastRaceNameEntered;
    platform::Color raceNameLabelColour_{1.f, 1.f, 1.f, 1.f};  ///< the label's own colour, outside a race
};
