/*
 * Drives the rate prompt with stepped game time and a store front that records prompts and resets
 * instead of showing them. ShowRateApp either prompts at once or leaves a prompt waiting, and a
 * repeating check then shows it when the home screen is up and the race count fits. The first
 * tests feed the count and the screen state through functions, the next ones cover the reset after
 * an app update, and the last runs the manager inside the booted game with the real shell.
 */
#include "core/RateAppManager.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFlowFixture.h"
#include "core/CoreTestWorld.h"
#include "core/DeviceFronts.h"
#include "core/GameStorage.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/RecordingStoreReviewService.h"
#include "platform/storage/LogCapture.h"
#include "ui/shell/UIManager.h"

namespace {

class RatePrompt : public ::testing::Test {
protected:
    RatePrompt() : manager(game.world.CreateObject("Rate").AddComponent<RateAppManager>()) {
        // The functions read races and home at the time of the call, so a test can change the
        // fields later and the next check sees the new values. They are set before the first frame
        // is stepped.
        manager.SetSources({[this] { return races; }, [this] { return home; }, {}, {}});
        game.StepFrame();
    }

    RecordingStoreReviewService& Store() {
        return static_cast<RecordingStoreReviewService&>(game.world.GetService<DeviceFronts>().StoreReview());
    }

    // Must stay above manager, because members are initialized in declaration order and manager's
    // initializer creates its object in this world.
    core_testing::CoreTestWorld game;
    RateAppManager& manager;
    int races = 0;
    bool home = false;
};

}  // namespace

TEST_F(RatePrompt, TheThirdRaceWaitsForTheHomeScreen) {
    races = 3;
    manager.ShowRateApp(false);
    EXPECT_TRUE(Store().Prompts().empty()) << "still on the results screen";
    EXPECT_TRUE(manager.IsPromptWaiting());

    // Checks come every 5 s, so the 8.1 s stepped in all contain one of them, and it falls after
    // home has become true.
    game.StepSeconds(3.0);
    home = true;
    game.StepSeconds(5.1);
    ASSERT_EQ(Store().Prompts().size(), 1u);
    EXPECT_EQ(Store().Prompts()[0].title, "Like the game?");
    EXPECT_EQ(Store().Prompts()[0].message,
              "It looks like you're enjoying this game.  Can you take a minute and rate us on the store please?");
    EXPECT_FALSE(Store().Prompts()[0].alternativeStore);
    EXPECT_FALSE(manager.IsPromptWaiting());
    // These 20 s span several more check intervals, so a wait that had not ended would prompt
    // again.
    game.StepSeconds(20.0);
    EXPECT_EQ(Store().Prompts().size(), 1u);
}

TEST_F(RatePrompt, OtherCountsPromptNothingUnlessForced) {
    races = 4;
    platform::testing::LogCapture log;
    manager.ShowRateApp(false);
    EXPECT_FALSE(manager.IsPromptWaiting());
    EXPECT_TRUE(log.Mentions("Not showing review as races completed count is 4 and force is False."));

    home = true;
    // No time is stepped after this call: on the home screen a forced prompt appears at once, even
    // with a count that is not a multiple of three.
    manager.ShowRateApp(true);
    EXPECT_EQ(Store().Prompts().size(), 1u);
}

TEST_F(RatePrompt, AWaitingPromptOvertakenByAnotherRaceKeepsCheckingUntilACountFits) {
    races = 3;
    manager.ShowRateApp(false);
    // The count is read anew at each check, so going from 3 to 4 makes the waiting prompt undue
    // without ending the wait.
    races = 4;
    platform::testing::LogCapture log;
    home = true;
    // 10.2 s hold the checks at 5 s and 10 s, which gives the two log lines counted below.
    game.StepSeconds(10.2);
    int lines = 0;
    for (const auto& message : log.Messages())
        lines += message.text.find("Not showing review as races completed count is 4") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2) << "one a check, every 5 s";
    EXPECT_TRUE(manager.IsPromptWaiting());
    EXPECT_TRUE(Store().Prompts().empty());

    // 6 is the next multiple of three, and the check at 15 s falls within this step.
    races = 6;
    game.StepSeconds(5.1);
    EXPECT_EQ(Store().Prompts().size(), 1u);
}

