/*
 * Shows one popup for several warnings and decides where closing it leads. A public show method
 * records the kind first, then opens the popup, sets its texts and chooses between Yes with No and
 * a single OK. The recorded kind is the state the rest depends on: it picks the label on Yes, and
 * on a click it decides between going back, starting over at the home screen and resetting the
 * career. Yes goes straight to `OnDismissWarningScreen`, while the other buttons pass through
 * `OnCloseButtonClicked`, which may go back instead.
 */
#include "ui/shell/GenericWarningUI.h"

#include "core/AudioManager.h"
#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "online/PlayFabManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

using Kind = GenericWarningUI::GenericWarningType;
using Screen = UIManager::UIScreen;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

// Marks the kinds that ask a question, for which closing means no.
bool IsCareerConfirmation(Kind kind) {
    return kind == Kind::ResetCareerMode || kind == Kind::RestartCareer;
}

// False also when there is no career manager, so a true answer lets the caller use the instance
// without a null check.
bool IsCareerLoaded() {
    const CareerModeManager* career = CareerModeManager::Instance();
    return career && career->IsCareerLoaded();
}

void SetInteractable(const platform::Handle<platform::Button>& button, bool interactable) {
    if (platform::Button* target = button.Get()) target->SetInteractable(interactable);
}

}  // namespace

// No, OK and the background share one handler, so a tap beside the panel does what the visible
// closing button does. Every addition here has its removal in `OnDisable`.
void GenericWarningUI::OnEnable() {
    if (platform::Button* button = YesButton.Get()) button->onClick.Add(this, &GenericWarningUI::OnYesButtonClicked);
    if (platform::Button* button = NoButton.Get()) button->onClick.Add(this, &GenericWarningUI::OnCloseButtonClicked);
    if (platform::Button* button = OkButton.Get()) button->onClick.Add(this, &GenericWarningUI::OnCloseButtonClicked);
    if (platform::Button* button = MainBackgroundButton.Get()) button->onClick.Add(this, &GenericWarningUI::OnCloseButtonClicked);
}

void GenericWarningUI::OnDisable() {
    if (platform::Button* button = YesButton.Get()) button->onClick.Remove(this, &GenericWarningUI::OnYesButtonClicked);
    if (platform::Button* button = NoButton.Get()) button->onClick.Remove(this, &GenericWarningUI::OnCloseButtonClicked);
    if (platform::Button* button = OkButton.Get()) button->onClick.Remove(this, &GenericWarningUI::OnCloseButtonClicked);
    if (platform::Button* button = MainBackgroundButton.Get()) button->onClick.Remove(this, &GenericWarningUI::OnCloseButtonClicked);
}

// Callers set `currentWarningShown_` beforehand, because the label on Yes is chosen from it. The
// top bar and the label are left alone when the popup is hidden or `ApplyShow` answers false.
void GenericWarningUI::Show(bool state) {
    if (!ApplyShow(state) || !state) return;
    if (const UIManager* shell = UIManager::Instance())
        if (TopBarUI* bar = shell->TopBarUIInstance.Get()) bar->EnableNavigationAndStatisticsButtons(false, false, false);
    // Notices get "Reset" here as well, which does not show because `ShowActionButtons(false)`
    // hides Yes for them.
    if (platform::Text* label = YesButtonText.Get()) label->SetText(currentWarningShown_ == Kind::RestartCareer ? "Restart" : "Reset");
}

// The two sets exclude each other: true shows No and Yes and hides OK, false does the reverse.
void GenericWarningUI::ShowActionButtons(bool state) {
    if (platform::Button* button = NoButton.Get()) button->Owner().SetActive(state);
    if (platform::Button* button = YesButton.Get()) button->Owner().SetActive(state);
    if (platform::Button* button = OkButton.Get()) button->Owner().SetActive(!state);
}

void GenericWarningUI::SetTexts(const char* title, const std::string& centre) {
    if (platform::Text* text = TitleText.Get()) text->SetText(title);
    if (platform::Text* text = CentreText.Get()) text->SetText(centre);
}

// The one show method that can also hide the popup. The kind and texts are set in either case, but
// the error sound plays only on opening.
void GenericWarningUI::ShowAFK(bool state) {
    currentWarningShown_ = Kind::AFK;
    Show(state);
    SetTexts("AFK", "You have been away for too long. Try again later.");
    ShowActionButtons(false);
    if (state) Play(SoundNames::error);
}

void GenericWarningUI::ShowGenericWarning() {
    currentWarningShown_ = Kind::GenericWarning;
    Show(true);
    SetTexts("Something went wrong", "Please try again later.");
    ShowActionButtons(false);
    Play(SoundNames::error);
}

