#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

/// Fades the track's crowd (the looped audio source on the same object) with the race:
/// loud at the start and the end of the race and while the player's car slides hard,
/// quiet in between, silent while paused. The target is `MAX_VOLUME` times a multiplier
/// for the slide (`MAX_MULTIPLIER` above `SkidValueToCheer`, else `MinVolumeMultiplier`)
/// times one for the race's progress (1 up to `BeginningOfRacePercentage` of the laps and
/// from `EndOfRacePercentage` on, else `MinVolumeMultiplier`). The volume falls towards a
/// lower target by `FADE_OUT_SPEED` of the gap each frame; it rises the same way during the
/// scene's first `FADE_IN_TIME` s and at once afterwards.
///
/// Does nothing while there is no player's car or it has no kit audio. Main thread only.
class CrowdAudioSource : public platform::Component {
public:
    static constexpr float MAX_VOLUME = 0.35f;
    static constexpr float FADE_OUT_SPEED = 0.02f;  ///< share of the gap closed per frame
    static constexpr float MAX_MULTIPLIER = 1.f;
    static constexpr float FADE_IN_TIME = 3.f;  ///< s of game time after the scene was made

    float BeginningOfRacePercentage = 0.1f;  ///< lap fraction up to which the race is beginning
    float EndOfRacePercentage = 0.9f;        ///< lap fraction from which the race is ending
    float SkidValueToCheer = 3.5f;           ///< skid ratio above which the crowd cheers
    float MinVolumeMultiplier = 0.3f;

    /// The volume the crowd heads for now: 0 while paused.
    float TargetVolume(bool paused, float skidRatio, int currentLap, int totalLaps) const;
    /// Moves the crowd's volume one frame towards `target`.
    void Approach(float target);
    platform::AudioSource* Source() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    platform::Handle<platform::AudioSource> _audioSource;
    double createdAt_ = 0.0;  ///< s of game time
};
