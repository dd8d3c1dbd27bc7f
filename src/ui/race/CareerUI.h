#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "ui/UIScreen.h"
#include "ui/career/CareerScores.h"
#include "ui/career/CareerStageData.h"

namespace platform {
class Button;
class CanvasGroup;
class Image;
class Mask;
class RectTransform;
class SceneObject;
class Text;
class VerticalLayoutGroup;
}  // namespace platform

class CareerMapRaceElement;
class CareerRankingUIElement;

/// The career screen: the current series' standings, the map of the career tracks with
/// the route filled up to the next race and its pin lit, the flag of the next race's
/// country, its track icon, the series and race number, and the completed careers. Its
/// buttons start the next race and ask to restart the career.
///
/// Every showing runs one results sequence that fills the screen from the career. After
/// a career race (`CanAnimateResults`) it is a small show: the points count up row by
/// row, the rows slide into their new order, the flag, icon, route and pin move on to
/// the next race; at a series end the final table is followed by the banner of a passed
/// series or the failed-series popup, and at the last one by the completed-career
/// banner. Otherwise it puts everything in place at once. While the career is not loaded
/// it shows a spinner and offers no race. Main thread only.
class CareerUI : public UIScreen {
public:
    static constexpr float TIME_BEFORE_SHOWING_RESULTS = 3.f;    ///< s
    static constexpr float TIME_BETWEEN_RANKING_RESULTS = 0.5f;  ///< s
    static constexpr float CUSHIN_PUSHIN_DOTTED_LINE_FILL_VALUE = 0.f;
    static constexpr float ELBOWS_UP_DOTTED_LINE_FILL_VALUE = 0.12f;
    static constexpr float FLOODPLAINS_DOTTED_LINE_FILL_VALUE = 0.24f;
    static constexpr float VXM_DOTTED_LINE_FILL_VALUE = 0.31f;
    static constexpr float THE_CLIP_DOTTED_LINE_FILL_VALUE = 0.44f;
    static constexpr float SLIDE_JOB_CITY_DOTTED_LINE_FILL_VALUE = 0.55f;
    static constexpr float ATOMIC_DOTTED_LINE_FILL_VALUE = 0.63f;
    static constexpr float DOWNUNDER_DOTTED_LINE_FILL_VALUE = 1.f;
    /// Canvas units of the race number while it is revealed and once it has settled.
    static constexpr int REVEALING_RACE_NUMBER_SIZE = 36;
    static constexpr int SETTLED_RACE_NUMBER_SIZE = 32;
    static constexpr float NOTCHED_SCREEN_SCALE = 0.8f;              ///< of the map and the podium
    inline static const platform::Vec2 NOTCH_OFFSET_MIN{40.f, 0.f};  ///< canvas units
    inline static const platform::Vec2 NOTCH_OFFSET_MAX{0.f, 70.f};

    // ---- wiring, set by the layout ----
    platform::Handle<platform::Text> RaceNameText;
    platform::Handle<platform::Text> RaceStatusText;
    platform::Handle<platform::SceneObject> TopAreaGo;
    platform::Handle<platform::Image> RaceTrackImage;
    platform::Handle<platform::Image> DotsFillImage;
    platform::Handle<platform::Mask> CareerRankingsMask;
    platform::Handle<platform::Button> NextCareerRaceButton;
    platform::Handle<platform::Button> RestartCareerButton;
    platform::Handle<platform::Text> TimesCompletedCareerText;
    std::vector<platform::Handle<CareerRankingUIElement>> CareerPositionElements;
    platform::Handle<platform::VerticalLayoutGroup> CareerRankingsLayout;
    platform::Handle<platform::Image> TimerBgImage;
    platform::Handle<platform::Image> TimerFgImage;
    platform::Handle<platform::SceneObject> MapParent;
    platform::Handle<platform::SceneObject> FireworksParentGo;
    platform::Handle<platform::CanvasGroup> USAFlagGroup;
    platform::Handle<platform::CanvasGroup> AustraliaFlagGroup;
    platform::Handle<platform::CanvasGroup> RaceTrackImageGroup;
    platform::Handle<platform::Button> CompletedCareerCloseButton;
    platform::Handle<platform::RectTransform> NotchOffsetRect;
    platform::Handle<platform::SceneObject> CompletedCareerSeriesGo;
    platform::Handle<platform::SceneObject> PodiumGo;
    std::vector<platform::Handle<CareerMapRaceElement>> CareerMapRaceElements;

    /// The next showing plays the last career race's results; cleared at the sequence's end.
    bool CanAnimateResults = false;

    void Show(bool state);
    /// Stops whatever the screen was playing and starts the results sequence again.
    void RefreshVisuals();
    /// Which of the next-race and restart buttons the screen offers; kept until changed.
    void ShowCareerButtons(bool showNextCareerButton, bool showRestartCareerButton);
    bool ShowsNextRaceButton() const { return showsNextRace_; }
    bool ShowsRestartButton() const { return showsRestart_; }
    /// Drops a completion banner and its fireworks; a passed or failed series' status
    /// goes back to racing.
    void CloseCompletedCareerScreen();

    /// The route line's fill up to a career track; 0, logged, for any other track.
    static float GetDotsFillValueForTrack(GameConstants::Tracks track);
    /// Lights the pin of `track` only; a pin whose marker changes plays its bounce.
    void SetCurrentTrackMapElement(GameConstants::Tracks track);
    void DisableTrackMapElements();

    /// Whether the results sequence, or a routine it started, is still running.
    bool IsSequenceRunning() const {
        return animateResultsRoutine_.IsRunning() || updatePointsRoutine_.IsRunning() || sortRankingsRoutine_.IsRunning() ||
               blendFlagRoutine_.IsRunning();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    platform::Routine AnimateCareerResults();
    platform::Routine UpdateCareerRankingPoints(CareerScores standings, bool animate);
    platform::Routine SortCareerRankings(CareerScores standings, bool animate);
    platform::Routine BlendFlagAndTrackImages(CareerStageData series, bool animate);

    void StopRoutines();
    void CacheRankingPositions();
    /// Key of the entry a row shows: the player's tag for the row with the player's name.
    std::string RowKey(const CareerRankingUIElement& row) const;
    void ShowBanner();
    void ShowCompletedCareerState();
    void SetTopBarButtons(bool home, bool back, bool statistics);
    void SetRankingsMaskAndLayout(bool enabled);

    void OnStartNextCareerRaceButtonClicked();
    void OnRestartCareerButtonClicked();
    void OnCompletedCareerCloseButtonClicked();

    bool showsNextRace_ = true;
    bool showsRestart_ = false;
    /// Set while the sequence itself opens the failed-series popup, whose navigation
    /// hides this screen: the sequence must still run to its end.
    bool sequenceLeavesScreen_ = false;
    std::optional<std::vector<platform::Vec2>> rankingPositions_;
    platform::RoutineHandle animateResultsRoutine_;
    platform::RoutineHandle updatePointsRoutine_;
    platform::RoutineHandle sortRankingsRoutine_;
    platform::RoutineHandle blendFlagRoutine_;
};
