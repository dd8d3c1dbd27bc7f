/*
 * Drives a two-clip playlist through a loopback world and checks its fades, clip changes and
 * stopping. Each test advances the world clock in 0.02 s steps and compares the playlist's level,
 * its sources' volumes and sometimes the mix with the point the fade should have reached. All
 * fades last 0.2 s, so 0.1 s is always the halfway point.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/Playlist.h"

namespace platform {
namespace {

using testing::LoopbackWorld;
using testing::Rms;
using testing::Sine;

struct PlaylistTest : ::testing::Test {
    PlaylistTest() {
        PlaylistSettings settings;
        settings.fadeInSeconds = 0.2f;
        settings.fadeOutSeconds = 0.2f;
        settings.crossfadeSeconds = 0.2f;
        settings.loop = false;
        // The world owns the playlist; the fixture only keeps a pointer, valid as long as `w`
        // lives.
        playlist = &w.world->CreateObject("Music").AddComponent<Playlist>(settings);
        playlist->SetClips({Sine(440.f, 1.f), Sine(660.f, 0.5f)});
        playlist->clipStarted.Add([this](int index) { started.push_back(index); });
    }

    LoopbackWorld w;
    Playlist* playlist = nullptr;
    std::vector<int> started;
};

TEST_F(PlaylistTest, AClipFadesInAndOutOnTheWorldClockThenTheNextStarts) {
    playlist->Play();
    AudioSource* first = playlist->CurrentSource();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(playlist->CurrentLevel(), 0.f);
    const float opening = Rms(w.Run(0.04f));
    // Two steps make 0.04 s, and 0.04 / 0.2 = 0.2.
    EXPECT_NEAR(playlist->CurrentLevel(), 0.2f, 1e-4f);
    w.Run(0.06f);
    EXPECT_NEAR(playlist->CurrentLevel(), 0.5f, 1e-4f);
    EXPECT_NEAR(first->Volume(), 0.5f, 1e-4f);
    w.Run(0.2f);
    EXPECT_EQ(playlist->CurrentLevel(), 1.f);
    EXPECT_GT(Rms(w.Run(0.1f)), 5.f * opening) << "the mix follows the fade";

    w.Run(0.5f);  // 0.1 s before the end
    // 0.9 s of the 1 s clip have run. One step moves the level by 0.1, so the tolerance allows for
    // being a single step off.
    EXPECT_NEAR(playlist->CurrentLevel(), 0.5f, 0.11f) << "fading out toward the end";
    w.Run(0.2f);
    EXPECT_EQ(playlist->CurrentIndex(), 1);
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    EXPECT_TRUE(playlist->CurrentSource()->IsPlaying());

    // Outlasts the second clip of 0.5 s, after which no index is current.
    w.Run(0.6f);
    EXPECT_FALSE(playlist->IsPlaying()) << "the list does not loop";
    EXPECT_EQ(playlist->CurrentIndex(), -1);
}

TEST_F(PlaylistTest, NextCrossfadesFromTheOldClipToTheNew) {
    playlist->Play();
    w.Run(0.3f);
    // Kept because CurrentSource gives the new clip's source once Next is called, while the old
    // one still fades.
    AudioSource* old = playlist->CurrentSource();
    playlist->Next();
    AudioSource* next = playlist->CurrentSource();
    ASSERT_NE(old, next);
    EXPECT_EQ(playlist->CurrentIndex(), 1);
    w.Run(0.1f);
    EXPECT_NEAR(old->Volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(next->Volume(), 0.5f, 1e-4f);
    EXPECT_TRUE(old->IsPlaying());
    w.Run(0.1f);
    EXPECT_FALSE(old->IsPlaying());
    EXPECT_EQ(next->Volume(), 1.f);
}

TEST_F(PlaylistTest, StopFadesOutThenFallsSilent) {
    playlist->Play();
    w.Run(0.3f);
    AudioSource* source = playlist->CurrentSource();
    playlist->Stop();
    // The playlist counts as stopped at once, though its source goes on sounding until the fade is
    // done.
    EXPECT_FALSE(playlist->IsPlaying());
    w.Run(0.1f);
    EXPECT_NEAR(source->Volume(), 0.5f, 1e-4f);
    // The remaining 0.1 s of the fade plus one step to spare.
    w.Run(0.12f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_LT(Rms(w.Run(0.1f)), 1e-4f);
}

}  // namespace
}  // namespace platform
