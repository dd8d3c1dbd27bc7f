#pragma once

// Private to the audio library: how one playing sound is to be mixed.

#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"

namespace platform {

inline constexpr float SPEED_OF_SOUND = 343.f;  ///< m/s
inline constexpr float MIN_PITCH = 1.f / 64.f;
inline constexpr float MAX_PITCH = 8.f;

struct ListenerPose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 velocity{0.f};  ///< m/s
};

/// One voice's mix, worked out by us so that a silent device and a real one
/// agree, and so that voices can be ranked by what the listener hears.
struct VoiceParams {
    float gain = 0.f;   ///< linear: volume, groups and distance together
    float pitch = 1.f;  ///< playback rate, Doppler included
    /// Where the sound comes from in the listener's space (x right, y up,
    /// z ahead). Unit length for a point; shorter toward the centre of the head.
    Vec3 direction{0.f, 0.f, 1.f};
    float spread = 0.f;     ///< degrees of arc it covers
    float stereoPan = 0.f;  ///< -1..1 for a stereo clip, which is never placed by direction
};

/// Share of full volume that the roll-off leaves at `distance` metres.
float DistanceAttenuation(const AudioSourceSettings& settings, float distance);

/// The mix of a sound from a source at `position` moving at `velocity`, through
/// mixer groups whose gains multiply to `groupGain`.
VoiceParams ComputeVoiceParams(const AudioSourceSettings& settings, const Vec3& position, const Vec3& velocity,
                               const ListenerPose& listener, float groupGain, float volumeScale, float pitchScale);

}  // namespace platform
