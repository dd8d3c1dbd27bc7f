// The application's whole scene flow: splash, the managers' scene, a race through a held
// load, out to the menus and a restart.

#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "core/WaitThenLoad.h"
#include "race/KALDLevelLoadVariables.h"
#include "ui/shell/LoadingScreenUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

class SceneFlowJourney : public GameFlowFixture {};

}  // namespace

TEST_F(SceneFlowJourney, SplashToBootstrapIntoATrackThroughAHeldLoadOutToEmptyAndARestart) {
    World().LoadScene("SplashScreen");
    Run(FRAME, FRAME);
    ASSERT_EQ(ActiveScene(), "SplashScreen");
    WaitThenLoad* loader = World().FindFirst<WaitThenLoad>();
    ASSERT_NE(loader, nullptr);

    // With the frame before it, this stays just under the three seconds; the 0.3 s below step past
    // them.
    Run(2.9f, FRAME);
    EXPECT_FALSE(loader->LoadBootStrapOperation) << "the loader waits three seconds";
    Run(0.3f, FRAME);
    ASSERT_TRUE(loader->LoadBootStrapOperation);
    // Kept apart from loader, which belongs to the splash scene, so that the operation can still
    // be asked after the switch to Bootstrap.
    const auto bootstrapLoad = loader->LoadBootStrapOperation;
    Run(5.f, FRAME);
    // The load stops at 0.9 while its activation is held back, so the scene is loaded but not yet
    // switched to.
    EXPECT_FLOAT_EQ(bootstrapLoad->Progress(), 0.9f);
    EXPECT_EQ(ActiveScene(), "SplashScreen") << "held until the splash display has run its course";

    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Bootstrap"; }, 5.f));
    EXPECT_TRUE(bootstrapLoad->IsDone());
    // The target is 30 outside a race and 60 on the track, so the checks further down show that it
    // is raised on entry and lowered again on exit.
    EXPECT_EQ(World().TargetFrameRate(), 30);
    ApplicationManager* application = ApplicationManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    ASSERT_TRUE(application && ui && preferences);
    Run(FRAME, FRAME);

    preferences->SetRaceMode(GameConstants::RaceType::SinglePlayer);
    preferences->Prefs.Tracks.SinglePlayerTrack = GameConstants::Tracks::SlideJobCity;
    preferences->Prefs.Tracks.AIQuantity = 4;
    ui->ShowUI(Screen::HomeScreen);
    // Opened last before the race, which is why the history must end with this screen after the
    // exit.
    ui->ShowUI(Screen::RaceSetup);
    application->LoadSceneToStartRace();
    Run(1.f, FRAME);
    EXPECT_EQ(ActiveScene(), "Bootstrap") << "the track waits for the loading screen";
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "SlideJobCity"; }, 5.f));
    EXPECT_NE(World().FindObject("SlideJobCity"), nullptr);
    EXPECT_EQ(World().TargetFrameRate(), 60);
    EXPECT_TRUE(application->IsInRace());

    application->ExitRace(false, false, true, false, false);
    Run(FRAME, FRAME);
    EXPECT_EQ(ActiveScene(), "Empty");
    EXPECT_EQ(World().TargetFrameRate(), 30);
    // The same pointer as before the race shows that the shell outlived the scene changes and was
    // not built again.
    EXPECT_EQ(UIManager::Instance(), ui) << "the menus stay up";
    EXPECT_EQ(ui->NavigationHistory().back(), Screen::RaceSetup);
    EXPECT_EQ(World().FindObject("SlideJobCity"), nullptr);

    // Nothing is set up again before the restart, so the track and the four AI cars must come from
    // the preferences set for the first race.
    application->RestartGame();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "SlideJobCity"; }, 8.f));
    EXPECT_EQ(application->KALDLoader->numberOfAiCars, 4);
    EXPECT_EQ(ApplicationManager::Instance(), application);
    // Counted over the whole journey, so neither the first start nor the exit may raise this
    // event.
    EXPECT_EQ(CountEvents("OnRaceRestart"), 1);
}
