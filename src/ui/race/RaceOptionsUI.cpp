/*
 * Keeps the widgets of the race options screen in step with the player's preferences, in both
 * directions. On a show, or when the controls manager raises its refresh event, RefreshVisuals
 * loads the stored values into the widgets, mostly through silent setters so that loading does not
 * look like a user's change. In the other direction, the handlers attached in OnEnable rewrite the
 * line beside a control, hand the new value to the preferences and play a sound. OnCreate has to
 * run first, because OnEnable walks the toggle list it gathers and the usable or dimmed look needs
 * the canvas groups it finds. Most widget handles are checked before use, so a layout may leave
 * controls out.
 */
#include "ui/race/RaceOptionsUI.h"

#include <algorithm>
#include <cmath>

#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "core/util/SliderHelpers.h"
#include "core/util/ToggleHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/ScreenHelpers.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputControlMode.h"

using ControlMode = GameConstants::ControlMode;
using RaceType = GameConstants::RaceType;
using SteeringAssistState = GameConstants::SteeringAssistState;
using VOQ::Util::Helpers::EnumHelpers;
using VOQ::Util::Helpers::SliderHelpers;
using VOQ::Util::Helpers::ToggleHelpers;

using ScreenHelpers::Play;
using ScreenHelpers::SetText;

namespace {

// The whole object is switched, not just the component, so everything on and below it goes too. A
// missing component is skipped.
void ShowObjectOf(platform::Component* component, bool shown) {
    if (component) component->Owner().SetActive(shown);
}

// Goes through the silent helper because the sliders' own handlers would store the value again and
// play the slider sound. Used when values come from the preferences, not from the player.
void Load(platform::Handle<platform::Slider>& slider, float value) {
    if (platform::Slider* control = slider.Get()) SliderHelpers::SilentValueChange(*control, value);
}

// A slider missing from the layout reads as 0, so the text lines built from it show 0 rather than
// failing.
float ValueOf(const platform::Handle<platform::Slider>& slider) {
    const platform::Slider* control = slider.Get();
    return control ? control->Value() : 0.f;
}

void SetRange(platform::Handle<platform::Slider>& slider, float low, float high) {
    platform::Slider* control = slider.Get();
    if (!control) return;
    control->SetMinValue(low);
    control->SetMaxValue(high);
}

// The stored list is indexed by the mode's numeric value. Without a preferences manager, or when
// the list is too short to hold this mode, the mode's default is returned, so callers need no
// check of their own.
PlayerPreferences::ControlSensitivity Sensitivity(ControlMode mode) {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    const auto index = static_cast<std::size_t>(mode);
    if (!preferences || index >= preferences->Prefs.Settings.ControlsSensitivity.size())
        return PlayerPreferences::SettingsData::DefaultSensitivity(mode);
    return preferences->Prefs.Settings.ControlsSensitivity[index];
}

bool ControllerConnected() {
    const CF2VOQManager* controls = CF2VOQManager::Instance();
    return controls && controls->IsControllerConnected();
}

// The slider's own canvas group, else the group of the row it sits in, else a new one on it.
platform::CanvasGroup* GroupOn(platform::Slider* slider) {
    // Two sliders in one row without groups of their own end up with the same row group. The last
    // SetSliderUsable call for either then decides how the whole row looks, so such sliders should
    // become usable under the same mode.
    if (!slider) return nullptr;
    if (platform::CanvasGroup* own = slider->Owner().GetComponent<platform::CanvasGroup>()) return own;
    if (platform::SceneObject* row = slider->Owner().Parent())
        if (platform::CanvasGroup* shared = row->GetComponent<platform::CanvasGroup>()) return shared;
    // Adding a group changes the slider's object for good; later lookups then find it as the
    // slider's own.
    return &slider->Owner().AddComponent<platform::CanvasGroup>();
}

}  // namespace

bool RaceOptionsUI::InRace() {
    return PlayerAPI::Instance() != nullptr;
}

int RaceOptionsUI::SnapLaps(float lapsValue) {
    // Worked values, within the lap range: 13 / 5 = 2.6 rounds to 3 and gives 15; 12.5 / 5 = 2.5
    // goes to the even 2 and gives 10; 17.5 / 5 = 3.5 goes to 4 and gives 20. The clamp comes
    // after the rounding, so a value near an end of the range yields the limit itself.
    const float fifths = std::nearbyint(lapsValue / 5.f);  // the default rounding mode sends halves to even
    return std::clamp(static_cast<int>(fifths) * 5, GameConstants::MIN_LAP_VALUE, GameConstants::MAX_LAP_VALUE);
}

