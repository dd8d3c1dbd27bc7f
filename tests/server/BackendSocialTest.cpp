// Social sign-in and account links: every token is checked with the configured social
// network, and each identity belongs to one account at a time.

#include <gtest/gtest.h>

#include <string>

#include "BackendTestSupport.h"
#include "LoopbackSocialNetwork.h"

namespace {

using protocol::ErrorCode;
using server::testing::BackendFixture;
using server::testing::Player;
using server::testing::Reply;
namespace Call = protocol::Call;

// Gives each test a local social network that knows two people, and a server configured to check
// tokens with it. The helpers send the sign-in and link calls and return the raw reply, so a test
// can check refusals as well as successes.
class BackendSocial : public ::testing::Test {
protected:
    BackendSocial() {
        network.AddPerson({"ann", "Ann"});
        network.AddPerson({"bob", "Bob"});
        server::BackendConfig config;
        // The network has to be running first, as its address goes into the settings the server
        // starts with.
        config.socialProvider = network.Url();
        backend = std::make_unique<BackendFixture>(config);
    }
    // Looks the client up on each call, so the helpers go on working after a test restarts the
    // server.
    server::testing::BackendClient& Client() { return *backend->client; }
    Reply SocialLogin(const std::string& token, bool create = true) {
        return Client().Call(Call::LOGIN_WITH_SOCIAL_ACCOUNT, {{"accessToken", token}, {"createAccount", create}});
    }
    Reply Link(const Player& player, const std::string& token, bool force = false) {
        return Client().Call(Call::LINK_SOCIAL_ACCOUNT, {{"accessToken", token}, {"forceLink", force}}, player);
    }
    /// The account a social sign-in with `id` reaches, without making one.
    std::string AccountOf(const std::string& id) {
        // Signing in with createAccount off makes this a pure lookup. Any refusal gives an empty
        // string, which equals no player's id, so comparisons against a player fail as they
        // should.
        const Reply reply = SocialLogin(network.TokenOf(id), false);
        return reply.status == 200 ? reply.Data().at("playerId").get<std::string>() : std::string();
    }

    // Declared before the server so that it is destroyed after it; the server can reach its
    // network for as long as it runs.
    social_testing::LoopbackSocialNetwork network;
    std::unique_ptr<BackendFixture> backend;
};

TEST_F(BackendSocial, ASignInReachesTheSameAccountEachTimeAndAnUnknownTokenNone) {
    const Reply first = SocialLogin(network.TokenOf("ann"));
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_TRUE(first.Data().at("newlyCreated").get<bool>());
    const Reply again = SocialLogin(network.TokenOf("ann"));
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.Data().at("newlyCreated").get<bool>());
    EXPECT_EQ(again.Data().at("playerId"), first.Data().at("playerId"));
    EXPECT_EQ(Client().Call(Call::GET_ACCOUNT_INFO, protocol::Json::object(), again.Data().at("sessionTicket").get<std::string>()).status,
              200)
        << "the ticket is a session like any other";

    EXPECT_EQ(SocialLogin("made-up-token").ErrorCode(), static_cast<int>(ErrorCode::NotAuthenticated));
    // Bob's token is genuine, so the refusal comes from the missing link and not from the token.
    EXPECT_EQ(SocialLogin(network.TokenOf("bob"), false).ErrorCode(), static_cast<int>(ErrorCode::NotAuthenticated))
        << "without createAccount an unlinked identity reaches nothing";
    EXPECT_EQ(SocialLogin("").ErrorCode(), static_cast<int>(ErrorCode::InvalidRequest));
    EXPECT_EQ(SocialLogin(std::string(protocol::MAX_SOCIAL_TOKEN_BYTES + 1, 't')).ErrorCode(), static_cast<int>(ErrorCode::InvalidRequest));
    // Ann twice, the made-up token and Bob make 4. The empty and the overlong token add nothing,
    // because they are refused before the network is asked.
    EXPECT_EQ(network.Verifications(), 4) << "each token reaching the server is checked with the network";
}

