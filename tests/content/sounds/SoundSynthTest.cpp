// The synthesiser's promises that the named sounds lean on: loops join end to start,
// what rings past a one-shot's end lengthens it, written lines read as music, and
// nothing is made until something is heard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/sounds/SoundSynth.h"
#include "content/sounds/SynthScore.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

constexpr int RATE = 16'000;

/// The largest step between neighbouring samples of one channel within `reach` frames
/// of the seam, the seam itself left out.
float LargestStepNearSeam(const std::vector<float>& samples, int channels, int channel, std::size_t reach) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto at = [&](std::size_t frame) {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    };
    float largest = 0.f;
    // A reach of 400 covers 399 steps at each end and reads back to frame frames - 400, so reach
    // mustn't exceed the clip's length.
    for (std::size_t f = 0; f + 1 < reach; ++f) {
        largest = std::max(largest, std::abs(at(f + 1) - at(f)));
        largest = std::max(largest, std::abs(at(frames - 1 - f) - at(frames - 2 - f)));
    }
    return largest;
}

// The jump made when playback wraps from the last frame to the first, for one channel.
float SeamStep(const std::vector<float>& samples, int channels, int channel) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    return std::abs(samples[static_cast<std::size_t>(channel)] -
                    samples[(frames - 1) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]);
}

}  // namespace

TEST(SoundSynthTest, ALoopKeepsItsLengthAndJoinsEndToStart) {
    // A narrow, low band rings smoothly, so a seam would stand far out of its steps; so
    // would a note cut off at the end, or a room that starts out dry.
    SoundSynth synth(0.5f, RATE, 2);
    synth.SetLoop(true);
    synth.Add(
        SynthNoise{.amplitude = 0.3f, .seed = 3, .centre = 180.f, .resonance = 6.f, .wobble = 0.5f, .wobbleHertz = 5.f, .loop = true});
    synth.Add(SynthNoise{.amplitude = 0.2f, .lowCut = 100.f, .highCut = 300.f, .pan = 0.7f, .seed = 4, .loop = true});
    // Start, length and release add up to 0.7 s in a loop of 0.5 s, so the last 0.2 s has to wrap
    // round to the beginning.
    synth.Add(SynthNote{.start = 0.4f, .length = 0.2f, .hertz = 220.f, .amplitude = 0.3f, .attack = 0.01f, .release = 0.1f});
    // A 50 Hz sine makes 25 whole cycles in the 0.5 s loop, so this layer already joins its own
    // start.
    synth.Add(SynthLayer{.loop = true, .make = [](std::span<float> samples, int rate) {
                             for (std::size_t i = 0; i < samples.size(); ++i)
                                 samples[i] = 0.1f * std::sin(2.f * 3.14159265f * 50.f * static_cast<float>(i) / static_cast<float>(rate));
                         }});
    synth.SetReverb({.mix = 0.5f, .size = 0.8f});
    synth.Normalize(0.5f);
    // The loop stays at 8,000 frames although the note runs past the end and a reverb is set. A
    // one-shot would grow instead, as the next test shows.
    ASSERT_EQ(synth.Frames(), static_cast<std::size_t>(0.5f * RATE));
    const std::vector<float> samples = synth.Samples();
    ASSERT_EQ(samples.size(), synth.Frames() * 2);
    for (int channel = 0; channel < 2; ++channel) {
        // The seam may be half as large again as the biggest ordinary step within 400 frames,
        // which is 25 ms at this rate.
        EXPECT_LE(SeamStep(samples, 2, channel), 1.5f * LargestStepNearSeam(samples, 2, channel, 400)) << "channel " << channel;
        EXPECT_GT(std::abs(samples[static_cast<std::size_t>(channel)]), 1e-3f) << "the end rings on into the start";
    }
    float mean = 0.f;
    // Stepping by two takes the left channel only.
    for (std::size_t i = 0; i < samples.size(); i += 2) mean += samples[i];
    EXPECT_NEAR(mean / static_cast<float>(samples.size() / 2), 0.f, 1e-5f);
    // The projection compares magnitudes, but the element found keeps its sign, so abs is needed
    // again outside.
    EXPECT_NEAR(std::abs(*std::ranges::max_element(samples, {}, [](float s) { return std::abs(s); })), 0.5f, 1e-4f);
}

