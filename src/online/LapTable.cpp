/*
 * Files each reported time under a lap number that has none yet.
 */
#include "online/LapTable.h"

std::optional<int> LapTable::Record(int reportedLap, float seconds) {
    int lap = reportedLap - 1;
    // In a three-lap race the reports 1, 2, 3, 3 record nothing, then laps 1, 2 and 3.
    if (times_.contains(lap)) lap = reportedLap;
    if (lap <= 0 || times_.contains(lap)) return std::nullopt;
    times_.emplace(lap, seconds);
    return lap;
}

std::optional<float> LapTable::Find(int lap) const {
    const auto found = times_.find(lap);
    if (found == times_.end()) return std::nullopt;
    return found->second;
}
