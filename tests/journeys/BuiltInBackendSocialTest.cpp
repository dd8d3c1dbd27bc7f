// The game's built-in backend checks social sign-ins with the social network it is given,
// and refuses them without one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameBackend.h"
#include "harness/ShellRun.h"
#include "platform/base/Log.h"
#include "platform/services/Http.h"
#include "platform/storage/TemporaryFolder.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "server/LocalSocialNetwork.h"

namespace {

/// The account that a social sign-in with `token` reaches on `serverUrl`, creating one;
/// empty when the server refuses it.
std::string SignIn(const std::string& serverUrl, const std::string& token) {
    // Speaks plain HTTP to the server instead of going through the game's own client, so what
    // comes back is the server's verdict alone.
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = serverUrl + std::string(protocol::CALL_PREFIX) + std::string(protocol::Call::LOGIN_WITH_SOCIAL_ACCOUNT);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = nlohmann::json{{"accessToken", token}, {"createAccount", true}}.dump();
    const platform::HttpResponse response = platform::Fetch(request);
    if (!response.Ok()) return {};
    // With exceptions turned off, a malformed body parses to a discarded value, which fails the
    // is_object check below and counts as a refusal.
    const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (!answer.is_object() || !answer.contains("data")) return {};
    // A reply without a player id also ends as an empty string, so callers have one sign of
    // failure to test.
    return answer["data"].value("playerId", std::string());
}

TEST(BuiltInBackendSocial, SignInsAreCheckedWithTheGivenNetworkAndRefusedWithoutOne) {
    platform::Log::SetEcho(false);
    // One network serves both rounds, so its count of verifications carries over from the first to
    // the second.
    server::LocalSocialNetwork network;
    network.AddPerson({"ann", "Ann"});
    for (const bool withNetwork : {true, false}) {
        SCOPED_TRACE(withNetwork ? "with a network" : "without one");
        // A new folder for each round keeps the account made with the network from being found in
        // the round without it.
        platform::testing::TemporaryFolder data;
        ShellRun::Options options;
        options.dataFolder = data.Path();
        options.window = false;
        auto run = std::make_unique<ShellRun>(options);
        // The last argument is the one thing that differs between the two rounds.
        GameBackend backend = GameBackend::Connect(run->GetWorld(), data.Path(), "", withNetwork ? network.Url() : "");
        ASSERT_TRUE(backend.BuiltIn());
        // Taken just before the sign-in, because the count is compared as a difference: it must
        // rise in the first round and stay put in the second.
        const int checksBefore = network.Verifications();
        const std::string account = SignIn(backend.Server()->Url(), network.TokenOf("ann"));
        EXPECT_EQ(!account.empty(), withNetwork);
        EXPECT_EQ(network.Verifications() > checksBefore, withNetwork) << "only a configured network is asked";
        // Expected in both rounds, so having a network does not mean that every token gets in.
        EXPECT_EQ(SignIn(backend.Server()->Url(), "made-up-token"), "") << "a token the network never gave is refused";
        // The world quits before the backend shuts down, and the run must still be alive then
        // because Shutdown works on its world.
        run->GetWorld().Quit();
        backend.Shutdown(run->GetWorld());
    }
    platform::Log::SetEcho(true);
}

}  // namespace
