// Two players link the same social account from the settings screen against one server
// and a local social network: the first links it, the second meets the claimed account,
// moves it over, and then meets its own account already linked.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../online/LoopbackSocialLogin.h"
#include "../platform/storage/TemporaryFolder.h"
#include "app/GameBackend.h"
#include "core/PlayerPreferencesManager.h"
#include "harness/ShellRun.h"
#include "online/FacebookManager.h"
#include "online/PlayFabManager.h"
#include "platform/render/Texture.h"
#include "platform/services/BackendClient.h"
#include "platform/services/Http.h"
#include "platform/widgets/Image.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "server/LocalSocialNetwork.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using social_testing::LoopbackSocialLogin;

/// One game on its own data folder against the shared server, signing in to the social
/// network through the loopback front.
struct Game {
    std::unique_ptr<ShellRun> run;
    GameBackend backend;
    LoopbackSocialLogin* front = nullptr;

    Game(const std::filesystem::path& data, const std::string& serverUrl, const std::string& networkUrl) {
        ShellRun::Options options;
        options.dataFolder = data;
        options.window = false;
        run = std::make_unique<ShellRun>(options);
        backend = GameBackend::Connect(run->GetWorld(), data, serverUrl);
        front = &LoopbackSocialLogin::InstallIn(run->GetWorld(), networkUrl);
        run->RunUntil([&] { return run->Screen() == Screen::HomeScreen; }, 60.f);
    }
    ~Game() {
        run->GetWorld().Quit();
        backend.Shutdown(run->GetWorld());
        run.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Frames until `done`, with real time between them for the server, the network and
    /// the picture to answer.
    bool Wait(const std::function<bool()>& done, float seconds = 60.f) {
        platform::BackendClient& client = run->GetWorld().GetService<platform::BackendClient>();
        const double end = run->Now() + seconds;
        while (!done()) {
            if (run->Now() >= end) return false;
            run->Frame();
            client.WaitForActivity(0.01f);
            front->WaitForActivity(0.01f);
            if (FacebookManager* social = FacebookManager::Instance()) social->WaitForDownload(0.01f);
        }
        return true;
    }
    bool LoggedIn() {
        const PlayFabManager* backendFront = PlayFabManager::Instance();
        return backendFront && backendFront->IsClientLoggedIn() && backendFront->AccountInfo();
    }
    std::string PlayerId() { return *PlayFabManager::Instance()->LoggedInPlayerId(); }
    /// The flow is over and every answer is in.
    bool Settled() {
        return FacebookManager::Instance()->State() == FacebookManager::FBState::Idle && front->Pending() == 0 &&
               run->GetWorld().GetService<platform::BackendClient>().PendingCount() == 0;
    }
    /// Taps the settings screen's social button once it takes taps again.
    bool TapSocialButton() {
        if (!Wait([&] { return run->Find("FBLoginButton") != nullptr; }, 30.f)) return false;
        return run->Tap("FBLoginButton") && Wait([&] { return Settled(); });
    }
};

class SocialLinkJourney : public ::testing::Test {
protected:
    SocialLinkJourney() {
        network.AddPerson({"ann", "Ann"});
        network.AddPerson({"bob", "Bob"});
        server::BackendConfig config;
        config.dataFolder = serverFolder.Path() / "backend";
        config.socialProvider = network.Url();
        config.log = [](std::string_view) {};
        server = server::BackendServer::Start(config);
    }
    ~SocialLinkJourney() override { server->Stop(std::chrono::milliseconds(0)); }

    /// The account a social sign-in as `id` reaches; empty when it reaches none.
    std::string AccountOf(const std::string& id) {
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Post;
        request.url = server->Url() + std::string(protocol::CALL_PREFIX) + std::string(protocol::Call::LOGIN_WITH_SOCIAL_ACCOUNT);
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = nlohmann::json{{"accessToken", network.TokenOf(id)}, {"createAccount", false}}.dump();
        const platform::HttpResponse response = platform::Fetch(request);
        if (!response.Ok()) return {};
        return nlohmann::json::parse(response.body).at("data").at("playerId").get<std::string>();
    }

    /// No access token reaches the lines the game reports as errors, the second player's
    /// refused "Ann" among them (the first player holds that name).
    static void ExpectNoToken(Game& game) {
        for (const std::string& line : game.run->Errors()) EXPECT_EQ(line.find("local-token-"), std::string::npos) << line;
    }

    server::LocalSocialNetwork network;
    platform::testing::TemporaryFolder serverFolder, firstData, secondData;
    std::unique_ptr<server::BackendServer> server;
};

TEST_F(SocialLinkJourney, AnAccountIsLinkedThenClaimedFromAnotherByForceWhichThenCannotTakeASecond) {
    std::string first;
    {
        Game game(firstData.Path(), server->Url(), network.Url());
        ASSERT_TRUE(game.Wait([&] { return game.LoggedIn(); })) << "the game logs in as a guest";
        first = game.PlayerId();
        ASSERT_TRUE(game.run->TapToReach(Screen::AppSettingsScreen)) << "the settings screen is reached by taps";
        network.SignInAs("ann");
        ASSERT_TRUE(game.TapSocialButton());
        EXPECT_EQ(AccountOf("ann"), first) << "the social account is linked with the player's";
        EXPECT_EQ(PlayerPreferencesManager::Instance()->Prefs.Settings.LoginPreference, GameConstants::LogInMode::Facebook);
        const platform::Image* picture = UIManager::Instance()->AppSettingsUIInstance->ProfilePictureImage.Get();
        ASSERT_TRUE(picture && picture->GetSprite().texture);
        EXPECT_EQ(picture->GetSprite().texture->Size(), platform::IVec2(4, 4)) << "the profile picture is on the settings screen";
        ExpectNoToken(game);
    }

    Game game(secondData.Path(), server->Url(), network.Url());
    ASSERT_TRUE(game.Wait([&] { return game.LoggedIn(); }));
    const std::string second = game.PlayerId();
    ASSERT_NE(second, first);
    ASSERT_TRUE(game.run->TapToReach(Screen::AppSettingsScreen));
    network.SignInAs("ann");
    ASSERT_TRUE(game.TapSocialButton());
    ASSERT_TRUE(game.run->Showing(Screen::LinkError)) << "the claimed account offers to move it here";
    EXPECT_EQ(AccountOf("ann"), first) << "nothing moves before the player says so";

    ASSERT_TRUE(game.run->Tap("ForceLinkButton"));
    ASSERT_TRUE(game.Wait([&] { return AccountOf("ann") == second; })) << "the force moves the social account here";
    EXPECT_EQ(game.run->Screen(), Screen::HomeScreen);

    // Signed out of the network and in as someone else, the account is linked already.
    ASSERT_TRUE(game.run->TapToReach(Screen::AppSettingsScreen));
    ASSERT_TRUE(FacebookManager::Instance()->IsLoggedIn());
    ASSERT_TRUE(game.TapSocialButton()) << "the button signs out";
    ASSERT_FALSE(FacebookManager::Instance()->IsLoggedIn());
    network.SignInAs("bob");
    ASSERT_TRUE(game.TapSocialButton());
    EXPECT_TRUE(game.run->Showing(Screen::AppSettingsScreen)) << "an account linked already offers nothing to move";
    EXPECT_EQ(AccountOf("bob"), "");
    EXPECT_EQ(AccountOf("ann"), second);
    ExpectNoToken(game);
}

}  // namespace
