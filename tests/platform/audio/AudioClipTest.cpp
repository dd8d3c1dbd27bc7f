/*
 * Checks that a deferred clip puts off making its samples until they are needed, and keeps the
 * length it was declared with. CountedTone() counts the calls of its maker, and the tests play the
 * clip silently, play it through a loopback output or read its samples directly. The default
 * device settings are shared by all worlds, so each test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "AudioTestSupport.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

using testing::RATE;

/// A deferred half-second mono tone that counts how often it is made.
AudioClipPtr CountedTone(int& made, std::size_t returned = RATE / 2) {
    // The declared length stays RATE / 2 whatever `returned` says, which lets a test make the two
    // disagree. The counter is held by reference and must outlive the clip.
    return AudioClip::Deferred("tone", RATE / 2, 1, RATE, [&made, returned] {
        ++made;
        return std::vector<float>(returned, 0.25f);
    });
}

TEST(AudioClip, ADeferredClipIsMadeOnlyWhenAnOutputFirstReadsIt) {
    int made = 0;
    const AudioClipPtr clip = CountedTone(made);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), std::size_t(RATE / 2));
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);

    // Without an output the sound keeps its time from the length alone.
    AudioDevice::SetDefaultSettings({AudioOutputMode::Silent, 2});
    {
        World world([] { return 0.0; });
        world.GetService<AudioDevice>();
        AudioSource& source = world.CreateObject("Source").AddComponent<AudioSource>();
        source.SetClip(clip);
        source.Play();
        // Ten steps end within the half second of the tone; the twenty more below run past it.
        for (int i = 0; i < 10; ++i) world.Step(testing::FRAME);
        EXPECT_TRUE(source.IsPlaying());
        for (int i = 0; i < 20; ++i) world.Step(testing::FRAME);
        EXPECT_FALSE(source.IsPlaying());
    }
    AudioDevice::SetDefaultSettings({});
    EXPECT_EQ(made, 0);

    testing::LoopbackWorld loopback;
    loopback.Source(clip).Play();
    EXPECT_GT(testing::Rms(loopback.Run(0.2f)), 0.1f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip->Samples().size(), std::size_t(RATE / 2));
    // Reading the samples after playback reuses those already made.
    EXPECT_EQ(made, 1);
}

TEST(AudioClip, ADeferredClipKeepsItsLengthWhateverItsMakerReturns) {
    // Nothing, too little, and twice the declared length.
    for (const std::size_t returned : {std::size_t(0), std::size_t(100), std::size_t(RATE)}) {
        int made = 0;
        int errors = 0;
        const auto listener = Log::AddListener([&errors](const LogMessage& message) {
            if (message.level == LogLevel::Error) ++errors;
        });
        const AudioClipPtr clip = CountedTone(made, returned);
        const auto samples = clip->Samples();
        // Removed before `errors` goes out of scope, as the listener refers to it.
        Log::RemoveListener(listener);
        EXPECT_EQ(samples.size(), std::size_t(RATE / 2)) << returned;
        // What was made is kept up to the length; the rest is silence.
        for (const std::size_t at : {std::size_t(0), std::size_t(99), std::size_t(100), samples.size() - 1})
            EXPECT_EQ(samples[at], at < returned ? 0.25f : 0.f) << returned << " at " << at;
        EXPECT_EQ(errors, 1) << "a maker that gets the length wrong is reported: " << returned;
    }
    EXPECT_EQ(AudioClip::Deferred("none", 10, 1, RATE, nullptr), nullptr);
    // Thirty samples do fit 10 frames of 3 channels, so it is the channel count that is refused.
    EXPECT_EQ(AudioClip::Deferred("bad", 10, 3, RATE, [] { return std::vector<float>(30); }), nullptr);
}

TEST(AudioClip, ADeviceThatDiscardsEverythingCountsAsNone) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::strcmp(drivers, "null") != 0) GTEST_SKIP() << "needs OpenAL's null driver, as the test environment sets";
    AudioDevice::SetDefaultSettings({AudioOutputMode::Device, 2});
    World world([] { return 0.0; });
    const AudioDevice& device = world.GetService<AudioDevice>();
    // The device already exists, so restoring the defaults does not alter the mode checked next.
    AudioDevice::SetDefaultSettings({});
    EXPECT_EQ(device.Mode(), AudioOutputMode::Silent);
}

}  // namespace
}  // namespace platform
