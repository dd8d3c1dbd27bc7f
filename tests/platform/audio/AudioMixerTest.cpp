/*
 * Checks the mixer's arithmetic without any sound output: conversion between decibels and gain,
 * the tree of groups with its multiplied gains, and named parameters that set a group's level.
 * Levels are given in decibels, and -80 or below counts as full silence.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"

namespace platform {
namespace {

TEST(AudioMixer, DecibelsConvertToGainWithEightyBelowAsSilence) {
    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10^(dB / 20), so 20 dB gives 10 and -20 dB gives 0.1. The curve still holds at
    // -79.9, then drops to exactly 0 at -80.
    const Case cases[] = {{0.f, 1.f}, {-6.0206f, 0.5f}, {-20.f, 0.1f}, {20.f, 10.f}, {-79.9f, 1.0116e-4f}, {-80.f, 0.f}, {-200.f, 0.f}};
    for (const Case& c : cases) {
        // The tolerance scales with the gain, so the silent cases must be exactly 0.
        EXPECT_NEAR(DbToGain(c.decibels), c.gain, c.gain * 1e-3f) << c.decibels;
        if (c.gain > 0.f) {
            EXPECT_NEAR(GainToDb(c.gain), c.decibels, 1e-3f) << c.gain;
        }
    }
    EXPECT_EQ(GainToDb(0.f), SILENCE_DB);
    // A gain of 1e-9 would be -180 dB, and is raised to the floor.
    EXPECT_EQ(GainToDb(1e-9f), SILENCE_DB);
}

TEST(AudioMixer, GroupsFormATreeByPathAndNestedGainsMultiply) {
    AudioMixer mixer;
    AudioMixerGroup& vehicles = mixer.AddGroup("Master/SFX/VehicleSounds");
    EXPECT_EQ(vehicles.Path(), "Master/SFX/VehicleSounds");
    AudioMixerGroup* sfx = mixer.FindGroup("SFX");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(vehicles.Parent(), sfx);
    EXPECT_EQ(&mixer.AddGroup("SFX/VehicleSounds"), &vehicles) << "adding an existing path finds it";
    EXPECT_EQ(mixer.FindGroup("Master/SFX/VehicleSounds"), &vehicles);
    EXPECT_EQ(mixer.FindGroup("Master"), &mixer.Master());
    EXPECT_EQ(mixer.FindGroup("SFX/Nothing"), nullptr);

    mixer.Master().SetVolumeDb(-6.0206f);
    sfx->SetVolumeDb(-6.0206f);
    // Half of the master times half of SFX: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(vehicles.EffectiveGain(), 0.25f, 1e-4f);
    vehicles.SetVolumeDb(-80.f);
    EXPECT_EQ(vehicles.EffectiveGain(), 0.f);
    EXPECT_NEAR(sfx->EffectiveGain(), 0.25f, 1e-4f) << "a child's level leaves its parent alone";
}

TEST(AudioMixer, ExposedParametersSetTheirGroupsVolumeInDecibels) {
    AudioMixer mixer;
    AudioMixerGroup& music = mixer.AddGroup("Music");
    AudioMixerGroup& sfx = mixer.AddGroup("SFX");
    mixer.ExposeParameter("MusicVolume", music);
    mixer.ExposeParameter("SFXVolume", sfx);

    struct Case {
        float set;
        float stored;
        float gain;
    };
    // Out-of-range values are accepted but stored clamped: -120 becomes -80, and 40 becomes
    // MAX_GROUP_DB, whose gain of 10 means 20 dB.
    const Case cases[] = {{0.f, 0.f, 1.f}, {-6.f, -6.f, 0.501187f}, {-80.f, -80.f, 0.f}, {-120.f, -80.f, 0.f}, {40.f, MAX_GROUP_DB, 10.f}};
    for (const Case& c : cases) {
        EXPECT_TRUE(mixer.SetFloat("MusicVolume", c.set));
        EXPECT_EQ(mixer.GetFloat("MusicVolume"), c.stored) << c.set;
        EXPECT_NEAR(music.Gain(), c.gain, 1e-5f) << c.set;
        EXPECT_EQ(sfx.VolumeDb(), 0.f) << "other groups keep their level";
    }
    // A name that was never exposed is refused, and reading it gives no value.
    EXPECT_FALSE(mixer.SetFloat("VehicleVolume", -6.f));
    EXPECT_FALSE(mixer.GetFloat("VehicleVolume").has_value());
}

}  // namespace
}  // namespace platform
