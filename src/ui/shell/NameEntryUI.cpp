/*
 * Lets a logged-in player edit the driver name, checks it on each change and sends it to the
 * backend. `Prepare` loads the saved name; `OnNameChanged` then keeps `_currentPlayerName` as the
 * trimmed text and `_nameState` as the verdict on it, and that verdict decides whether the apply
 * button can be tapped. Applying leads through the backend's answer to `OnNameChangeResult`, which
 * closes the popup on success or leaves it open with a message. Closing reads `_nameState` once
 * more to report a name that was left rejected.
 */
#include "ui/shell/NameEntryUI.h"

// First: the widget headers below keep handles to it.
#include "platform/widgets/RectTransform.h"

#include <algorithm>
#include <cctype>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/ComponentHelpers.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayFabManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/ProfanityFilter.h"
#include "ui/shell/UIManager.h"

using NameChangeStates = AnalyticsConstants::NameChangeStates;
using Screen = UIManager::UIScreen;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void SendResult(NameChangeStates state) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent(AnalyticsConstants::OnNameChangeResult,
                                   AnalyticsData{{std::string(AnalyticsConstants::State), EnumHelpers::Name(state)}});
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns a reference, so the fallback is a static string that outlives the call. `Prepare` copies
// the name and edits that copy, which leaves the preferences untouched.
const std::string& SavedName() {
    static const std::string none;
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : none;
}

int CharacterCount(std::string_view text) {
    // Only ASCII passes the character check, so bytes are characters here.
    return static_cast<int>(text.size());
}

}  // namespace

// The cast matters because `isalnum` is undefined for negative values, which a `char` above 0x7F
// can be. The 0x80 test then shuts out each byte of a multi-byte UTF-8 character. Empty text
// passes and is left to the length check.
bool NameEntryUI::HasOnlyAllowedCharacters(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && (std::isalnum(byte) || IsBlank(c));
    });
}

std::string NameEntryUI::TrimBlanks(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // For "  ab 1 " begin stops at 2 and end at 6, giving "ab 1"; the blank inside stays. Text of
    // blanks alone ends with begin equal to end and gives an empty string.
    return std::string(text.substr(begin, end - begin));
}

void NameEntryUI::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, CloseButton);
    ComponentHelpers::CheckReferenceSet(this, ApplyButton);
    ComponentHelpers::CheckReferenceSet(this, ProfilePictureImage);
    ComponentHelpers::CheckReferenceSet(this, DriverNameInputField);
    ComponentHelpers::CheckReferenceSet(this, PlayerNameFeedbackText);
    ComponentHelpers::CheckReferenceSet(this, PlayerNameFeedbackPanel);
}

// `MainBackgroundButton` is not among the references `OnCreate` checks, so a layout may leave it
// out. Each handler added here has its removal in `OnDisable`; keep the two lists in step.
void NameEntryUI::OnEnable() {
    if (platform::Button* button = CloseButton.Get()) button->onClick.Add(this, &NameEntryUI::OnCloseButtonClicked);
    if (platform::Button* button = MainBackgroundButton.Get()) button->onClick.Add(this, &NameEntryUI::OnCloseButtonClicked);
    if (platform::Button* button = ApplyButton.Get()) button->onClick.Add(this, &NameEntryUI::OnApplyButtonClicked);
    if (platform::InputField* field = DriverNameInputField.Get()) field->onValueChanged.Add(this, &NameEntryUI::OnNameChanged);
}

void NameEntryUI::OnDisable() {
    if (platform::Button* button = CloseButton.Get()) button->onClick.Remove(this, &NameEntryUI::OnCloseButtonClicked);
    if (platform::Button* button = MainBackgroundButton.Get()) button->onClick.Remove(this, &NameEntryUI::OnCloseButtonClicked);
    if (platform::Button* button = ApplyButton.Get()) button->onClick.Remove(this, &NameEntryUI::OnApplyButtonClicked);
    if (platform::InputField* field = DriverNameInputField.Get()) field->onValueChanged.Remove(this, &NameEntryUI::OnNameChanged);
}

void NameEntryUI::Show(bool state) {
    if (!ApplyShow(state) || !state) return;
    Prepare();
}

void NameEntryUI::Prepare() {
    // Set before the field is filled, because `SetText` can raise `OnNameChanged`, which falls
    // back to this name if it rejects the text. For the same reason feedback and state are written
    // after the field.
    _currentPlayerName = SavedName();
    const bool loggedIn = IsLoggedIn();
    if (platform::InputField* field = DriverNameInputField.Get()) {
        field->SetText(_currentPlayerName);
        field->SetInteractable(loggedIn);
        if (loggedIn) field->Focus();
    }
    // Whatever the check of the saved name found, the popup opens ready to edit.
    SetFeedback(loggedIn ? std::string_view() : NEED_LOGIN_TEXT);
    _nameState = loggedIn ? NameState::Valid : NameState::NotLoggedIn;
    UpdateApplyButton();
}

void NameEntryUI::OnFrame() {
    if (!IsShowing()) return;
    UpdateApplyButton();
    const UIManager* shell = UIManager::Instance();
    const AppSettingsUI* settings = shell ? shell->AppSettingsUIInstance.Get() : nullptr;
    const platform::Image* source = settings ? settings->ProfilePictureImage.Get() : nullptr;
    // Copied on each frame, so a picture that changes on the settings screen while the popup is
    // open shows up here too.
    if (platform::Image* picture = ProfilePictureImage.Get(); picture && source) picture->SetSprite(source->GetSprite());
}