std::string RaceOptionsUI::DeadZoneText(float degrees) {
    // The format shows whole degrees and takes the noun as its second argument: 1 reads "1 degree"
    // and 5 reads "5 degrees".
    return platform::Format(DEAD_ZONE_TEXT, degrees, degrees == 1.f ? "degree" : "degrees");
}

void RaceOptionsUI::OnCreate() {
    // Emptied first so that a second run cannot list a toggle twice, which would attach its
    // handler twice in OnEnable.
    _controlsToggleGroup.clear();
    if (platform::SceneObject* group = ControlsToggleGroup.Get())
        for (platform::Toggle* toggle : group->GetComponentsInChildren<platform::Toggle>(true)) _controlsToggleGroup.emplace_back(toggle);
    // The groups are looked up once and kept, since SetSliderUsable needs them at each change of
    // mode. A slider that is missing leaves its group null, which SetSliderUsable accepts.
    _tiltSensitivitySliderGroup = GroupOn(TiltSensitivitySlider.Get());
    _arrowSensitivitySliderGroup = GroupOn(ArrowSensitivitySlider.Get());
    _steeringSensitivitySliderGroup = GroupOn(SteeringSensitivitySlider.Get());
    _deadZoneSensitivitySliderGroup = GroupOn(DeadZoneSensitivitySlider.Get());
    // These limits replace whatever the layout holds, so they are changed in GameConstants. The
    // two AI sliders get no range here and keep the one they come with.
    SetRange(ArrowSensitivitySlider, GameConstants::MIN_SENSITIVITY, GameConstants::MAX_SENSITIVITY);
    SetRange(SteeringSensitivitySlider, GameConstants::MIN_SENSITIVITY, GameConstants::MAX_SENSITIVITY);
    SetRange(TiltSensitivitySlider, GameConstants::MIN_SENSITIVITY, GameConstants::MAX_TILT_SENSITIVITY);
    SetRange(DeadZoneSensitivitySlider, GameConstants::MIN_DEAD_ZONE_ANGLE, GameConstants::MAX_DEAD_ZONE_ANGLE);
    SetRange(ExternalControllerSensitivitySlider, GameConstants::MIN_EXTERNAL_CONTROLLER_SENSITIVITY,
             GameConstants::MAX_EXTERNAL_CONTROLLER_SENSITIVITY);
    SetRange(ControllerDeadZoneSlider, 0.f, GameConstants::MAX_CONTROLLER_DEAD_ZONE_ANGLE);
    SetRange(LapsSlider, static_cast<float>(GameConstants::MIN_LAP_VALUE), static_cast<float>(GameConstants::MAX_LAP_VALUE));
    // Taken while the label still has its layout colour. During a race the same label shows the
    // race name in the value colour, so the original has to be remembered for use outside a race.
    if (const platform::Text* label = RaceNameLabelText.Get()) raceNameLabelColour_ = label->GetColor();
}

// Asking for the state already shown does nothing, so a repeated show neither reloads the controls
// nor touches the sound.
void RaceOptionsUI::Show(bool state) {
    if (state == IsShowing()) return;
    // Stored first, so that the refresh's own reactions see the screen as shown.
    SetShowing(state);
    AudioManager* audio = AudioManager::Instance();
    if (state) {
        RefreshVisuals();
        // Outside a race the argument is false, so opening the options from the menus leaves the
        // effects audible. Hiding passes false in either case, which also covers a race that ended
        // while the screen was up.
        if (audio) audio->PauseSFXBus(InRace());
    } else if (audio) {
        audio->PauseSFXBus(false);
    }
}

// Two rules overlap here. The sliders can only be used before a race, and the AI ones not in hot
// laps; the AI groups vanish in multiplayer and are merely dimmed in hot laps. For example, hot
// laps before the start shows the laps slider, no AI sliders, and both AI groups at an alpha of
// 0.25.
void RaceOptionsUI::ApplyRaceRowsVisibility() {
    const bool inRace = InRace();
    const RaceType race = PlayerPreferencesManager::CurrentRaceMode();
    ShowObjectOf(LapsSlider.Get(), !inRace);
    ShowObjectOf(AIDifficultySlider.Get(), !inRace && race != RaceType::HotLaps);
    ShowObjectOf(AIQuantitySlider.Get(), !inRace && race != RaceType::HotLaps);
    for (platform::CanvasGroup* group : {AIDifficultyGroup.Get(), AIQuantityGroup.Get()}) {
        if (!group) continue;
        group->Owner().SetActive(race != RaceType::MultiPlayer);
        group->SetAlpha(race == RaceType::HotLaps ? DIMMED_ALPHA : 1.f);
    }
}

