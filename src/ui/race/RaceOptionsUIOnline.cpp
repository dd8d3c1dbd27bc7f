// The race options screen's online section: the race name, the private switch and the password.

#include "core/PlayerPreferencesManager.h"
#include "core/SoundNames.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMarkup.h"
#include "ui/ScreenHelpers.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

using ScreenHelpers::Play;

namespace {

// An unbound handle gives null here and is skipped, so a refresh works on a layout that lacks some
// of its widgets.
void SetShown(platform::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the object that owns the component, so whatever else sits on that object appears and
// disappears with it.
void SetShown(platform::Component* component, bool shown) {
    if (component) component->Owner().SetActive(shown);
}

// Empty when there is no room manager; callers then show an empty name.
std::string DefaultRaceName() {
    const PhotonManager* rooms = PhotonManager::Instance();
    return rooms ? rooms->DefaultMultiplayerRaceName() : std::string();
}

// The joined room, whose name and privacy a race's pause screen shows: a guest's own
// default name and switch say nothing about the race it is in.
const VOQRaceRoom* JoinedRoom() {
    // The result points at the manager's own room, not at a copy, so use it at once, as the
    // refresh does, and don't keep it.
    const PhotonManager* rooms = PhotonManager::Instance();
    return rooms && rooms->InRoom() ? &rooms->CurrentRaceRoom() : nullptr;
}

}  // namespace

// Rebuilds the section from two inputs: whether a race is running and whether the race type is
// online. Before a race the widgets are editable and show the player's own choices; in a race the
// field, the switch and the password section are hidden, and the two labels carry the values
// instead.
void RaceOptionsUI::RefreshOnlineSection() {
    const bool inRace = InRace();
    const bool online = PlayerPreferencesManager::CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
    const VOQRaceRoom* room = inRace ? JoinedRoom() : nullptr;
    // A joined room with an empty name falls back to the default name, so the label still has
    // something to show.
    const std::string raceName = room && !room->Name.empty() ? room->Name : DefaultRaceName();
    // The room wins over the local switch: a guest whose switch is off reads "Yes" in a private
    // room.
    const bool isPrivate = room ? room->IsPrivate() : isPrivateToggleTicked_;
    SetShown(MPRaceNameGo.Get(), online);
    SetShown(PrivateRaceGo.Get(), online);
    if (platform::Text* label = RaceNameLabelText.Get()) {
        // In a race the label is the race name, which a player typed: drawn as typed, in the
        // value colour, never read as markup.
        label->SetLiteral(inRace);
        label->SetColor(inRace ? VALUE_TEXT_COLOR : raceNameLabelColour_);
        label->SetText(inRace ? raceName : RACE_NAME_LABEL_TEXT);
    }
    if (platform::Text* label = PrivateRaceLabelText.Get())
        label->SetText(inRace ? platform::Format(PRIVATE_RACE_IN_RACE_TEXT, isPrivate ? "Yes" : "No") : PRIVATE_RACE_LABEL_TEXT);
    SetShown(PrivateToggleButton.Get(), !inRace);
    RefreshRaceName();
    SetShown(RaceNameField.Get(), !inRace);
    // Tests the local switch and not `isPrivate`: the section edits the password of a race still
    // to be created, so a joined room's privacy has no say in it.
    SetShown(PasswordSectionGo.Get(), online && isPrivateToggleTicked_ && !inRace);
}

// Shows the last name entered, or the default name while that is empty. The text is set without
// notifying, so a refresh doesn't pass for an edit by the player.
void RaceOptionsUI::RefreshRaceName() {
    if (platform::InputField* field = RaceNameField.Get())
        field->SetTextWithoutNotify(_lastRaceNameEntered.empty() ? DefaultRaceName() : _lastRaceNameEntered);
}

void RaceOptionsUI::OnRaceNameFieldEdited(const std::string& raceName) {
    // Reaches the file with the next save of the preferences.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->Prefs.Settings.PreferredMPRaceName = raceName;
    // Must be set before the refresh, which reads it. Clearing the field stores an empty name, and
    // the refresh then puts the default name back.
    _lastRaceNameEntered = raceName;
    RefreshRaceName();
}

void RaceOptionsUI::OnPrivateToggleButtonClicked() {
    // Flipped first, because the refresh below takes the new state.
    isPrivateToggleTicked_ = !isPrivateToggleTicked_;
    RefreshPrivateToggleButtonState(isPrivateToggleTicked_);
    Play(SoundNames::click);
}

// Also governs the password's life: ticking the switch makes one if there is none, and unticking
// drops it, so off and on again asks for a new one.
void RaceOptionsUI::RefreshPrivateToggleButtonState(bool ticked) {
    SetShown(PasswordSectionGo.Get(), ticked);
    if (platform::Image* knob = PrivateToggleSelection.Get()) {
        knob->SetColor(ticked ? PrivateToggleOnColour : PrivateToggleOffColour);
        if (platform::RectTransform* rect = platform::RectOf(knob->Owner()))
            rect->SetAnchoredPosition(ticked ? PRIVATE_TOGGLE_ON_ANCHORED_POSITION : PRIVATE_TOGGLE_OFF_ANCHORED_POSITION);
    }
    if (!ticked) {
        generatedPassword_.clear();
        return;
    }
    // A second call with the switch still on keeps the password, including one the player typed
    // and confirmed.
    if (!generatedPassword_.empty()) return;
    // Without a room manager the password stays empty, and both widgets below are set to that
    // empty text.
    if (const PhotonManager* rooms = PhotonManager::Instance()) generatedPassword_ = rooms->GenerateRandomPassword();
    if (platform::Text* text = PasswordText.Get()) text->SetText(generatedPassword_);
    if (platform::InputField* field = PasswordField.Get()) field->SetText(generatedPassword_);
}

void RaceOptionsUI::OnSetPasswordButtonClicked() {
    ShowPasswordPopup(true);
    Play(SoundNames::click);
}

// The top bar's buttons are off while the popup is open. Confirm, close and cancel all come
// through here with false, which turns them on again; a new way of closing the popup must do the
// same.
void RaceOptionsUI::ShowPasswordPopup(bool show) {
    SetShown(PasswordPopupBg.Get(), show);
    if (UIManager* ui = UIManager::Instance())
        if (TopBarUI* bar = ui->TopBarUIInstance.Get()) bar->EnableNavigationAndStatisticsButtons(!show, !show, !show);
}

// Confirm is enabled once the text reaches the field's character limit, so the limit serves as the
// required length: with a limit of 6, five characters leave the button off. Decoding first counts
// characters and not bytes, as "é" takes two bytes in UTF-8.
void RaceOptionsUI::OnPasswordTextValueChanged(const std::string& passwordEntered) {
    const platform::InputField* field = PasswordField.Get();
    const auto length = static_cast<int>(platform::DecodeUtf8(passwordEntered).size());
    if (platform::Button* confirm = ConfirmPasswordButton.Get()) confirm->SetInteractable(field && length >= field->CharacterLimit());
}

// Only here does typed text become the password; close and cancel leave `generatedPassword_` as it
// was. Without a field the earlier password stands.
void RaceOptionsUI::OnConfirmPasswordButtonClicked() {
    if (const platform::InputField* field = PasswordField.Get()) generatedPassword_ = field->GetText();
    if (platform::Text* text = PasswordText.Get()) text->SetText(generatedPassword_);
    ShowPasswordPopup(false);
    Play(SoundNames::click);
}

void RaceOptionsUI::OnClosePasswordPopupButtonClicked() {
    ShowPasswordPopup(false);
    Play(SoundNames::close);
}

void RaceOptionsUI::OnCancelButtonClicked() {
    ShowPasswordPopup(false);
    Play(SoundNames::close);
}

void RaceOptionsUI::AttachOnlineHandlers() {
    if (platform::InputField* field = RaceNameField.Get()) field->onEndEdit.Add(this, &RaceOptionsUI::OnRaceNameFieldEdited);
    if (platform::InputField* field = PasswordField.Get()) field->onValueChanged.Add(this, &RaceOptionsUI::OnPasswordTextValueChanged);
    // Pairs each button with its handler so that one loop can do the null check and the hook-up. A
    // button added here also belongs in the list in DetachOnlineHandlers.
    const std::pair<platform::Button*, void (RaceOptionsUI::*)()> buttons[] = {
        {PrivateToggleButton.Get(), &RaceOptionsUI::OnPrivateToggleButtonClicked},
        {SetPasswordButton.Get(), &RaceOptionsUI::OnSetPasswordButtonClicked},
        {ClosePasswordPopupButton.Get(), &RaceOptionsUI::OnClosePasswordPopupButtonClicked},
        {ConfirmPasswordButton.Get(), &RaceOptionsUI::OnConfirmPasswordButtonClicked},
        {CancelButton.Get(), &RaceOptionsUI::OnCancelButtonClicked}};
    for (const auto& [button, handler] : buttons)
        if (button) button->onClick.Add(this, handler);
}

// RemoveAll goes by the listener, not by the method: it drops whatever this screen has on these
// events, so the handlers needn't be named again, but one added elsewhere for the same screen goes
// too.
void RaceOptionsUI::DetachOnlineHandlers() {
    for (platform::InputField* field : {RaceNameField.Get(), PasswordField.Get()}) {
        if (!field) continue;
        field->onEndEdit.RemoveAll(this);
        field->onValueChanged.RemoveAll(this);
    }
    for (platform::Button* button : {PrivateToggleButton.Get(), SetPasswordButton.Get(), ClosePasswordPopupButton.Get(),
                                     ConfirmPasswordButton.Get(), CancelButton.Get()})
        if (button) button->onClick.RemoveAll(this);
}