void NameEntryUI::UpdateApplyButton() {
    if (platform::Button* apply = ApplyButton.Get()) apply->SetInteractable(_nameState == NameState::Valid);
}

void NameEntryUI::OnNameChanged(const std::string& text) {
    // A disallowed character undoes the whole edit: the field goes back to the last accepted name
    // in its trimmed form, and this call leaves verdict and feedback alone.
    if (!HasOnlyAllowedCharacters(text)) {
        // Setting the same text again raises nothing, so this cannot recurse.
        if (platform::InputField* field = DriverNameInputField.Get()) field->SetText(_currentPlayerName);
        return;
    }
    _nameState = NameState::Processing;
    _currentPlayerName = TrimBlanks(text);
    SetFeedback({});
    const int length = CharacterCount(_currentPlayerName);
    // The first failing check decides, so a bad word that is also too short is reported as too
    // short.
    if (length < MIN_PLAYER_NAME_LENGTH) {
        SetFeedback(TOO_SHORT_TEXT);
        _nameState = NameState::TooShort;
    } else if (length >= MAX_PLAYER_NAME_LENGTH) {
        SetFeedback(TOO_LONG_TEXT);
        _nameState = NameState::TooLong;
    } else if (ProfanityFilter::ContainsBadWord(_currentPlayerName) || IsRosterName(_currentPlayerName)) {
        SetFeedback(INAPPROPRIATE_TEXT);
        Play(SoundNames::error);
        _nameState = NameState::Inappropriate;
    } else {
        _nameState = NameState::Valid;
    }
    // At once as well as every frame, so that a tap right after typing meets the new state.
    UpdateApplyButton();
}

// Does not look at `_nameState`; it relies on `UpdateApplyButton` to let taps through for a valid
// name alone.
void NameEntryUI::OnApplyButtonClicked() {
    // Also ensures that the backend manager exists, since it is used below without a null test.
    if (!IsLoggedIn()) return;
    // An unchanged name counts as a success and is answered here without a backend request.
    if (_currentPlayerName == SavedName()) {
        OnNameChangeResult(std::string(GameConstants::SUCCESS_KEY));
        return;
    }
    Play(SoundNames::click);
    SetFeedback(UPDATING_TEXT);
    // The callback holds a handle instead of `this`, because the popup may be gone when the answer
    // arrives; the handle then yields null.
    const platform::Handle<NameEntryUI> self(this);
    // An answer that comes after the popup closed changes nothing on the screens: the
    // player has moved on, and the backend front has stored a new name already.
    PlayFabManager::Instance()->SetPlayerDisplayName(_currentPlayerName, [self](const std::string& result) {
        if (NameEntryUI* popup = self.Get(); popup && popup->IsShowing()) popup->OnNameChangeResult(result);
    });
}

// Takes the backend's answers and the shortcut for an unchanged name. A failure leaves name and
// state as they are, so the player can apply again or edit.
void NameEntryUI::OnNameChangeResult(const std::string& result) {
    if (result == GameConstants::SUCCESS_KEY) {
        OnCloseButtonClicked();
        SetFeedback({});
        Play(SoundNames::success);
        SendResult(NameChangeStates::Success);
        return;
    }
    std::string lower = result;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The answer is put in lower case first, so "Name Not Available" matches as well; any other
    // failure gets the general text.
    SetFeedback(lower.find("not available") != std::string::npos ? NOT_AVAILABLE_TEXT : FAILED_TEXT);
    SendResult(NameChangeStates::PFFailed);
    Play(SoundNames::error);
}

// Serves the close button, the background and a successful change. Valid, processing and
// not-logged-in states send no event.
void NameEntryUI::OnCloseButtonClicked() {
    if (!IsLoggedIn()) VOQDebug::LogWarning("Not registering name change as player is not logged in.");
    switch (_nameState) {
        case NameState::TooLong:
            SendResult(NameChangeStates::TooLong);
            break;
        case NameState::TooShort:
            SendResult(NameChangeStates::TooShort);
            break;
        case NameState::Inappropriate:
            SendResult(NameChangeStates::BadWord);
            break;
        default:
            break;
    }
    // Home is chosen only if the player came from there; any other previous screen leads to the
    // settings.
    if (UIManager* shell = UIManager::Instance())
        shell->ShowUI(shell->PreviousUIScreen() == Screen::HomeScreen ? Screen::HomeScreen : Screen::AppSettingsScreen);
    Play(SoundNames::close);
}

// Empty text also hides the panel, so clearing the message is enough to remove it from view.
void NameEntryUI::SetFeedback(std::string_view text) {
    if (platform::Text* feedback = PlayerNameFeedbackText.Get()) feedback->SetText(std::string(text));
    if (platform::SceneObject* panel = PlayerNameFeedbackPanel.Get()) panel->SetActive(!text.empty());
}

bool NameEntryUI::IsLoggedIn() {
    const PlayFabManager* backend = PlayFabManager::Instance();
    return backend && backend->IsClientLoggedIn();
}

bool NameEntryUI::IsRosterName(const std::string& name) {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return false;
    // Compares whole names with case, so a name that merely contains a driver's name passes.
    return std::ranges::any_of(application->RegisteredDrivers, [&](const VOQDriver& driver) { return driver.RealName == name; });
}