void RaceOptionsUI::RefreshVisuals() {
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // Without preferences there is nothing to show, and the controls keep what they last held.
    if (!preferences) return;
    ApplyRaceRowsVisibility();

    // Not silent: the toggle that turns on reports its mode again, as a tap would.
    const ControlMode saved = preferences->Prefs.Settings.PreferedControlMode;
    // The comparison uses the copy taken above because a toggle's report can store a new preferred
    // mode while this loop is still running. Comparing with the live preference could then turn on
    // a different toggle halfway through.
    for (auto& entry : InputControlModes) {
        InputControlMode* mode = entry.Get();
        if (!mode) continue;
        if (platform::Toggle* toggle = mode->InputControlModeToggle.Get()) toggle->SetIsOn(mode->ControlModeInstance == saved);
    }
    // Called directly as well, since the sliders must match the mode even if no toggle changed and
    // so none reported. The preference is read afresh here because a report may have written it.
    RefreshSensitivityToggle(preferences->Prefs.Settings.PreferedControlMode);

    Load(SteeringSensitivitySlider, Sensitivity(ControlMode::VirtualWheel).Sensitivity);
    // The text is built from the slider, not from the preference, so that the two agree whatever
    // the slider made of the loaded value.
    SetText(SteeringSensitivitySliderText, platform::Format(SENSITIVITY_TEXT, ValueOf(SteeringSensitivitySlider)));
    Load(TiltSensitivitySlider, Sensitivity(ControlMode::TiltSteering).Sensitivity);
    // The dead zone is stored as a fraction and shown times 100: a stored 0.05 puts the slider at
    // 5 and the line reads "5 degrees". The controller's dead zone further down is loaded the same
    // way.
    Load(DeadZoneSensitivitySlider, Sensitivity(ControlMode::TiltSteering).TiltDeadZonePercentage * 100.f);
    // Waits until both tilt sliders are loaded, because it rewrites both lines from them.
    RefreshTiltTexts();
    Load(ArrowSensitivitySlider, Sensitivity(ControlMode::DirectionalArrows).Sensitivity);
    SetText(ArrowSensitivitySliderText, platform::Format(SENSITIVITY_TEXT, ValueOf(ArrowSensitivitySlider)));
    Load(ExternalControllerSensitivitySlider, Sensitivity(ControlMode::ExternalController).Sensitivity);
    SetText(ExternalControllerSensitivityValueText, platform::Format(SENSITIVITY_TEXT, ValueOf(ExternalControllerSensitivitySlider)));
    Load(ControllerDeadZoneSlider, Sensitivity(ControlMode::ExternalController).TiltDeadZonePercentage * 100.f);
    SetText(ControllerDeadZoneSliderValueText, DeadZoneText(ValueOf(ControllerDeadZoneSlider)));
    Load(AIDifficultySlider, static_cast<float>(preferences->GetAIDifficulty()));
    RefreshAILevelText();
    Load(AIQuantitySlider, static_cast<float>(preferences->GetAIQuantity()));
    RefreshAIQuantityText();
    Load(LapsSlider, static_cast<float>(preferences->GetNumberOfLaps()));
    RefreshLapsText();

    const SteeringAssistState assist = preferences->Prefs.Settings.SteerAssist;
    const std::pair<platform::Toggle*, SteeringAssistState> assists[] = {{FullAssistToggle.Get(), SteeringAssistState::FullAssist},
                                                                         {NormalAssistToggle.Get(), SteeringAssistState::NormalAssist},
                                                                         {LimitedAssistToggle.Get(), SteeringAssistState::LimitedAssist},
                                                                         {NoAssistToggle.Get(), SteeringAssistState::NoAssist}};
    // Silent, unlike the control modes above: a report here would reach SelectAssist and write the
    // level back in the middle of the refresh.
    for (const auto& [toggle, level] : assists)
        if (toggle) ToggleHelpers::SilentValueChange(*toggle, level == assist);
    // Has to follow the loop, because the label colours are read from the toggles and not from the
    // stored level.
    RefreshSteerAssistVisuals();
    RefreshOnlineSection();
}

