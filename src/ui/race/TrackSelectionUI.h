#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "ui/UIScreen.h"

class TrackToggleElement;

namespace platform {
class SceneObject;
class Toggle;
}  // namespace platform

/// The track picker: one toggle per track, in one of two modes.
///
/// For a race (`RaceSetup`) a pick shows the time-of-day panel on the picked track, and
/// a time of day stores the pair for the current race type and goes back; the track is
/// stored only together with a time. For the leaderboards a pick opens the best-lap
/// board of that track, and an extra button opens the online rank board. Hiding the
/// screen turns every toggle off silently, so the next visit can pick the same again.
/// Main thread only.
class TrackSelectionUI : public UIScreen {
public:
    enum class TrackSelectionUIMode : std::int32_t { RaceSetup = 0, Leaderboards = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(TrackSelectionUIMode, RaceSetup, Leaderboards)

    platform::Handle<platform::Button> MPRankLeaderboardButton;  ///< its parent shows only for the leaderboards
    platform::Handle<TrackToggleElement> CushinPushinSelection;
    platform::Handle<TrackToggleElement> VXMSelection;
    platform::Handle<TrackToggleElement> ElbowsUpSelection;
    platform::Handle<TrackToggleElement> FloodplainsSelection;
    platform::Handle<TrackToggleElement> TheClipSelection;
    platform::Handle<TrackToggleElement> DownUnderSpeedwaySelection;
    platform::Handle<TrackToggleElement> AtomicSpeedwaySelection;
    platform::Handle<TrackToggleElement> SlideJobCitySelection;
    platform::Handle<platform::SceneObject> TimeOfDayTogglesBg;  ///< the time-of-day panel
    platform::Handle<platform::Toggle> DayTimeToggle;
    platform::Handle<platform::Toggle> SunsetTimeToggle;
    platform::Handle<platform::Toggle> NightTimeToggle;

    TrackSelectionUIMode CurrentUIMode() const { return _currentUIMode; }
    void SetCurrentUIMode(TrackSelectionUIMode mode) { _currentUIMode = mode; }
    /// The track last picked here, in either mode; never saved.
    GameConstants::Tracks SelectedTrack() const { return selectedTrack_; }

    void Show(bool state);
    /// A track toggle was picked.
    void OnTrackSelected(TrackToggleElement& selection);
    /// Stores the track for the current race type.
    void UpdateSelectedTrack(GameConstants::Tracks track);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TrackToggleElement* ElementOf(GameConstants::Tracks track) const;
    void HighlightSelectedTrack(GameConstants::Tracks selectedTrack);
    void OnMPRankLeaderboardButtonClicked();
    void OnDayTimeToggleTicked(bool ticked);
    void OnSunsetTimeToggleTicked(bool ticked);
    void OnNightTimeToggleTicked(bool ticked);
    void SetSelectedTrackAndTimeOfDay(GameConstants::DayNight timeOfDay);

    GameConstants::Tracks selectedTrack_ = GameConstants::Tracks::CushinPushin;
    TrackSelectionUIMode _currentUIMode = TrackSelectionUIMode::RaceSetup;
};
