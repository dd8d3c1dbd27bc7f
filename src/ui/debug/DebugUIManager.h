#pragma once

#include "platform/base/Object.h"
#include "platform/input/Input.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

/// The testers' panel that ships hidden in the game.
///
/// `OPEN_KEY` or four fingers, two of them in the screen's right-hand corners (top or
/// bottom), held for `TIME_TO_SHOW_DEBUG_UI` s, open and close it; a held gesture toggles
/// again only after a further `GESTURE_REARM` s. While the player's car exists, an open
/// panel pauses the race. It shows the room service's connection and offers: the player's
/// car on auto-pilot, deleting the saved data, sending the log, reloading and saving the
/// preferences and the statistics, 30 more minutes played, 5 more rank points, the store
/// rating prompt, and the backend taken for unreachable until its next answer. Main
/// thread only.
class DebugUIManager : public platform::Component {
public:
    static constexpr platform::Key OPEN_KEY = platform::Key::F12;
    static constexpr float TOUCH_AREA_PERCENTAGE = 0.2f;  ///< share of the screen's width and height the corners take
    static constexpr float TIME_TO_SHOW_DEBUG_UI = 0.4f;  ///< s the gesture is held before the panel toggles
    static constexpr float GESTURE_REARM = 2.f;           ///< s more before a held gesture toggles again
    static constexpr int GESTURE_TOUCHES = 4;
    static constexpr int GESTURE_CORNER_TOUCHES = 2;
    static constexpr float SEND_LOGS_LOCK_TIME = 15.f;  ///< s the send button rests after a send
    static constexpr int ADDED_MINUTES = 30;
    static constexpr int ADDED_RANK_POINTS = 5;
    static constexpr const char* AUTO_PILOT_LAYER = "MultiplayerCarCollision";
    static constexpr const char* DEBUG_COMMENT = "Sent from the debug panel.";

    // Set by the panel's layout.
    platform::Handle<platform::SceneObject> DebugUI_Blocker;  ///< the panel's root
    platform::Handle<platform::Button> DebugUI_Close;
    platform::Handle<platform::Text> PhotonDebugText;  ///< the room service's state
    platform::Handle<platform::Button> DeletePlayerDataButotn;
    platform::Handle<platform::Button> SendLogsButton;
    platform::Handle<platform::Button> PlayerPrefsLoad;
    platform::Handle<platform::Button> PlayerPrefsSave;
    platform::Handle<platform::Button> PlayerStatsLoad;
    platform::Handle<platform::Button> PlayerStatsSave;
    platform::Handle<platform::Button> AddMinutesPlayedButton;
    platform::Handle<platform::Button> AddMpRankButton;
    platform::Handle<platform::Button> StoreRatingButton;
    platform::Handle<platform::Button> ForceNoInternetButton;
    platform::Handle<platform::Button> SetToAutoPilotButton;
    /// The frame-rate read-out's object; hidden in this build.
    platform::Handle<platform::SceneObject> FrameRateDisplay;

    bool IsShown() const { return _showUI; }
    /// Whether the player's car drives itself; false without a car.
    bool IsAutoPilot() const;
    /// Opens a closed panel and closes an open one; pauses or resumes a race.
    void ToggleDebugUI();

    // The panel's actions, also for tests and tools.
    void SetToAutoPilot();
    void DeletePlayerData();
    void SendLogs();
    void LoadPlayerPrefs();
    void SavePlayerPrefs();
    void LoadPlayerStats();
    void SavePlayerStats();
    void AddMinutesPlayed();
    void AddMpRank();
    void ShowStoreRating();
    void ForceNoInternet();

    /// The network lines as the panel shows them now.
    std::string NetworkText() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Listen(bool on);
    void ReadGesture(const platform::Input& input, float frameTime);
    void Hide();

    bool _showUI = false;
    bool listening_ = false;
    int _validTouches = 0;
    float _elapsedTimeSinceFirstTouch = 0.f;  ///< s the gesture has been held
    platform::RoutineHandle sendLogsUnlock_;
};
