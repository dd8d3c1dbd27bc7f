#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioDevice;
class AudioMixerGroup;
struct AudioPlayback;

enum class AudioRollOff {
    Logarithmic,  ///< full volume within minDistance, then minDistance / distance, held from maxDistance on
    Linear,       ///< full volume within minDistance, falling in a straight line to silence at maxDistance
};

/// How a source sounds. Distances are metres in world space.
struct AudioSourceSettings {
    bool loop = false;
    bool mute = false;          ///< keeps playing, unheard
    bool playOnEnable = false;  ///< starts from the beginning whenever the component becomes enabled
    float volume = 1.f;         ///< 0..1, linear
    float pitch = 1.f;          ///< playback rate; 1 plays the clip as recorded
    float dopplerLevel = 1.f;   ///< 0..5, scale of the pitch shift from relative motion
    int priority = 128;         ///< 0 (most important)..256, for the share of voices
    float minDistance = 1.f;    ///< m within which the sound is at full volume
    float maxDistance = 500.f;  ///< m where the roll-off ends
    float stereoPan = 0.f;      ///< -1 (left)..1 (right), for the 2D part of the sound
    float spatialBlend = 0.f;   ///< 0 = 2D (no distance, panned only)..1 = fully 3D
    float spread = 0.f;         ///< degrees 0..360 of the arc the 3D part covers around the listener
    AudioRollOff rollOff = AudioRollOff::Logarithmic;
    AudioMixerGroup* output = nullptr;  ///< mixer group it plays through; null for Master
};

/// A sound in the world, at its object's position.
///
/// Plays one clip or one stream (Play/Stop/Pause/UnPause), plus any number of
/// overlapping one-shots. Every call works with or without a sound device. A
/// playing sound that gets no voice, because more important ones take them
/// all, keeps its time running and resumes in place when a voice frees up.
/// Time runs on the world's real clock, scaled by pitch. Disabling the
/// component stops everything it plays. A stereo clip is never placed by
/// direction, only panned; its 3D part still fades with distance.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(const AudioSourceSettings& settings) : settings_(settings) {}
    ~AudioSource() override;

    const AudioSourceSettings& Settings() const { return settings_; }
    void SetSettings(const AudioSourceSettings& settings);

    const AudioClipPtr& Clip() const { return clip_; }
    /// Replaces the clip or stream; a playing sound stops.
    void SetClip(AudioClipPtr clip);
    /// Plays sound from `generator` instead of a clip; a playing sound stops.
    void SetGenerator(const AudioStreamFormat& format, AudioGenerator generator);
    bool IsStreaming() const { return stream_ != nullptr; }

    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop) { settings_.loop = loop; }
    bool Mute() const { return settings_.mute; }
    void SetMute(bool mute) { settings_.mute = mute; }
    bool PlayOnEnable() const { return settings_.playOnEnable; }
    void SetPlayOnEnable(bool play) { settings_.playOnEnable = play; }
    float Volume() const { return settings_.volume; }
    void SetVolume(float volume);
    float Pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    float DopplerLevel() const { return settings_.dopplerLevel; }
    void SetDopplerLevel(float level);
    int Priority() const { return settings_.priority; }
    void SetPriority(int priority);
    float MinDistance() const { return settings_.minDistance; }
    void SetMinDistance(float metres);
    float MaxDistance() const { return settings_.maxDistance; }
    void SetMaxDistance(float metres);
    float StereoPan() const { return settings_.stereoPan; }
    void SetStereoPan(float pan);
    float SpatialBlend() const { return settings_.spatialBlend; }
    void SetSpatialBlend(float blend);
    float Spread() const { return settings_.spread; }
    void SetSpread(float degrees);
    AudioRollOff RollOff() const { return settings_.rollOff; }
    void SetRollOff(AudioRollOff rollOff) { settings_.rollOff = rollOff; }
    AudioMixerGroup* Output() const { return settings_.output; }
    void SetOutput(AudioMixerGroup* group) { settings_.output = group; }

    /// Starts the clip or stream from the beginning (again, if it was playing).
    void Play();
    /// Stops the main sound and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever else this source plays, scaled by
    /// `volumeScale` and `pitchScale`, with the source's other settings.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f, float pitchScale = 1.f);

    /// The main sound is playing and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// s into the clip (or since a stream started).
    double Time() const;
    /// Seeks the clip; clamped to its length.
    void SetTime(double seconds);
    /// The main sound is mixed through a voice right now, rather than running virtually.
    bool HasVoice() const;
    /// One-shots of this source still playing.
    int OneShotCount() const;
    /// Linear gain the main sound was last mixed at: volume, groups and distance together.
    float Audibility() const;
    /// m/s in world space, from the change of position over the last frame.
    Vec3 Velocity() const { return velocity_; }
    Vec3 Position() const { return position_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;

    AudioDevice& Device();
    void StopMain();
    void FollowTransform(bool resetVelocity);

    AudioSourceSettings settings_;
    AudioClipPtr clip_;
    std::shared_ptr<AudioStream> stream_;
    AudioDevice* device_ = nullptr;
    AudioPlayback* main_ = nullptr;  ///< owned by the device while this source is registered
    Vec3 position_{0.f};
    Vec3 velocity_{0.f};
    bool hasPosition_ = false;
};

}  // namespace platform
