/*
 * Turns the player statistics into text and back, and folds a backend copy into the local one.
 * Serialize and Deserialize handle the whole record as one JSON text, while SerializeToDictionary
 * writes the three fields separately, each under its own key. Merge pairs local entries with
 * server entries and raises the local counts to the larger value, changing the local copy alone.
 * No state is kept between calls.
 */
#include "core/PlayerStatisticsExtension.h"

#include <algorithm>
#include <stdexcept>

#include "core/VOQSerializerStrategy.h"
#include "core/log/VOQDebug.h"

using VOQ::Log::VOQDebug;
using Placements = PlayerStatistics::PlacementChunk;
using TrackCar = PlayerStatistics::TrackCarPlayedData;
using DriverCount = PlayerStatistics::DriversPlayedCountData;

namespace {

// The entry at the same position when it is the same pair, else the first that is.
template <class Entry, class Same>
const Entry* Counterpart(const std::vector<Entry>& server, std::size_t position, Same same) {
    // Two copies that list their entries in the same order match here without a search; a shifted
    // or missing entry costs a pass over the list.
    if (position < server.size() && same(server[position])) return &server[position];
    const auto found = std::find_if(server.begin(), server.end(), same);
    return found == server.end() ? nullptr : &*found;
}

// Raising and never lowering is why a repeated merge changes nothing: local 7 against server 5
// stays 7, local 5 against server 7 becomes 7, and a second pass finds nothing larger.
void TakeLarger(int& local, int server) {
    local = std::max(local, server);
}

// Each place is compared on its own, so 3 firsts and 1 second against 2 firsts and 4 seconds give
// 3 and 4.
void TakeLarger(Placements& local, const Placements& server) {
    TakeLarger(local.FirstPlacements, server.FirstPlacements);
    TakeLarger(local.SecondPlacements, server.SecondPlacements);
    TakeLarger(local.ThirdPlacements, server.ThirdPlacements);
    TakeLarger(local.OtherPlacements, server.OtherPlacements);
}

}  // namespace

std::map<std::string, std::string> PlayerStatisticsExtension::SerializeToDictionary(const PlayerStatistics& stats) {
    const VOQSerializerStrategy strategy;
    return {{std::string(PLAYED_GAMES_KEY), strategy.Write(stats.PlayedGames)},
            {std::string(DRIVERS_USED_KEY), strategy.Write(stats.DriversUsed)},
            {std::string(MINUTES_PLAYED_KEY), strategy.Write(stats.MinutesPlayed)}};
}

std::string PlayerStatisticsExtension::Serialize(const PlayerStatistics& stats) {
    return VOQSerializerStrategy().Write(stats);
}

int PlayerStatisticsExtension::Deserialize(PlayerStatistics& stats, std::string_view json) {
    // Named rather than temporary because Problems is asked after Read for the faults that reading
    // met.
    VOQSerializerStrategy strategy;
    std::optional<PlayerStatistics> read = strategy.Read<PlayerStatistics>(json);
    // Thrown before the first assignment, so the caller's record is still whole at this point.
    if (!read) throw std::invalid_argument("the text holds no statistics object");
    stats.PlayedGames = std::move(read->PlayedGames);
    stats.DriversUsed = std::move(read->DriversUsed);
    stats.MinutesPlayed = read->MinutesPlayed;
    return strategy.Problems();
}

void PlayerStatisticsExtension::Merge(PlayerStatistics& localCopy, const PlayerStatistics& serverCopy) {
    for (std::size_t i = 0; i < localCopy.PlayedGames.size(); ++i) {
        TrackCar& local = localCopy.PlayedGames[i];
        const TrackCar* server = Counterpart(
            serverCopy.PlayedGames, i, [&](const TrackCar& entry) { return entry.CarType == local.CarType && entry.Track == local.Track; });
        if (!server) {
            VOQDebug::LogWarningFormat("Server data for {0} - {1} was not found.", local.Track, local.CarType);
            continue;
        }
        // Best times come from the leaderboards, never from this copy.
        TakeLarger(local.SoloGamesPlayed, server->SoloGamesPlayed);
        TakeLarger(local.AIGamesPlayed, server->AIGamesPlayed);
        TakeLarger(local.MpGamesPlayed, server->MpGamesPlayed);
        TakeLarger(local.LapsCompleted, server->LapsCompleted);
        TakeLarger(local.SinglePlayer, server->SinglePlayer);
        TakeLarger(local.MultiPlayer, server->MultiPlayer);
    }
    for (std::size_t i = 0; i < localCopy.DriversUsed.size(); ++i) {
        DriverCount& local = localCopy.DriversUsed[i];
        if (const DriverCount* server =
                Counterpart(serverCopy.DriversUsed, i, [&](const DriverCount& entry) { return entry.Driver == local.Driver; }))
            TakeLarger(local.TimesPlayed, server->TimesPlayed);
    }
    TakeLarger(localCopy.MinutesPlayed, serverCopy.MinutesPlayed);
}
