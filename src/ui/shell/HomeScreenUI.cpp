/*
 * Turns the home screen's buttons into navigation. A handler first stores what the next screen
 * depends on, the race mode in the preferences and the purpose of the track selection, then opens
 * that screen through the shell and plays the click sound. The stored values outlast the visit, so
 * a handler that relies on one has to set it each time. Without a manager the step that needs it
 * is skipped.
 */
#include "ui/shell/HomeScreenUI.h"

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/widgets/Button.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/shell/UIManager.h"

using Screen = UIManager::UIScreen;

namespace {

void SetRaceMode(GameConstants::RaceType mode) {
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetRaceMode(mode);
}

void Open(Screen screen) {
    if (UIManager* shell = UIManager::Instance()) shell->ShowUI(screen);
}

void Click() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::click);
}

}  // namespace

// Each handler added here is removed in `OnDisable`, so a new button needs a line in both.
void HomeScreenUI::OnEnable() {
    if (platform::Button* button = SinglePlayerButton.Get()) button->onClick.Add(this, &HomeScreenUI::OnSinglePlayerButtonClicked);
    if (platform::Button* button = MultiplayerButton.Get()) button->onClick.Add(this, &HomeScreenUI::OnMultiplayerButtonClicked);
    if (platform::Button* button = HotLapsButton.Get()) button->onClick.Add(this, &HomeScreenUI::OnHotLapsButtonClicked);
    if (platform::Button* button = CareerButton.Get()) button->onClick.Add(this, &HomeScreenUI::OnCareerButtonClicked);
    if (platform::Button* button = LeaderboardsButton.Get()) button->onClick.Add(this, &HomeScreenUI::OnLeaderboardsButtonClicked);
    if (platform::Button* button = SettingsButton.Get()) button->onClick.Add(this, &HomeScreenUI::OnSettingsButtonClicked);
}

void HomeScreenUI::OnDisable() {
    if (platform::Button* button = SinglePlayerButton.Get()) button->onClick.Remove(this, &HomeScreenUI::OnSinglePlayerButtonClicked);
    if (platform::Button* button = MultiplayerButton.Get()) button->onClick.Remove(this, &HomeScreenUI::OnMultiplayerButtonClicked);
    if (platform::Button* button = HotLapsButton.Get()) button->onClick.Remove(this, &HomeScreenUI::OnHotLapsButtonClicked);
    if (platform::Button* button = CareerButton.Get()) button->onClick.Remove(this, &HomeScreenUI::OnCareerButtonClicked);
    if (platform::Button* button = LeaderboardsButton.Get()) button->onClick.Remove(this, &HomeScreenUI::OnLeaderboardsButtonClicked);
    if (platform::Button* button = SettingsButton.Get()) button->onClick.Remove(this, &HomeScreenUI::OnSettingsButtonClicked);
}

void HomeScreenUI::OnSinglePlayerButtonClicked() {
    SetRaceMode(GameConstants::RaceType::SinglePlayer);
    // The leaderboards button leaves the track selection in its leaderboards mode. Without this
    // line, a player who looked at the boards and then chose a race would still have that mode
    // set.
    SetTrackSelectionForLeaderboards(false);
    Open(Screen::RaceSetup);
    Click();
}

// Differs from the single-player path only in the stored race mode; both open the same setup
// screen.
void HomeScreenUI::OnHotLapsButtonClicked() {
    SetRaceMode(GameConstants::RaceType::HotLaps);
    SetTrackSelectionForLeaderboards(false);
    Open(Screen::RaceSetup);
    Click();
}

// Multiplayer opens its own menu first, but still puts the track selection back into race setup.
void HomeScreenUI::OnMultiplayerButtonClicked() {
    SetRaceMode(GameConstants::RaceType::MultiPlayer);
    SetTrackSelectionForLeaderboards(false);
    Open(Screen::MultiplayerMenu);
    Click();
}

// Sets the race mode but leaves the track selection's mode as the last button set it.
void HomeScreenUI::OnCareerButtonClicked() {
    SetRaceMode(GameConstants::RaceType::Career);
    Open(Screen::CareerScreen);
    Click();
}

// The race mode stays as it was: the boards are looked at, not raced.
void HomeScreenUI::OnLeaderboardsButtonClicked() {
    // Set before the screen opens, so that it is already in place if the screen reads it while
    // opening.
    SetTrackSelectionForLeaderboards(true);
    Open(Screen::TrackSelection);
    Click();
}

void HomeScreenUI::OnSettingsButtonClicked() {
    Open(Screen::AppSettingsScreen);
    Click();
    // The only button here that reports to analytics; it changes neither the race mode nor the
    // track selection.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(AnalyticsConstants::AccessAppSettings);
}

// Does nothing when the shell or its track selection screen does not exist, and the navigation
// that follows still goes ahead.
void HomeScreenUI::SetTrackSelectionForLeaderboards(bool leaderboards) {
    const UIManager* shell = UIManager::Instance();
    if (TrackSelectionUI* tracks = shell ? shell->TrackSelectionUIInstance.Get() : nullptr)
        tracks->SetCurrentUIMode(leaderboards ? TrackSelectionUI::TrackSelectionUIMode::Leaderboards
                                              : TrackSelectionUI::TrackSelectionUIMode::RaceSetup);
}
