/*
 * Measures what a source really sounds like by playing a sine into a loopback output and taking
 * the level or pitch of the mix. Each test places or sets up a source, lets the mixer settle, and
 * compares the result with the gain, balance or frequency worked out by hand. The tones last
 * longer than all the measurements made on them, as a tone that ran out would read as a drop in
 * level.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"

namespace platform {
namespace {

using testing::LoopbackWorld;
using testing::Rms;
using testing::Sine;

// Full scale of the test sine (amplitude 0.5) as a mono mix hears it.
constexpr float SINE_RMS = 0.35355f;

// Level once the mixer's own smoothing of a change has passed.
float SteadyRms(LoopbackWorld& w, int channels = 1, int channel = -1) {
    // This first frame is played and thrown away. Each call moves the sound on by 0.2 s and a
    // frame, so two calls in a row hear different stretches of the tone.
    w.Run(testing::FRAME);
    return Rms(w.Run(0.2f), channels, channel);
}

TEST(AudioSourceLevel, VolumeAndMixerGroupsScaleTheMix) {
    struct Case {
        const char* label;
        float volume;
        float groupDb;
        float masterDb;
        float rms;
    };
    const Case cases[] = {
        {"full", 1.f, 0.f, 0.f, SINE_RMS},
        {"group -6.02 dB halves", 1.f, -6.0206f, 0.f, SINE_RMS / 2.f},
        {"volume 0.5 halves", 0.5f, 0.f, 0.f, SINE_RMS / 2.f},
        {"nested groups multiply", 1.f, -6.0206f, -6.0206f, SINE_RMS / 4.f},
        {"-80 dB is silence", 1.f, -80.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so no group level or playing source carries over to the
        // next.
        LoopbackWorld w;
        AudioMixer& mixer = w.device->Mixer();
        mixer.ExposeParameter("MusicVolume", mixer.AddGroup("Music"));
        ASSERT_TRUE(mixer.SetFloat("MusicVolume", c.groupDb));
        mixer.Master().SetVolumeDb(c.masterDb);
        AudioSourceSettings settings;
        settings.volume = c.volume;
        settings.output = mixer.FindGroup("Music");
        auto& source = w.Source(Sine(440.f, 2.f), settings);
        source.Play();
        EXPECT_NEAR(SteadyRms(w), c.rms, 0.002f) << c.label;
    }
}

TEST(AudioSourceLevel, DistanceRollOffFollowsItsCurve) {
    struct Case {
        const char* label;
        AudioRollOff rollOff;
        float blend;
        float distance;
        float gain;
    };
    // With the distances set below, 1 and 101, logarithmic gain is min / distance: 1 / 10 = 0.1,
    // held beyond the maximum at 1 / 101, about 0.01. Linear gain at 51 is (101 - 51) / (101 - 1)
    // = 0.5. A blend of 0.5 averages the 2D and 3D gains: 0.5 * 1 + 0.5 * 0.1 = 0.55.
    const Case cases[] = {
        {"inside min distance", AudioRollOff::Logarithmic, 1.f, 0.5f, 1.f},
        {"logarithmic at 10 m", AudioRollOff::Logarithmic, 1.f, 10.f, 0.1f},
        {"logarithmic holds past max", AudioRollOff::Logarithmic, 1.f, 400.f, 0.01f},
        {"linear half way", AudioRollOff::Linear, 1.f, 51.f, 0.5f},
        {"linear past max is silent", AudioRollOff::Linear, 1.f, 150.f, 0.f},
        {"2D ignores distance", AudioRollOff::Logarithmic, 0.f, 10.f, 1.f},
        {"half 3D blends", AudioRollOff::Logarithmic, 0.5f, 10.f, 0.55f},
    };
    for (const Case& c : cases) {
        LoopbackWorld w;
        AudioSourceSettings settings;
        settings.rollOff = c.rollOff;
        settings.spatialBlend = c.blend;
        settings.minDistance = 1.f;
        settings.maxDistance = 101.f;
        auto& source = w.Source(Sine(440.f, 2.f), settings, Vec3(0.f, 0.f, c.distance));
        source.Play();
        EXPECT_NEAR(SteadyRms(w), SINE_RMS * c.gain, 0.002f) << c.label;
        // The gain the source reports must agree with the one heard in the mix.
        EXPECT_NEAR(source.Audibility(), c.gain, 1e-4f) << c.label;
    }
}

TEST(AudioSourceLevel, PanAndDirectionFollowTheListener) {
    LoopbackWorld w(2);
    SceneObject& camera = w.world->CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    camera.GetTransform().SetPosition({5.f, 0.f, 0.f});
    camera.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // now facing +x: +z lies to its left

    AudioSourceSettings settings;
    settings.spatialBlend = 1.f;
    // Three metres along +z from the listener at x = 5, so the sound comes purely from the side.
    auto& source = w.Source(Sine(440.f, 4.f), settings, Vec3(5.f, 0.f, 3.f));
    source.Play();
    // Left and right are measured one after the other, which is fair only because the tone is
    // steady.
    const float left = SteadyRms(w, 2, 0);
    const float right = SteadyRms(w, 2, 1);
    EXPECT_GT(left, 4.f * right) << "a source at the listener's left";

    source.GetTransform().SetPosition({8.f, 0.f, 0.f});
    EXPECT_NEAR(SteadyRms(w, 2, 0), SteadyRms(w, 2, 1), 1e-3f) << "straight ahead";

    // With no 3D share left, the pan alone decides the balance, though the source still stands
    // straight ahead.
    source.SetSpatialBlend(0.f);
    source.SetStereoPan(1.f);
    EXPECT_GT(SteadyRms(w, 2, 1), 4.f * SteadyRms(w, 2, 0)) << "2D, panned right, wherever it is";
}

TEST(AudioSourceLevel, SpreadWidensASideSoundTowardBothEars) {
    LoopbackWorld w(2);
    AudioSourceSettings settings;
    settings.spatialBlend = 1.f;
    auto& source = w.Source(Sine(440.f, 4.f), settings, Vec3(1.f, 0.f, 0.f));
    source.Play();
    w.Run(0.1f);
    // Left over right for a source on the right: near 0 when the sound is a point, near 1 when
    // both ears hear it alike.
    const float pointRatio = SteadyRms(w, 2, 0) / SteadyRms(w, 2, 1);
    source.SetSpread(360.f);
    w.Run(0.1f);
    const float wideRatio = SteadyRms(w, 2, 0) / SteadyRms(w, 2, 1);
    EXPECT_LT(pointRatio, 0.2f);
    EXPECT_GT(wideRatio, 0.6f);
}

TEST(AudioSourceLevel, ApproachingSourceSoundsHigherAndRecedingLower) {
    // Zero crossings per second of the mix give its pitch.
    auto frequency = [](const std::vector<float>& mix) {
        int rising = 0;
        // Counts only the steps from below zero to zero or above, which happen once a cycle, so
        // the count per second is the frequency.
        for (std::size_t i = 1; i < mix.size(); ++i) rising += mix[i - 1] < 0.f && mix[i] >= 0.f;
        return static_cast<float>(rising) * testing::RATE / static_cast<float>(mix.size());
    };
    struct Case {
        float speed;  ///< m/s toward the listener
        float hertz;
    };
    // Doppler shift with sound at 343 m/s: a tenth of that speed gives 440 / 0.9, about 489 Hz, on
    // approach and 440 / 1.1 = 400 Hz when receding.
    const Case cases[] = {{0.f, 440.f}, {34.3f, 440.f * 343.f / (343.f - 34.3f)}, {-34.3f, 440.f * 343.f / (343.f + 34.3f)}};
    for (const Case& c : cases) {
        LoopbackWorld w;
        AudioSourceSettings settings;
        settings.spatialBlend = 1.f;
        settings.minDistance = 100.f;  // no change of level on the way
        auto& source = w.Source(Sine(440.f, 4.f), settings, Vec3(0.f, 0.f, 50.f));
        source.Play();
        std::vector<float> mix;
        for (int step = 0; step < 40; ++step) {
            // The source is moved a little before each frame; its speed has to come from these
            // changes of position, as none is set directly.
            source.GetTransform().SetPosition({0.f, 0.f, 50.f - c.speed * testing::FRAME * static_cast<float>(step)});
            auto frame = w.Run(testing::FRAME);
            // The first five frames are left out, so that the pitch has settled before it is
            // measured.
            if (step >= 5) mix.insert(mix.end(), frame.begin(), frame.end());
        }
        EXPECT_NEAR(frequency(mix), c.hertz, 3.f) << c.speed;
    }
}

}  // namespace
}  // namespace platform
