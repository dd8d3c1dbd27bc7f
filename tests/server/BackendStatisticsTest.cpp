#include <gtest/gtest.h>

#include "server/BackendTestSupport.h"

namespace server::testing {
namespace {

namespace Call = protocol::Call;
using protocol::Json;

constexpr const char* LAP = "CushinPushin_WingedCar_BestLapTime";
constexpr const char* RANK = "MPRankLeaderboard";

Reply Push(BackendClient& client, const Player& player, const std::string& name, std::int32_t value) {
    return client.Call(Call::UPDATE_STATISTICS, {{"statistics", {{{"name", name}, {"value", value}}}}}, player);
}

std::vector<protocol::LeaderboardEntry> Top(BackendClient& client, const Player& asker, const std::string& name, int count = 100,
                                            int start = 0) {
    const Reply reply =
        client.Call(Call::GET_LEADERBOARD, {{"statisticName", name}, {"maxResultsCount", count}, {"startPosition", start}}, asker);
    if (reply.status != 200) throw std::runtime_error(reply.body.dump());
    return reply.Data().at("leaderboard").get<std::vector<protocol::LeaderboardEntry>>();
}

std::vector<protocol::LeaderboardEntry> Around(BackendClient& client, const Player& player, const std::string& name, int count) {
    const Reply reply = client.Call(Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", name}, {"maxResultsCount", count}}, player);
    if (reply.status != 200) throw std::runtime_error(reply.body.dump());
    return reply.Data().at("leaderboard").get<std::vector<protocol::LeaderboardEntry>>();
}

std::int32_t ValueOf(BackendClient& client, const Player& player, const std::string& name) {
    const std::vector<protocol::LeaderboardEntry> rows = Around(client, player, name, 1);
    return rows.empty() ? 0 : rows.front().value;
}

TEST(BackendStatistics, BestLapsKeepTheMaximumAndRankPointsSumDeltas) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    for (const std::int32_t value : {2131983647, 2087483647, 2140000000}) ASSERT_EQ(Push(client, player, LAP, value).status, 200);
    EXPECT_EQ(ValueOf(client, player, LAP), 2140000000);
    for (const std::int32_t delta : {12, -1, 5, -3}) ASSERT_EQ(Push(client, player, RANK, delta).status, 200);
    EXPECT_EQ(ValueOf(client, player, RANK), 13);

    // A total beyond 32 bits is refused and the stored total stays.
    EXPECT_EQ(Push(client, player, RANK, std::numeric_limits<std::int32_t>::max()).ErrorName(), "StatisticValueOutOfRange");
    EXPECT_EQ(ValueOf(client, player, RANK), 13);
}

TEST(BackendStatistics, EveryTrackAndClassHasABestLapAndOtherNamesAreRefused) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    Json all = Json::array();
    for (std::string_view track : protocol::TRACK_NAMES) {
        for (std::string_view carClass : protocol::CAR_CLASS_NAMES) {
            all.push_back({{"name", protocol::BestLapStatisticName(track, carClass)}, {"value", 2000000000}});
        }
    }
    ASSERT_EQ(all.size(), 32u);
    ASSERT_EQ(client.Call(Call::UPDATE_STATISTICS, {{"statistics", all}}, player).status, 200);
    EXPECT_EQ(ValueOf(client, player, "DownUnderSpeedway_BBModifiedCar_BestLapTime"), 2000000000);

    // One bad entry refuses the whole update.
    for (const char* name : {"CushinPushin_BigBlockModifiedCar_BestLapTime", "CushinPushin_WingedCar", "mprankleaderboard", "Coins", ""}) {
        const Reply reply = client.Call(Call::UPDATE_STATISTICS,
                                        {{"statistics", {{{"name", RANK}, {"value", 7}}, {{"name", name}, {"value", 1}}}}}, player);
        EXPECT_EQ(reply.status, 400) << name;
        EXPECT_EQ(reply.ErrorName(), "UnknownStatistic") << name;
        EXPECT_EQ(client.Call(Call::GET_LEADERBOARD, {{"statisticName", name}}, player).ErrorName(), "UnknownStatistic") << name;
    }
    // A lap value at or below 0 is no lap time (the encoding overflowed on the way).
    EXPECT_EQ(Push(client, player, LAP, 0).ErrorName(), "StatisticValueOutOfRange");
    EXPECT_EQ(Push(client, player, LAP, -5).ErrorName(), "StatisticValueOutOfRange");
    EXPECT_EQ(ValueOf(client, player, RANK), 0);
    EXPECT_EQ(ValueOf(client, player, LAP), 2000000000);
}

class BackendBoard : public ::testing::Test {
protected:
    /// Players "p0".."p{n-1}", each named and pushing its value in turn.
    std::vector<Player> Field(const std::vector<std::int32_t>& values, const std::string& statistic) {
        std::vector<Player> players;
        for (std::size_t i = 0; i < values.size(); ++i) {
            players.push_back(backend.client->Login("device" + std::to_string(i)));
            backend.client->Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", "Driver " + std::to_string(i)}}, players.back());
            EXPECT_EQ(Push(*backend.client, players.back(), statistic, values[i]).status, 200);
        }
        return players;
    }
    static std::vector<std::string> Names(const std::vector<protocol::LeaderboardEntry>& rows) {
        std::vector<std::string> names;
        for (const auto& row : rows) names.push_back(row.displayName + "@" + std::to_string(row.position));
        return names;
    }

