// The track's crowd: how loud it should be for the race's state, how it gets there frame
// by frame, and the object the track builder adds for it.

#include <gtest/gtest.h>

#include <string>

#include "content/sounds/TrackCrowd.h"
#include "core/GameAudioMixer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/CrowdAudioSource.h"

namespace {

constexpr float FRAME = 0.02f;

struct CrowdWorld {
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::SceneObject& track = world.CreateObject("Track");
    platform::SceneObject& crowd = AddCrowd(track, {0.f, 4.f, -30.f});
    CrowdAudioSource& fader = *crowd.GetComponent<CrowdAudioSource>();
    platform::AudioSource& source = *crowd.GetComponent<platform::AudioSource>();

    void Frame() {
        now += FRAME;
        world.Step(FRAME);
    }
    /// Runs frames until `seconds` of game time have passed since the crowd was made.
    void RunTo(float seconds) {
        while (world.GetTime().time < seconds - 1e-6) Frame();
    }
};

}  // namespace

TEST(CrowdAudioSourceTest, CheersAtTheStartAndFinishAndForAHardSlideAndHushesWhenPaused) {
    CrowdWorld stands;
    const CrowdAudioSource& fader = stands.fader;
    const float loud = CrowdAudioSource::MAX_VOLUME;
    const float quiet = 0.3f * loud;
    const float hush = 0.3f * quiet;
    const struct {
        bool paused;
        float skid;
        int lap, laps;
        float volume;
    } cases[] = {
        {false, 4.f, 0, 5, loud},
        {false, 1.f, 0, 5, quiet},
        {false, 4.f, 2, 5, quiet},
        {false, 1.f, 2, 5, hush},
        {false, 3.5f, 2, 5, hush},  // the slide must be above the cheering ratio
        // Of five laps the first completed is already a fifth in, and the fourth only 0.8.
        {false, 1.f, 1, 5, hush},
        {false, 1.f, 4, 5, hush},
        {false, 1.f, 5, 5, quiet},
        {false, 1.f, 1, 10, quiet},
        {false, 1.f, 9, 10, quiet},
        {false, 1.f, 0, 0, quiet},
        {true, 4.f, 0, 5, 0.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(fader.TargetVolume(c.paused, c.skid, c.lap, c.laps), c.volume, 1e-6f)
            << "paused " << c.paused << ", skid " << c.skid << ", lap " << c.lap << " of " << c.laps;
}

TEST(CrowdAudioSourceTest, SwellsInOverTheOpeningJumpsUpAfterItAndAlwaysFadesDown) {
    CrowdWorld stands;
    stands.Frame();
    EXPECT_EQ(stands.source.Volume(), 0.f);

    // The opening: a rise closes a fiftieth of the gap each frame.
    stands.fader.Approach(0.35f);
    EXPECT_NEAR(stands.source.Volume(), 0.35f * 0.02f, 1e-6f);
    stands.RunTo(CrowdAudioSource::FADE_IN_TIME + 0.1f);

    // Afterwards a cheer breaks out at once...
    stands.fader.Approach(0.35f);
    EXPECT_FLOAT_EQ(stands.source.Volume(), 0.35f);
    // ...and a pause fades it by a fiftieth of what is left each frame, never in a jump.
    float before = stands.source.Volume();
    for (int frame = 0; frame < 100; ++frame) {
        stands.fader.Approach(0.f);
        EXPECT_NEAR(stands.source.Volume(), before * 0.98f, 1e-6f);
        before = stands.source.Volume();
    }
    EXPECT_GT(stands.source.Volume(), 0.f);
    // Resuming jumps straight back.
    stands.fader.Approach(0.105f);
    EXPECT_FLOAT_EQ(stands.source.Volume(), 0.105f);
}

TEST(CrowdAudioSourceTest, WithoutThePlayersCarTheCrowdStaysWhereItIs) {
    CrowdWorld stands;
    stands.source.SetVolume(0.2f);
    for (int frame = 0; frame < 10; ++frame) stands.Frame();
    EXPECT_FLOAT_EQ(stands.source.Volume(), 0.2f);
}

TEST(CrowdAudioSourceTest, TheTracksCrowdLoopsTheCrowdSoundThroughTheRaceEffects) {
    CrowdWorld stands;
    EXPECT_EQ(stands.crowd.Name(), "Crowd");
    EXPECT_EQ(stands.crowd.Parent(), &stands.track);
    EXPECT_EQ(stands.crowd.GetTransform().LocalPosition(), platform::Vec3(0.f, 4.f, -30.f));
    const platform::AudioSource& source = stands.source;
    ASSERT_NE(source.Clip(), nullptr);
    EXPECT_EQ(source.Clip()->Name(), "crowd");
    EXPECT_TRUE(source.Loop());
    EXPECT_TRUE(source.PlayOnEnable());
    EXPECT_GT(source.SpatialBlend(), 0.f);
    EXPECT_LT(source.SpatialBlend(), 1.f);
    ASSERT_NE(source.Output(), nullptr);
    EXPECT_EQ(source.Output()->Name(), GameAudioMixer::SFX_GROUP);
    EXPECT_EQ(stands.fader.Source(), &source);
    EXPECT_EQ(source.Volume(), 0.f);
}
