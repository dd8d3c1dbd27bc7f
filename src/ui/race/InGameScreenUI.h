#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIScreen.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

class AIAPI;
class InGamePositionElement;
class KALDCarControllerAI;
class TrackerManager;

/// The display over the track while the player races: the start countdown, the running
/// lap time (held for `TIME_TO_FREEZE_LAP_TIME` s at each lap line), the lap counter, the
/// record lap with an animation when it falls, a gap or delta text, the position out of
/// the field, a short standings list (in hot laps the last three laps instead) and the
/// clean-visor, camera and pause buttons. It keeps no race state beyond a few timers: the
/// standings keeper, the driver components, the car facades and the race assistant hold
/// it. After every frame of racing it moves the name tags, after the camera has moved.
///
/// A hidden display keeps its component enabled; only its root's object is switched off.
/// Each show (a race start or a resume from the pause screen) sets up the fixed parts,
/// the pre-start rows and the name tags again. Main thread only.
class InGameScreenUI : public UIScreen {
public:
    static constexpr float COUNTDOWN_DIGIT_MIN_SCALE = 0.75f;
    static constexpr float TIME_TO_ANIMATE_COUNTDOWN_NUMBER = 0.4f;  ///< s for a countdown image to grow to full size
    static constexpr const char* EMPTY_DRIVER_NAME = "-";
    static constexpr float TIME_TO_FREEZE_LAP_TIME = 3.f;         ///< s the completed lap's time stays up
    static constexpr float TIME_BETWEEN_POSITION_REFRESH = 0.2f;  ///< s between two rebuilds of the rows
    static constexpr float FROZEN_LAP_TIME_SCALE = 1.1f;
    static constexpr int NOTCHED_SCREEN_ROWS = 6;
    static constexpr int HOT_LAPS_ROWS = 3;
    /// Of the record text's font size, its size while a new record is being shown.
    static constexpr float RECORD_FONT_GROWTH = 14.f / 12.f;
    static constexpr float RECORD_STEP = 0.01f;        ///< s, and the share step of the record count-down
    static constexpr float RECORD_BLEND_TIME = 0.75f;  ///< s

    // ---- wiring, set by the layout ----
    platform::Handle<platform::Button> PauseButton, CameraButton, VisorButton;
    platform::Handle<platform::RectTransform> VisorButtonRect, NotchOffsetRect;
    platform::Handle<platform::Text> CurrentLapText;
    platform::Handle<platform::SceneObject> RecordLapTimeBg;
    platform::Handle<platform::Text> RecordLapTimeText;
    platform::Handle<platform::SceneObject> RaceTypeBg;
    platform::Handle<platform::Text> LapTimeDeltaText;
    platform::Handle<platform::Text> CurrentLapTimeText;
    platform::Color FasterLapTimeTextColor{0.65f, 0.94f, 0.03f, 1.f};
    platform::Color SlowerLapTimeTextColor{1.f, 0.35f, 0.29f, 1.f};
    platform::Handle<platform::Text> CurrentPositionText;
    std::vector<platform::Handle<InGamePositionElement>> InGamePositionElements;
    platform::Handle<platform::Image> CountdownImage;
    std::vector<platform::Sprite> CountdownSprites;  ///< sprite i shows for count i + 1
    platform::Handle<TrackerManager> TrackerManagerInstance;

    /// s, the record lap shown in the record text; 0 for none. Written by the player's
    /// facade when its car first runs and by the record animation.
    float PlayerFastestLapTimeOverall = 0.f;
    /// The leader's running gap timer is on.
    bool ShouldUpdateLapDeltaTime = false;

    /// The standings rows are to be rebuilt at the next tick.
    bool PositionVisualsRequireRefresh() const { return positionVisualsRequireRefresh_; }
    void SetPositionVisualsRequireRefresh(bool value) { positionVisualsRequireRefresh_ = value; }

    void Show(bool state);

    /// The player's lap `completedLap` (from 1) is done, for every lap but the race's last;
    /// times in s, `playerPosition` from 1. `playerSessionFastestLapTime` is not used.
    void OnPlayerCompleteLap(int completedLap, float playerCurrentLapTime, float playerSessionFastestLapTime,
                             float playerTotalSessionRaceTime, int playerPosition);
    /// Shows whether the race counts for rank points; called at the race start.
    void RefreshRaceTypeLabel();
    /// Gives a rival car's facade a name tag.
    void AddTracker(AIAPI& trackedCar);
    /// Shows countdown image `spriteIndex` (0 is the first, with the start sound); a
    /// negative index does nothing.
    void UpdateCountdownValue(int spriteIndex);
    void HideCountdown();
    /// The countdown image last shown, -1 before any; whether it is showing; its scale.
    int CountdownImageIndex() const { return countdownIndex_; }
    bool CountdownShown() const;
    float CountdownScale() const { return countdownScale_; }
    /// The running lap time's scale: `FROZEN_LAP_TIME_SCALE` while a completed lap is held.
    float LapTimeScale() const { return lapTimeScale_; }
    /// Whether the record animation runs.
    bool IsAnimatingRecord() const { return recordAnimation_.IsRunning(); }

    void OnVisorButtonClick();
    void OnCameraButtonClick();
    void OnPauseButtonClick();

protected:
    /// After the race camera, so that the name tags follow the cars where they are drawn.
    int ExecutionOrder() const override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void SetupVisuals();
    void SetInitPositionVisuals();
    void UpdatePositionAreaVisuals();
    void UpdateLatestHotLapsVisuals();
    void UpdateLapPosition();
    void HideRows(std::size_t from);
    int RowsAvailable() const;
    /// The shown name of a rival's driver: its real name when the driver is registered.
    const std::string& RosterName(const KALDCarControllerAI& car);
    void SetCountdownScale(float scale);
    void SetLapTimeScale(float scale);
    platform::Routine UpdateHighscore(float newHighScore);

    bool positionVisualsRequireRefresh_ = false;
    int countdownIndex_ = -1;
    bool countdownShown_ = false;
    float countdownTime_ = 0.f;
    float countdownScale_ = 1.f;
    platform::Vec2 countdownSize_{0.f, 0.f};  ///< the image's full size, canvas units
    float lapTimeScale_ = 1.f;
    float lapTimeFontSize_ = 0.f;
    float recordFontSize_ = 0.f;
    float positionRefreshTimer_ = 0.f;
    platform::RoutineHandle recordAnimation_;
    float leaderTimer_ = 0.f;
    float fastestLapThisRace_ = 0.f;  ///< s; 0 for none
    float freezeTimeLeft_ = 0.f;
    /// Driver names to real names, found once per show: the rows are rebuilt five times a second.
    std::unordered_map<std::string, std::string> rosterNames_;
};
