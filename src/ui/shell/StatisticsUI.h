#pragma once

#include <functional>

#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "ui/UIScreen.h"

namespace platform {
class Image;
class SceneObject;
class Text;
}  // namespace platform

/// The player's own statistics: the favourite track and driver (whose car the menu
/// preview shows), the driver name, the time played, races entered and laps completed,
/// the finishing places as counts and bars, and the online rank points.
///
/// Showing adds the minutes played since they were last counted and then counts the
/// numbers up from zero in ticks of `TIME_STEP` s, one group after another, with a tick
/// sound. Hiding stops every count, shows "-" in every number, empties the bars and puts
/// the preview back on the current race type's car. Routines run on the world's
/// scheduler with this screen as their owner. Main thread only.
class StatisticsUI : public UIScreen {
public:
    static constexpr float TIME_STEP = 0.08f;               ///< s between two ticks of a count
    static constexpr float TIME_TO_ANIMATE_ELEMENT = 0.4f;  ///< s of a whole count
    static constexpr float MIN_WIN_SLIDER_VALUE = 0.02f;    ///< the least fill of a place bar
    static constexpr float TIME_BETWEEN_GROUPS = 1.15f;     ///< s from one group's count to the next
    static constexpr float NOTCHED_SCREEN_SCALE = 0.7f;

    platform::Handle<platform::SceneObject> BgPanel;
    platform::Handle<platform::Image> FavouriteTrackImage;
    platform::Handle<platform::Text> FavouriteDriverText;
    platform::Handle<platform::Text> PlayerNameText;
    platform::Handle<platform::Text> PlayTimeText;
    platform::Handle<platform::Text> RaceCompletedText;
    platform::Handle<platform::Text> TotalLapsCompletedText;
    platform::Handle<platform::Text> PlayerMPRankText;
    platform::Handle<platform::Text> FirstPlaceWinsText;
    platform::Handle<platform::Text> SecondPlaceWinsText;
    platform::Handle<platform::Text> ThirdPlaceWinsText;
    platform::Handle<platform::Text> OthersPlaceWinsText;
    /// Filled images, one bar per finishing group.
    platform::Handle<platform::Image> FirstPlaceSlider;
    platform::Handle<platform::Image> SecondPlaceSlider;
    platform::Handle<platform::Image> ThirdPlaceSlider;
    platform::Handle<platform::Image> OthersPlaceSlider;

    void Show(bool state);

    /// The whole sequence: favourites and name at once, then the four counts 1.15 s apart.
    platform::Routine RefreshStatisticsData();
    platform::Routine SetPlayTimeText();
    platform::Routine SetRaceAndLapsCompleted();
    platform::Routine SetWinsSliders();
    platform::Routine SetPlayerMPRankStat();
    void SetFavouriteTrack();
    void SetFavouriteDriver();
    /// Stops the sequence and every count.
    void KillAnimationRoutines();

    /// The races the screen counts: against AI drivers (single and career) and online.
    static int RacesEntered();

protected:
    void OnDestroy() override;

private:
    /// Ticks until `elapsed` reaches the whole count, handing each tick's share of the
    /// way (0..1) to `apply`, which answers whether the tick sound plays.
    platform::Routine CountUp(float& elapsed, std::function<bool(float t)> apply);
    void ResetNumbers();

    float _elapsedTimeAnimatingPlayTime = 0.f;
    float _elapsedTimeAnimatingRaceAndLapsCompleted = 0.f;
    float _elapsedTimeAnimatingWinSliders = 0.f;
    float _elapsedTimeAnimatingPlayerMPRank = 0.f;
    platform::RoutineHandle refreshRoutine_;
    platform::RoutineHandle playTimeRoutine_;
    platform::RoutineHandle racesAndLapsRoutine_;
    platform::RoutineHandle winsRoutine_;
    platform::RoutineHandle rankRoutine_;
};