// The sliders follow the mode passed in, not the stored one, so they respond even when there is no
// preferences manager to save it.
void RaceOptionsUI::UpdateSelectedInputMode(ControlMode controlModeInstance) {
    RefreshSensitivityToggle(controlModeInstance);
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->SetPreferredInputMode(controlModeInstance);
}

void RaceOptionsUI::RefreshSensitivityToggle(ControlMode preferredControlMode) {
    const bool controller = ControllerConnected();
    if (platform::SceneObject* touch = DefaultControlsParent.Get()) touch->SetActive(!controller);
    if (platform::SceneObject* pad = ExternalControllerParent.Get()) pad->SetActive(controller);
    // The touch sliders are hidden while a controller is connected, so their state is left as it
    // was. When the controller goes, the refresh event brings RefreshVisuals back here and they
    // are set for the current mode.
    if (controller) return;
    // Tilt steering is the one mode with two sliders, sensitivity and dead zone. With the virtual
    // wheel chosen, for example, only the steering slider stays usable and the other three are
    // dimmed.
    const bool tilt = preferredControlMode == ControlMode::TiltSteering;
    SetSliderUsable(TiltSensitivitySlider.Get(), _tiltSensitivitySliderGroup.Get(), tilt);
    SetSliderUsable(DeadZoneSensitivitySlider.Get(), _deadZoneSensitivitySliderGroup.Get(), tilt);
    SetSliderUsable(ArrowSensitivitySlider.Get(), _arrowSensitivitySliderGroup.Get(),
                    preferredControlMode == ControlMode::DirectionalArrows);
    SetSliderUsable(SteeringSensitivitySlider.Get(), _steeringSensitivitySliderGroup.Get(),
                    preferredControlMode == ControlMode::VirtualWheel);
}

// An unusable slider stays visible but dimmed, takes no input and loses its handle, so its value
// can still be read. Group and slider are checked separately, so either may be missing.
void RaceOptionsUI::SetSliderUsable(platform::Slider* slider, platform::CanvasGroup* group, bool usable) {
    if (group) {
        group->SetInteractable(usable);
        group->SetBlocksRaycasts(usable);
        group->SetAlpha(usable ? 1.f : DIMMED_ALPHA);
    }
    if (slider)
        if (platform::RectTransform* handle = slider->HandleRect()) handle->Owner().SetActive(usable);
}

void RaceOptionsUI::RefreshTiltTexts() {
    SetText(TiltSensitivitySliderText, platform::Format(SENSITIVITY_TEXT, ValueOf(TiltSensitivitySlider)));
    SetText(DeadZoneSensitivitySliderText, DeadZoneText(ValueOf(DeadZoneSensitivitySlider)));
}

void RaceOptionsUI::RefreshAILevelText() {
    // The slider's value is cut to an integer and taken as the enum's number, so the slider's
    // range has to stay within the enum's values.
    const auto level = static_cast<GameConstants::AIDifficulty>(static_cast<int>(ValueOf(AIDifficultySlider)));
    SetText(AIDifficultySliderText, platform::Format(AI_LEVEL_TEXT, EnumHelpers::Name(level)));
}

void RaceOptionsUI::RefreshAIQuantityText() {
    // Hot laps has no opponents, so the line says 0 while the slider and the preference keep their
    // count. With 7 stored, the line reads 0 in hot laps and 7 again in a single race.
    const bool hotLaps = PlayerPreferencesManager::CurrentRaceMode() == RaceType::HotLaps;
    SetText(AIQuantitySliderText, platform::Format(AI_QUANTITY_TEXT, hotLaps ? 0 : static_cast<int>(ValueOf(AIQuantitySlider))));
}

void RaceOptionsUI::RefreshLapsText() {
    SetText(NumberOfLapsText, platform::Format(LAPS_TEXT, static_cast<int>(ValueOf(LapsSlider))));
}

// Runs after a player's choice and at the end of loading the toggles, so a refresh also plays the
// select sound and asks for a save. The toggles and the stored level must both be up to date
// before the call.
void RaceOptionsUI::RefreshSteerAssistVisuals() {
    // SetAssists is given no level, so the new one has to be in the preferences by now;
    // SelectAssist stores it first for this reason.
    if (InRace())
        if (PlayerAPI* player = PlayerAPI::Instance()) player->SetAssists();
    const std::pair<platform::Toggle*, platform::Text*> labels[] = {{FullAssistToggle.Get(), FullAssistToggleText.Get()},
                                                                    {NormalAssistToggle.Get(), NormalAssistToggleText.Get()},
                                                                    {LimitedAssistToggle.Get(), LimitedAssistToggleText.Get()},
                                                                    {NoAssistToggle.Get(), NoAssistToggleText.Get()}};
    for (const auto& [toggle, label] : labels)
        if (toggle && label) label->SetColor(toggle->IsOn() ? SelectedAssistToggleTextColor : platform::Color{1.f, 1.f, 1.f, 1.f});
    Play(SoundNames::select);
    // SelectAssist writes the setting's field directly instead of through a setter, so the save
    // has to be asked for here.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SavePlayerPrefChanges();
}