TEST(RatePromptUpdate, AnUpdateResetsTheReviewStateOnce) {
    core_testing::CoreTestWorld game;
    std::string latest = "0.9.2";
    // Each call plays one launch of the app. The manager compares latest with the running version
    // and stores the running one through the setter, so the second launch finds 1.0.0 and resets
    // nothing.
    const auto start = [&] {
        RateAppManager& manager = game.world.CreateObject("Rate").AddComponent<RateAppManager>();
        manager.SetSources({{}, {}, [&] { return latest; }, [&](const std::string& version) { latest = version; }});
        game.StepFrame();
        game.world.Destroy(manager.Owner());
        game.StepFrame();
    };
    platform::testing::LogCapture log;
    start();
    auto& store = static_cast<RecordingStoreReviewService&>(game.world.GetService<DeviceFronts>().StoreReview());
    EXPECT_EQ(store.ResetCount(), 1);
    EXPECT_EQ(latest, "1.0.0");
    EXPECT_TRUE(log.Mentions("New app version. So resetting review state. Last known version: 0.9.2. New version: 1.0.0."));
    start();
    EXPECT_EQ(store.ResetCount(), 1);
}

TEST(RatePromptUpdate, ReadsTheVersionOnlyOnceThePreferencesAreLoaded) {
    platform::testing::TemporaryFolder folder;
    int resets = 0;
    // Two runs on the same data folder; the prompt comes up before the preferences.
    for (int run = 0; run < 2; ++run) {
        // A new world for each run starts with no state in memory, so the second run can know the
        // version only from the folder they share.
        core_testing::CoreTestWorld game;
        std::string error;
        const auto opened = platform::DataFolder::Open(folder.Path(), error);
        ASSERT_TRUE(opened) << error;
        game.world.GetService<GameStorage>().Open(*opened, error);
        game.world.CreateObject("Rate").AddComponent<RateAppManager>();
        game.world.CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
        game.StepSeconds(3.0);
        // Each run has its own store front counting from zero, so the sum is 1 + 0. A second run
        // that missed the saved version would make it 2.
        resets += static_cast<RecordingStoreReviewService&>(game.world.GetService<DeviceFronts>().StoreReview()).ResetCount();
        EXPECT_EQ(PlayerPreferencesManager::Instance()->Prefs.Settings.LatestVersionInstalled, "1.0.0");
    }
    EXPECT_EQ(resets, 1) << "only the first run is new";
}

namespace {

class RatePromptInTheGame : public GameFlowFixture {};

}  // namespace

TEST_F(RatePromptInTheGame, ADuePromptWaitsForTheShellsHomeScreen) {
    Boot();
    UIManager& shell = *UIManager::Instance();
    RateAppManager& manager = *RateAppManager::Instance();
    auto& store = static_cast<RecordingStoreReviewService&>(World().GetService<DeviceFronts>().StoreReview());
    // Settings is not the home screen, so even a forced prompt has to wait.
    shell.ShowUI(UIManager::UIScreen::Settings);
    manager.ShowRateApp(true);
    EXPECT_TRUE(store.Prompts().empty());
    EXPECT_TRUE(manager.IsPromptWaiting());

    shell.ShowUI(UIManager::UIScreen::HomeScreen);
    // The waiting checks count the races, and no race at all is a multiple of three.
    ASSERT_EQ(PlayerStatisticsManager::Instance()->GetRacesComplete(true, true, true, false, {}, false, {}), 0);
    // The limit is one check interval plus a second, so the first check after the home screen
    // appears has to show the prompt.
    EXPECT_TRUE(RunUntil([&] { return !store.Prompts().empty(); }, RateAppManager::TIME_TO_CHECK_RATE_APP + 1.f));
    EXPECT_FALSE(manager.IsPromptWaiting());
}
