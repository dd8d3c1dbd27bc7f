#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/MPEndOfRacePlayerStatus.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIScreen.h"

namespace platform {
class Button;
class Image;
class Text;
struct RoomPlayer;
}  // namespace platform

class HotLapsResultElement;
class MultiPlayerResultElement;
class SinglePlayerResultElement;
struct VOQRaceRoom;

/// The results of a hot-laps run, a single race or an online race.
///
/// Showing it reports the completed race, fades the cars' sounds and starts the race
/// type's sequence at once: rows fill one every `ROW_INTERVAL` s, then the personal-best
/// text and the restart button follow. The screen itself becomes visible only
/// `TIME_BEFORE_SHOWING_RESULTS` s later, after the finish has been seen. The single race
/// takes the final standings once, when its sequence starts, so that the rows it fills
/// while the standings keep sorting name each driver once. Hiding it stops the sequence.
///
/// Online, the room manager registers each finished player as the room's finish order
/// arrives, also while the screen is hidden; the panel lists the finished players by total
/// time, then those still racing, then those who left before finishing, refreshed once a
/// second. Each player's race is timed from its own start, and starts can lie seconds apart,
/// so a player who crossed the line later may still be placed ahead: places are settled only
/// once every player still in the room has finished. The local player's rank points and
/// statistics are then added once a showing, for the place the panel shows; a player who
/// leaves the results before that gets them for the place shown as he leaves. Then the
/// restart vote opens and, in a ranked race, the rank column counts up to each player's new
/// points. Points for a place are reckoned on the field as it was before the vote took the
/// cars out of the race. Main thread only.
class EndOfGameUI : public UIScreen {
public:
    static constexpr float TIME_BEFORE_SHOWING_RESULTS = 3.f;  ///< s
    static constexpr float ROW_INTERVAL = 0.45f;               ///< s between two rows
    static constexpr float PERSONAL_BEST_DELAY = 0.25f;        ///< s after the last row
    static constexpr float RESTART_DELAY = 0.75f;              ///< s after the personal best
    inline static const platform::Color FASTER_COLOUR = platform::Color::FromHex(0xa6f007);
    inline static const platform::Color SLOWER_COLOUR = platform::Color::FromHex(0xff5a4a);
    inline static const platform::Color SAME_COLOUR = platform::Color::FromHex(0xa3aab6);
    static constexpr float TIME_TAKEN_TO_DISPLAY_NEXT_PLAYER_RANK = 0.5f;  ///< s between two rows of the rank animation
    static constexpr float RANK_ANIMATION_DELAY = 1.f;                     ///< s before the rank animation's first row
    static constexpr float MULTIPLAYER_REFRESH_INTERVAL = 1.f;             ///< s between two refreshes of the online rows
    static constexpr int RANK_SHOWN_FROM_FINISHERS = 4;                    ///< finishers before the points for places show
    static constexpr const char* VOTE_RESTART_TEXT = "VOTE RESTART";

    // ---- wiring, set by the layout ----
    platform::Handle<platform::SceneObject> MainBg;
    platform::Handle<platform::Image> TrackImage;
    platform::Handle<platform::SceneObject> HotLapsEndOfRaceBgGo;
    std::vector<platform::Handle<HotLapsResultElement>> HotLapsResultElements;
    platform::Handle<platform::SceneObject> SinglePlayerEndOfRaceBgGo;
    std::vector<platform::Handle<SinglePlayerResultElement>> SinglePlayerResultElements;
    platform::Sprite DefaultRaceResultBg, PlayerRaceResultBg;
    platform::Handle<platform::SceneObject> MultiPlayerEndOfRaceBgGo;
    /// At least as many as a room holds players.
    std::vector<platform::Handle<MultiPlayerResultElement>> MultiPlayerResultElements;
    platform::Sprite MPDefaultRaceResultBg, MPPlayerRaceResultBg;
    platform::Handle<platform::SceneObject> NotEnoughPlayersGo;
    platform::Handle<platform::Button> NotEnoughPlayersBgButton;
    platform::Handle<platform::Button> NotEnoughPlayersCloseButton;
    platform::Handle<platform::Button> CloseGameButton;
    platform::Handle<platform::Button> RestartGameButton;
    platform::Handle<platform::Text> RestartGameButtonText;
    platform::Handle<platform::SceneObject> BestLapTimeEverGo;
    platform::Handle<platform::Text> BestLapTimeEverText;
    platform::Color FasterLapTimeTextColour = FASTER_COLOUR;
    platform::Color SlowerLapTimeTextColour = SLOWER_COLOUR;
    platform::Color SameLapTimeTextColour = SAME_COLOUR;