TEST(SoundSynthTest, AOneShotGrowsToHoldItsTailsAndEdgeFadesEndInSilence) {
    SoundSynth synth(0.1f, RATE);
    synth.Add(SynthNote{.start = 0.05f, .length = 0.1f, .hertz = 440.f, .release = 0.05f});
    // The clip was asked to last 0.1 s, but the note needs 0.05 + 0.1 + 0.05 = 0.2 s with its
    // release, which is 3,200 frames.
    EXPECT_EQ(synth.Frames(), static_cast<std::size_t>(0.2f * RATE));
    synth.SetReverb({.tail = 0.3f});
    // The reverb's tail is added after the note's end: 0.2 + 0.3 = 0.5 s, or 8,000 frames. The
    // length follows at once, without rendering.
    EXPECT_EQ(synth.Frames(), static_cast<std::size_t>(0.5f * RATE));
    synth.Normalize(0.4f);
    EXPECT_NEAR(synth.Peak(), 0.4f, 1e-4f);

    SoundSynth faded(0.2f, RATE);
    faded.SetLoop(true);
    faded.SetEdgeFade(0.01f);
    faded.Add(SynthNoise{.amplitude = 0.3f, .loop = true});
    const std::vector<float> samples = faded.Samples();
    // The fade makes the first sample exactly zero, while the last one only has to come close to
    // it.
    EXPECT_EQ(samples.front(), 0.f);
    EXPECT_LT(std::abs(samples.back()), 0.01f);
}

TEST(SoundSynthTest, WrittenLinesReadNotesChordsAndRests) {
    // Each item starts where the one before ended. A4 fills beat 0 to 1, and the rest moves on to
    // 1.5 without yielding a note. The two chord notes share start 1.5 and length 1.5, so Bb3
    // starts at 3. The double space before it makes no difference.
    const std::vector<ScoreNote> notes = ParseScore("A4/1 r/.5 C#5+E5/1.5  Bb3/2");
    ASSERT_EQ(notes.size(), 4u);
    const struct {
        float beat, beats;
        int note;
    } expected[] = {{0.f, 1.f, 69}, {1.5f, 1.5f, 73}, {1.5f, 1.5f, 76}, {3.f, 2.f, 58}};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_FLOAT_EQ(notes[i].beat, expected[i].beat) << i;
        EXPECT_FLOAT_EQ(notes[i].beats, expected[i].beats) << i;
        EXPECT_EQ(notes[i].note, expected[i].note) << i;
    }
    // Note numbers follow MIDI, where 69 is the A at 440 Hz and each semitone adds one.
    EXPECT_NEAR(Pitch(69), 440.f, 1e-3f);
    // In order these have no length, a letter that isn't a note, no octave, a length of zero, a
    // length that isn't a number, and a stray letter where the octave belongs.
    for (const char* bad : {"A4", "H4/1", "A/1", "A4/0", "A4/x", "C#x/1"}) {
        try {
            ParseScore(bad);
            ADD_FAILURE() << bad << " was read";
        } catch (const std::invalid_argument& error) {
            // The message has to quote the bad text, so that a slip in a long written line can be
            // found.
            EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
        }
    }
}

TEST(SoundSynthTest, AClipIsMadeOnlyWhenAnOutputPlaysIt) {
    // The layer's maker counts through a reference to this, so it is declared before the synth and
    // the clip.
    int made = 0;
    SoundSynth synth(0.1f, 48'000);
    synth.Add(SynthLayer{.length = 0.1f, .make = [&made](std::span<float> samples, int) {
                             ++made;
                             std::ranges::fill(samples, 0.1f);
                         }});
    const platform::AudioClipPtr clip = synth.ToClip("counted");
    // The length is known from the layers alone, 0.1 * 48,000 = 4,800 frames, and asking for it
    // doesn't run the maker.
    EXPECT_EQ(clip->Frames(), 4'800u);
    // Every call builds a new world and device around the same clip, so samples kept from one call
    // to the next must belong to the clip.
    const auto play = [&](platform::AudioOutputMode mode) {
        platform::AudioDevice::SetDefaultSettings({mode, 8, 48'000, 2});
        {
            double now = 0.0;
            platform::World world([&] { return now; });
            auto& source = world.CreateObject("Speaker").AddComponent<platform::AudioSource>();
            source.SetClip(clip);
            source.Play();
            // Five steps of 0.02 s cover the clip's 0.1 s. Each loopback render takes 960 frames,
            // the same 0.02 s at 48,000, times two channels.
            for (int frame = 0; frame < 5; ++frame) {
                now += 0.02;
                world.Step(0.02f);
                if (mode == platform::AudioOutputMode::Loopback) {
                    std::vector<float> mix(960 * 2);
                    world.GetService<platform::AudioDevice>().Render(mix);
                }
            }
        }
        platform::AudioDevice::SetDefaultSettings({});
    };
    // Without a device to hear it, a playing sound is never made...
    play(platform::AudioOutputMode::Silent);
    EXPECT_EQ(made, 0);
    // ...and with one it is made once, however often it is read.
    play(platform::AudioOutputMode::Loopback);
    play(platform::AudioOutputMode::Loopback);
    EXPECT_EQ(made, 1);
}
