// Races finished on a fresh data folder and then the statistics screen, reached from the
// top bar: its counts agree with the races the player just drove.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "harness/ShellRun.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Text.h"
#include "ui/shell/StatisticsUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using RaceType = GameConstants::RaceType;

// Turns the log's echo off for the length of a test. The destructor turns it back on even when an
// ASSERT leaves the body early, so later tests in the same process still echo.
class StatisticsJourney : public ::testing::Test {
protected:
    StatisticsJourney() { platform::Log::SetEcho(false); }
    ~StatisticsJourney() override { platform::Log::SetEcho(true); }
};

TEST_F(StatisticsJourney, TheRacesDrivenShowOnTheStatisticsScreen) {
    // Declared before the game, so it is destroyed after it and the folder outlives everything
    // that uses it.
    platform::testing::TemporaryFolder data;
    // The condition tests the pointer first, because there may be no instance yet when it is
    // asked, and then needs the account info to have arrived.
    journeys::BuiltInBackendGame game(data.Path(), [] {
        const PlayFabManager* front = PlayFabManager::Instance();
        return front && front->AccountInfo().has_value();
    });
    ShellRun& run = *game.run;
    ASSERT_EQ(run.Screen(), Screen::HomeScreen);
    ApplicationManager& application = *ApplicationManager::Instance();
    PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
    const UIManager& ui = *UIManager::Instance();
    ASSERT_TRUE(ui.StatisticsUIInstance);

    // A single race against one rival and a hot-laps run, each of the fewest laps: both
    // count their laps, only the race counts as a race entered.
    for (const RaceType type : {RaceType::SinglePlayer, RaceType::HotLaps}) {
        // Both race types are set up on the same screen, so reaching it is not enough: the mode
        // has to match too.
        ASSERT_TRUE(run.TapToReach(Screen::RaceSetup, [&] { return application.CurrentRaceMode() == type; }))
            << "a home tile sets up " << static_cast<int>(type);
        // Set once the setup screen is up and before StartRace is tapped, so the race starts with
        // these values.
        preferences.SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
        preferences.SetAIQuantity(1);
        ASSERT_TRUE(run.Tap("StartRace") && run.SettleAfter(Screen::RaceSetup)) << "the setup starts the race";
        ASSERT_EQ(application.CurrentRaceMode(), type);
        // The limit grows with the race: 60 plus 180 for each lap, so two laps would get 420.
        ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::EndOfGame; }, 60.f + GameConstants::MIN_LAP_VALUE * 180.f))
            << "the laps on the keys finish the race";
        // The close button may appear later than the screen itself, so the tap waits until it can
        // be found.
        ASSERT_TRUE(run.RunUntil([&] { return run.Find("CloseButton") != nullptr; }, 30.f));
        ASSERT_TRUE(run.Tap("CloseButton") && run.SettleAfter(Screen::EndOfGame));
        // The next pass looks for its tile from the home screen, and after the last pass the
        // statistics button is tapped there.
        ASSERT_TRUE(run.BackTo(Screen::HomeScreen));
    }

    const PlayerStatisticsManager& statistics = *PlayerStatisticsManager::Instance();
    const int laps = statistics.GetTotalLapsDone(false, {}, false, {});
    // An exact count works only because the data folder starts empty: one minimum-length run for
    // each of the two race types.
    EXPECT_EQ(laps, 2 * GameConstants::MIN_LAP_VALUE);
    EXPECT_EQ(StatisticsUI::RacesEntered(), 1);
    // The race may end in any place, so the expected win is read from the statistics. With one
    // race entered the first-place share is 0 or 1, and the 0.5 threshold turns that float into a
    // count.
    const platform::Vec4 shares = statistics.GetNormalizedWinPercentage();
    const int wins = shares.w > 0.5f ? 1 : 0;

    ASSERT_TRUE(run.Tap("PlayerStatisticsButton") && run.SettleAfter(Screen::HomeScreen));
    ASSERT_EQ(run.Screen(), Screen::StatisticsScreen);
    const StatisticsUI& screen = *ui.StatisticsUIInstance;
    const std::string rank = "Multiplayer Rank: " + std::to_string(application.MultiPlayerXp);
    // The texts count up to their values, so reading them straight after the screen opens could
    // catch a number on the way.
    ASSERT_TRUE(run.RunUntil([&] { return screen.PlayerMPRankText->GetText() == rank; }, 10.f)) << "the last group counts up";
    run.Frames(30);
    EXPECT_EQ(screen.RaceCompletedText->GetText(), "1 races entered");
    EXPECT_EQ(screen.TotalLapsCompletedText->GetText(), std::to_string(laps) + " laps completed");
    EXPECT_EQ(screen.FirstPlaceWinsText->GetText(), std::to_string(wins));
    // A win leaves 0 for the other three places together; any other result leaves 1.
    EXPECT_EQ(std::stoi(screen.SecondPlaceWinsText->GetText()) + std::stoi(screen.ThirdPlaceWinsText->GetText()) +
                  std::stoi(screen.OthersPlaceWinsText->GetText()) + wins,
              1)
        << "the one race has one place";
    EXPECT_EQ(screen.PlayTimeText->GetText(), std::to_string(statistics.GetTimePlayedInMinutes()) + " minutes played");
    EXPECT_EQ(screen.PlayerNameText->GetText(), preferences.Prefs.Settings.PlayerName);
    // Compared with an empty list rather than checked for emptiness, so a failure prints the
    // reported lines.
    EXPECT_EQ(run.Errors(), std::vector<std::string>{});
}

}  // namespace
