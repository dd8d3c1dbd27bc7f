#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/scene/World.h"
#include "ui/UIScreen.h"

class AutoScrollDown;
class LeaderboardEntryUI;
struct LeaderboardBestLapTimeData;
struct LeaderboardPlayerRankData;

namespace platform {
class Image;
class SceneObject;
class Text;
class Toggle;
}  // namespace platform

/// The leaderboards: the best laps of one track in one car class, or the online rank
/// points of every player, the top 100 rows of either read from the backend.
///
/// The track screen sets the mode before it shows this one. Showing the best laps turns
/// the winged class tab on, whose handler reads that board; the four tabs may all be off,
/// and hiding turns the winged one off so that the next showing reads again. The player's
/// own row is highlighted and the list glides to it; a player outside the top rows gets a
/// pinned own row below the list. Reading the own rank row also sets the local rank points.
///
/// Each board drawn is the answer to the last read asked for: the replies of a read that
/// a later one superseded (two quick tab changes) are dropped, so no list mixes two
/// boards. Replies arrive whenever the backend answers, also while the screen is hidden.
/// The rows are a pool that only grows and is shared by both boards. Main thread only.
class LeaderboardsUI : public UIScreen {
public:
    enum class LeaderboardsUIMode : std::int32_t { BestTimes = 0, PlayerMPRank = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(LeaderboardsUIMode, BestTimes, PlayerMPRank)

    static constexpr int LEADERBOARD_ELEMENTS_REQUIRED_TO_AUTO_SCROLL = 5;
    static constexpr int RESULTS_TO_SHOW = 100;
    static constexpr platform::Vec2 LEADERBOARDS_BEST_TIMES_ANCHORED_POSITION{10.f, 0.f};
    static constexpr platform::Vec2 LEADERBOARDS_MP_PLAYER_RANK_ANCHORED_POSITION{-60.f, 5.f};

    platform::Handle<platform::SceneObject> LeaderboardsParentArea;  ///< placed by the mode
    platform::Handle<platform::SceneObject> LeaderboardsStatusBg;    ///< shown while a board is read
    platform::Handle<platform::Text> NoLeaderboardsAvailableText;
    platform::Handle<platform::Text> LeaderboardTitleText;
    platform::Color LapDifferenceTextColour{1.f, 0.84f, 0.31f, 1.f};
    platform::Handle<platform::SceneObject> LeaderboardTabs;  ///< the class tabs, best laps only
    platform::Handle<platform::Toggle> WingedLeaderboardsTab;
    platform::Handle<platform::Toggle> NonWingedLeaderboardsTab;
    platform::Handle<platform::Toggle> MidgetLeaderboardsTab;
    platform::Handle<platform::Toggle> BBModifiedLeaderboardsTab;
    platform::Handle<platform::SceneObject> LeaderboardBestTimesHeader;
    platform::Handle<platform::SceneObject> LeaderboardPlayerRankHeader;
    platform::Handle<AutoScrollDown> LeaderboardsAutoScrollRef;
    /// Makes one list row; its root carries a `LeaderboardEntryUI`.
    platform::Template LeaderboardsEntryTemplate;
    platform::Handle<platform::Image> TrackIconImage;
    platform::Handle<LeaderboardEntryUI> PlayerStaticEntry;  ///< the pinned own row

    void Show(bool state);
    /// Which board the next showing loads; set by the track screen before it navigates here.
    LeaderboardsUIMode CurrentUIMode() const { return mode_; }
    void SetCurrentUIMode(LeaderboardsUIMode mode) { mode_ = mode; }

    /// Reads and draws the best laps of the track screen's track in `carType`.
    void ShowBestTimesLeaderboard(GameConstants::CarTypes carType);
    /// Reads and draws the rank board, and the player's own rank row.
    void ShowPlayerRankLeaderboard();
    /// At least `amountNeeded` free rows, made from the template where the pool has too few.
    std::vector<LeaderboardEntryUI*> GetAvailableEntries(int amountNeeded);

    /// Every row made so far, in the order made.
    const std::vector<platform::Handle<LeaderboardEntryUI>>& Entries() const { return _leaderboardEntries; }
    /// The last glide to the player's row; empty before the first board.
    const platform::RoutineHandle& ScrollRoutine() const { return _animateToPlayerPositionRoutine; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Tab {
        platform::Handle<platform::Toggle> LeaderboardsUI::*field;
        GameConstants::CarTypes carType;
    };
    static const Tab TABS[4];

    void OnTabChanged(GameConstants::CarTypes carType, bool isOn);
    /// Marks a new read; replies carrying an older number are dropped.
    std::uint64_t BeginRead();
    void FreeAllEntries();
    void ShowBoardContent(bool hasRows, platform::SceneObject* heading);
    void ScrollToRow(int rowNumber, int rowCount);

    void OnTopRows(const std::vector<LeaderboardBestLapTimeData>& rows, GameConstants::CarTypes carType, GameConstants::Tracks track);
    void OnOwnRow(const std::vector<LeaderboardBestLapTimeData>& rows);
    void OnTopRanks(const std::vector<LeaderboardPlayerRankData>& rows);
    /// `current` false for the reply of a superseded read, which only sets the rank points.
    void OnOwnRank(const std::vector<LeaderboardPlayerRankData>& rows, bool current);

    LeaderboardsUIMode mode_ = LeaderboardsUIMode::BestTimes;
    std::vector<platform::Handle<LeaderboardEntryUI>> _leaderboardEntries;
    platform::RoutineHandle _animateToPlayerPositionRoutine;
    float bestTime_ = 0.f;  ///< s, the first row's lap of the board shown
    int bestRank_ = 0;      ///< the first row's points of the board shown
    std::uint64_t readId_ = 0;
};
