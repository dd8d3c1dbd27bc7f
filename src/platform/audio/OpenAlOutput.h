#pragma once

// Private to the audio library: the OpenAL side of the device. Voices are
// OpenAL sources fixed at the listener, which itself never moves: every
// position, distance and Doppler shift is worked out beforehand, so OpenAL
// only pans, resamples and mixes.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/VoiceParams.h"

namespace platform {

class OpenAlOutput {
public:
    /// The default device, or a loopback one for AudioOutputMode::Loopback.
    /// Null, with `error` saying why, when none opens.
    static std::unique_ptr<OpenAlOutput> Open(const AudioSettings& settings, std::string& error);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    bool IsLoopback() const { return render_ != nullptr; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }

    /// Starts `clip` on a voice `offset` seconds in.
    void PlayClip(int voice, const AudioClipPtr& clip, double offset, bool loop, const VoiceParams& params);
    /// Starts a stream on a voice, with its first buffers filled.
    void PlayStream(int voice, const AudioStream& stream, const VoiceParams& params);
    void Apply(int voice, const VoiceParams& params, bool loop);
    void Stop(int voice);
    /// Refills the buffers of a streaming voice that OpenAL has used up.
    void Pump(int voice, const AudioStream& stream);
    /// Loopback only: mixes `frames` frames into `out`.
    void Render(float* out, int frames);
    void SetPaused(bool paused);
    void SetGain(float gain);
    /// Frees the buffers of clips that no longer exist.
    void ForgetUnusedBuffers();

private:
    static constexpr int STREAM_BUFFERS = 3;

    struct VoiceState {
        ALuint source = 0;
        ALuint clipBuffer = 0;
        bool stereo = false;
        bool streaming = false;
        std::vector<ALuint> streamBuffers;
        std::vector<float> scratch;
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenAlOutput() = default;
    bool Create(const AudioSettings& settings, std::string& error);
    bool CreateContext(const AudioSettings& settings, std::string& error);
    void CreateVoices(int count);
    void MakeCurrent() const;
    ALuint BufferFor(const AudioClipPtr& clip);
    void Upload(ALuint buffer, const float* samples, std::size_t count, int channels, int sampleRate);
    void FillStreamBuffer(VoiceState& voice, ALuint buffer, const AudioStream& stream);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    int channels_ = 2;
    int sampleRate_ = 48'000;
    bool hasFloat_ = false;
    bool hasRadius_ = false;
    bool hasStereoAngles_ = false;
    bool paused_ = false;
    std::vector<VoiceState> voices_;
    std::unordered_map<std::uint64_t, CachedBuffer> buffers_;  ///< by clip id
    std::vector<std::int16_t> converted_;
};

}  // namespace platform
