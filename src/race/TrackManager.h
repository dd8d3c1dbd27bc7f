#pragma once

#include "core/VOQSingleton.h"
#include "platform/base/Object.h"
#include "platform/routines/Routine.h"

class KALDCarCamera;
class KALDManager;
class KALDStatistics;

/// The track scene's manager: it keeps the scene's race root, race camera and standings
/// keeper at hand and moves the start/finish flag as the leader nears the finish.
/// Declared so far with what the car facades and the race helpers use; the lighting, the
/// flag and the adverts come with the track environment.
class TrackManager : public VOQSingleton<TrackManager> {
public:
    platform::Handle<KALDManager> KALDManagerInstance;        ///< the race root
    platform::Handle<KALDCarCamera> KALDCarCameraInstance;    ///< the race camera
    platform::Handle<KALDStatistics> KALDStatisticsInstance;  ///< the standings keeper

    /// After a car at `racePosition` (from 1) completed lap `currentLap`: the leader's
    /// last laps show the white and then the chequered flag.
    void UpdateFlagStatus(int racePosition, int currentLap) { (void)racePosition, (void)currentLap; }

protected:
    /// Outside online races (whose start call shows it) the in-race display replaces the
    /// loading screen once the player's car facade has had its first frame.
    void OnFirstFrame() override;

private:
    platform::Routine ShowRaceDisplay();
    platform::RoutineHandle showDisplay_;
};
