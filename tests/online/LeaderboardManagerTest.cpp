/*
 * Checks the leaderboards from the number a lap time is stored as up to the rows a screen
 * receives, with the game's own client and extra rival clients talking to one test server. A lap
 * becomes an integer that grows as the time shrinks, so the best lap is the largest value on its
 * board. A pushed time names no board: the car and track come from shared state that has to be
 * selected first. Reads answer through callbacks, so the helpers pump until an answer has come and
 * return it as a plain list, and the tests settle their writes before they read.
 */
#include "online/LeaderboardManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "core/ApplicationManager.h"
#include "protocol/BackendApi.h"
#include "race/KALDLevelLoadVariables.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;

// The stored value is 2147483647 minus the time in microseconds, so the range ends just above
// 2147.48 s. A time of 2147.5 s would need 2147500000 microseconds, 16353 more than fit, and has
// to come out as 0.
TEST(LapTimeEncoding, FasterLapsEncodeLargerAndDecodeNeverBelowThePushedTime) {
    struct Case {
        float time;
        std::int32_t value;
    };
    // Worked through for 15.5 s: 2147483647 - 15500000 = 2131983647. A time of 0 takes nothing off
    // and gives the largest 32-bit value.
    const Case cases[] = {{15.5f, 2131983647}, {60.f, 2087483647}, {23.456789f, 2124026857}, {0.f, 2147483647}};
    for (const Case& c : cases) {
        EXPECT_EQ(LeaderboardManager::ConvertTimeToInt(c.time), c.value) << c.time;
        // Rounding may only lengthen a lap. 23.456789 s is stored as 23456790 microseconds and
        // decodes to 23.45679 s; rounding down would show a lap faster than the one driven.
        EXPECT_GE(LeaderboardManager::ConvertTimeToFloat(c.value), c.time) << c.time;
    }
    EXPECT_FLOAT_EQ(LeaderboardManager::ConvertTimeToFloat(2131983647), 15.5f);
    EXPECT_FLOAT_EQ(LeaderboardManager::ConvertTimeToFloat(2124026857), 23.45679f);
    // Ten times from 10 s to about 170 s, each against one a hundredth shorter. The shorter lap
    // must never encode smaller, or the board's order would turn round.
    for (float slower = 10.f; slower < 200.f; slower *= 1.37f)
        EXPECT_GE(LeaderboardManager::ConvertTimeToInt(slower * 0.99f), LeaderboardManager::ConvertTimeToInt(slower));

    // Times the encoding cannot hold give an empty row instead of wrapping round into a fast lap.
    for (const float bad : {2147.5f, 5000.f, -1.f, std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_EQ(LeaderboardManager::ConvertTimeToInt(bad), 0) << bad;
    EXPECT_EQ(LeaderboardManager::GetLeaderboardName(CarTypes::BBModifiedCar, Tracks::DownUnderSpeedway),
              "DownUnderSpeedway_BBModifiedCar_BestLapTime");
}

// Adds what the board tests share: rivals with laps of their own, the choice of race a push counts
// for, and reads that wait for their answer.
class BoardsTest : public BackendFixture {
protected:
    /// Another player on the same server, through a client of its own.
    void OtherPlayer(const std::string& deviceId, const std::string& name, const std::vector<protocol::StatisticValue>& statistics) {
        platform::BackendClient other(World());
        other.Configure({server->Url()});
        int answers = 0;
        protocol::LoginWithDeviceIdRequest login;
        login.deviceId = deviceId;
        other.Call(
            std::string(protocol::Call::LOGIN_WITH_DEVICE_ID), login, platform::BackendCallKind::Read,
            [&](const platform::BackendResult& result) {
                // A failed assertion leaves only this lambda, before the count goes up, so the
                // wait after the login fails too and ends the helper.
                ASSERT_TRUE(result.ok);
                other.SetSessionTicket(result.data.get<protocol::LoginResult>().sessionTicket);
                ++answers;
            },
            false);
        ASSERT_TRUE(Pump([&] { return answers == 1; }, 30.f, &other));
        const auto write = [&](std::string_view call, const protocol::Json& body) {
            other.Call(std::string(call), body, platform::BackendCallKind::Write, [&](const platform::BackendResult& result) {
                EXPECT_TRUE(result.ok) << result.error.GenerateErrorReport();
                ++answers;
            });
        };
        write(protocol::Call::UPDATE_DISPLAY_NAME, protocol::UpdateDisplayNameRequest{name});
        // Each value travels in its own request, so two changes to one statistic, such as 2 and
        // then -2, are applied as separate steps.
        for (const protocol::StatisticValue& statistic : statistics)
            write(protocol::Call::UPDATE_STATISTICS, protocol::UpdateStatisticsRequest{{statistic}});
        // Login and display name give 2 answers and each statistic one more, so a rival with a
        // single lap is done at 3. Nothing may be pending either, because the callbacks refer to
        // locals of this function.
        ASSERT_TRUE(Pump([&] { return answers == 2 + static_cast<int>(statistics.size()) && other.PendingCount() == 0; }, 30.f, &other));
    }

    // A push passes only the time, so these two names decide which board it lands on. Call this
    // before pushing.
    void SelectRace(CarTypes car, Tracks track) {
        ApplicationManager::Instance()->KALDLoader->selectedCar = VOQ::Util::Helpers::EnumHelpers::Name(car);
        ApplicationManager::Instance()->KALDLoader->trackToRace = VOQ::Util::Helpers::EnumHelpers::Name(track);
    }

    std::vector<LeaderboardBestLapTimeData> BestLaps(CarTypes car, Tracks track, bool aroundPlayer, int count) {
        // Stays without a value until the callback runs, which tells an empty board from an answer
        // that never came. In the second case the expectation fails and the caller still gets a
        // list it can use.
        std::optional<std::vector<LeaderboardBestLapTimeData>> rows;
        Boards().GetLeaderboardsData(
            car, track, [&](const auto& answer) { rows = answer; }, aroundPlayer, count);
        EXPECT_TRUE(Pump([&] { return rows.has_value(); }));
        return rows.value_or(std::vector<LeaderboardBestLapTimeData>{});
    }

    std::vector<LeaderboardPlayerRankData> Ranks(bool aroundPlayer, int count) {
        std::optional<std::vector<LeaderboardPlayerRankData>> rows;
        Boards().GetRankLeaderboardData([&](const auto& answer) { rows = answer; }, aroundPlayer, count);
        EXPECT_TRUE(Pump([&] { return rows.has_value(); }));
        return rows.value_or(std::vector<LeaderboardPlayerRankData>{});
    }

    // Encodes with the game's own function, so a rival's 50 s goes up as 2097483647 and compares
    // directly with the player's pushes.
    static protocol::StatisticValue Lap(Tracks track, CarTypes car, float seconds) {
        return {LeaderboardManager::GetLeaderboardName(car, track), LeaderboardManager::ConvertTimeToInt(seconds)};
    }
};

TEST_F(BoardsTest, ABestLapKeepsTheFastestPushAndTheBoardsRankFromTheTopWithTiesToTheEarlier) {
    BootAndLogIn();
    const std::string me = Preferences().Prefs.Settings.PlayerName;
    SelectRace(CarTypes::MidgetCar, Tracks::VXM);
    // The best lap sits in the middle: 55.25 has to replace 60, and 58 must not replace 55.25.
    // Settling after each push keeps them in this order.
    for (const float lap : {60.f, 55.25f, 58.f}) {
        Boards().PushLeaderboardTime(lap);
        ASSERT_TRUE(Settle());
    }
    Run(LeaderboardManager::TIME_TAKEN_TO_UPDATE_LOCAL_BEST_TIMES + 0.1f);
    ASSERT_TRUE(Settle());
    std::vector<LeaderboardBestLapTimeData> mine = BestLaps(CarTypes::MidgetCar, Tracks::VXM, true, 1);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_FLOAT_EQ(mine[0].BestLapTime, 55.25f) << "the slower push after it changed nothing";
    EXPECT_EQ(mine[0].PlayerName, me);

    // The rivals are added one after the other and after the player's own pushes, which makes the
    // player the earlier of the two at 55.25 s.
    OtherPlayer("quick", "Quick Rival", {Lap(Tracks::VXM, CarTypes::MidgetCar, 50.f)});
    OtherPlayer("equal", "Equal Rival", {Lap(Tracks::VXM, CarTypes::MidgetCar, 55.25f)});
    const std::vector<LeaderboardBestLapTimeData> top = BestLaps(CarTypes::MidgetCar, Tracks::VXM, false, 100);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].PlayerName, "Quick Rival");
    EXPECT_EQ(top[1].PlayerName, me) << "a tie goes to whoever reached it first";
    EXPECT_EQ(top[2].PlayerName, "Equal Rival");
    // Positions count from 0, so the fastest lap has 0 and not 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(top[i].Position, i);
    mine = BestLaps(CarTypes::MidgetCar, Tracks::VXM, true, 1);
    ASSERT_EQ(mine.size(), 1u);
    // The list holds one row, yet its position is the place on the whole board: 1, behind the 50 s
    // lap.
    EXPECT_EQ(mine[0].Position, 1);

    EXPECT_TRUE(BestLaps(CarTypes::WingedCar, Tracks::SlideJobCity, false, 100).empty()) << "an unused board is an empty success";
}

