#pragma once

#include <boost/describe/class.hpp>

#include <vector>

#include "core/GameConstants.h"

/// What the player has raced: per track and car class the races of each kind, laps,
/// finishing places and best lap; how often each driver skin finished a race; and the
/// minutes played.
///
/// A plain record, all fields public in the order of the saved file. A fresh record
/// holds one `PlayedGames` entry per track and class (track-major, both in value order)
/// and one `DriversUsed` entry per driver in value order, every count 0.
class PlayerStatistics {
public:
    /// Finishing places of one kind of race.
    struct PlacementChunk {
        int FirstPlacements = 0;
        int SecondPlacements = 0;
        int ThirdPlacements = 0;
        int OtherPlacements = 0;  ///< fourth and below, and races left early

        friend bool operator==(const PlacementChunk&, const PlacementChunk&) = default;
    };

    /// One track and car class.
    struct TrackCarPlayedData {
        GameConstants::Tracks Track = GameConstants::Tracks::CushinPushin;
        GameConstants::CarTypes CarType = GameConstants::CarTypes::WingedCar;
        float BestTime = 0.f;         ///< s, best lap from the backend's leaderboard; 0 for none
        int SoloGamesPlayed = 0;      ///< hot-lap races
        int AIGamesPlayed = 0;        ///< single and career races
        int MpGamesPlayed = 0;        ///< online races
        int LapsCompleted = 0;        ///< laps of finished races
        PlacementChunk SinglePlayer;  ///< places of single and career races
        PlacementChunk MultiPlayer;   ///< places of online races

        friend bool operator==(const TrackCarPlayedData&, const TrackCarPlayedData&) = default;
    };

    /// Finished races driven with one skin.
    struct DriversPlayedCountData {
        GameConstants::Driver Driver = GameConstants::Driver::Vostrel_Ember;
        int TimesPlayed = 0;

        friend bool operator==(const DriversPlayedCountData&, const DriversPlayedCountData&) = default;
    };

    std::vector<TrackCarPlayedData> PlayedGames = DefaultPlayedGames();
    std::vector<DriversPlayedCountData> DriversUsed = DefaultDriversUsed();
    int MinutesPlayed = 0;

    static std::vector<TrackCarPlayedData> DefaultPlayedGames();
    static std::vector<DriversPlayedCountData> DefaultDriversUsed();

    friend bool operator==(const PlayerStatistics&, const PlayerStatistics&) = default;
};

BOOST_DESCRIBE_STRUCT(PlayerStatistics::PlacementChunk, (), (FirstPlacements, SecondPlacements, ThirdPlacements, OtherPlacements))
BOOST_DESCRIBE_STRUCT(PlayerStatistics::TrackCarPlayedData, (),
                      (Track, CarType, BestTime, SoloGamesPlayed, AIGamesPlayed, MpGamesPlayed, LapsCompleted, SinglePlayer, MultiPlayer))
BOOST_DESCRIBE_STRUCT(PlayerStatistics::DriversPlayedCountData, (), (Driver, TimesPlayed))
BOOST_DESCRIBE_STRUCT(PlayerStatistics, (), (PlayedGames, DriversUsed, MinutesPlayed))
