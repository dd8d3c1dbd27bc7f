/*
 * Checks the statistics record from three sides: the entries a default-built record holds, the
 * round trip through the file text and the backend's string map, and the merge of a server copy
 * into a local one. Entry looks up a pair by track and car, so the tests can set and check values
 * without relying on list positions, which the merge test reverses on purpose. The fixture
 * captures errors for the whole of a test, and the merge test reads that capture to show that a
 * pair missing on the server raises a warning and not an error.
 */
#include "core/PlayerStatistics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/scene/SceneTestSupport.h"
#include "core/PlayerStatisticsExtension.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using Driver = GameConstants::Driver;
using TrackCar = PlayerStatistics::TrackCarPlayedData;

// Returns the first match, so a later duplicate of the same pair cannot be reached through it. The
// reference points into PlayedGames, so a push_back or erase on that list can leave it dangling. A
// missing pair throws, which fails the test at once instead of dereferencing end().
TrackCar& Entry(PlayerStatistics& stats, Tracks track, CarTypes car) {
    auto found = std::find_if(stats.PlayedGames.begin(), stats.PlayedGames.end(),
                              [&](const TrackCar& entry) { return entry.Track == track && entry.CarType == car; });
    if (found == stats.PlayedGames.end()) throw std::logic_error("no such entry");
    return *found;
}

class StatisticsRecord : public ::testing::Test {
protected:
    platform::testing::ErrorCapture errors;
};

}  // namespace

TEST_F(StatisticsRecord, AFreshRecordListsEveryPairTrackMajorAndEveryDriver) {
    const PlayerStatistics stats;
    // With four cars to a track, 32 entries cover eight tracks, and index 4 is the first entry of
    // the second track.
    ASSERT_EQ(stats.PlayedGames.size(), 32u);
    const CarTypes order[] = {CarTypes::WingedCar, CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(stats.PlayedGames[i].Track, Tracks::CushinPushin);
        EXPECT_EQ(stats.PlayedGames[i].CarType, order[i]);
    }
    EXPECT_EQ(stats.PlayedGames[4].Track, Tracks::VXM);
    EXPECT_EQ(stats.PlayedGames.back().Track, Tracks::SlideJobCity);
    ASSERT_EQ(stats.DriversUsed.size(), 81u);
    EXPECT_EQ(stats.DriversUsed[80].Driver, Driver::Ned_Sorrelby);
}

TEST_F(StatisticsRecord, TheFileAndTheBackendValuesReadBack) {
    PlayerStatistics stats;
    TrackCar& entry = Entry(stats, Tracks::TheClip, CarTypes::MidgetCar);
    entry.BestTime = 45.25f;
    entry.AIGamesPlayed = 4;
    entry.MultiPlayer.ThirdPlacements = 2;
    stats.DriversUsed[7].TimesPlayed = 3;
    stats.MinutesPlayed = 125;

    PlayerStatistics read;
    // With the list emptied, the 32 pairs can come only from the text and not from the defaults
    // that read was built with.
    read.PlayedGames.clear();
    EXPECT_EQ(PlayerStatisticsExtension::Deserialize(read, PlayerStatisticsExtension::Serialize(stats)), 0);
    EXPECT_EQ(read, stats);

    const auto values = PlayerStatisticsExtension::SerializeToDictionary(stats);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.at("PlayerStatisticsMinutesPlayed"), "125") << "a bare number, not an object";
    // ordered_json keeps the keys in the order of the text, so the dump below also checks the
    // order in which they were written. Plain json would sort them by name.
    const auto games = nlohmann::ordered_json::parse(values.at("PlayerStatisticsPlayedGames"));
    ASSERT_TRUE(games.is_array());
    EXPECT_EQ(games[0].dump(),
              R"({"Track":"CushinPushin","CarType":"WingedCar","BestTime":0,"SoloGamesPlayed":0,"AIGamesPlayed":0,"MpGamesPlayed":0,)"
              R"("LapsCompleted":0,"SinglePlayer":{"FirstPlacements":0,"SecondPlacements":0,"ThirdPlacements":0,"OtherPlacements":0},)"
              R"("MultiPlayer":{"FirstPlacements":0,"SecondPlacements":0,"ThirdPlacements":0,"OtherPlacements":0}})");
    EXPECT_EQ(nlohmann::json::parse(values.at("PlayerStatisticsDriversUsed"))[7]["TimesPlayed"], 3);

    // An empty array is valid JSON, so this rejection is about the shape of the text and not its
    // syntax.
    EXPECT_THROW(PlayerStatisticsExtension::Deserialize(read, "[]"), std::invalid_argument);
    EXPECT_EQ(read, stats) << "an unreadable text changes nothing";
}

