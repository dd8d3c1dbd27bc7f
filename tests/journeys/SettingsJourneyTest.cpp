// The settings screen as a player uses it: the volumes moved by taps and the car dirt, the
// screen dirt and the name tags switched off, the game quit and started again, and
// everything found as it was left: on the screen, in the mixer, and in a race, whose cars
// throw no dirt, whose display has no visor to wipe and whose rivals carry no name.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

// First: the widget headers below keep handles to it.
#include "platform/widgets/RectTransform.h"

#include "core/AudioManager.h"
#include "core/GameAudioMixer.h"
#include "core/PlayerPreferencesManager.h"
#include "harness/ShellRun.h"
#include "platform/audio/AudioMixer.h"
#include "platform/base/Log.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/scene/World.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/race/TrackerOHD.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

std::unique_ptr<ShellRun> Start(const std::filesystem::path& data) {
    ShellRun::Options options;
    options.dataFolder = data;
    options.window = false;
    auto run = std::make_unique<ShellRun>(options);
    run->RunUntil([&] { return run->Screen() == Screen::HomeScreen; }, 60.f);
    return run;
}

float MixerLevel(std::string_view parameter) {
    return AudioManager::Instance()->AudioMixerInstance->GetFloat(std::string(parameter)).value_or(-1000.f);
}

float LevelOf(float volume) {
    return AudioManager::LevelOf(AudioManager::DefaultAudioCurve(), volume);
}

class SettingsJourney : public ::testing::Test {
protected:
    SettingsJourney() { platform::Log::SetEcho(false); }
    ~SettingsJourney() override { platform::Log::SetEcho(true); }
};

TEST_F(SettingsJourney, VolumesAndSwitchesSetByTapsAreThereAfterARestartAndActInTheRace) {
    platform::testing::TemporaryFolder data;
    float music = 0.f;
    {
        std::unique_ptr<ShellRun> run = Start(data.Path());
        ASSERT_TRUE(run->TapToReach(Screen::AppSettingsScreen)) << "the home screen's settings tile";
        const AppSettingsUI& settings = *UIManager::Instance()->AppSettingsUIInstance;
        ASSERT_EQ(settings.MusicVolumeSlider->Value(), 100.f) << "a new player hears everything";
        ASSERT_TRUE(run->Tap("MusicVolumeSlider"));
        music = settings.MusicVolumeSlider->Value();
        EXPECT_GT(music, 20.f);
        EXPECT_LT(music, 80.f);
        ASSERT_TRUE(run->Tap("SFXVolumeButton")) << "the speaker silences the effects";
        EXPECT_EQ(settings.SFXVolumeSlider->Value(), 0.f);
        EXPECT_FLOAT_EQ(MixerLevel(GameAudioMixer::MUSIC_PARAMETER), LevelOf(music));
        EXPECT_FLOAT_EQ(MixerLevel(GameAudioMixer::SFX_PARAMETER), LevelOf(0.f));

        ASSERT_TRUE(run->Tap("OtherOptionsButton"));
        for (const char* toggle : {"DirtToggle", "DirtOnScreenToggle", "NameTagsToggle"}) ASSERT_TRUE(run->Tap(toggle)) << toggle;
        EXPECT_FALSE(settings.DirtToggle->IsOn());
        ASSERT_TRUE(run->Tap("OtherOptionsCloseButton"));
        ASSERT_TRUE(run->BackTo(Screen::HomeScreen)) << "Back leaves the settings, which saves them";
        EXPECT_EQ(run->Errors(), std::vector<std::string>{});
    }

    std::unique_ptr<ShellRun> run = Start(data.Path());
    const PlayerPreferences::SettingsData& saved = PlayerPreferencesManager::Instance()->Prefs.Settings;
    EXPECT_EQ(saved.MusicVolume, music);
    EXPECT_EQ(saved.SFXVolume, 0.f);
    EXPECT_FALSE(saved.IsDirtOn);
    EXPECT_FALSE(saved.IsScreenDirtOn);
    EXPECT_FALSE(saved.IsNameTagsOn);
    EXPECT_FLOAT_EQ(MixerLevel(GameAudioMixer::MUSIC_PARAMETER), LevelOf(music)) << "the mixer starts at the saved levels";
    EXPECT_FLOAT_EQ(MixerLevel(GameAudioMixer::VEHICLE_PARAMETER), LevelOf(0.f));
    ASSERT_TRUE(run->TapToReach(Screen::AppSettingsScreen));
    const AppSettingsUI& settings = *UIManager::Instance()->AppSettingsUIInstance;
    EXPECT_EQ(settings.MusicVolumeSlider->Value(), music);
    EXPECT_EQ(settings.SFXVolumeSlider->Value(), 0.f);
    ASSERT_TRUE(run->Tap("OtherOptionsButton"));
    EXPECT_FALSE(settings.DirtToggle->IsOn());
    ASSERT_TRUE(run->Tap("OtherOptionsCloseButton"));

    // The switch reaches the race through the car kit's tyre effects.
    ASSERT_TRUE(run->BackTo(Screen::HomeScreen));
    ASSERT_TRUE(run->TapToReach(Screen::RaceSetup));
    ASSERT_TRUE(run->TapToReach(Screen::LoadingScreen)) << "the setup starts the race";
    ASSERT_TRUE(run->RunUntil([&] { return run->Screen() == Screen::InGame; }, 60.f));
    const std::vector<platform::CarKitEffects*> cars = run->GetWorld().FindAll<platform::CarKitEffects>();
    ASSERT_FALSE(cars.empty());
    for (const platform::CarKitEffects* car : cars) EXPECT_FALSE(car->DirtOn()) << car->Owner().Name();
    // Nor is there a visor to wipe, nor a name over any rival once the cars are racing.
    ASSERT_TRUE(run->RunUntil([&] { return run->Driving(); }, 20.f));
    run->RunUntil([] { return false; }, 3.f);
    const InGameScreenUI& display = *UIManager::Instance()->InGameScreenUIInstance;
    EXPECT_FALSE(display.VisorButton->Owner().ActiveInHierarchy());
    for (const auto& tag : display.TrackerManagerInstance->TrackerOHDs()) EXPECT_EQ(tag->Alpha(), 0.f);
    EXPECT_EQ(run->Errors(), std::vector<std::string>{});
}

}  // namespace
