/*
 * Checks what the race root does in its first frame and which root Instance() gives as roots come
 * and go. Each world has a clock fixed at 0, so time passes only through the step lengths.
 */
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "race/KALDManager.h"

namespace {

using RaceModes = KALDManager::RaceModes;

// One mode with the values expected after its first frame; a start time of -1 marks a mode without
// checkpoints.
struct FirstFrameCase {
    RaceModes mode;
    bool keepsLastManStandingByTime;
    float checkPointStartTime;
};

// Each mode keeps only its own settings once the race root starts.
TEST(KALDManagerTest, TheFirstFrameDropsTheSettingsOfModesNotRunning) {
    for (const FirstFrameCase& c : {FirstFrameCase{RaceModes::Circuit, false, -1.f}, FirstFrameCase{RaceModes::LastManStanding, true, -1.f},
                                    FirstFrameCase{RaceModes::CheckPoints, false, 50.f}, FirstFrameCase{RaceModes::Sprint, false, -1.f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        platform::World world{[] { return 0.0; }};
        auto& root = world.CreateObject("Race").AddComponent<KALDManager>();
        root.raceModes = c.mode;
        // Set for every mode before the step, so only LastManStanding may still have it
        // afterwards.
        root.lastManStandingIsByTime = true;
        world.Step(0.02f);
        EXPECT_EQ(root.lastManStandingIsByTime, c.keepsLastManStandingByTime);
        EXPECT_EQ(root.checkPointStartTime, c.checkPointStartTime);
        world.Quit();
    }
}

TEST(KALDManagerTest, TheNewestRootIsRegisteredAndAGoneOneGivesWayToOneInTheScene) {
    platform::World world{[] { return 0.0; }};
    auto& first = world.CreateObject("First").AddComponent<KALDManager>();
    EXPECT_EQ(KALDManager::Instance(), &first);
    platform::SceneObject& second = world.CreateObject("Second");
    auto& newer = second.AddComponent<KALDManager>();
    EXPECT_EQ(KALDManager::Instance(), &newer);
    world.Destroy(second);
    world.Step(0.02f);
    world.Step(0.02f);
    // The older root was replaced but never destroyed, so it can be found again.
    EXPECT_EQ(KALDManager::Instance(), &first);
    world.Quit();
    // After Quit no root is left registered, although the test never destroyed the first one
    // itself.
    EXPECT_EQ(KALDManager::Instance(), nullptr);
}

}  // namespace