// Whatever is attached here must be taken off in OnDisable. A control added to one of these tables
// needs its entry there as well, or enabling the screen again would attach its handler a second
// time.
void RaceOptionsUI::OnEnable() {
    for (auto& entry : _controlsToggleGroup)
        if (platform::Toggle* toggle = entry.Get()) toggle->onValueChanged.Add(this, &RaceOptionsUI::OnControlGroupToggleChanged);
    // Pairing each slider with its handler in one table lets a single loop attach them and skip
    // the ones the layout lacks.
    const std::pair<platform::Slider*, void (RaceOptionsUI::*)(float)> sliders[] = {
        {ArrowSensitivitySlider.Get(), &RaceOptionsUI::OnArrowValueChanged},
        {SteeringSensitivitySlider.Get(), &RaceOptionsUI::OnSteeringValueChanged},
        {TiltSensitivitySlider.Get(), &RaceOptionsUI::OnTiltValueChanged},
        {DeadZoneSensitivitySlider.Get(), &RaceOptionsUI::OnDeadZoneValueChanged},
        {ExternalControllerSensitivitySlider.Get(), &RaceOptionsUI::OnExternalControllerSenstivityValueChanged},
        {ControllerDeadZoneSlider.Get(), &RaceOptionsUI::OnControllerDeadZoneValueChanged},
        {AIDifficultySlider.Get(), &RaceOptionsUI::OnAILevelSliderChanged},
        {AIQuantitySlider.Get(), &RaceOptionsUI::OnAIQuantitySliderChanged},
        {LapsSlider.Get(), &RaceOptionsUI::OnLapsValueChanged}};
    for (const auto& [slider, handler] : sliders)
        if (slider) slider->onValueChanged.Add(this, handler);
    const std::pair<platform::Toggle*, void (RaceOptionsUI::*)(bool)> assists[] = {
        {FullAssistToggle.Get(), &RaceOptionsUI::OnFullAssistToggleSelected},
        {NormalAssistToggle.Get(), &RaceOptionsUI::OnNormalAssistToggleSelected},
        {LimitedAssistToggle.Get(), &RaceOptionsUI::OnLimitedAssistToggleSelected},
        {NoAssistToggle.Get(), &RaceOptionsUI::OnNoAssistToggleSelected}};
    for (const auto& [toggle, handler] : assists)
        if (toggle) toggle->onValueChanged.Add(this, handler);
    // RefreshVisuals itself is the handler, so a controller coming or going reloads all the
    // controls, not only the sensitivity part.
    if (CF2VOQManager* controls = CF2VOQManager::Instance()) controls->raceOptionsRefresh.Add(this, &RaceOptionsUI::RefreshVisuals);
    AttachOnlineHandlers();
}

void RaceOptionsUI::OnDisable() {
    for (auto& entry : _controlsToggleGroup)
        if (platform::Toggle* toggle = entry.Get()) toggle->onValueChanged.RemoveAll(this);
    // RemoveAll drops whatever this screen attached to a control, so the handlers need not be
    // named again; a new slider only has to be added to this list.
    for (platform::Slider* slider : {ArrowSensitivitySlider.Get(), SteeringSensitivitySlider.Get(), TiltSensitivitySlider.Get(),
                                     DeadZoneSensitivitySlider.Get(), ExternalControllerSensitivitySlider.Get(),
                                     ControllerDeadZoneSlider.Get(), AIDifficultySlider.Get(), AIQuantitySlider.Get(), LapsSlider.Get()})
        if (slider) slider->onValueChanged.RemoveAll(this);
    for (platform::Toggle* toggle : {FullAssistToggle.Get(), NormalAssistToggle.Get(), LimitedAssistToggle.Get(), NoAssistToggle.Get()})
        if (toggle) toggle->onValueChanged.RemoveAll(this);
    if (CF2VOQManager* controls = CF2VOQManager::Instance()) controls->raceOptionsRefresh.Remove(this, &RaceOptionsUI::RefreshVisuals);
    DetachOnlineHandlers();
}

