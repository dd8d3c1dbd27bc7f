#pragma once

#include <vector>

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
class SinglePlayerResultElement;

/// The results of a hot-laps run or a single race (an online race adds its own panel).
///
/// Showing it reports the completed race, fades the cars' sounds and starts the race
/// type's sequence at once: rows fill one every `ROW_INTERVAL` s, then the personal-best
/// text and the restart button follow. The screen itself becomes visible only
/// `TIME_BEFORE_SHOWING_RESULTS` s later, after the finish has been seen. The single race
/// takes the final standings once, when its sequence starts, so that the rows it fills
/// while the standings keep sorting name each driver once. Hiding it stops the sequence.
/// Main thread only.
class EndOfGameUI : public UIScreen {
public:
    static constexpr float TIME_BEFORE_SHOWING_RESULTS = 3.f;  ///< s
    static constexpr float ROW_INTERVAL = 0.45f;               ///< s between two rows
    static constexpr float PERSONAL_BEST_DELAY = 0.25f;        ///< s after the last row
    static constexpr float RESTART_DELAY = 0.75f;              ///< s after the personal best
    inline static const platform::Color FASTER_COLOUR = platform::Color::FromHex(0xa6f007);
    inline static const platform::Color SLOWER_COLOUR = platform::Color::FromHex(0xff5a4a);
    inline static const platform::Color SAME_COLOUR = platform::Color::FromHex(0xa3aab6);

    // ---- wiring, set by the layout ----
    platform::Handle<platform::SceneObject> MainBg;
    platform::Handle<platform::Image> TrackImage;
    platform::Handle<platform::SceneObject> HotLapsEndOfRaceBgGo;
    std::vector<platform::Handle<HotLapsResultElement>> HotLapsResultElements;
    platform::Handle<platform::SceneObject> SinglePlayerEndOfRaceBgGo;
    std::vector<platform::Handle<SinglePlayerResultElement>> SinglePlayerResultElements;
    platform::Sprite DefaultRaceResultBg, PlayerRaceResultBg;
    platform::Handle<platform::SceneObject> MultiPlayerEndOfRaceBgGo;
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
    /// Opens the restart vote once every player still in the room has finished.
    void StartRestartTimerAndAllowVoteIfAllPlayersFinishedRace();
    /// Starts the rank column's animation, only in a ranked race with the player's car there.
    void RefreshPlayersNewRank();
    /// Shows or hides the notice that too few players voted to restart.
    void ShowNotEnoughPlayers(bool state);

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

    float elapsedTimeShowing_ = 0.f;
    platform::RoutineHandle hotLapsRoutine_;
    platform::RoutineHandle singlePlayerRoutine_;
};
