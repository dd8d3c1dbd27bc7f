/*
 * Builds the zeroed lists a fresh statistics record starts with, in a fixed order that lets an
 * entry be found by position.
 */
#include "core/PlayerStatistics.h"

// The entry for a track and class sits at track * CARTYPES_LENGTH + car; with 3 classes, track 2
// and class 1 would be at 7.
std::vector<PlayerStatistics::TrackCarPlayedData> PlayerStatistics::DefaultPlayedGames() {
    std::vector<TrackCarPlayedData> games;
    games.reserve(static_cast<std::size_t>(GameConstants::TRACKS_LENGTH * GameConstants::CARTYPES_LENGTH));
    for (int track = 0; track < GameConstants::TRACKS_LENGTH; ++track)
        for (int car = 0; car < GameConstants::CARTYPES_LENGTH; ++car) {
            TrackCarPlayedData entry;
            entry.Track = static_cast<GameConstants::Tracks>(track);
            entry.CarType = static_cast<GameConstants::CarTypes>(car);
            games.push_back(entry);
        }
    return games;
}

std::vector<PlayerStatistics::DriversPlayedCountData> PlayerStatistics::DefaultDriversUsed() {
    // Created at full length, so the loop just sets each Driver and the index equals the driver's
    // value.
    std::vector<DriversPlayedCountData> drivers(static_cast<std::size_t>(GameConstants::DriverLength));
    for (int driver = 0; driver < GameConstants::DriverLength; ++driver)
        drivers[static_cast<std::size_t>(driver)].Driver = static_cast<GameConstants::Driver>(driver);
    return drivers;
}
