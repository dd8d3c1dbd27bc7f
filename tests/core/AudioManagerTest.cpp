/*
 * Plays generated sine tones through AudioManager and checks both the mixer's levels and the
 * loudness of the sound that comes out. The fixture sends the output to memory and registers its
 * clips before a manager exists. Start() adds the manager and steps one frame, in which saved
 * volumes are applied, so a test that needs saved settings writes them first. Run() then steps the
 * game and renders the matching stretch of sound together, which keeps delays, fades and samples
 * on one clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/AudioSetupOnStartUp.h"
#include "core/CoreTestWorld.h"
#include "core/GameAudioMixer.h"
#include "core/GameConstants.h"
#include "core/PersistentData.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/Playlist.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/KeyValueStore.h"

using platform::testing::Rms;
using platform::testing::Sine;

namespace {

/// Makes the worlds built while it lives mix their sound into memory.
struct LoopbackOutput {
    // These are defaults for devices made later, so this has to run before the world is built.
    LoopbackOutput() { platform::AudioDevice::SetDefaultSettings({platform::AudioOutputMode::Loopback, 32, platform::testing::RATE, 1}); }
    ~LoopbackOutput() { platform::AudioDevice::SetDefaultSettings({}); }
};

class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        // The tones have known amplitudes, so loudness can be worked out: a sine of amplitude 0.4
        // has an RMS of 0.4 / √2, about 0.28.
        auto& registry = game.world.GetService<platform::SoundGroupRegistry>();
        registry.Add({.name = "click", .clips = {Sine(2000.f, 0.1f, 0.4f)}});
        registry.Add({.name = "crowd", .clips = {Sine(300.f, 0.1f, 0.4f)}});
        registry.Add({.name = std::string(AudioManager::ROOM_MUSIC_PLAYLIST_NAME), .clips = {Sine(220.f, 2.f, 0.25f)}});
    }

    platform::KeyValueStore& Keys() { return *game.world.GetService<PersistentData>().KeyValues(); }
    platform::AudioMixer& Mixer() { return game.world.GetService<platform::AudioDevice>().Mixer(); }
    // An unknown parameter reads as 999, far from any real level, so it fails a comparison with an
    // expected value instead of passing as 0 dB.
    float Level(std::string_view parameter) { return Mixer().GetFloat(std::string(parameter)).value_or(999.f); }

    AudioManager& Start() {
        manager = &game.world.CreateObject("Audio").AddComponent<AudioManager>();
        game.StepFrame();
        return *manager;
    }
    /// Steps for `seconds` and returns the sound of those frames.
    std::vector<float> Run(double seconds) {
        auto& device = game.world.GetService<platform::AudioDevice>();
        std::vector<float> mix;
        // The number of samples that one game frame lasts, rounded to a whole number.
        const auto frames = static_cast<std::size_t>(std::lround(core_testing::CoreTestWorld::FRAME * platform::testing::RATE));
        // The small allowance absorbs the rounding error of the summed frame times, which could
        // otherwise add one frame too many.
        for (double passed = 0.0; passed < seconds - 1e-9; passed += core_testing::CoreTestWorld::FRAME) {
            game.StepFrame();
            // Each frame is stepped first and then rendered into the newly added end of the
            // buffer, so a sound started in a step is heard in that frame's slice.
            mix.resize(mix.size() + frames);
            device.Render(std::span<float>(mix).last(frames));
        }
        return mix;
    }
    /// RMS of a click played now, with the music silenced.
    float ClickLoudness() {
        // The window is as long as the click itself. Start() must have been called, and other
        // sounds have to be silent, or they are measured too.
        manager->PlaySound(SoundNames::click);
        return Rms(Run(0.1));
    }

    // Must stay above the world: members are built in this order and destroyed in reverse, so the
    // loopback settings are in place before the world is made and are reset after it is gone.
    LoopbackOutput output;
    core_testing::CoreTestWorld game;
    AudioManager* manager = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, VolumeSettingsReachTheMixerThroughTheCurveAndAreSaved) {
    Start();
    struct Case {
        float volume;
        float decibels;  // the gain follows the setting: 20·log10(volume / 100)
    };
    // A setting of 50 gives 20·log10(0.5), about -6.02 dB. At 0.01 the curve reaches -80 dB, and
    // that is also the floor for 0 and negative settings, which have no logarithm. Settings above
    // 100 stay at 0 dB.
    const std::vector<Case> cases = {{100.f, 0.f},  {50.f, -6.02f}, {25.f, -12.04f}, {10.f, -20.f}, {1.f, -40.f},
                                     {0.1f, -60.f}, {0.01f, -80.f}, {0.f, -80.f},    {150.f, 0.f},  {-5.f, -80.f}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.volume);
        manager->SetMusicVolume(entry.volume);
        manager->SetSFXVolume(entry.volume);
        EXPECT_NEAR(Level(GameAudioMixer::MUSIC_PARAMETER), entry.decibels, 0.5f);
        for (const std::string_view effects :
             {GameAudioMixer::INTERFACE_PARAMETER, GameAudioMixer::SFX_PARAMETER, GameAudioMixer::VEHICLE_PARAMETER})
            EXPECT_NEAR(Level(effects), entry.decibels, 0.5f) << effects;
        // The setting is saved as it was given: 150 is stored as 150 although its level is held at
        // 0 dB.
        EXPECT_FLOAT_EQ(Keys().GetFloat(GameConstants::MUSIC_VOLUME_KEY), entry.volume);
        EXPECT_FLOAT_EQ(Keys().GetFloat(GameConstants::SFX_VOLUME_KEY), entry.volume);
    }
    // The curve only climbs, so a louder setting is never quieter.
    for (float volume = 0.f; volume < 100.f; volume += 0.5f) EXPECT_LE(manager->LevelOf(volume), manager->LevelOf(volume + 0.5f)) << volume;
}

TEST_F(AudioManagerTest, TheFirstFrameAppliesTheSavedVolumesAndTheMusicStartsByItself) {
    // Written before Start(), because the manager's first frame is what reads them.
    Keys().SetFloat(GameConstants::MUSIC_VOLUME_KEY, 25.f);
    Keys().SetFloat(GameConstants::SFX_VOLUME_KEY, 10.f);
    Start();
    EXPECT_NEAR(Level(GameAudioMixer::MUSIC_PARAMETER), -12.04f, 0.5f);
    EXPECT_NEAR(Level(GameAudioMixer::INTERFACE_PARAMETER), -20.f, 0.5f);
    ASSERT_NE(manager->MusicPlaylist(), nullptr);
    EXPECT_TRUE(manager->MusicPlaylist()->IsPlaying());
    EXPECT_TRUE(manager->IsMusicOn());
    // A sine of 0.25 at -12 dB, heard through the music group.
    EXPECT_NEAR(Rms(Run(1.0)), 0.25f / std::sqrt(2.f) * platform::DbToGain(-12.04f), 0.01f);
    // The loop plays again after its end.
    Run(2.0);
    // Three seconds have been rendered by now, and the clip lasts two.
    EXPECT_TRUE(manager->MusicPlaylist()->IsPlaying());
    EXPECT_GT(Rms(Run(0.5)), 0.01f);
}

TEST_F(AudioManagerTest, NamedSoundsPlayOnceStopAndWaitForTheirDelay) {
    Start();
    // Silences the music, so that what is measured is the click alone.
    manager->SetMusicVolume(0.f);
    manager->SetSFXVolume(100.f);
    Run(0.1);
    EXPECT_NEAR(ClickLoudness(), 0.4f / std::sqrt(2.f), 0.03f);
    EXPECT_LT(Rms(Run(0.2)), 1e-4f);  // once only

    manager->PlaySound(SoundNames::click);
    // Stopped before a frame has been rendered, so not even the beginning of the click may be
    // heard.
    manager->StopSound(SoundNames::click);
    EXPECT_LT(Rms(Run(0.1)), 1e-4f);

    manager->PlaySoundWithDelay(SoundNames::click, 0.5f);
    // Silent up to 0.4 s; the next window runs from 0.4 to 0.6 s and catches the click that begins
    // at 0.5 s.
    EXPECT_LT(Rms(Run(0.4)), 1e-4f);
    EXPECT_GT(Rms(Run(0.2)), 0.05f);

    // A sound without clips is logged and plays nothing.
    manager->PlaySound(SoundNames::tearoff);
    EXPECT_LT(Rms(Run(0.1)), 1e-4f);
}

TEST_F(AudioManagerTest, TheRaceFadeMovesCarsOnceAndNeverTheScreensSounds) {
    Start();
    manager->SetMusicVolume(0.f);
    manager->SetSFXVolume(50.f);
    Run(0.1);
    // The reference for the end of the test: after a full fade in and out, the screens' sounds
    // must be back at this loudness.
    const float clickBefore = ClickLoudness();
    ASSERT_GT(clickBefore, 0.05f);

    platform::AudioMixerGroup* cars = manager->SFXVehicleChannel();
    ASSERT_NE(cars, nullptr);
    platform::AudioSourceSettings engine;
    // Looped, so the car is still sounding through the seconds of fading.
    engine.loop = true;
    engine.output = cars;
    auto& car = game.world.CreateObject("Car").AddComponent<platform::AudioSource>(engine);
    car.SetClip(Sine(440.f, 1.f, 0.5f));
    car.Play();

    // Into the race: the car fades in from silence to the effects level, which it hears once.
    manager->FadeVehicleSounds(false);
    EXPECT_LT(Rms(Run(0.1)), 0.02f);
    Run(4.0);
    EXPECT_FALSE(manager->IsFadingVehicleSounds());
    // A setting of 50 is a gain of about 0.5, so the car's RMS should be near 0.5 / √2 · 0.5,
    // about 0.18. If the setting were applied twice along the way, it would be half of that.
    const float setting = platform::DbToGain(manager->LevelOf(50.f));
    EXPECT_NEAR(cars->EffectiveGain(), setting, 0.01f);
    EXPECT_NEAR(Rms(Run(0.5)), 0.5f / std::sqrt(2.f) * setting, 0.01f);

    // Out of the race: cars and race effects go down to -60 dB and stay there.
    manager->FadeVehicleSounds(true);
    Run(4.2);
    EXPECT_NEAR(Level(GameAudioMixer::VEHICLE_PARAMETER), GameConstants::MIXER_FADEOUT_VALUE, 0.01f);
    EXPECT_NEAR(Level(GameAudioMixer::SFX_PARAMETER), GameConstants::MIXER_FADEOUT_VALUE, 0.01f);
    // The car is stopped so that the click is measured by itself.
    car.Stop();
    Run(0.1);

    // Back in the menus the screens' sounds are as loud as before the race.
    EXPECT_NEAR(ClickLoudness(), clickBefore, 0.005f);
}

TEST_F(AudioManagerTest, AFadeOutFromBelowTheFloorKeepsItsLevelAndPausingRestoresThePreference) {
    Start();
    // Below the -60 dB at which a fade-out ends, so fading to that value would make the cars
    // louder.
    manager->SetSFXVolume(0.05f);  // about -66 dB
    manager->FadeVehicleSounds(true);
    Run(2.0);
    const float low = Level(GameAudioMixer::VEHICLE_PARAMETER);
    EXPECT_LT(low, GameConstants::MIXER_FADEOUT_VALUE);
    // Together with the 2 seconds above this goes past the end of the fade.
    Run(2.5);
    EXPECT_NEAR(Level(GameAudioMixer::VEHICLE_PARAMETER), low, 0.01f);

    manager->SetSFXVolume(40.f);
    manager->PauseSFXBus(true);
    EXPECT_FLOAT_EQ(Level(GameAudioMixer::SFX_PARAMETER), GameConstants::MIXER_MIN_VALUE);
    EXPECT_FLOAT_EQ(Level(GameAudioMixer::VEHICLE_PARAMETER), GameConstants::MIXER_MIN_VALUE);
    EXPECT_NEAR(Level(GameAudioMixer::INTERFACE_PARAMETER), manager->LevelOf(40.f), 1e-4f);  // the options screen still clicks
    // No preferences manager: the saved setting is the preference.
    Keys().SetFloat(GameConstants::SFX_VOLUME_KEY, 70.f);
    // The saved setting was changed to 70 during the pause, so the level now shows that resuming
    // reads it again and does not return to the earlier 40.
    manager->PauseSFXBus(false);
    EXPECT_NEAR(Level(GameAudioMixer::SFX_PARAMETER), manager->LevelOf(70.f), 1e-4f);
}

TEST_F(AudioManagerTest, APauseDuringTheRaceFadeStaysSilentAndTheFadeGoesOnAfter) {
    Start();
    manager->SetSFXVolume(50.f);
    manager->FadeVehicleSounds(false);  // the race starts
    Run(1.0);
    const float partWay = Level(GameAudioMixer::VEHICLE_PARAMETER);
    // Makes sure that the pause really falls inside the fade, at neither end of it.
    ASSERT_GT(partWay, GameConstants::MIXER_MIN_VALUE);
    ASSERT_LT(partWay, manager->LevelOf(50.f));

    manager->PauseSFXBus(true);
    // Two seconds in which a fade that kept writing to the mixer would make the cars audible.
    Run(2.0);
    EXPECT_FLOAT_EQ(Level(GameAudioMixer::VEHICLE_PARAMETER), GameConstants::MIXER_MIN_VALUE);
    EXPECT_FLOAT_EQ(Level(GameAudioMixer::SFX_PARAMETER), GameConstants::MIXER_MIN_VALUE);

    manager->PauseSFXBus(false);
    // The fade keeps its place during the pause. The tolerance covers the little it may move on
    // when it resumes.
    EXPECT_NEAR(Level(GameAudioMixer::VEHICLE_PARAMETER), partWay, 1.5f);  // on from where it stood, not at once at full
    Run(3.5);
    EXPECT_FALSE(manager->IsFadingVehicleSounds());
    EXPECT_NEAR(Level(GameAudioMixer::VEHICLE_PARAMETER), manager->LevelOf(50.f), 0.1f);
}

TEST_F(AudioManagerTest, MusicSwitchesFadeOverFiveSecondsAndRepeatsChangeNothing) {
    Start();
    manager->PlayMusic(true);  // already on
    EXPECT_FLOAT_EQ(manager->MusicFadeLevel(), 1.f);

    manager->PlayMusic(false);
    // Half of the five-second fade, so the level is about 0.5.
    Run(2.5);
    EXPECT_NEAR(manager->MusicFadeLevel(), 0.5f, 0.02f);
    // A fade started anew here would still be at about 0.5 after another 2.5 seconds, and not at
    // 0.
    manager->PlayMusic(false);  // no second fade from the top
    Run(2.5);
    EXPECT_NEAR(manager->MusicFadeLevel(), 0.f, 1e-4f);
    EXPECT_TRUE(manager->MusicPlaylist()->IsPlaying());  // silent, still running
    EXPECT_LT(Rms(Run(0.2)), 1e-3f);

    manager->PlayMusic(true);
    Run(5.0);
    EXPECT_NEAR(manager->MusicFadeLevel(), 1.f, 1e-4f);
    EXPECT_GT(Rms(Run(0.2)), 0.05f);
}

TEST_F(AudioManagerTest, StartUpSetupGivesTheMixerTheSavedVolumesOrHalfAndSavesNothing) {
    Keys().SetFloat(GameConstants::MUSIC_VOLUME_KEY, 10.f);
    // No AudioManager is added; this component has to set the mixer by itself.
    game.world.CreateObject("Setup").AddComponent<AudioSetupOnStartUp>();
    game.StepFrame();
    EXPECT_NEAR(Level(GameAudioMixer::MUSIC_PARAMETER), -20.f, 0.5f);
    // No effects volume was saved, so these get half, a setting of 50 or about -6.02 dB.
    for (const std::string_view effects :
         {GameAudioMixer::INTERFACE_PARAMETER, GameAudioMixer::SFX_PARAMETER, GameAudioMixer::VEHICLE_PARAMETER})
        EXPECT_NEAR(Level(effects), -6.02f, 0.5f) << effects;
    // The fallback is applied without being written back, so the store still shows that no choice
    // was made.
    EXPECT_FALSE(Keys().HasKey(GameConstants::SFX_VOLUME_KEY));
}