void GenericWarningUI::ShowFailedCareerSeries() {
    currentWarningShown_ = Kind::FailedCareer;
    Show(true);
    SetTexts("Failed Career Series", "You need to finish first to proceed to the next career series.  \nBest of luck!");
    ShowActionButtons(false);
    Play(SoundNames::error);
    // Besides the notice, this moves the career's status to `InRaces`; the other show methods
    // leave the career untouched.
    if (CareerModeManager* career = CareerModeManager::Instance()) career->SetCurrentCareerStatus(CareerModeManager::CareerStatus::InRaces);
}

void GenericWarningUI::ShowBannedScreen() {
    currentWarningShown_ = Kind::BannedWarning;
    Show(true);
    const PersistentData* data = PersistentData::Current();
    // Missing data and an unset address both give empty text, which leaves the mail part out of
    // the sentence.
    const std::string mail = data ? data->Configuration().supportMail : std::string();
    // Without a support address configured the sentence ends at the one way left.
    SetTexts("You're banned",
             "You may practice but can't post leaderboard results, race online or career races. \n\nContact us on Facebook" +
                 (mail.empty() ? std::string(".") : " or " + mail));
    ShowActionButtons(false);
    Play(SoundNames::error);
}

void GenericWarningUI::ShowFailedJoinRoom() {
    currentWarningShown_ = Kind::FailedJoinMPRoom;
    Show(true);
    SetTexts("Something went wrong", "Failed joining room. Try join another race.");
    ShowActionButtons(false);
    Play(SoundNames::error);
}

void GenericWarningUI::ShowResetCareerModeScreen() {
    currentWarningShown_ = Kind::ResetCareerMode;
    Show(true);
    SetTexts("Reset Career Progress?", "This cannot be undone.");
    ShowActionButtons(true);
    const PlayFabManager* backend = PlayFabManager::Instance();
    // `OnYesButtonClicked` locks both buttons, so each confirmation has to set them again when it
    // opens.
    SetInteractable(NoButton, true);
    // Decided once, on opening: a career that finishes loading while the popup shows does not
    // unlock Yes until it is opened again.
    SetInteractable(YesButton, IsCareerLoaded() && backend && backend->IsClientLoggedIn());
}

void GenericWarningUI::ShowRestartCareerModeScreen() {
    currentWarningShown_ = Kind::RestartCareer;
    Show(true);
    SetTexts("Restart?",
             "Do you want to restart Career mode again? \n\nYou will only compete in Insane Cups while still keeping your previous wins!");
    ShowActionButtons(true);
    SetInteractable(NoButton, true);
    // A restart asks only for a loaded career; unlike the reset, it does not need the player to be
    // logged in.
    SetInteractable(YesButton, IsCareerLoaded());
}

// Declining a career confirmation never touches the career: it only goes back.
void GenericWarningUI::OnCloseButtonClicked() {
    UIManager* shell = UIManager::Instance();
    // The screen beneath decides for notices. An away notice over the career screen goes back
    // there, while the same notice over the home screen falls through to `OnDismissWarningScreen`,
    // which clears the history and shows home.
    const Screen previous = shell ? shell->PreviousUIScreen() : Screen::None;
    if (shell &&
        (IsCareerConfirmation(currentWarningShown_) || previous == Screen::AppSettingsScreen || previous == Screen::CareerScreen)) {
        shell->ShowPreviousScreen();
    } else {
        OnDismissWarningScreen();
    }
    Play(SoundNames::close);
}

void GenericWarningUI::OnYesButtonClicked() {
    // Locked before anything else happens, so a second tap cannot run the reset twice.
    SetInteractable(NoButton, false);
    SetInteractable(YesButton, false);
    OnDismissWarningScreen();
    Play(SoundNames::click);
}

void GenericWarningUI::OnDismissWarningScreen() {
    UIManager* shell = UIManager::Instance();
    // Names every kind and has no default, so a compiler that checks switches over enums can point
    // here when a kind is added.
    switch (currentWarningShown_) {
        case Kind::FailedJoinMPRoom:
        case Kind::BannedWarning:
        case Kind::GenericWarning:
        case Kind::AFK:
            if (shell) {
                // Cleared before home is shown, so that Back does not lead to the screens visited
                // before the warning.
                shell->ClearNavigationHistory();
                shell->ShowUI(Screen::HomeScreen);
            }
            break;
        case Kind::ResetCareerMode:
        case Kind::RestartCareer:
            // Asked again although Yes was unlocked only for a loaded career, since that was
            // checked when the popup opened. The check also covers the null case of the instance
            // used here.
            if (IsCareerLoaded()) CareerModeManager::Instance()->ResetCareerModeData();
            if (CareerUI* career = shell ? shell->CareerUIInstance.Get() : nullptr) career->ShowCareerButtons(true, false);
            if (shell) shell->ShowPreviousScreen();
            break;
        case Kind::FailedCareer:
            break;
    }
}
