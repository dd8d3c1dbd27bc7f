/*
 * Flips a toggle in a small scene and checks which control mode ends up in the saved preferences.
 * The toggle notifies the mode component, which writes its own mode through the preferences, but
 * just while it is enabled and when the toggle goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/LogCapture.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/RaceOptionsUI.h"
#include "vehicle/InputControlMode.h"

namespace {

using Mode = GameConstants::ControlMode;

// The race options screen with one control-mode toggle below it, and saved preferences.
struct InputControlModeTest : ::testing::Test {
    double now = 0.0;
    // Declared before the world, so the folder still exists when the world is taken down.
    platform::testing::TemporaryFolder folder;
    platform::World world{[this] { return now; }};
    platform::testing::LogCapture log;
    PlayerPreferencesManager* preferences = nullptr;
    platform::Toggle* toggle = nullptr;
    InputControlMode* mode = nullptr;

    InputControlModeTest() {
        std::string error;
        const auto data = platform::DataFolder::Open(folder.Path(), error);
        EXPECT_TRUE(data) << error;
        // The store is opened before the preferences component is created, so that component finds
        // its data in place.
        if (data) world.GetService<PersistentData>().Open(*data);
        preferences = &world.CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
        platform::SceneObject& screen = world.CreateObject("RaceOptions");
        screen.AddComponent<RaceOptionsUI>();
        platform::SceneObject& tilt = world.CreateObject("Tilt", screen);
        toggle = &tilt.AddComponent<platform::Toggle>();
        mode = &tilt.AddComponent<InputControlMode>();
        mode->ControlModeInstance = Mode::TiltSteering;
        mode->InputControlModeToggle = toggle;
        // The listener is attached on enabling, after the toggle has been wired.
        mode->SetEnabled(false);
        mode->SetEnabled(true);
        world.Step(0.02f);
    }
    ~InputControlModeTest() override { world.Quit(); }

    Mode Saved() const { return preferences->Prefs.Settings.PreferedControlMode; }
};

TEST_F(InputControlModeTest, TurningTheToggleOnSavesItsModeAndTurningItOffDoesNothing) {
    // The saved mode has to differ from the toggle's own, or the change below would prove nothing.
    ASSERT_EQ(Saved(), Mode::DirectionalArrows);
    toggle->SetIsOn(true);
    EXPECT_EQ(Saved(), Mode::TiltSteering);
    EXPECT_TRUE(log.Mentions("Changing control mode to TiltSteering"));

    // A third mode, neither the default nor the toggle's, so a write on switching off would show.
    preferences->SetPreferredInputMode(Mode::VirtualWheel);
    toggle->SetIsOn(false);
    EXPECT_EQ(Saved(), Mode::VirtualWheel);
}

TEST_F(InputControlModeTest, ADisabledToggleComponentStopsListening) {
    mode->SetEnabled(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(Saved(), Mode::DirectionalArrows);

    // Back to off while nothing listens, so that the next switch to on is a real change and
    // notifies the component again.
    toggle->SetIsOn(false);
    mode->SetEnabled(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(Saved(), Mode::TiltSteering);
}

}  // namespace
