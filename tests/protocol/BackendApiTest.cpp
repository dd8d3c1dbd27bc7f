/*
 * Checks the JSON form of backend messages by converting structs to Json and back, and by parsing
 * literal text for input the structs cannot hold. The cases share no state, so each one stands
 * alone.
 */
#include <gtest/gtest.h>

#include "protocol/BackendApi.h"

namespace protocol {
namespace {

// The game tells a login that asked for statistics from one that did not by whether the
// member is there at all, so absent, null and empty must each read back as sent.
TEST(BackendApiJson, LoginStatisticsKeepAbsentApartFromEmpty) {
    const LoginResult withNone{"P", "T", true, std::nullopt};
    const LoginResult withEmpty{"P", "T", false, std::vector<StatisticValue>{}};
    const LoginResult withSome{"P", "T", false, std::vector<StatisticValue>{{"MPRankLeaderboard", -3}}};
    // Reading back cannot tell a missing member from a null one, so the written JSON is looked at
    // directly.
    EXPECT_FALSE(Json(withNone).contains("statistics"));
    EXPECT_FALSE(Json(withNone).get<LoginResult>().statistics.has_value());
    EXPECT_TRUE(Json(withEmpty).get<LoginResult>().statistics->empty());
    EXPECT_EQ(Json(withSome).get<LoginResult>().statistics->at(0).value, -3);
    EXPECT_FALSE(Json::parse(R"({"playerId":"P","statistics":null})").get<LoginResult>().statistics.has_value());
}

TEST(BackendApiJson, ThirtyTwoBitNumbersOutOfRangeAreRefusedNotCut) {
    // One past each end of the 32-bit range, then 2^32, which would turn into a believable 0 if
    // its upper bits were cut.
    for (const char* text :
         {R"({"name":"x","value":2147483648})", R"({"name":"x","value":-2147483649})", R"({"name":"x","value":4294967296})"}) {
        EXPECT_THROW(Json::parse(text).get<StatisticValue>(), Json::exception) << text;
    }
    EXPECT_THROW(Json::parse(R"({"name":"x","value":1.5})").get<StatisticValue>(), Json::exception);
    EXPECT_EQ(Json::parse(R"({"name":"x","value":-2147483648})").get<StatisticValue>().value, INT32_MIN);
    EXPECT_EQ(Json::parse(R"({"statisticName":"x"})").get<GetLeaderboardRequest>().maxResultsCount, MAX_LEADERBOARD_RESULTS);
    // 4294967297 is 2^32 + 1 and would pass as a count of 1 if cut.
    EXPECT_THROW(Json::parse(R"({"maxResultsCount":4294967297})").get<GetLeaderboardAroundPlayerRequest>(), Json::exception);
}

TEST(BackendApiJson, ErrorsCarryTheirStatusNameAndCode) {
    // Only the error code, message and details go in; the 403, "Forbidden", "AccountBanned" and
    // 1002 checked below all follow from the code.
    const ErrorBody banned = MakeError(ErrorCode::AccountBanned, "banned", {{"reason", {"cheating"}}});
    const Json json = banned;
    EXPECT_EQ(json.at("code"), 403);
    EXPECT_EQ(json.at("status"), "Forbidden");
    EXPECT_EQ(json.at("error"), "AccountBanned");
    EXPECT_EQ(json.at("errorCode"), 1002);
    EXPECT_EQ(json.at("errorMessage"), "banned");
    EXPECT_EQ(json.at("errorDetails").at("reason").at(0), "cheating");
    EXPECT_EQ(json.get<ErrorBody>().errorDetails, banned.errorDetails);
}

}  // namespace
}  // namespace protocol
