// Every car's laps and clocks, the race-clock texts and the lap events.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "ai/KALDCarControllerAI.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"

namespace {
float Now(const platform::World& world) {
    return float(world.GetTime().time);
}

/// Whole units of `value`, cut towards minus infinity, kept inside int.
int Floor(float value) {
    // Half of int's maximum becomes 2^30 as a float and casts back safely. The full maximum would
    // round up to 2^31, which int cannot hold.
    constexpr float LIMIT = float(std::numeric_limits<int>::max() / 2);
    return int(std::clamp(std::floor(value), -LIMIT, LIMIT));
}
}  // namespace

int KALDCarControllerAI::GetLap() const {
    // Lap can run one past the total until the finish is handled: 4 of 3 still reads 3.
    return std::min(Lap, KALDStatistics::totalLaps);
}

float KALDCarControllerAI::GetCurrentLapTime() const {
    // The finish freezes the clock at the last stored lap time.
    return endRace ? ellapsedTime : Now(GetWorld()) - startTime;
}

float KALDCarControllerAI::GetCurrentTotalRaceTime() const {
    return endRace ? totalTime : Now(GetWorld()) - raceStartTime;
}

void KALDCarControllerAI::TimerStart() {
    startTime = Now(GetWorld());
}

void KALDCarControllerAI::getEllapsedTime() {
    // Must run before TimerStart moves startTime, or the finished lap's time is lost.
    ellapsedTime = Now(GetWorld()) - startTime;
    const KALDManager* root = GetManager();
    if (root && !root->mainManager.empty() && SteeredByAI() && (!copMode || copPatrolMode)) SubTrackChoose();
}

float KALDCarControllerAI::GetLapCompletionPercentage() const {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    if (!tracker || !track || track->waypointsSerialized.empty()) return 0.f;
    // A share of waypoints, not of distance: index 50 of 200 gives 0.25.
    return float(tracker->currentWaypointS) / float(track->waypointsSerialized.size());
}

void KALDCarControllerAI::TriggerOnLapCompleted() {
    // Standings are refreshed first, so that lap listeners run after the update.
    KALDStatistics::ForceStandingsUpdate();
    onLapCompleted.Raise();
    onLapCompletedValue.Raise(GetLap());
}

std::string KALDCarControllerAI::FormatTime(float seconds) {
    // NaN or infinity prints as 00:00:00.
    float t = std::isfinite(seconds) ? seconds : 0.f;
    const int hours = Floor(t / 3600.f);
    // Each unit leaves its remainder to the next: 3725.5 s gives 1 h, 2 min, 5 s and 50
    // hundredths, printed 00:01:02:05:50.
    t -= float(hours) * 3600.f;
    const int minutes = Floor(t / 60.f);
    t -= float(minutes) * 60.f;
    const int whole = Floor(t);
    const int hundredths = Floor((t - float(whole)) * 100.f);
    if (hours == 0) return fmt::format("{:02}:{:02}:{:02}", minutes, whole, hundredths);
    // The leading field has always read 00: it is where days would go.
    return fmt::format("{:02}:{:02}:{:02}:{:02}:{:02}", 0, hours, minutes, whole, hundredths);
}
