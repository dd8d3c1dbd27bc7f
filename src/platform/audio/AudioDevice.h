#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

class World;
class AudioSource;
class AudioListener;
struct AudioPlayback;
class OpenAlOutput;

enum class AudioOutputMode {
    Silent,    ///< no output: every call works and keeps its state, nothing is heard
    Device,    ///< the system's default sound device; Silent when none opens
    Loopback,  ///< mixed into memory on request by `Render`, for tests and recordings
};

/// How the world's sound is put out.
struct AudioSettings {
    AudioOutputMode mode = AudioOutputMode::Device;
    int voiceCount = 32;      ///< sounds mixed at once; the rest run virtually
    int sampleRate = 48'000;  ///< frames per second of a loopback mix
    int channels = 2;         ///< 1 or 2, of a loopback mix
};

/// The world's sound output (a service: `world.GetService<AudioDevice>()`).
///
/// Owns the mixer and a fixed pool of voices. At the end of every frame it
/// advances each playing sound by the frame's real time, then hands the voices
/// to the most important sounds (lowest priority number, then loudest at the
/// listener); the others run on virtually. Having no sound device is not an
/// error: the state is kept the same way, only nothing is heard.
class AudioDevice {
public:
    explicit AudioDevice(World& world);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// What devices made from now on open with (tools and tests choose
    /// Loopback or Silent before the world first asks for its device).
    static void SetDefaultSettings(const AudioSettings& settings);
    static AudioSettings DefaultSettings();

    /// Closes the output and opens it anew; playing sounds carry on in place.
    void Reopen(const AudioSettings& settings);
    const AudioSettings& Settings() const { return settings_; }
    /// What runs: Silent when the settings asked for a device and none opened.
    AudioOutputMode Mode() const { return mode_; }
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    int VoicesInUse() const;

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

    /// 0..1, linear, over everything.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// While paused no sound advances or is heard; a sound started meanwhile waits.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

    AudioListener* Listener() const { return listener_; }

    /// Advances by `realSeconds` and shares out the voices. The world calls it
    /// at the end of each frame with the frame's real time.
    void Update(float realSeconds);

    /// Loopback only: mixes the next frames into `out` (interleaved, of
    /// OutputChannels() each) and returns true. Otherwise fills it with silence
    /// and returns false. Streams are refilled as the mix needs them.
    bool Render(std::span<float> out);
    int OutputChannels() const;
    int OutputSampleRate() const;

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        AudioPlayback* playback = nullptr;
    };

    AudioPlayback& Register(AudioSource& source);
    void Unregister(AudioSource& source);
    AudioPlayback& StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale, float pitchScale);
    void Begin(AudioPlayback& playback);
    void StopOneShots(const AudioSource& source);
    int CountOneShots(const AudioSource& source) const;
    void SetListener(AudioListener* listener, bool active);

    void Open();
    void Advance(float realSeconds);
    void ComputeVoices();
    /// Playing sounds, most deserving of a voice first.
    std::vector<AudioPlayback*> RankPlaying() const;
    void ShareVoices();
    void ReleaseVoice(AudioPlayback& playback);
    void StartVoice(AudioPlayback& playback, int voice);
    void PumpStreams();
    void DropFinished();

    World& world_;
    AudioSettings settings_;
    AudioOutputMode mode_ = AudioOutputMode::Silent;
    std::unique_ptr<OpenAlOutput> output_;
    AudioMixer mixer_;
    std::vector<std::unique_ptr<AudioPlayback>> playbacks_;
    std::vector<Voice> voices_;
    std::vector<AudioListener*> listeners_;  ///< enabled ones, the latest last
    AudioListener* listener_ = nullptr;
    float volume_ = 1.f;
    bool paused_ = false;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t frameHandler_ = 0;
};

}  // namespace platform
