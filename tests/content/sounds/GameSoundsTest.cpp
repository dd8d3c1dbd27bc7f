/*
 * Renders every named sound and measures its level, offset and ending, then checks how the sounds
 * are registered and how they mix when played. The first two tests walk the SoundNames enumerators
 * by reflection, so a new enumerator is covered without being listed here. Samples are interleaved
 * throughout: Peak and Rms take all channels together, while SeamRatio looks at one. The last test
 * plays through a loopback device on a clock moved by hand, and each frame advances the clock,
 * steps the world and then renders. Default device settings are static, so that test puts them
 * back at the end.
 */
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
#include "core/util/EnumHelpers.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Playlist.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

constexpr int RATE = 48'000;
/// The survey renders at a lower rate: the same recipes, a third of the work.
constexpr int SURVEY_RATE = 16'000;
constexpr float FRAME = 0.02f;
// One decibel below full scale is 10 to the power -1/20, about 0.891.
constexpr float FULL_SCALE_LESS_1_DB = 0.891f;

float Peak(std::span<const float> samples) {
    float peak = 0.f;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

// The squares are summed in double, so small ones aren't lost against a large running total in a
// long clip. An empty span gives 0 instead of dividing by zero.
float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

/// Writes the samples into VOSTREL_SOUND_DUMP_DIR when it names a folder, for listening
/// to and measuring by hand.
void Dump(const std::string& name, std::span<const float> samples, int channels, int rate) {
    if (const char* folder = std::getenv("VOSTREL_SOUND_DUMP_DIR")) {
        // A dump that can't be written fails the test, but only when a folder was asked for.
        EXPECT_TRUE(platform::WavFile::Write((std::filesystem::path(folder) / (name + ".wav")).string(), samples, channels, rate));
    }
}

/// A channel's step across the seam against the largest step near it.
float SeamRatio(std::span<const float> samples, int channels, int channel) {
    const auto c = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / c;
    // Frame 3 of channel 1 in a stereo clip is sample 3 * 2 + 1 = 7.
    const auto at = [&](std::size_t frame) { return samples[frame * c + static_cast<std::size_t>(channel)]; };
    // Starting just above zero keeps the division below defined for a silent clip.
    float largest = 1e-6f;
    // This covers the 255 steps at each end of the clip and reads back to frame frames - 256, so
    // the clip needs at least 256 frames.
    for (std::size_t f = 0; f + 1 < 256; ++f)
        largest = std::max({largest, std::abs(at(f + 1) - at(f)), std::abs(at(frames - 1 - f) - at(frames - 2 - f))});
    // A result up to 1 means the jump from the last frame to the first is no larger than a step
    // the sound makes anyway. A jump of 0.02 beside a largest step of 0.05 gives 0.4.
    return std::abs(at(0) - at(frames - 1)) / largest;
}

}  // namespace

TEST(GameSoundsTest, EveryNamedSoundIsBalancedCleanAndLoopsWithoutASeam) {
    // Both totals start at the far end of their range, so the first sound measured replaces them.
    float softestScreenRms = 1.f;
    float loudestMusicRms = 0.f;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SoundNames>>([&](auto entry) {
        const platform::AudioClipPtr clip = GameSounds::Make(entry.value, SURVEY_RATE);
        // A fatal check inside the lambda leaves only that call, so the sweep still goes on to the
        // next sound.
        ASSERT_NE(clip, nullptr) << entry.name;
        const auto samples = clip->Samples();
        const int channels = clip->Channels();
        Dump(entry.name, samples, channels, SURVEY_RATE);
        EXPECT_NEAR(Peak(samples), GameSounds::PeakOf(entry.value), 0.01f) << entry.name;
        EXPECT_LT(Peak(samples), FULL_SCALE_LESS_1_DB) << entry.name;
        // The floor follows the sound's own peak: one that peaks at 0.5 needs an RMS above 0.015.
        EXPECT_GT(Rms(samples), 0.03f * GameSounds::PeakOf(entry.value)) << entry.name << " is more than a blip";
        // Each channel's mean is taken on its own, because opposite offsets in left and right
        // would cancel out in a joint mean.
        for (int channel = 0; channel < channels; ++channel) {
            double sum = 0.0;
            for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += static_cast<std::size_t>(channels))
                sum += samples[i];
            EXPECT_LT(std::abs(sum / static_cast<double>(clip->Frames())), 1e-3) << entry.name << ": no offset";
        }
        if (GameSounds::IsLoop(entry.value)) {
            for (int channel = 0; channel < channels; ++channel)
                EXPECT_LE(SeamRatio(samples, channels, channel), 1.f) << entry.name << " channel " << channel;
        } else {
            // A one-shot starts from silence and rings out before its end.
            const auto frame = static_cast<std::size_t>(channels);
            // The first frame is one sample per channel, and the last eight frames are half a
            // millisecond at the survey rate.
            EXPECT_LT(Peak(samples.first(frame)), 0.01f) << entry.name;
            EXPECT_LT(Peak(samples.last(frame * 8)), 0.01f) << entry.name;
        }
        if (entry.value == SoundNames::click || entry.value == SoundNames::select || entry.value == SoundNames::close) {
            EXPECT_LT(clip->Length(), 0.3) << entry.name << " is short";
            softestScreenRms = std::min(softestScreenRms, Rms(samples));
        }
        if (entry.value == SoundNames::MenuMusic1 || entry.value == SoundNames::MenuMusic2 || entry.value == SoundNames::MenuMusic3) {
            EXPECT_GE(clip->Length(), 20.0) << entry.name;
            EXPECT_LE(clip->Length(), 40.0) << entry.name;
            loudestMusicRms = std::max(loudestMusicRms, Rms(samples));
        }
    });
    // The music sits under the screens' sounds.
    EXPECT_LT(loudestMusicRms, softestScreenRms);
    // Each loop is whole bars long, so its beat carries on across the seam.
    for (int index = 1; index <= MenuMusic::COUNT; ++index)
        EXPECT_NEAR(MenuMusic::Make(index, SURVEY_RATE)->Length(), MenuMusic::Length(index), 1.0 / SURVEY_RATE) << index;
    // Loops are numbered from 1, so 0 names none and gives null.
    EXPECT_EQ(MenuMusic::Make(0, SURVEY_RATE), nullptr);
}

