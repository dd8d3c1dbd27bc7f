#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "content/sounds/GameSounds.h"
#include "content/sounds/MenuMusic.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Playlist.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

constexpr int RATE = 48'000;
constexpr float FRAME = 0.02f;

float Peak(std::span<const float> samples) {
    float peak = 0.f;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

/// Writes the mix beside the test program when VOSTREL_SOUND_DUMP_DIR names a folder, for
/// listening to and measuring by hand.
void Dump(const std::string& name, std::span<const float> samples, int channels) {
    if (const char* folder = std::getenv("VOSTREL_SOUND_DUMP_DIR")) {
        EXPECT_TRUE(platform::WavFile::Write((std::filesystem::path(folder) / name).string(), samples, channels, RATE));
    }
}

}  // namespace

TEST(GameSoundsTest, EveryRecipeIsSoftEdgedAndBelowFullScale) {
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SoundNames>>([](auto entry) {
        const platform::AudioClipPtr clip = GameSounds::Make(entry.value, RATE);
        if (entry.value == SoundNames::MenuMusic2 || entry.value == SoundNames::MenuMusic3) {
            EXPECT_EQ(clip, nullptr) << entry.name;
            return;
        }
        ASSERT_NE(clip, nullptr) << entry.name;
        const auto samples = clip->Samples();
        EXPECT_LE(Peak(samples), 0.46f) << entry.name;
        EXPECT_GT(Rms(samples), 0.01f) << entry.name;
        // Loops aside, a sound starts from silence and rings out before its end: no
        // step at either edge, and no tail cut short.
        if (entry.value != SoundNames::engineloopMidget) {
            const std::size_t frame = static_cast<std::size_t>(clip->Channels());
            EXPECT_LT(Peak(samples.first(frame)), 0.01f) << entry.name;
            EXPECT_LT(Peak(samples.last(frame * 8)), 0.01f) << entry.name;
        }
    });
    // The loop is whole bars long, so its beat carries on across the seam.
    EXPECT_NEAR(GameSounds::Make(SoundNames::MenuMusic1, RATE)->Length(), MenuMusic::Length(), 1.0 / RATE);
    // The same recipe gives the same samples.
    const auto a = GameSounds::Make(SoundNames::crowd, RATE);
    const auto b = GameSounds::Make(SoundNames::crowd, RATE);
    EXPECT_TRUE(std::ranges::equal(a->Samples(), b->Samples()));
}

TEST(GameSoundsTest, TheMenuMusicAndAClickMixWithoutClipping) {
    platform::AudioDevice::SetDefaultSettings({platform::AudioOutputMode::Loopback, 32, RATE, 2});
    {
        platform::World world([] { return 0.0; });
        auto& device = world.GetService<platform::AudioDevice>();
        GameSounds::Register(world.GetService<platform::SoundGroupRegistry>(), RATE);
        auto& audio = world.CreateObject("Audio").AddComponent<AudioManager>();

        const auto render = [&](float seconds) {
            std::vector<float> mix;
            const std::size_t frames = static_cast<std::size_t>(std::lround(FRAME * RATE)) * 2;
            for (float passed = 0.f; passed < seconds - 1e-6f; passed += FRAME) {
                world.Step(FRAME);
                mix.resize(mix.size() + frames);
                device.Render(std::span<float>(mix).last(frames));
            }
            return mix;
        };
        world.Step(FRAME);
        audio.SetMusicVolume(100.f);
        audio.SetSFXVolume(100.f);
        const std::vector<float> music = render(6.f);
        audio.PlaySound(SoundNames::click);
        std::vector<float> click = render(0.3f);
        // Peaks of music and click together stay below full scale.
        EXPECT_LT(Peak(music), 0.95f);
        EXPECT_LT(Peak(click), 0.95f);
        EXPECT_GT(Rms(music), 0.03f);
        EXPECT_LT(Rms(music), 0.3f);
        Dump("menu_music.wav", music, 2);
        Dump("menu_music_click.wav", click, 2);

        // The loop carries on past its end.
        render(MenuMusic::Length() - 6.f);
        EXPECT_TRUE(audio.MusicPlaylist()->IsPlaying());
        EXPECT_GT(Rms(render(1.f)), 0.03f);
    }
    platform::AudioDevice::SetDefaultSettings({});
}