    BackendFixture backend;
};

TEST_F(BackendBoard, TopOrdersByValueWithTiesToTheEarlierFromPositionZero) {
    BackendClient& client = *backend.client;
    const std::vector<Player> players = Field({300, 500, 500, 100, 500}, LAP);
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(Top(client, players[0], LAP)), (Names_{"Driver 1@0", "Driver 2@1", "Driver 4@2", "Driver 0@3", "Driver 3@4"}));
    // Reaching an equal value again keeps the place; beating it moves up.
    ASSERT_EQ(Push(client, players[4], LAP, 500).status, 200);
    ASSERT_EQ(Push(client, players[2], LAP, 501).status, 200);
    EXPECT_EQ(Names(Top(client, players[0], LAP, 3)), (Names_{"Driver 2@0", "Driver 1@1", "Driver 4@2"}));
    EXPECT_EQ(Names(Top(client, players[0], LAP, 2, 3)), (Names_{"Driver 0@3", "Driver 3@4"}));
    EXPECT_TRUE(Top(client, players[0], LAP, 5, 10).empty());
    const auto rows = Top(client, players[0], LAP, 1);
    EXPECT_EQ(rows.front().playerId, players[2].playerId);
    EXPECT_EQ(rows.front().value, 501);
}

TEST_F(BackendBoard, AroundThePlayerCentresItsRowAndStopsAtTheEnds) {
    BackendClient& client = *backend.client;
    const std::vector<Player> players = Field({90, 80, 70, 60, 50, 40, 30}, RANK);  // positions follow the index
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(Around(client, players[3], RANK, 3)), (Names_{"Driver 2@2", "Driver 3@3", "Driver 4@4"}));
    EXPECT_EQ(Names(Around(client, players[0], RANK, 3)), (Names_{"Driver 0@0", "Driver 1@1", "Driver 2@2"}));
    EXPECT_EQ(Names(Around(client, players[6], RANK, 4)), (Names_{"Driver 3@3", "Driver 4@4", "Driver 5@5", "Driver 6@6"}));
    EXPECT_EQ(Names(Around(client, players[5], RANK, 1)), (Names_{"Driver 5@5"}));
    EXPECT_EQ(Around(client, players[1], RANK, 100).size(), 7u);
    // A player without a value has no row, and an unused board is an empty success.
    const Player newcomer = client.Login("newcomer");
    EXPECT_TRUE(Around(client, newcomer, RANK, 5).empty());
    EXPECT_TRUE(Top(client, newcomer, "SlideJobCity_MidgetCar_BestLapTime").empty());
}

TEST_F(BackendBoard, RefusesCountsOutsideOneToAHundred) {
    const Player player = backend.client->Login("player");
    for (const int count : {0, -1, 101}) {
        EXPECT_EQ(backend.client->Call(Call::GET_LEADERBOARD, {{"statisticName", RANK}, {"maxResultsCount", count}}, player).ErrorName(),
                  "InvalidRequest")
            << count;
        EXPECT_EQ(backend.client->Call(Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", RANK}, {"maxResultsCount", count}}, player)
                      .ErrorName(),
                  "InvalidRequest")
            << count;
    }
    EXPECT_EQ(backend.client->Call(Call::GET_LEADERBOARD, {{"statisticName", RANK}, {"startPosition", -1}}, player).ErrorName(),
              "InvalidRequest");
}

}  // namespace
}  // namespace server::testing