    void Show(bool state);
    /// The restart button's state; a non-empty text becomes its label as it stands.
    void SetRestartButtonState(bool interectableState, const std::string& restartText);
    /// The personal-best line for the current track and car class, s; shown in every race
    /// type but the single race.
    void RefreshPersonalBestTime(float bestTime);
    /// Starts an empty table of online players who left before finishing.
    void ClearDidNotFinishResults();

    // ---- online: called by the room manager ----
    /// Registers one finished room player (its "TRT", "BLT" and "MPXP") once per nick name;
    /// repeats are ignored.
    void AddMultiplayerRaceResult(const platform::RoomPlayer& player);
    /// Once every player still in the room has finished: adds the local player's points and
    /// statistics for the settled place, then opens the restart vote.
    void StartRestartTimerAndAllowVoteIfAllPlayersFinishedRace();
    /// Starts the rank column's animation, only in a ranked race with the player's car there.
    void RefreshPlayersNewRank();
    /// Shows or hides the notice that too few players voted to restart.
    void ShowNotEnoughPlayers(bool state);

    /// The online players registered as finished this showing, in registration order.
    const std::vector<std::pair<std::string, MPEndOfRacePlayerStatus>>& MultiplayerFinishedPlayers() const { return _mpFinishedPlayers; }
    /// Players who left the room before finishing, with their rank points then.
    const std::vector<std::pair<std::string, int>>& MultiplayerDidNotFinishPlayers() const { return _mpDidNotFinishPlayerNamesAndRank; }
    bool IsRestartTimerRunning() const { return _isRestartTimerRunning; }
    bool IsAnimatingPlayersNewRank() const { return _isAnimatingPlayersNewRank; }
    /// "<points> ..." while fewer than four have finished, else "<points> <change>" with the
    /// change for `position` ("+3", "-1", or "-" for none).
    std::string FormatPlayerRank(int position, int playerRankXP, MultiPlayerResultElement::CurrentPlayerStatus status) const;

    /// Whether a result sequence is running.
    bool IsSequenceRunning() const { return hotLapsRoutine_.IsRunning() || singlePlayerRoutine_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateFrame() override;

private:
    void RefreshVisuals();
    platform::Routine SetHotLapsResults();
    platform::Routine SetSinglePlayerResults();
    void OnRestartButtonPressed();
    void OnCloseButtonPressed();
    void SetActive(const platform::Handle<platform::SceneObject>& object, bool active);

    // ---- online ----
    void ShowMultiplayerResults();
    void HideMultiplayerResults();
    void RefreshMultiplayerResults();
    void OnMultiplayerRestartButtonPressed();
    void OnJoinedRoom(const VOQRaceRoom& room);
    void OnOtherPlayerLeftRoom(const platform::RoomPlayer& player);
    void HideNotEnoughPlayers();
    /// Adds the local player's rank points and statistics for his place in the table, once a
    /// showing; nothing while his own finish is not in the table.
    void GrantRankPointsAndStats();
    platform::Routine AnimatePlayersNewRank();
    /// Finished players ordered by total time; equal times keep their registration order.
    std::vector<std::pair<std::string, MPEndOfRacePlayerStatus>> FinishedByTime() const;
    /// Points for a 1-based place among the finishers.
    int PointsForPosition(int position) const;
    bool IsRankedRace() const;
    MPEndOfRacePlayerStatus* FindFinished(const std::string& nickName);
    MultiPlayerResultElement* RowShowing(const std::string& nickName, std::size_t expected) const;

    float elapsedTimeShowing_ = 0.f;
    platform::RoutineHandle hotLapsRoutine_;
    platform::RoutineHandle singlePlayerRoutine_;

    std::vector<std::pair<std::string, MPEndOfRacePlayerStatus>> _mpFinishedPlayers;
    std::vector<std::pair<std::string, int>> _mpDidNotFinishPlayerNamesAndRank;
    bool _isRestartTimerRunning = false;
    float _elapsedTimeSinceLastMPRefresh = 0.f;
    bool _hasGrantedRankPointsAndStats = false;
    bool _isAnimatingPlayersNewRank = false;
    /// Cars in the standings when the vote opened; voting takes them all out of the race.
    std::optional<int> fieldSizeBeforeVote_;
    platform::RoutineHandle rankAnimationRoutine_;
};
