/*
 * Turns taps on track and time-of-day toggles into a stored choice or an opened leaderboard,
 * depending on the mode set beforehand. A track toggle's element calls OnTrackSelected, which
 * remembers the track in selectedTrack_; a later tick of a time toggle pairs that track with its
 * time, stores both and leaves the screen. Toggles that the code sets itself are changed silently,
 * so that the handlers hear player input and not its own updates.
 */
#include "ui/race/TrackSelectionUI.h"

#include "core/PlayerPreferencesManager.h"
#include "core/SoundNames.h"
#include "core/util/ToggleHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Toggle.h"
#include "ui/ScreenHelpers.h"
#include "ui/race/TrackToggleElement.h"
#include "ui/shell/LeaderboardsUI.h"
#include "ui/shell/UIManager.h"

using DayNight = GameConstants::DayNight;
using Tracks = GameConstants::Tracks;
using VOQ::Util::Helpers::ToggleHelpers;

using ScreenHelpers::Play;

namespace {

// Lists the tracks that Show and HighlightSelectedTrack walk. A new track needs an entry here and
// a case in ElementOf, or its toggle is neither ticked nor cleared.
constexpr Tracks ALL_TRACKS[] = {Tracks::CushinPushin,   Tracks::VXM,         Tracks::ElbowsUp,
                                 Tracks::Floodplains,    Tracks::TheClip,     Tracks::DownUnderSpeedway,
                                 Tracks::AtomicSpeedway, Tracks::SlideJobCity};

}  // namespace

TrackToggleElement* TrackSelectionUI::ElementOf(Tracks track) const {
    switch (track) {
        case Tracks::CushinPushin:
            return CushinPushinSelection.Get();
        case Tracks::VXM:
            return VXMSelection.Get();
        case Tracks::ElbowsUp:
            return ElbowsUpSelection.Get();
        case Tracks::Floodplains:
            return FloodplainsSelection.Get();
        case Tracks::TheClip:
            return TheClipSelection.Get();
        case Tracks::DownUnderSpeedway:
            return DownUnderSpeedwaySelection.Get();
        case Tracks::AtomicSpeedway:
            return AtomicSpeedwaySelection.Get();
        case Tracks::SlideJobCity:
            return SlideJobCitySelection.Get();
    }
    // Reached for a value outside the cases above; a slot left unassigned gives null too, and
    // callers skip both alike.
    return nullptr;
}

