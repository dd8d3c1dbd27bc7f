#pragma once

#include "core/SoundNames.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class SoundGroupRegistry;
}

/// The game's named sounds, synthesised from small recipes when the game starts.
///
/// `Register` fills the world's sound groups: one group per `SoundNames` value that has a
/// recipe, named after the value, and the playlist group "RoomsMusicLoops" with the menu
/// loop. Screen sounds are short, soft-edged and peak at `PEAK`; together with the music
/// they stay below full scale.
class GameSounds {
public:
    static constexpr int SAMPLE_RATE = 48'000;
    static constexpr float PEAK = 0.4f;  ///< linear peak of every one-shot

    static void Register(platform::SoundGroupRegistry& registry, int sampleRate = SAMPLE_RATE);
    /// The sound of `name`, or null for one without a recipe (the second and third menu
    /// music, which the playlist does not use).
    static platform::AudioClipPtr Make(SoundNames name, int sampleRate = SAMPLE_RATE);
};