void RaceOptionsUI::OnControlGroupToggleChanged(bool isOn) {
    // Changing mode can report twice, once for the toggle going off and once for the one coming
    // on; only the latter makes a sound. The mode itself is not handled here but in
    // UpdateSelectedInputMode.
    if (isOn) Play(SoundNames::leaderboardtabs);
}

// This and the next sensitivity handlers share one pattern: show the value, store it, play the
// sound. They use the value passed in, and since loading is silent they are meant to run for the
// player's own moves.
void RaceOptionsUI::OnArrowValueChanged(float value) {
    SetText(ArrowSensitivitySliderText, platform::Format(SENSITIVITY_TEXT, value));
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetArrowsSensitivity(value);
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnSteeringValueChanged(float value) {
    SetText(SteeringSensitivitySliderText, platform::Format(SENSITIVITY_TEXT, value));
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetVirtualWheel(value);
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnTiltValueChanged(float value) {
    SetText(TiltSensitivitySliderText, platform::Format(SENSITIVITY_TEXT, value));
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetTiltSensitivity(value);
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnDeadZoneValueChanged(float value) {
    // Reads the sliders instead of the argument, so it counts on the slider already holding the
    // new value when it reports.
    RefreshTiltTexts();
    // The value goes over as the slider has it, in degrees; this class does not turn it back into
    // the stored fraction.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetDeadZoneSensitivity(value);
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnExternalControllerSenstivityValueChanged(float value) {
    SetText(ExternalControllerSensitivityValueText, platform::Format(SENSITIVITY_TEXT, value));
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetExternalControllerSensitivity(value);
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnControllerDeadZoneValueChanged(float value) {
    SetText(ControllerDeadZoneSliderValueText, DeadZoneText(value));
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetControllerDeadZoneSensitivity(value);
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnAILevelSliderChanged(float value) {
    RefreshAILevelText();
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->SetAIDifficulty(static_cast<GameConstants::AIDifficulty>(static_cast<int>(value)));
    Play(SoundNames::slider);
}

void RaceOptionsUI::OnAIQuantitySliderChanged(float value) {
    RefreshAIQuantityText();
    ApplyRaceRowsVisibility();
    // Rounded down to a whole number of opponents. For the non-negative counts of this slider that
    // equals the cast used for the text, so 3.9 is both shown and stored as 3.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->SetAIQuantity(static_cast<int>(std::floor(value)));
    Play(SoundNames::slider);
}

// Traced for a drag to 13: SnapLaps gives 15, which is stored, and the slider is moved to 15. That
// move runs the handler again, where 15 snaps to itself, so the slider no longer moves and the
// recursion ends. It relies on a snapped value snapping to itself; a new snapping rule has to keep
// that.
void RaceOptionsUI::OnLapsValueChanged(float lapsValue) {
    const int laps = SnapLaps(lapsValue);
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetNumberOfLaps(laps);
    // A moved slider runs this handler once more, with the snapped value.
    if (platform::Slider* slider = LapsSlider.Get()) slider->SetValue(static_cast<float>(laps));
    Play(SoundNames::slider);
    // Comes last because the text is read from the slider, which holds the snapped value only
    // after SetValue.
    RefreshLapsText();
}

void RaceOptionsUI::SelectAssist(bool isOn, SteeringAssistState assist) {
    // The toggle that loses its tick reports too, with false. Acting on that would store the level
    // the player has just left.
    if (!isOn) return;
    // Stored before the refresh, which passes the change on to the car and asks for the save.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->Prefs.Settings.SteerAssist = assist;
    RefreshSteerAssistVisuals();
}

// A toggle's event carries only on or off, not which level it stands for, so each of the four has
// its own handler that adds the level.
void RaceOptionsUI::OnFullAssistToggleSelected(bool isOn) {
    SelectAssist(isOn, SteeringAssistState::FullAssist);
}
void RaceOptionsUI::OnNormalAssistToggleSelected(bool isOn) {
    SelectAssist(isOn, SteeringAssistState::NormalAssist);
}
void RaceOptionsUI::OnLimitedAssistToggleSelected(bool isOn) {
    SelectAssist(isOn, SteeringAssistState::LimitedAssist);
}
void RaceOptionsUI::OnNoAssistToggleSelected(bool isOn) {
    SelectAssist(isOn, SteeringAssistState::NoAssist);
}
