// The game on a fresh data folder with its own built-in backend: the player sends a
// support request from the settings screen and the server keeps it with the game's log,
// in which no credential can be found; in a race, the testers' panel pauses the race and
// its auto-pilot drives the player's car.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/GameStorage.h"
#include "core/PlayerPreferencesManager.h"
#include "harness/ShellRun.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/PlayFabManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceId.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/Compression.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Button.h"
#include "protocol/BackendApi.h"
#include "ui/debug/DebugUIManager.h"
#include "ui/shell/CustomerSupportUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

using Screen = UIManager::UIScreen;
using DataFolder = platform::testing::TemporaryFolder;

struct Game : journeys::BuiltInBackendGame {
    explicit Game(const std::filesystem::path& data)
        : BuiltInBackendGame(data, [] {
              const PlayFabManager* front = PlayFabManager::Instance();
              return front && front->IsClientLoggedIn() && front->AccountInfo().has_value();
          }) {}

    /// Taps a field, types `text` and ends the edit with Return.
    void Type(const std::string& field, const std::string& text) {
        ASSERT_TRUE(run->Tap(field)) << field;
        run->GetInput().InjectText(text);
        run->Frame();
        run->PressKey(platform::Key::Return);
    }
};

class SupportAndDebugPanelJourney : public ::testing::Test {
protected:
    SupportAndDebugPanelJourney() { platform::Log::SetEcho(false); }
    ~SupportAndDebugPanelJourney() override { platform::Log::SetEcho(true); }
};

/// Every stored submission of the server, as text, with its log inflated beside it.
std::vector<std::pair<std::string, std::string>> StoredLogs(const std::filesystem::path& backend) {
    std::vector<std::pair<std::string, std::string>> stored;
    const std::filesystem::path folder = backend / "logs";
    if (!std::filesystem::exists(folder)) return stored;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto submission = nlohmann::json::parse(text.str()).get<protocol::LogSubmission>();
        std::string compressed, log, error;
        EXPECT_TRUE(platform::Base64Decode(submission.logs, compressed));
        EXPECT_TRUE(platform::Inflate(compressed, 1 << 26, log, error)) << error;
        stored.emplace_back(text.str(), log);
    }
    return stored;
}

TEST_F(SupportAndDebugPanelJourney, ASupportRequestReachesTheServerAndItsLogHoldsNoCredential) {
    DataFolder data;
    Game game(data.Path());
    ShellRun& run = *game.run;
    const UIManager& ui = *UIManager::Instance();
    if (!ui.AppSettingsUIInstance || !ui.CustomerSupportUIInstance) GTEST_SKIP() << "the settings screen is not built yet";
    CustomerSupportUI& form = *ui.CustomerSupportUIInstance;

    ASSERT_TRUE(run.TapToReach(Screen::AppSettingsScreen)) << "the home screen's settings button";
    ASSERT_TRUE(run.Tap("ContactUsButton"));
    ASSERT_TRUE(form.IsOpen());
    game.Type("CustomerSupportEmailField", "dusty@example.org");
    game.Type("CustomerSupportCommentsField", "My car fell through the track at the third turn.");
    ASSERT_TRUE(game.Wait([&] { return form.CustomerSupportSubmitButton->IsInteractable(); }, 10.f));
    ASSERT_TRUE(run.Tap("CustomerSupportSubmitButton"));
    ASSERT_TRUE(game.Wait([&] { return form.CustomerSupportOnSuccessBackground->ActiveInHierarchy(); }, 60.f))
        << "the built-in server files the request";

    const auto stored = StoredLogs(data.Path() / GameBackend::FOLDER_NAME);
    ASSERT_EQ(stored.size(), 1u);
    const auto& [record, log] = stored.front();
    EXPECT_NE(record.find("My car fell through the track at the third turn."), std::string::npos) << "the comment is in the body";
    EXPECT_NE(log.find("\"PlayerContactEmail\":\"dusty@example.org\""), std::string::npos) << "the preferences are in the log";

    // Whatever logs the player in: the login's ticket, the device ids, the room key.
    const PlayerPreferences::SettingsData& settings = PlayerPreferencesManager::Instance()->Prefs.Settings;
    std::vector<std::string> secrets;
    if (settings.PlayFabSessionToken) secrets.push_back(*settings.PlayFabSessionToken);
    if (settings.HardwareDeviceId) secrets.push_back(*settings.HardwareDeviceId);
    std::string error;
    if (platform::CredentialStore* credentials = run.GetWorld().GetService<GameStorage>().Credentials())
        secrets.push_back(platform::DeviceId::Get(*credentials, error));
    ASSERT_GE(secrets.size(), 2u) << "the login left a ticket and a device id to look for";
    for (const std::string& secret : secrets) {
        ASSERT_GE(secret.size(), 8u);
        EXPECT_EQ(record.find(secret), std::string::npos) << "a credential in the stored request";
        EXPECT_EQ(log.find(secret), std::string::npos) << "a credential in the stored log";
    }
    for (const char* field : {"PlayFabSessionToken", "FacebookSessionJson", "HardwareDeviceId", "GameCenterId"})
        EXPECT_EQ(log.find(field), std::string::npos) << field;
    EXPECT_EQ(run.Errors(), std::vector<std::string>{});
}

