#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class AIAPI;
class TrackerManager;

/// The in-race display. So far its name-tag manager is built, with the values and calls
/// through which the car facades feed it; the texts and rows come with the display.
class InGameScreenUI : public platform::Component {
public:
    platform::Handle<TrackerManager> TrackerManagerInstance;

    /// s, the record lap shown in the record text; 0 for none.
    float PlayerFastestLapTimeOverall = 0.f;
    /// The leader's running lap-delta timer is on.
    bool ShouldUpdateLapDeltaTime = false;

    /// The standings rows are to be rebuilt at the next tick.
    bool PositionVisualsRequireRefresh() const { return positionVisualsRequireRefresh_; }
    void SetPositionVisualsRequireRefresh(bool value) { positionVisualsRequireRefresh_ = value; }

    /// The player's lap `completedLap` (from 1) is done, for every lap but the race's last;
    /// times in s, `playerPosition` from 1.
    void OnPlayerCompleteLap(int completedLap, float playerCurrentLapTime, float playerSessionFastestLapTime,
                             float playerTotalSessionRaceTime, int playerPosition) {
        (void)completedLap, (void)playerCurrentLapTime, (void)playerSessionFastestLapTime, (void)playerTotalSessionRaceTime,
            (void)playerPosition;
    }
    /// Shows whether the race counts for rank points; called at the race start.
    void RefreshRaceTypeLabel() {}

    /// Gives a rival car's facade a name tag.
    void AddTracker(AIAPI& trackedCar);
    /// Shows countdown image `spriteIndex` (0 is the start); a negative index does nothing.
    /// The pictures and the start sound come with the display.
    void UpdateCountdownValue(int spriteIndex) {
        if (spriteIndex < 0) return;
        countdownImage_ = spriteIndex;
        countdownShown_ = true;
    }
    void HideCountdown() { countdownShown_ = false; }
    /// The countdown image last shown, -1 before any; whether it is showing.
    int CountdownImage() const { return countdownImage_; }
    bool CountdownShown() const { return countdownShown_; }

private:
    bool positionVisualsRequireRefresh_ = false;
    int countdownImage_ = -1;
    bool countdownShown_ = false;
};
