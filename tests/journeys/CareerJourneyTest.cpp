// A career race on a fresh data folder with nothing but the game's built-in backend: the
// player reaches the career by taps, races its first race on the arrow keys, sees the
// points on the career screen, quits, and a new start of the game finds them again.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "harness/ShellRun.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Button.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

using DataFolder = platform::testing::TemporaryFolder;

/// The game as `vostrel` runs it without `--server`, up to a home screen with the career read.
struct Game : journeys::BuiltInBackendGame {
    explicit Game(const std::filesystem::path& data)
        : BuiltInBackendGame(data, [] {
              const PlayFabManager* front = PlayFabManager::Instance();
              const CareerModeManager* career = CareerModeManager::Instance();
              return front && front->AccountInfo().has_value() && career && career->IsCareerLoaded();
          }) {}
    /// Error lines, less the one that blanking the menus at a career finish logs.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& line : run->Errors())
            if (line.find("No support for screen: None") == std::string::npos) errors.push_back(line);
        return errors;
    }
};

class CareerJourney : public ::testing::Test {
protected:
    CareerJourney() { platform::Log::SetEcho(false); }
    ~CareerJourney() override { platform::Log::SetEcho(true); }
};

TEST_F(CareerJourney, TheFirstCareerRaceScoresItsPointsAndANewStartOfTheGameFindsThem) {
    DataFolder data;
    int points = 0;
    {
        Game game(data.Path());
        ASSERT_TRUE(game.backend.BuiltIn());
        CareerModeManager& career = *CareerModeManager::Instance();
        ASSERT_TRUE(career.IsCareerLoaded()) << "the login reads the (empty) career from the built-in backend";
        ASSERT_EQ(career.CurrentSeriesId(), static_cast<int>(GameConstants::CareerSeries::MidgetCarEasy));
        ASSERT_EQ(career.CurrentRaceIndex(), 0);
        ShellRun& run = *game.run;
        const UIManager& ui = *UIManager::Instance();

        ASSERT_TRUE(run.TapToReach(Screen::CareerScreen)) << "the home screen's career tile";
        ASSERT_TRUE(run.RunUntil([&] { return ui.CareerUIInstance->NextCareerRaceButton->IsInteractable(); }, 10.f));
        ASSERT_TRUE(run.Tap("NextRaceButton"));
        ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::InGame; }, 60.f)) << "the career's first track loads";
        EXPECT_EQ(ApplicationManager::Instance()->CurrentSelectedTrack(), GameConstants::CareerStage[0]);

        // Twenty laps on the keys; the facade scores the race and leaves for the results.
        ASSERT_TRUE(run.RunUntil([&] { return career.CurrentRaceIndex() == 1; }, 1500.f)) << "the race finishes and is scored";
        ASSERT_TRUE(run.RunUntil([&] { return ui.CareerUIInstance->IsShowing(); }, 10.f)) << "the career screen follows";
        ASSERT_TRUE(run.RunUntil([&] { return !ui.CareerUIInstance->IsSequenceRunning(); }, 40.f)) << "the results play to their end";
        points = career.CurrentStageData()->CareerSeriesDriversAndScore.PointsOf(CareerModeManager::PlayerTag);
        EXPECT_GT(points, 0) << "every place of a full field scores";
        EXPECT_TRUE(ui.CareerUIInstance->NextCareerRaceButton->IsInteractable());
        EXPECT_EQ(game.Errors(), std::vector<std::string>{});
        // The race's save goes out five seconds after the finish; quitting lets it land.
        platform::BackendClient& client = run.GetWorld().GetService<platform::BackendClient>();
        game.Wait([&] { return false; }, CareerModeManager::SERIES_SAVE_DELAY);
        EXPECT_TRUE(game.Wait([&] { return client.PendingCount() == 0; }, 10.f));
    }

    Game again(data.Path());
    CareerModeManager& career = *CareerModeManager::Instance();
    ASSERT_TRUE(career.IsCareerLoaded());
    EXPECT_EQ(career.CurrentRaceIndex(), 1) << "the next start goes on with the second race";
    EXPECT_EQ(career.CurrentStageData()->CareerSeriesDriversAndScore.PointsOf(CareerModeManager::PlayerTag), points);
    EXPECT_EQ(career.GetCurrentRaceTrack(), GameConstants::CareerStage[1]);
    EXPECT_EQ(again.Errors(), std::vector<std::string>{});
}

}  // namespace