TEST_F(SupportAndDebugPanelJourney, InARaceThePanelPausesTheRaceAndItsAutoPilotDrivesThePlayersCar) {
    DataFolder data;
    Game game(data.Path());
    ShellRun& run = *game.run;
    const UIManager* ui = UIManager::Instance();
    if (!ui || !ui->RaceSetupUIInstance) GTEST_SKIP() << "the shell does not build the race setup yet";
    ApplicationManager& application = *ApplicationManager::Instance();
    application.SetCurrentRaceMode(GameConstants::RaceType::HotLaps);
    PlayerPreferencesManager::Instance()->SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
    ASSERT_TRUE(run.TapToReach(Screen::RaceSetup, [&] { return application.CurrentRaceMode() == GameConstants::RaceType::HotLaps; }));
    ASSERT_TRUE(run.TapToReach(Screen::LoadingScreen));
    ASSERT_TRUE(run.RunUntil([&] { return run.Driving(); }, 90.f)) << "the race lets the cars go";
    DebugUIManager& panel = *run.GetWorld().FindFirst<DebugUIManager>(true);
    PlayerAPI& player = *PlayerAPI::Instance();

    run.PressKey(DebugUIManager::OPEN_KEY);
    EXPECT_TRUE(panel.IsShown());
    EXPECT_TRUE(application.IsPaused());
    EXPECT_EQ(run.GetWorld().GetTime().timeScale, 0.f) << "an open panel freezes an offline race";
    run.PressKey(DebugUIManager::OPEN_KEY);
    EXPECT_FALSE(application.IsPaused());

    run.PressKey(DebugUIManager::OPEN_KEY);
    ASSERT_TRUE(run.Tap("SetToAutoPilotButton"));
    EXPECT_TRUE(panel.IsAutoPilot());
    EXPECT_FALSE(panel.IsShown()) << "the auto-pilot closes the panel, and the race goes on";
    EXPECT_FALSE(application.IsPaused());
    EXPECT_FALSE(player.Owner().GetComponent<KALDCarControllInput>()->GetCarPilot()) << "the player's devices no longer drive";
    // The arrow keys still press, but only the car's own driver reaches the kit now.
    // Measured as the path driven, not a speed at one instant, which a corner or a
    // brush with the wall can make low.
    platform::Vec3 last = player.RigidbodyInstance->Position();
    float driven = 0.f;
    run.RunUntil(
        [&] {
            const platform::Vec3 now = player.RigidbodyInstance->Position();
            driven += glm::length(now - last);
            last = now;
            return false;
        },
        8.f);
    EXPECT_GT(driven, 60.f) << "the auto-pilot drives the car on";

    // A restarted race gives the car back to the player, and the panel follows the car:
    // one press, not two, hands the new race's car to the auto-pilot.
    ASSERT_TRUE(run.Tap("PauseButton"));
    ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::RaceOptionsScreen; }, 5.f)) << "the race pauses";
    ASSERT_TRUE(run.Tap("RestartRaceButton"));
    ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::InGame && run.Driving(); }, 90.f)) << "the race starts again";
    PlayerAPI& again = *PlayerAPI::Instance();
    EXPECT_FALSE(panel.IsAutoPilot()) << "the player drives the restarted race";
    run.PressKey(DebugUIManager::OPEN_KEY);
    ASSERT_TRUE(run.Tap("SetToAutoPilotButton"));
    EXPECT_TRUE(panel.IsAutoPilot());
    EXPECT_FALSE(again.Owner().GetComponent<KALDCarControllInput>()->GetCarPilot()) << "the first press hands the car over";
}

}  // namespace
