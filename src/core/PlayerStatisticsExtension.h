#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/PlayerStatistics.h"

/// The statistics file's text, its three backend values, and merging a backend copy in.
class PlayerStatisticsExtension {
public:
    static constexpr std::string_view PLAYED_GAMES_KEY = "PlayerStatisticsPlayedGames";
    static constexpr std::string_view DRIVERS_USED_KEY = "PlayerStatisticsDriversUsed";
    static constexpr std::string_view MINUTES_PLAYED_KEY = "PlayerStatisticsMinutesPlayed";

    /// The backend values: the JSON of each list and the bare number of minutes.
    static std::map<std::string, std::string> SerializeToDictionary(const PlayerStatistics& stats);
    static std::string Serialize(const PlayerStatistics& stats);

    /// Replaces the three fields of `stats` with those read from `json` (whole lists,
    /// whatever their length). Returns the number of faults met, each logged; what could
    /// be read is kept. Throws std::invalid_argument, leaving `stats`
    /// unchanged, when the text holds no statistics object at all.
    static int Deserialize(PlayerStatistics& stats, std::string_view json);

    /// Takes every count of `serverCopy` that is larger: per track and class the races of
    /// each kind, laps and places (best times stay local), per driver the finished races,
    /// and the minutes. Entries only the server has are not added. Merging the same copy
    /// twice changes nothing more.
    static void Merge(PlayerStatistics& localCopy, const PlayerStatistics& serverCopy);
};
