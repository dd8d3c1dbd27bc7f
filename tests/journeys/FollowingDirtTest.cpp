/*
 * Steps a one-rival practice race frame by frame until both the dirt script's side values and the
 * UI manager's list of splats pass their thresholds, or the time limit runs out. It then presses
 * the visor button and steps the wipe to its end. The second stage works on the splats gathered by
 * the first, so the order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/PracticeRun.h"
#include "online/PlayerAPI.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/LogCapture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

// The log echo is a static setting that outlives the fixture, so the destructor turns it back on
// for the tests that follow.
struct FollowingDirt : ::testing::Test {
    FollowingDirt() { platform::Log::SetEcho(false); }
    ~FollowingDirt() override { platform::Log::SetEcho(true); }
};

// Racing right behind a rival: its clods dirty the player's car on the side they land and
// splash the visor, and the race display's visor button wipes the visor clean.
TEST_F(FollowingDirt, ClodsFromTheCarAheadDirtyThePlayersCarAndVisorAndTheVisorButtonWipesIt) {
    PracticeRun::Options options;
    options.track = GameConstants::Tracks::CushinPushin;
    options.car = GameConstants::CarTypes::MidgetCar;
    options.level = GameConstants::AIDifficulty::Easy;
    options.aiCars = 1;
    PracticeRun run(options);
    run.RunToTheStart();
    PlayerAPI* player = PlayerAPI::Instance();
    ASSERT_NE(player, nullptr);
    DirtScript& dirt = *player->DirtScriptInstance;
    const CarVisuals& looks = *player->PlayerCarVisuals;
    UIManager& ui = *UIManager::Instance();

    const double limit = run.Now() + 120.0;
    // Summing both components lets dirt on either side count: 0.06 and 0.05 together pass the 0.1
    // threshold.
    const auto sideDirt = [&] { return dirt.DirtValues().x + dirt.DirtValues().y; };
    while (run.Now() < limit && (sideDirt() < 0.1f || ui.ScreenDirtShown().size() < 3)) run.Frame();
    EXPECT_GE(sideDirt(), 0.1f) << "the car ahead's clods hit the player's car";
    // Fatal, because with no splats the loop at the end would check nothing and pass.
    ASSERT_GE(ui.ScreenDirtShown().size(), 3u) << "and splash the visor";
    if (const auto& skin = looks.SkinMaterial()) {
        EXPECT_FLOAT_EQ(skin->GetFloat(CarVisuals::RED_VALUE), dirt.DirtValues().x) << "the skin shows the dirt";
        EXPECT_FLOAT_EQ(skin->GetFloat(CarVisuals::GREEN_VALUE), dirt.DirtValues().y);
    } else {
        ADD_FAILURE() << "the player's car wears no skin";
    }
    EXPECT_TRUE(ui.DirtOnScreenCanvas->ActiveInHierarchy()) << "the visor shows with the race display";

    // A copy of the list, since the wipe takes splats out of the one the UI manager holds.
    const auto laid = ui.ScreenDirtShown();
    ui.InGameScreenUIInstance->VisorButton->Press();
    // Checked before another frame runs, so the press itself has to begin the wipe.
    EXPECT_TRUE(ui.IsCleaningScreenDirt());
    for (int frame = 0; frame < UIManager::SCREEN_DIRT_WIPE_STEPS; ++frame) run.Frame();
    EXPECT_FALSE(ui.IsCleaningScreenDirt());
    // Clods may land again meanwhile; every splat laid before the wipe is gone.
    for (const auto& splat : laid) {
        EXPECT_FALSE(splat->Owner().ActiveSelf()) << "the visor button wipes the visor";
        // Being hidden is not enough: the splat must have left the list too.
        EXPECT_EQ(std::ranges::count(ui.ScreenDirtShown(), splat), 0);
    }
}

}  // namespace
