/*
 * Exercises how audio sources share a limited set of device voices, mostly by stepping a world by
 * hand and measuring the sound it mixes into memory. A test starts sources, runs a number of 0.02
 * s frames, then compares levels, clip times and voice counts with values worked out from the
 * clips. Voices are handed out during a world step, so many checks first run one frame. Tests that
 * need another output mode set the default settings, fetch the device, then put the defaults back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestSupport.h"

namespace platform {
namespace {

using testing::LoopbackWorld;
using testing::Rms;
using testing::Sine;

TEST(AudioVoices, OverlappingOneShotsEachSoundOnAVoiceOfTheirOwn) {
    LoopbackWorld w;
    auto& source = w.Source(nullptr);
    source.PlayOneShot(Sine(440.f, 0.5f));
    // One frame lets the new one-shot get its voice, so the measured stretch holds nothing but
    // steady tone.
    w.Run(testing::FRAME);
    const float one = Rms(w.Run(0.1f));
    source.PlayOneShot(Sine(660.f, 0.5f));
    EXPECT_EQ(source.OneShotCount(), 2);
    w.Run(testing::FRAME);
    const float two = Rms(w.Run(0.1f));
    EXPECT_EQ(w.device->VoicesInUse(), 2);
    // A sine of amplitude 0.5 has an RMS of about 0.354, and two of them give 0.354 * 1.414 = 0.5.
    // The 0.1 s window holds 44 and 66 whole cycles, so the cross terms cancel.
    EXPECT_NEAR(two, one * std::sqrt(2.f), 0.01f) << "two unrelated tones of one level add in power";
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the main sound";

    // Both clips last 0.5 s, so this outlasts the later one as well; ended one-shots must drop out
    // of the count and give back their voices.
    w.Run(0.5f);
    EXPECT_EQ(source.OneShotCount(), 0);
    EXPECT_EQ(w.device->VoicesInUse(), 0);
    EXPECT_LT(Rms(w.Run(0.1f)), 1e-4f);
}

TEST(AudioVoices, TheMostImportantSoundsHoldTheVoices) {
    LoopbackWorld w(1, 3);
    struct Entry {
        int priority;
        float volume;
        bool voiced;
    };
    // A lower number is more important, and volume only decides between equals. With three voices,
    // priorities 0 and 10 win despite being quiet, and the last voice goes to the 128 at volume
    // 0.9.
    const Entry entries[] = {
        {200, 1.f, false},                      // loud but unimportant
        {10, 0.2f, true},   {128, 0.9f, true},  // of equal priority, the louder wins
        {128, 0.3f, false}, {0, 0.05f, true},
    };
    std::vector<AudioSource*> sources;
    for (const Entry& entry : entries) {
        AudioSourceSettings settings;
        settings.priority = entry.priority;
        settings.volume = entry.volume;
        settings.loop = true;
        sources.push_back(&w.Source(Sine(440.f, 1.f), settings));
        sources.back()->Play();
    }
    w.Run(0.1f);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(sources[i]->HasVoice(), entries[i].voiced) << i;
        EXPECT_TRUE(sources[i]->IsPlaying()) << i;
        // Five steps ran, but a sound begins at time 0 in its first step, so four advances of 0.02
        // s give 0.08.
        EXPECT_NEAR(sources[i]->Time(), 0.08, 1e-4) << "virtual sounds keep time too: " << i;
    }
    EXPECT_EQ(w.device->VoicesInUse(), 3);

    // The source at priority 10 goes, and its pointer must not be used afterwards; the checks
    // below touch only the other entries.
    w.world->Destroy(sources[1]->Owner());
    w.Run(2 * testing::FRAME);  // gone at the end of one frame, replaced in the next
    EXPECT_TRUE(sources[2]->HasVoice());
    EXPECT_TRUE(sources[3]->HasVoice()) << "the next in line takes the freed voice";
    EXPECT_FALSE(sources[0]->HasVoice());
}

TEST(AudioVoices, AVirtualSoundResumesInPlaceWhenItGetsAVoiceBack) {
    // Silent for its first half second, then a tone: heard at once only if it
    // picks up where its time has run to.
    std::vector<float> samples(testing::RATE, 0.f);
    auto tone = Sine(440.f, 0.5f);
    // The 0.5 s tone is 24,000 samples long and exactly fills the second half of the 48,000 sample
    // buffer.
    std::copy(tone->Samples().begin(), tone->Samples().end(), samples.begin() + testing::RATE / 2);
    auto clip = AudioClip::FromSamples("late tone", std::move(samples), 1, testing::RATE);

    LoopbackWorld w(1, 1);
    AudioSourceSettings important;
    important.priority = 0;
    important.loop = true;
    auto& blocker = w.Source(Sine(220.f, 1.f), important);
    auto& late = w.Source(clip);
    blocker.Play();
    late.Play();
    // Long enough for the virtual time to pass 0.5 s, where the tone begins; a voice that started
    // from the top would still be silent in the measurement below.
    w.Run(0.6f);
    EXPECT_FALSE(late.HasVoice());
    blocker.Stop();
    w.Run(testing::FRAME);
    EXPECT_TRUE(late.HasVoice());
    EXPECT_GT(Rms(w.Run(0.1f)), 0.3f);
    // The frame after the seek lets it take effect, and the 0.1 s measured next ends well before
    // the tone at 0.5 s.
    late.SetTime(0.1);
    w.Run(testing::FRAME);
    EXPECT_LT(Rms(w.Run(0.1f)), 1e-3f) << "a seek jumps the voice back into the silent part";
}

TEST(AudioVoices, APausedDeviceHoldsTimeAndSound) {
    LoopbackWorld w;
    auto& source = w.Source(Sine(440.f, 1.f));
    source.Play();
    w.Run(0.1f);
    w.device->SetPaused(true);
    const double time = source.Time();
    // The world still steps during this run, so it is the paused device alone that holds the
    // source's time.
    EXPECT_LT(Rms(w.Run(0.2f)), 1e-3f);
    EXPECT_EQ(source.Time(), time);
    w.device->SetPaused(false);
    w.Run(testing::FRAME);
    // 0.35355 is 0.5 / sqrt(2), the RMS of a full level sine: the sound comes back at its old
    // strength.
    EXPECT_NEAR(Rms(w.Run(0.1f)), 0.35355f, 0.002f);
    EXPECT_GT(source.Time(), time);
}

// Play, pause, run out, loop: what a source reports, whatever the output.
void ExpectClipStateOverTime(World& world) {
    SceneObject& object = world.CreateObject("Source");
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Sine(440.f, 0.5f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The first step starts the clip at 0 and the other ten advance it: 10 * 0.02 = 0.2 s.
    for (int i = 0; i < 11; ++i) world.Step(testing::FRAME);
    EXPECT_NEAR(source.Time(), 0.2, 1e-4);

    source.Pause();
    world.Step(testing::FRAME);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // A paused source gives its voice back but keeps its position.
    EXPECT_FALSE(source.HasVoice());
    EXPECT_NEAR(source.Time(), 0.2, 1e-4);
    source.UnPause();
    // 0.3 s of the clip are left, which is 15 steps; the sixteenth covers the step in which it
    // resumes.
    for (int i = 0; i < 16; ++i) world.Step(testing::FRAME);
    EXPECT_FALSE(source.IsPlaying()) << "the clip ran out";
    EXPECT_EQ(source.Time(), 0.0);

    source.SetLoop(true);
    source.SetPitch(2.f);
    source.Play();
    // The first step starts the sound, so 15 of them count: 0.3 s of world time, or 0.6 s of clip
    // at pitch 2.
    for (int i = 0; i < 16; ++i) world.Step(testing::FRAME);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1, 1e-4) << "0.6 s at double speed wraps round the 0.5 s clip";
}

TEST(AudioVoices, SourcesKeepTheSameStateWithOrWithoutASoundDevice) {
    // The system's device may or may not open here; either way nothing fails.
    for (AudioOutputMode mode : {AudioOutputMode::Silent, AudioOutputMode::Device}) {
        AudioDevice::SetDefaultSettings({mode, 2});
        World world([] { return 0.0; });
        AudioDevice& device = world.GetService<AudioDevice>();
        // The defaults are shared by the whole process, so they are reset as soon as the device
        // exists, before a later test can pick them up.
        AudioDevice::SetDefaultSettings({});
        if (mode == AudioOutputMode::Silent) {
            EXPECT_EQ(device.Mode(), AudioOutputMode::Silent);
        }
        // Nothing calls Render here: the reported time has to follow the world's steps.
        ExpectClipStateOverTime(world);
        EXPECT_EQ(device.VoicesInUse(), 1);
    }
}

TEST(AudioVoices, ASilentDeviceRendersNothingUntilGivenAnOutput) {
    AudioDevice::SetDefaultSettings({AudioOutputMode::Silent, 2});
    World world([] { return 0.0; });
    AudioDevice& device = world.GetService<AudioDevice>();
    AudioDevice::SetDefaultSettings({});
    auto& source = world.CreateObject("Source").AddComponent<AudioSource>();
    source.SetClip(Sine(440.f, 1.f));
    source.Play();
    world.Step(testing::FRAME);
    EXPECT_TRUE(source.HasVoice());
    // Filled with ones so that the zeros checked below prove Render clears the buffer even when it
    // returns false.
    std::vector<float> mix(64, 1.f);
    EXPECT_FALSE(device.Render(mix));
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s == 0.f; }));

    // Given an output later on, the sound carries on where it is.
    device.Reopen({AudioOutputMode::Loopback, 2, testing::RATE, 1});
    EXPECT_TRUE(source.HasVoice());
    // 0.1 s of mono sound, rendered without another world step, so the voice must have survived
    // the reopening.
    mix.assign(4800, 0.f);
    EXPECT_TRUE(device.Render(mix));
    EXPECT_GT(Rms(mix), 0.3f);
}

TEST(AudioVoices, DisablingASourceStopsAllItPlays) {
    LoopbackWorld w;
    auto& source = w.Source(Sine(440.f, 1.f));
    source.Play();
    source.PlayOneShot(Sine(660.f, 1.f));
    w.Run(0.1f);
    EXPECT_EQ(w.device->VoicesInUse(), 2);
    source.SetEnabled(false);
    // Checked with no step in between: disabling has to stop the clip, the one-shots and their
    // voices at once.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0);
    EXPECT_EQ(w.device->VoicesInUse(), 0);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "a disabled source refuses to play";
}

TEST(AudioVoices, AGeneratedStreamPlaysWithoutGaps) {
    LoopbackWorld w;
    double phase = 0.0;
    std::size_t generated = 0;
    auto& source = w.Source(nullptr);
    // The phase lives outside the callback, so the sine runs on smoothly from one requested block
    // to the next.
    source.SetGenerator({1, testing::RATE, 512}, [&](std::span<float> samples) {
        for (float& sample : samples) {
            sample = 0.5f * static_cast<float>(std::sin(phase));
            phase += 2.0 * 3.14159265358979 * 440.0 / testing::RATE;
        }
        generated += samples.size();
    });
    source.Play();
    auto mix = w.Run(1.f);
    // Every stretch of the mix holds the tone: an empty queue would leave a silent gap.
    for (std::size_t at = 960; at + 960 <= mix.size(); at += 960)
        ASSERT_NEAR(Rms(std::span<const float>(mix).subspan(at, 960)), 0.35355f, 0.01f) << at;
    EXPECT_GE(generated, mix.size());
    EXPECT_LE(generated, mix.size() + 4 * 512) << "no more than the queue runs ahead";
    EXPECT_TRUE(source.IsPlaying());
    // 50 steps, of which the first only starts the stream: 49 * 0.02 = 0.98.
    EXPECT_NEAR(source.Time(), 0.98, 1e-3);
}

}  // namespace
}  // namespace platform