TEST_F(StatisticsRecord, MergingTakesTheLargerCountWhereverTheServerListsIt) {
    PlayerStatistics local;
    local.PlayedGames.push_back({});  // a pair that appears twice locally
    local.PlayedGames.back().Track = Tracks::VXM;
    Entry(local, Tracks::VXM, CarTypes::WingedCar).SoloGamesPlayed = 3;
    Entry(local, Tracks::VXM, CarTypes::NonWingedCar).SoloGamesPlayed = 7;
    Entry(local, Tracks::VXM, CarTypes::NonWingedCar).BestTime = 31.5f;
    Entry(local, Tracks::ElbowsUp, CarTypes::MidgetCar).SinglePlayer.FirstPlacements = 4;
    local.DriversUsed[10].TimesPlayed = 1;
    local.MinutesPlayed = 90;

    PlayerStatistics server;
    // Reversing both lists puts the server's entries at other indices, so a merge that paired
    // entries by position would fail. It also brings the last pair to the front, which is the one
    // the erase below removes.
    std::reverse(server.PlayedGames.begin(), server.PlayedGames.end());
    std::reverse(server.DriversUsed.begin(), server.DriversUsed.end());
    server.PlayedGames.erase(server.PlayedGames.begin());  // the server lacks (SlideJobCity, BBModified)
    // Against the local 3 and 7, a server value of 5 on both pairs tries each direction: the
    // larger counts are 5 and 7, while a sum would give 8 and 12.
    Entry(server, Tracks::VXM, CarTypes::WingedCar).SoloGamesPlayed = 5;
    Entry(server, Tracks::VXM, CarTypes::NonWingedCar).SoloGamesPlayed = 5;
    // 12 is the faster time, so a merge that took the better of the two would replace the local
    // 31.5.
    Entry(server, Tracks::VXM, CarTypes::NonWingedCar).BestTime = 12.f;
    Entry(server, Tracks::ElbowsUp, CarTypes::MidgetCar).SinglePlayer.FirstPlacements = 2;
    Entry(server, Tracks::ElbowsUp, CarTypes::MidgetCar).MpGamesPlayed = 6;
    Entry(server, Tracks::ElbowsUp, CarTypes::MidgetCar).MultiPlayer.SecondPlacements = 6;
    Entry(server, Tracks::ElbowsUp, CarTypes::MidgetCar).LapsCompleted = 60;
    // Reversing 81 entries moves index i to 80 - i, so the driver at local index 10 stands at 70
    // here.
    server.DriversUsed[80 - 10].TimesPlayed = 9;  // the same driver at another position
    server.MinutesPlayed = 80;
    TrackCar extra;
    extra.Track = Tracks::TheClip;
    // Being appended, this entry comes after the pair's original one, whose count is 0. The 50
    // would reach the local record if the merge used the last match or the largest of the
    // duplicates.
    extra.SoloGamesPlayed = 50;
    server.PlayedGames.push_back(extra);  // a second entry for a pair the server already has

    std::vector<std::string> warnings;
    const auto listener = platform::Log::AddListener([&](const platform::LogMessage& message) {
        if (message.level == platform::LogLevel::Warning) warnings.push_back(message.text);
    });
    PlayerStatisticsExtension::Merge(local, server);
    // The listener goes before the assertions, because a failing ASSERT_ returns from the test and
    // would leave a callback that refers to the destroyed warnings vector.
    platform::Log::RemoveListener(listener);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Server data for SlideJobCity - BBModifiedCar was not found."), std::string::npos);
    // A pair without server data keeps its local values, here still those of a fresh record's last
    // entry.
    EXPECT_EQ(Entry(local, Tracks::SlideJobCity, CarTypes::BBModifiedCar), PlayerStatistics().PlayedGames.back());
    EXPECT_EQ(Entry(local, Tracks::TheClip, CarTypes::WingedCar).SoloGamesPlayed, 0) << "the first matching server entry counts";
    EXPECT_EQ(Entry(local, Tracks::VXM, CarTypes::WingedCar).SoloGamesPlayed, 5);
    EXPECT_EQ(Entry(local, Tracks::VXM, CarTypes::NonWingedCar).SoloGamesPlayed, 7);
    EXPECT_EQ(Entry(local, Tracks::VXM, CarTypes::NonWingedCar).BestTime, 31.5f) << "best times stay local";
    const TrackCar& elbows = Entry(local, Tracks::ElbowsUp, CarTypes::MidgetCar);
    EXPECT_EQ(elbows.SinglePlayer.FirstPlacements, 4);
    EXPECT_EQ(elbows.MpGamesPlayed, 6) << "online races are merged too";
    EXPECT_EQ(elbows.MultiPlayer.SecondPlacements, 6);
    EXPECT_EQ(elbows.LapsCompleted, 60);
    EXPECT_EQ(local.DriversUsed[10].TimesPlayed, 9) << "driver counts are merged by driver";
    EXPECT_EQ(local.MinutesPlayed, 90);
    // The 33 are the 32 default pairs plus the duplicate pushed above.
    EXPECT_EQ(local.PlayedGames.size(), 33u) << "entries only the server has are not added";

    ASSERT_EQ(errors.errors.size(), 0u);
    // Taking the larger value gives the same result on a second pass, while adding counts up would
    // grow them with each sync.
    const PlayerStatistics once = local;
    PlayerStatisticsExtension::Merge(local, server);
    EXPECT_EQ(local, once) << "merging twice is merging once";
}
