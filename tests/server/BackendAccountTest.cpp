/*
 * Exercises the backend's account calls through a client: device logins, bans, display names,
 * title data and realtime tokens. Each test makes its own fixture, logs in by device id and passes
 * the resulting player or ticket to the calls that need one. Tests of stored state restart the
 * backend, at times with a changed configuration, and then ask again with the same player.
 * Refusals are checked by status and error name, and replies are mostly asserted to be 200 before
 * their data is read.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/BackendStore.h"
#include "server/BackendTestSupport.h"

namespace server::testing {
namespace {

namespace Call = protocol::Call;
using protocol::Json;

TEST(BackendLogin, SameDeviceSameAccountWithOverlappingTickets) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Reply first = client.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device-A"}, {"titleId", "V0"}});
    // Leaves out the `titleId` the first login sent and still reaches the same account: the device
    // id decides.
    const Reply second = client.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device-A"}});
    const Reply other = client.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device-B"}});
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(first.Data().at("newlyCreated").get<bool>());
    EXPECT_FALSE(second.Data().at("newlyCreated").get<bool>());
    EXPECT_EQ(first.Data().at("playerId"), second.Data().at("playerId"));
    EXPECT_NE(first.Data().at("playerId"), other.Data().at("playerId"));
    // A repeated login issues a new ticket instead of handing out the first one again.
    EXPECT_NE(first.Data().at("sessionTicket"), second.Data().at("sessionTicket"));
    // Both tickets of the overlapping logins stay good.
    for (const Reply* login : {&first, &second}) {
        const Reply info = client.Call(Call::GET_ACCOUNT_INFO, Json::object(), login->Data().at("sessionTicket").get<std::string>());
        ASSERT_EQ(info.status, 200) << info.body;
        EXPECT_EQ(info.Data().at("accountInfo").at("playerId"), first.Data().at("playerId"));
    }
    // Statistics come only when asked for.
    EXPECT_FALSE(first.Data().contains("statistics"));
}

TEST(BackendLogin, AnswersAllStatisticsWhenAsked) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("device-A");
    ASSERT_EQ(
        client
            .Call(Call::UPDATE_STATISTICS,
                  {{"statistics",
                    {{{"name", "VXM_MidgetCar_BestLapTime"}, {"value", 2131983647}}, {{"name", "MPRankLeaderboard"}, {"value", 12}}}}},
                  player)
            .status,
        200);
    const Reply login = client.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device-A"}, {"withStatistics", true}});
    ASSERT_EQ(login.status, 200) << login.body;
    const auto statistics = login.Data().at("statistics").get<std::vector<protocol::StatisticValue>>();
    // Asserted, not just expected, because the lines below index both elements.
    ASSERT_EQ(statistics.size(), 2u);
    // Sent second but answered first: the reply follows the order of the names, not that of the
    // update.
    EXPECT_EQ(statistics[0].name, "MPRankLeaderboard");
    EXPECT_EQ(statistics[0].value, 12);
    EXPECT_EQ(statistics[1].name, "VXM_MidgetCar_BestLapTime");
    // Near the top of a signed 32-bit integer (2147483647) and odd, so passing through a float,
    // whose steps are 128 apart at this size, would change it.
    EXPECT_EQ(statistics[1].value, 2131983647);
    // A fresh account answers an empty list, not none.
    const Reply fresh = client.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device-new"}, {"withStatistics", true}});
    EXPECT_EQ(fresh.Data().at("statistics"), Json::array());
}

TEST(BackendLogin, RefusesUnknownDeviceWithoutCreation) {
    BackendFixture backend;
    // Creation has to be declined explicitly; the logins that leave `createAccount` out make the
    // account.
    const Reply reply = backend.client->Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "nobody"}, {"createAccount", false}});
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.ErrorName(), "NotAuthenticated");
    // Nothing was made: a later creating login is a new account.
    const Reply created = backend.client->Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "nobody"}});
    EXPECT_TRUE(created.Data().at("newlyCreated").get<bool>());
}

TEST(BackendLogin, ConcurrentFirstLoginsMakeOneAccount) {
    BackendFixture backend;
    constexpr int LOGINS = 12;
    // Sized up front so that each thread writes its own element and the vector never reallocates;
    // no lock is needed.
    std::vector<Reply> replies(LOGINS);
    std::vector<std::thread> threads;
    for (int i = 0; i < LOGINS; ++i) {
        // `i` is copied because the loop goes on changing it. The rest is captured by reference
        // and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            // A client per thread, so the requests can overlap at the server instead of sharing
            // one client.
            BackendClient own(backend.server->Port());
            replies[i] = own.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "shared-device"}});
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> players;
    int created = 0;
    for (const Reply& reply : replies) {
        ASSERT_EQ(reply.status, 200) << reply.body;
        players.insert(reply.Data().at("playerId").get<std::string>());
        created += reply.Data().at("newlyCreated").get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(players.size(), 1u);
    // Exactly one of the twelve replies may claim the creation; the other eleven must report an
    // existing account.
    EXPECT_EQ(created, 1);
}

TEST(BackendLogin, BanRefusesLoginAndEndsTicketsUntilUnbanned) {
    BackendFixture backend;
    const Player player = backend.client->Login("cheater");
    BackendConfig banning = backend.Config();
    // Bans name the player id, not the device, so the account has to exist before the ban can be
    // written.
    banning.bans = {player.playerId};
    backend.Restart(banning);

    const Reply login = backend.client->Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "cheater"}});
    EXPECT_EQ(login.status, 403);
    EXPECT_EQ(login.ErrorCode(), 1002);
    EXPECT_EQ(login.ErrorName(), "AccountBanned");
    EXPECT_EQ(login.body.at("status"), "Forbidden");
    EXPECT_FALSE(login.body.value("errorMessage", "").empty());
    // The ticket issued before the ban must stop working as well. Any refusal will do here; the
    // exact status is left open.
    EXPECT_NE(backend.client->Call(Call::GET_ACCOUNT_INFO, Json::object(), player).status, 200);

    // The ban was stored: a start without it keeps it, an unban lifts it.
    BackendConfig plain = backend.Config();
    // Emptied so that the ban can come from nowhere but the store.
    plain.bans.clear();
    backend.Restart(plain);
    EXPECT_EQ(backend.client->Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "cheater"}}).ErrorCode(), 1002);
    plain.unbans = {player.playerId};
    backend.Restart(plain);
    const Reply again = backend.client->Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "cheater"}});
    ASSERT_EQ(again.status, 200) << again.body;
    // The unban gives back the old account; the device does not start again with a new one.
    EXPECT_EQ(again.Data().at("playerId"), player.playerId);
}

TEST(BackendLogin, BanOfUnknownPlayerIsAStartError) {
    BackendFixture backend;
    BackendConfig banning = backend.Config();
    banning.bans = {"NOSUCHPLAYER"};
    // An id that matches no account stops the start with an exception instead of being skipped, so
    // a mistyped ban cannot go unnoticed.
    EXPECT_THROW(backend.Restart(banning), std::runtime_error);
}

TEST(BackendDisplayName, UniqueWithoutRegardToCaseAndOwnNameAgainSucceeds) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player first = client.Login("first");
    const Player second = client.Login("second");
    auto setName = [&](const Player& player, const std::string& name) {
        return client.Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", name}}, player);
    };
    // Asks the server again instead of trusting the reply to the update, so it shows what was
    // really stored.
    auto nameOf = [&](const Player& player) {
        return client.Call(Call::GET_ACCOUNT_INFO, Json::object(), player).Data().at("accountInfo").at("displayName").get<std::string>();
    };
    // An account without a name answers an empty string; the field is present from the start.
    EXPECT_EQ(nameOf(first), "");
    const Reply set = setName(first, "Dusty Rhodes");
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(set.Data().at("displayName"), "Dusty Rhodes");
    EXPECT_EQ(nameOf(first), "Dusty Rhodes");

    // Differs from the first player's name in case alone, which is enough to clash.
    const Reply clash = setName(second, "dusty RHODES");
    EXPECT_EQ(clash.status, 409);
    EXPECT_EQ(clash.ErrorName(), "NameNotAvailable");
    EXPECT_NE(clash.body.at("errorMessage").get<std::string>().find("not available"), std::string::npos);
    EXPECT_EQ(nameOf(second), "");

    EXPECT_EQ(setName(first, "Dusty Rhodes").status, 200);
    // The name clashes with the player's own current one when case is ignored, so the uniqueness
    // check must leave out the asking player. The new spelling is then stored as typed.
    EXPECT_EQ(setName(first, "DUSTY Rhodes").status, 200);
    EXPECT_EQ(nameOf(first), "DUSTY Rhodes");
    // A name given up is free for others.
    EXPECT_EQ(setName(first, "Slide Job").status, 200);
    EXPECT_EQ(setName(second, "Dusty Rhodes").status, 200);
}

TEST(BackendDisplayName, RefusesMalformedNamesAndKeepsTheOld) {
    BackendFixture backend;
    const Player player = backend.client->Login("player");
    ASSERT_EQ(backend.client->Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", "Keeper"}}, player).status, 200);
    // In order: empty, too short at 2 characters, too long at 26, a control character, a leading
    // space and a trailing space.
    const std::vector<std::string> refused = {"", "ab", std::string(26, 'x'), "tab\there", " Leading", "Trailing "};
    for (const std::string& name : refused) {
        const Reply reply = backend.client->Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", name}}, player);
        EXPECT_EQ(reply.status, 400) << name;
        EXPECT_EQ(reply.ErrorName(), "InvalidDisplayName") << name;
    }
    // Lengths count characters, not bytes.
    EXPECT_EQ(backend.client->Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", "Ölçü Şoför Ñandú Élan"}}, player).status, 200);
    const Reply info = backend.client->Call(Call::GET_ACCOUNT_INFO, Json::object(), player);
    // This name has 21 characters but takes 29 bytes in UTF-8, more than the 26 refused above, so
    // a limit on bytes would have turned it away.
    EXPECT_EQ(info.Data().at("accountInfo").at("displayName"), "Ölçü Şoför Ñandú Élan");
}

TEST(BackendTitleData, SeededWithTheGamesKeysAndOverridable) {
    BackendFixture backend;
    const Player player = backend.client->Login("player");
    // The last key does not exist. It is missing from the expected object, so an unknown key is
    // left out of the answer and does not fail the call.
    const Json keys = {{"keys", {"ApplicationVersion_Android", "LEDNews", "AdvertsNetwork_Android", "NoSuchKey"}}};
    const Reply seeded = backend.client->Call(Call::GET_TITLE_DATA, keys, player);
    ASSERT_EQ(seeded.status, 200) << seeded.body;
    const Json expected = {{"ApplicationVersion_Android", protocol::DEFAULT_APPLICATION_VERSION},
                           {"LEDNews", protocol::DEFAULT_NEWS},
                           {"AdvertsNetwork_Android", "None"}};
    EXPECT_EQ(seeded.Data().at("data"), expected);

    BackendConfig changed = backend.Config();
    // Overrides two of the three keys; the third must keep its seeded value to the end.
    changed.titleData = {{"ApplicationVersion_Android", "1.2.10"}, {"LEDNews", "Season two"}};
    backend.Restart(changed);
    changed.titleData.clear();
    // This start brings no title data, so the overrides must come from the store, and seeding must
    // not write the defaults over them.
    backend.Restart(changed);  // what a start stores holds for later starts
    // Naming no keys at all answers the stored data, where the first call picked its keys.
    const Reply after = backend.client->Call(Call::GET_TITLE_DATA, Json::object(), player);
    EXPECT_EQ(after.Data().at("data").at("ApplicationVersion_Android"), "1.2.10");
    EXPECT_EQ(after.Data().at("data").at("LEDNews"), "Season two");
    EXPECT_EQ(after.Data().at("data").at("AdvertsNetwork_Android"), "None");
}

TEST(BackendRealtimeToken, BoundToItsPlayerAndReusable) {
    BackendFixture backend;
    const Player player = backend.client->Login("player");
    const Player other = backend.client->Login("other");
    const Reply reply = backend.client->Call(Call::GET_REALTIME_TOKEN, {{"applicationId", "rooms"}}, player);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const std::string token = reply.Data().at("token");
    EXPECT_GE(token.size(), 32u);
    EXPECT_TRUE(backend.server->IsRealtimeTokenOf(player.playerId, token));
    EXPECT_TRUE(backend.server->IsRealtimeTokenOf(player.playerId, token));  // every reconnection
    EXPECT_FALSE(backend.server->IsRealtimeTokenOf(other.playerId, token));
    // The whole token has to match; the right one with a character added is refused.
    EXPECT_FALSE(backend.server->IsRealtimeTokenOf(player.playerId, token + "x"));

    // It survives a restart and a few newer tokens, and ends only when many newer ones displace it.
    backend.Restart();
    EXPECT_TRUE(backend.server->IsRealtimeTokenOf(player.playerId, token));
    // With a limit of N, the first token and N - 1 newer ones just fit. For N = 4, three newer
    // tokens leave it valid and a fourth pushes it out.
    for (int i = 0; i < BackendStore::MAX_REALTIME_TOKENS_PER_PLAYER - 1; ++i) {
        backend.client->Call(Call::GET_REALTIME_TOKEN, {{"applicationId", "rooms"}}, player);
    }
    EXPECT_TRUE(backend.server->IsRealtimeTokenOf(player.playerId, token));
    backend.client->Call(Call::GET_REALTIME_TOKEN, {{"applicationId", "rooms"}}, player);
    // The token was checked successfully just before the last request and is displaced all the
    // same: age counts, not recent use.
    EXPECT_FALSE(backend.server->IsRealtimeTokenOf(player.playerId, token));
}

}  // namespace
}  // namespace server::testing
