// The game on a fresh data folder with nothing but its own built-in backend: it logs
// in, a hot lap becomes the personal best on the board, and a new start of the game
// finds both again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "harness/ShellRun.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/storage/TemporaryFolder.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using RaceType = GameConstants::RaceType;

using DataFolder = platform::testing::TemporaryFolder;

/// The game as `vostrel` runs it without `--server`, up to a logged-in home screen.
struct Game : journeys::BuiltInBackendGame {
    // The base constructor ignores the outcome of its last wait, so a login that does not come
    // still yields a constructed Game after 60 s of game time. That is why the test asserts the
    // login again right after each start.
    explicit Game(const std::filesystem::path& data)
        : BuiltInBackendGame(data, [] {
              // Asked again between frames, so the manager is looked up each time and may still be
              // null at first. Login and account info must both be there before the wait ends.
              const PlayFabManager* front = PlayFabManager::Instance();
              return front && front->IsClientLoggedIn() && front->AccountInfo().has_value();
          }) {}

    // Turns the board's callback into a plain return value by running frames until the answer is
    // stored. An unset result means no rows arrived within 30 s of game time, while a set but
    // empty vector is an answer without rows, so callers test both the optional and its size.
    std::optional<std::vector<LeaderboardBestLapTimeData>> MyRow(GameConstants::CarTypes car, GameConstants::Tracks track) {
        std::optional<std::vector<LeaderboardBestLapTimeData>> rows;
        LeaderboardManager::Instance()->GetLeaderboardsData(
            car, track, [&](const auto& answer) { rows = answer; }, true, 1);
        Wait([&] { return rows.has_value(); }, 30.f);
        return rows;
    }
};

// The log echo is switched in the constructor and destructor, so it comes back on even when an
// ASSERT or the skip leaves the test body early.
class BackendJourney : public ::testing::Test {
protected:
    BackendJourney() { platform::Log::SetEcho(false); }
    ~BackendJourney() override { platform::Log::SetEcho(true); }
};

TEST_F(BackendJourney, AHotLapOnTheBuiltInBackendBecomesThePersonalBestAndSurvivesARestart) {
    // Declared outside the inner block so that the folder outlives the first game and the second
    // start finds the same files in it.
    DataFolder data;
    std::string player;
    GameConstants::Tracks track{};
    GameConstants::CarTypes car{};
    float best = 0.f;
    {
        // The block around this game ends with its destructor, which quits the world and shuts the
        // backend down before anything else opens the folder.
        Game game(data.Path());
        ASSERT_TRUE(game.backend.BuiltIn());
        ASSERT_TRUE(PlayFabManager::Instance() && PlayFabManager::Instance()->IsClientLoggedIn()) << "the built-in backend logs in";
        const UIManager* ui = UIManager::Instance();
        if (!ui || !ui->HomeScreenUIInstance || !ui->RaceSetupUIInstance || !ui->EndOfGameUIInstance)
            GTEST_SKIP() << "the shell does not build every screen of the journey yet";
        // Kept as a string of the test's own, to compare with the account that the second start
        // logs in to.
        player = *PlayFabManager::Instance()->LoggedInPlayerId();

        ApplicationManager& application = *ApplicationManager::Instance();
        PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
        // Mode and lap count are set before the taps, so the race that the setup screen starts is
        // already a hot-lap run of the minimum length.
        application.SetCurrentRaceMode(RaceType::HotLaps);
        preferences.SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
        ShellRun& run = *game.run;
        ASSERT_TRUE(run.TapToReach(Screen::RaceSetup, [&] { return application.CurrentRaceMode() == RaceType::HotLaps; }));
        ASSERT_TRUE(run.TapToReach(Screen::LoadingScreen)) << "the setup starts the hot laps";
        ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::InGame; }, 60.f)) << "the track loads";
        // The test does not choose track or car but takes what the game has selected, and both
        // board queries and the statistics lookups use this same pair.
        track = application.CurrentSelectedTrack();
        car = application.CurrentSelectedCar();
        ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::EndOfGame; }, 400.f)) << "the laps on the keys finish";

        // The pushed lap comes back from the board as the local best time.
        ASSERT_TRUE(game.Wait([&] { return PlayerStatisticsManager::Instance()->GetDetailsFor(car, track).BestTime > 0.f; }, 30.f))
            << "the board's best lap becomes the local one";
        best = PlayerStatisticsManager::Instance()->GetDetailsFor(car, track).BestTime;
        const auto rows = game.MyRow(car, track);
        // The size check has to stop the test here, since front() on an empty vector is undefined.
        ASSERT_TRUE(rows && rows->size() == 1u);
        EXPECT_FLOAT_EQ(rows->front().BestLapTime, best);
        // Places on the board count from zero, and on a fresh data folder the sole driver leads
        // it.
        EXPECT_EQ(rows->front().Position, 0);
        EXPECT_EQ(rows->front().PlayerName, preferences.Prefs.Settings.PlayerName);
        EXPECT_EQ(run.Errors(), std::vector<std::string>{});
    }
    // Looked for after the first game is gone, so this shows that the data stays on disk once the
    // backend has shut down.
    ASSERT_TRUE(std::filesystem::exists(data.Path() / GameBackend::FOLDER_NAME)) << "the backend keeps its data in the game's folder";

    Game again(data.Path());
    ASSERT_TRUE(PlayFabManager::Instance() && PlayFabManager::Instance()->IsClientLoggedIn());
    EXPECT_EQ(PlayFabManager::Instance()->LoggedInPlayerId(), player) << "the same device, the same account";
    const auto rows = again.MyRow(car, track);
    ASSERT_TRUE(rows && rows->size() == 1u);
    EXPECT_FLOAT_EQ(rows->front().BestLapTime, best);
    // No lap is driven after the restart, so a matching time has to come from what the first run
    // stored.
    EXPECT_FLOAT_EQ(PlayerStatisticsManager::Instance()->GetDetailsFor(car, track).BestTime, best)
        << "the login's statistics bring the best lap back";
    EXPECT_EQ(again.run->Errors(), std::vector<std::string>{});
}

}  // namespace
