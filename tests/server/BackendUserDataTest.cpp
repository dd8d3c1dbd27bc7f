#include <gtest/gtest.h>

#include "server/BackendTestSupport.h"

namespace server::testing {
namespace {

namespace Call = protocol::Call;
using protocol::Json;

Json UserData(BackendClient& client, const Player& player) {
    const Reply reply = client.Call(Call::GET_USER_DATA, Json::object(), player);
    if (reply.status != 200) throw std::runtime_error(reply.body.dump());
    return reply.Data().at("data");
}

TEST(BackendUserData, KeepsValuesByteForByte) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    const std::string career = R"({"SeriesId":"NonWingedCarHard","RaceSeriesIndex":"7"})";
    const std::string awkward = std::string("quote \" back\\slash\nline\ttab ünï 🏁 ") + std::string(1, '\0') + " after zero  ";
    const Reply set =
        client.Call(Call::UPDATE_USER_DATA,
                    {{"data", {{"CareerStatusDataKey", career}, {"Awkward", awkward}, {"Empty", ""}}}, {"permission", "Public"}}, player);
    ASSERT_EQ(set.status, 200) << set.body;
    const Json data = UserData(client, player);
    EXPECT_EQ(data.at("CareerStatusDataKey").at("value"), career);
    EXPECT_EQ(data.at("Awkward").at("value").get<std::string>(), awkward);
    EXPECT_EQ(data.at("Empty").at("value"), "");
    EXPECT_EQ(data.at("Awkward").at("permission"), "Public");
    EXPECT_EQ(data.size(), 3u);

    // A chosen key list answers only those that exist.
    const Reply some = client.Call(Call::GET_USER_DATA, {{"keys", {"Empty", "Missing"}}}, player);
    EXPECT_EQ(some.Data().at("data").size(), 1u);
    EXPECT_TRUE(some.Data().at("data").contains("Empty"));
}

TEST(BackendUserData, SetsAndRemovesInOneStepAndCountsVersions) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    const Reply first = client.Call(Call::UPDATE_USER_DATA, {{"data", {{"A", "1"}, {"B", "2"}, {"C", "3"}}}}, player);
    const Reply second =
        client.Call(Call::UPDATE_USER_DATA, {{"data", {{"A", "10"}, {"D", "4"}}}, {"keysToRemove", {"B", "C", "NeverThere"}}}, player);
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_GT(second.Data().at("dataVersion").get<std::int64_t>(), first.Data().at("dataVersion").get<std::int64_t>());
    const Json data = UserData(client, player);
    EXPECT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("A").at("value"), "10");
    EXPECT_EQ(data.at("D").at("value"), "4");
    EXPECT_EQ(data.at("A").at("permission"), "Private");
}

TEST(BackendUserData, RefusedUpdatesChangeNothing) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    ASSERT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"data", {{"Kept", "original"}}}}, player).status, 200);
    const Json before = UserData(client, player);

    Json tooMany = Json::object();
    for (std::size_t i = 0; i <= protocol::MAX_USER_DATA_CHANGES; ++i) tooMany["k" + std::to_string(i)] = "v";
    struct Case {
        const char* what;
        Json request;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"set and removed", {{"data", {{"Kept", "new"}, {"X", "y"}}}, {"keysToRemove", {"X"}}}, "InvalidUserDataKey"},
        {"empty key", {{"data", {{"Kept", "new"}, {"", "y"}}}}, "InvalidUserDataKey"},
        {"control in key", {{"data", {{"Kept", "new"}, {"a\nb", "y"}}}}, "InvalidUserDataKey"},
        {"long key",
         {{"data", {{"Kept", "new"}, {std::string(protocol::MAX_USER_DATA_KEY_BYTES + 1, 'k'), "y"}}}},
         "UserDataLimitExceeded"},
        {"long value", {{"data", {{"Kept", std::string(protocol::MAX_USER_DATA_VALUE_BYTES + 1, 'v')}}}}, "UserDataLimitExceeded"},
        {"many changes", {{"data", tooMany}}, "UserDataLimitExceeded"},
        {"bad permission", {{"data", {{"Kept", "new"}}}, {"permission", "Everyone"}}, "InvalidRequest"},
        {"value not text", {{"data", {{"Kept", 5}}}}, "InvalidRequest"},
        {"data not object", {{"data", {"Kept", "new"}}}, "InvalidRequest"},
        {"remove not list", {{"keysToRemove", "Kept"}}, "InvalidRequest"},
    };
    for (const Case& c : cases) {
        const Reply reply = client.Call(Call::UPDATE_USER_DATA, c.request, player);
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_EQ(reply.ErrorName(), c.error) << c.what;
    }
    EXPECT_EQ(UserData(client, player), before);
}

TEST(BackendUserData, AccountKeyLimitHoldsAcrossUpdates) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    for (std::size_t done = 0; done < protocol::MAX_USER_DATA_KEYS; done += protocol::MAX_USER_DATA_CHANGES) {
        Json data = Json::object();
        for (std::size_t i = done; i < std::min(done + protocol::MAX_USER_DATA_CHANGES, protocol::MAX_USER_DATA_KEYS); ++i) {
            data["key" + std::to_string(i)] = "v";
        }
        ASSERT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"data", data}}, player).status, 200);
    }
    // One more key is refused, and so the overwrite in the same update is not made either.
    const Reply over = client.Call(Call::UPDATE_USER_DATA, {{"data", {{"key0", "changed"}, {"oneTooMany", "v"}}}}, player);
    EXPECT_EQ(over.ErrorName(), "UserDataLimitExceeded");
    const Json data = UserData(client, player);
    EXPECT_EQ(data.size(), protocol::MAX_USER_DATA_KEYS);
    EXPECT_EQ(data.at("key0").at("value"), "v");
    // Swapping a key for another at the limit is fine.
    EXPECT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"data", {{"oneTooMany", "v"}}}, {"keysToRemove", {"key1"}}}, player).status, 200);
}

TEST(BackendUserData, AnAccountSeesAndChangesOnlyItsOwn) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player mine = client.Login("mine");
    const Player theirs = client.Login("theirs");
    ASSERT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"data", {{"Shared", "theirs"}}}}, theirs).status, 200);
    ASSERT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"data", {{"Shared", "mine"}}}}, mine).status, 200);
    ASSERT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"keysToRemove", {"Shared"}}}, mine).status, 200);
    EXPECT_TRUE(UserData(client, mine).empty());
    EXPECT_EQ(UserData(client, theirs).at("Shared").at("value"), "theirs");
}

}  // namespace
}  // namespace server::testing