TEST(GameSoundsTest, RegisterNamesEveryGroupAndQueuesTheThreeLoops) {
    // Nothing is played here, so the clock can stand still.
    platform::World world([] { return 0.0; });
    auto& registry = world.GetService<platform::SoundGroupRegistry>();
    GameSounds::Register(registry);
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<SoundNames>>([&](auto entry) {
        const platform::SoundGroup* group = registry.Find(entry.name);
        ASSERT_NE(group, nullptr) << entry.name;
        ASSERT_EQ(group->clips.size(), 1u) << entry.name;
        EXPECT_EQ(group->clips.front()->Name(), entry.name);
        // A loop's pitch never wanders, or the seam and the tune would.
        EXPECT_EQ(group->pitchVariation > 0.f, !GameSounds::IsLoop(entry.value)) << entry.name;
    });
    // This group isn't one of the enumerators. It holds the three loops in the order the next test
    // hears them.
    const platform::SoundGroup* loops = registry.Find(std::string(AudioManager::ROOM_MUSIC_PLAYLIST_NAME));
    ASSERT_NE(loops, nullptr);
    ASSERT_EQ(loops->clips.size(), 3u);
    EXPECT_EQ(loops->clips[0]->Name(), "MenuMusic1");
    EXPECT_EQ(loops->clips[1]->Name(), "MenuMusic2");
    EXPECT_EQ(loops->clips[2]->Name(), "MenuMusic3");
}

TEST(GameSoundsTest, TheMenuMusicAndAClickMixWithoutClippingAndTheListMovesOn) {
    // The settings come before the world, so that the device fetched from it is a loopback one the
    // test can read.
    platform::AudioDevice::SetDefaultSettings({platform::AudioOutputMode::Loopback, 32, RATE, 2});
    {
        // The world's clock reads this variable by reference, so it is declared first and outlives
        // the world.
        double now = 0.0;
        platform::World world([&] { return now; });
        auto& device = world.GetService<platform::AudioDevice>();
        GameSounds::Register(world.GetService<platform::SoundGroupRegistry>(), RATE);
        auto& audio = world.CreateObject("Audio").AddComponent<AudioManager>();

        // Plays the given number of seconds frame by frame and returns what the device put out, as
        // interleaved stereo.
        const auto render = [&](float seconds) {
            std::vector<float> mix;
            // One frame is 0.02 * 48,000 = 960 sample frames, or 1,920 samples in stereo. It is
            // rounded because 0.02 isn't exact in binary and truncating could lose one.
            const std::size_t frames = static_cast<std::size_t>(std::lround(FRAME * RATE)) * 2;
            // The small margin keeps rounding in the running sum from adding a frame too many.
            for (float passed = 0.f; passed < seconds - 1e-6f; passed += FRAME) {
                now += FRAME;
                world.Step(FRAME);
                // The buffer grows first and the device then fills only the new tail. The span is
                // made afresh each time because growing may move the storage.
                mix.resize(mix.size() + frames);
                device.Render(std::span<float>(mix).last(frames));
            }
            return mix;
        };
        now += FRAME;
        world.Step(FRAME);
        audio.SetMusicVolume(100.f);
        audio.SetSFXVolume(100.f);
        const std::vector<float> music = render(6.f);
        audio.PlaySound(SoundNames::click);
        const std::vector<float> click = render(0.3f);
        EXPECT_LT(Peak(music), FULL_SCALE_LESS_1_DB);
        EXPECT_LT(Peak(click), FULL_SCALE_LESS_1_DB);
        EXPECT_GT(Rms(music), 0.02f);
        Dump("menu_music_click", click, 2, RATE);

        // The first loop plays to its end and the second follows.
        ASSERT_NE(audio.MusicPlaylist(), nullptr);
        EXPECT_EQ(audio.MusicPlaylist()->CurrentIndex(), 0);
        // Six seconds of music, 0.3 s with the click and the first 0.02 s step have already
        // passed, so this ends about 0.3 s into the second loop.
        render(MenuMusic::Length(1) - 6.f);
        EXPECT_EQ(audio.MusicPlaylist()->CurrentIndex(), 1);
        EXPECT_GT(Rms(render(1.f)), 0.02f);
    }
    // The block above has closed, so the loopback world is gone before the defaults return for
    // later tests.
    platform::AudioDevice::SetDefaultSettings({});
}