void TrackSelectionUI::Show(bool state) {
    // The mode is read below only on a real change of visibility, so SetCurrentUIMode has to come
    // before Show(true) to affect the visit.
    if (state == IsShowing()) return;
    if (platform::Button* rank = MPRankLeaderboardButton.Get())
        if (platform::SceneObject* parent = rank->Owner().Parent()) parent->SetActive(_currentUIMode == TrackSelectionUIMode::Leaderboards);
    // Hidden on showing as well as on hiding, so a time can be ticked only after a track was
    // picked in this visit.
    if (platform::SceneObject* panel = TimeOfDayTogglesBg.Get()) panel->SetActive(false);
    SetShowing(state);
    if (!state) {
        for (Tracks track : ALL_TRACKS)
            if (TrackToggleElement* element = ElementOf(track))
                if (platform::Toggle* toggle = element->TrackToggle.Get()) ToggleHelpers::SilentValueChange(*toggle, false);
        for (platform::Toggle* toggle : {DayTimeToggle.Get(), SunsetTimeToggle.Get(), NightTimeToggle.Get()})
            if (toggle) ToggleHelpers::SilentValueChange(*toggle, false);
        return;
    }
    // Marks the last played track without touching selectedTrack_, which changes only on a pick.
    // For the leaderboards nothing is marked.
    if (_currentUIMode == TrackSelectionUIMode::RaceSetup)
        if (const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
            HighlightSelectedTrack(preferences->GetLastPlayedTrack());
}

// Ticks one toggle and clears the others, much like a radio group; silent changes keep this from
// calling OnTrackSelected again.
void TrackSelectionUI::HighlightSelectedTrack(Tracks selectedTrack) {
    for (Tracks track : ALL_TRACKS)
        if (TrackToggleElement* element = ElementOf(track))
            if (platform::Toggle* toggle = element->TrackToggle.Get()) ToggleHelpers::SilentValueChange(*toggle, track == selectedTrack);
}

void TrackSelectionUI::OnTrackSelected(TrackToggleElement& selection) {
    selectedTrack_ = selection.Track;
    if (_currentUIMode == TrackSelectionUIMode::Leaderboards) {
        if (UIManager* ui = UIManager::Instance()) {
            // The mode is set before the screen opens, so the board starts out in it.
            if (LeaderboardsUI* boards = ui->LeaderboardsUInstance.Get())
                boards->SetCurrentUIMode(LeaderboardsUI::LeaderboardsUIMode::BestTimes);
            ui->ShowUI(UIManager::UIScreen::LeaderboardsScreen);
        }
    } else {
        HighlightSelectedTrack(selectedTrack_);
        if (platform::SceneObject* panel = TimeOfDayTogglesBg.Get()) {
            // One panel serves all tracks: it moves under the element just picked, and picking
            // another track moves it again.
            panel->SetActive(true);
            panel->SetParent(&selection.Owner(), false);
        }
    }
    Play(SoundNames::click);
}

void TrackSelectionUI::UpdateSelectedTrack(Tracks track) {
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetLastPlayedTrack(track);
}

void TrackSelectionUI::OnEnable() {
    if (platform::Button* rank = MPRankLeaderboardButton.Get())
        rank->onClick.Add(this, &TrackSelectionUI::OnMPRankLeaderboardButtonClicked);
    if (platform::Toggle* toggle = DayTimeToggle.Get()) toggle->onValueChanged.Add(this, &TrackSelectionUI::OnDayTimeToggleTicked);
    if (platform::Toggle* toggle = SunsetTimeToggle.Get()) toggle->onValueChanged.Add(this, &TrackSelectionUI::OnSunsetTimeToggleTicked);
    if (platform::Toggle* toggle = NightTimeToggle.Get()) toggle->onValueChanged.Add(this, &TrackSelectionUI::OnNightTimeToggleTicked);
}

void TrackSelectionUI::OnDisable() {
    if (platform::Button* rank = MPRankLeaderboardButton.Get()) rank->onClick.RemoveAll(this);
    for (platform::Toggle* toggle : {DayTimeToggle.Get(), SunsetTimeToggle.Get(), NightTimeToggle.Get()})
        if (toggle) toggle->onValueChanged.RemoveAll(this);
}

void TrackSelectionUI::OnDayTimeToggleTicked(bool ticked) {
    // In these three handlers a change to off is ignored, so moving from one time to another
    // stores once.
    if (ticked) SetSelectedTrackAndTimeOfDay(DayNight::Day);
}

void TrackSelectionUI::OnSunsetTimeToggleTicked(bool ticked) {
    if (ticked) SetSelectedTrackAndTimeOfDay(DayNight::SunSet);
}

void TrackSelectionUI::OnNightTimeToggleTicked(bool ticked) {
    if (ticked) SetSelectedTrackAndTimeOfDay(DayNight::Night);
}

void TrackSelectionUI::SetSelectedTrackAndTimeOfDay(DayNight timeOfDay) {
    // Stored before the screen changes, so that the previous screen can find the new pair. Without
    // a preferences manager nothing is stored, yet the screen still goes back.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) {
        preferences->SetTimeOfDay(timeOfDay);
        preferences->SetLastPlayedTrack(selectedTrack_);
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowPreviousScreen();
    Play(SoundNames::click);
}

void TrackSelectionUI::OnMPRankLeaderboardButtonClicked() {
    if (UIManager* ui = UIManager::Instance()) {
        if (LeaderboardsUI* boards = ui->LeaderboardsUInstance.Get())
            boards->SetCurrentUIMode(LeaderboardsUI::LeaderboardsUIMode::PlayerMPRank);
        ui->ShowUI(UIManager::UIScreen::LeaderboardsScreen);
    }
    Play(SoundNames::click);
}
