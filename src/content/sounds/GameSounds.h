#pragma once

#include "core/SoundNames.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class SoundGroupRegistry;
}

/// The game's named sounds, synthesised from small recipes.
///
/// `Register` fills the world's sound groups: one group per `SoundNames` value, named
/// after the value, and the playlist group "RoomsMusicLoops" with the three menu loops.
/// It only writes the recipes down: each clip makes its samples when a sound device first
/// plays it, so a game without sound synthesises nothing.
///
/// Levels: the screens' sounds are soft and short (peak `INTERFACE_PEAK`, softer still for
/// those that repeat quickly), fanfares a little fuller (`STING_PEAK`), the music below
/// them in loudness, and the race's impacts the loudest (`RACE_PEAK`); nothing reaches
/// full scale, alone or mixed. Loops (the crowd, the dirt slide, the midget's engine and
/// the music) join end to start without a click.
class GameSounds {
public:
    static constexpr int SAMPLE_RATE = 48'000;
    static constexpr float INTERFACE_PEAK = 0.32f;  ///< linear
    static constexpr float STING_PEAK = 0.38f;      ///< linear
    static constexpr float RACE_PEAK = 0.7f;        ///< linear

    static void Register(platform::SoundGroupRegistry& registry, int sampleRate = SAMPLE_RATE);
    /// The sound of `name`, not yet rendered.
    static platform::AudioClipPtr Make(SoundNames name, int sampleRate = SAMPLE_RATE);
    /// Linear peak the sound of `name` is made at.
    static float PeakOf(SoundNames name);
    /// The sound loops and joins end to start.
    static bool IsLoop(SoundNames name);
};