// Follows two identities across two accounts. Ann goes to the first account, is refused to the
// second, then moves there by force; only after that can the first account take Bob. AccountOf
// checks after the steps where each identity really leads.
TEST_F(BackendSocial, LinksMeetBothConflictsAndAForceMovesTheIdentity) {
    const Player first = Client().Login("device-one");
    const Player second = Client().Login("device-two");

    ASSERT_EQ(Link(first, network.TokenOf("ann")).status, 200);
    EXPECT_EQ(Link(first, network.TokenOf("ann")).status, 200) << "linking again is no error";
    EXPECT_EQ(AccountOf("ann"), first.playerId);

    // The second account has no link yet, so the conflict lies with the identity, which belongs to
    // the first.
    const Reply claimed = Link(second, network.TokenOf("ann"));
    EXPECT_EQ(claimed.status, 409);
    EXPECT_EQ(claimed.ErrorCode(), static_cast<int>(ErrorCode::LinkedAccountAlreadyClaimed));
    EXPECT_EQ(AccountOf("ann"), first.playerId) << "a refused link changes nothing";

    // Here it is the other way round: Bob is unclaimed, but the first account already holds Ann.
    // The two conflicts share status 409 and differ only in their error code.
    const Reply alreadyLinked = Link(first, network.TokenOf("bob"));
    EXPECT_EQ(alreadyLinked.status, 409);
    EXPECT_EQ(alreadyLinked.ErrorCode(), static_cast<int>(ErrorCode::AccountAlreadyLinked));
    EXPECT_EQ(Link(first, network.TokenOf("bob"), true).ErrorCode(), static_cast<int>(ErrorCode::AccountAlreadyLinked))
        << "force moves an identity, it never unlinks this account's own";

    // The forced link succeeds because the second account is still without an identity of its own.
    ASSERT_EQ(Link(second, network.TokenOf("ann"), true).status, 200);
    EXPECT_EQ(AccountOf("ann"), second.playerId);
    EXPECT_EQ(Link(first, network.TokenOf("bob")).status, 200) << "the first account lost its identity and may take another";
    EXPECT_EQ(AccountOf("bob"), first.playerId);

    EXPECT_EQ(Link(first, "made-up-token").ErrorCode(), static_cast<int>(ErrorCode::NotAuthenticated));
    // The token is valid and only the player is left out, so the missing session is what gets
    // refused.
    EXPECT_EQ(Client().Call(Call::LINK_SOCIAL_ACCOUNT, {{"accessToken", network.TokenOf("ann")}}).ErrorCode(),
              static_cast<int>(ErrorCode::NotAuthenticated))
        << "a link needs a session";

    backend->Restart();
    EXPECT_EQ(AccountOf("ann"), second.playerId) << "links are kept across restarts";
}

TEST_F(BackendSocial, ABannedLinkedAccountCannotSignIn) {
    const Player player = Client().Login("device-banned");
    ASSERT_EQ(Link(player, network.TokenOf("ann")).status, 200);
    // Starting from the running settings keeps the data folder and the social network, so the ban
    // is the only change.
    server::BackendConfig config = backend->Config();
    config.bans = {player.playerId};
    backend->Restart(config);
    // The ban names the account, not the identity, so the server must check it after the token has
    // led to the account.
    EXPECT_EQ(SocialLogin(network.TokenOf("ann")).ErrorCode(), static_cast<int>(ErrorCode::AccountBanned));
}

TEST(BackendSocialRefusals, WithoutANetworkOrAGameServiceCheckEverySuchSignInIsRefused) {
    social_testing::LoopbackSocialNetwork network;
    network.AddPerson({"ann", "Ann"});
    BackendFixture backend;  // no social network configured
    const Player player = backend.client->Login("device-one");
    const std::string token = network.TokenOf("ann");
    // The token is one the network would confirm, yet a server without a configured network has
    // nobody to ask and must refuse it.
    const Reply login = backend.client->Call(Call::LOGIN_WITH_SOCIAL_ACCOUNT, {{"accessToken", token}});
    EXPECT_EQ(login.status, 401);
    EXPECT_EQ(login.ErrorCode(), static_cast<int>(ErrorCode::NotAuthenticated));
    EXPECT_EQ(backend.client->Call(Call::LINK_SOCIAL_ACCOUNT, {{"accessToken", token}}, player).ErrorCode(),
              static_cast<int>(ErrorCode::NotAuthenticated));
    // No request reached the network, so both refusals were decided by the server alone.
    EXPECT_EQ(network.Verifications(), 0);

    // The call carries nothing but a claimed id, which must not be enough to open an account.
    const Reply gameService = backend.client->Call(Call::LOGIN_WITH_GAME_SERVICE, {{"playerId", "G:1234"}});
    EXPECT_EQ(gameService.status, 401);
    EXPECT_EQ(gameService.ErrorCode(), static_cast<int>(ErrorCode::NotAuthenticated));
}

TEST(BackendSocialRefusals, ANetworkThatCannotBeReachedIsUnavailableAndABadAddressNoStart) {
    server::BackendConfig config;
    {
        // The network lives only inside this block. Its address stays in the settings after it has
        // shut down, so the server is given a well-formed address where nothing listens.
        social_testing::LoopbackSocialNetwork gone;
        config.socialProvider = gone.Url();
    }
    // Starting must succeed even so; the failure appears only when a token has to be checked.
    BackendFixture backend(config);
    const Reply login = backend.client->Call(Call::LOGIN_WITH_SOCIAL_ACCOUNT, {{"accessToken", "any-token"}});
    // 503 and not 401: the token was neither confirmed nor rejected, so the player may try again
    // later.
    EXPECT_EQ(login.status, 503);
    EXPECT_EQ(login.ErrorCode(), static_cast<int>(ErrorCode::ServiceUnavailable));

    // In order: a scheme other than HTTP, no scheme, no host, a space in the host, and plain HTTP
    // to a host that is not loopback. Unlike the unreachable network above, these are refused at
    // the start.
    for (const char* address : {"ftp://127.0.0.1/", "127.0.0.1:80", "http://", "http://bad host", "http://social.example:8080/"}) {
        server::BackendConfig bad;
        bad.socialProvider = address;
        EXPECT_THROW(BackendFixture{bad}, std::runtime_error) << address;
    }
}

}  // namespace