TEST_F(BoardsTest, RankPointsTravelAsChangesThatNeverTakeTheTotalBelowZero) {
    BootAndLogIn();
    ApplicationManager& application = *ApplicationManager::Instance();
    ASSERT_EQ(application.MultiPlayerXp, 0);
    // The total is 0, so this change would make it -1.
    Boards().AddLeaderboardRankXP(-1);
    EXPECT_EQ(Client().PendingCount(), 0u) << "refused before any request";
    // 3 + 2 - 1 = 4, and no step on the way falls below zero.
    for (const int delta : {3, 2, -1}) Boards().AddLeaderboardRankXP(delta);
    EXPECT_EQ(application.MultiPlayerXp, 4) << "the local total changes at once";
    ASSERT_TRUE(Settle());
    std::vector<LeaderboardPlayerRankData> rows = Ranks(true, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PlayerRank, 4);

    // A rival whose points came back to 0 has a row on the backend that no screen shows.
    OtherPlayer("even", "Even Rival", {{std::string(protocol::RANK_STATISTIC), 2}, {std::string(protocol::RANK_STATISTIC), -2}});
    rows = Ranks(false, 100);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PlayerRank, 4);

    // The next login brings the backend's total with its answer.
    application.MultiPlayerXp = 0;
    RestartGame();
    BootAndLogIn();
    // The local total was cleared before the restart, so a 4 here can only have come from the
    // backend. The instance is fetched again because the reference above was taken before the
    // restart.
    EXPECT_EQ(ApplicationManager::Instance()->MultiPlayerXp, 4);
}

TEST_F(BoardsTest, LoggedOutThereIsNoPushAndEveryReadAnswersAnEmptyListAtOnce) {
    Boot();
    // Without a session ticket the client counts as logged out.
    Client().SetSessionTicket("");
    SelectRace(CarTypes::MidgetCar, Tracks::VXM);
    Boards().PushLeaderboardTime(40.f);
    Boards().AddLeaderboardRankXP(3);
    EXPECT_EQ(ApplicationManager::Instance()->MultiPlayerXp, 0);
    // No pump follows the calls below, so these get a value only if the callbacks run before the
    // calls return. A callback that never ran would leave them empty, which differs from a size of
    // 0.
    std::optional<std::size_t> laps;
    std::optional<std::size_t> ranks;
    Boards().GetLeaderboardsData(
        CarTypes::MidgetCar, Tracks::VXM, [&](const auto& rows) { laps = rows.size(); }, false, 100);
    Boards().GetRankLeaderboardData([&](const auto& rows) { ranks = rows.size(); }, false, 100);
    EXPECT_EQ(laps, std::optional<std::size_t>(0));
    EXPECT_EQ(ranks, std::optional<std::size_t>(0));
}

}  // namespace
