/*
 * Plays clips and generated streams through a fixed set of OpenAL sources, addressed by voice
 * index. Create opens a device, then a context, then the voices, and the destructor releases them
 * in reverse. PlayClip and PlayStream first Stop the voice, then attach sound, Apply the
 * parameters and start it; a stream then needs regular Pump calls to stay fed. Clip samples are
 * uploaded once and cached by clip id until ForgetUnusedBuffers drops them. Voice indices are not
 * range-checked, so callers must stay below VoiceCount().
 */
#include "platform/audio/OpenAlOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// 20 * log10(16) is about 24 dB. Apply caps the gain at this value, and CreateVoices raises each
// source's own ceiling to match, since OpenAL's default maximum of 1 would hold back any boost.
constexpr float MAX_VOICE_GAIN = 16.f;  // +24 dB: room for groups set above 0 dB

// The name under which OpenAL Soft opens its null backend, a device that discards all it is given.
constexpr const char* DISCARDING_DEVICE = "No Output";

bool Discards(ALCdevice* device) {
    // Without this extension the full device name cannot be asked for, so the device counts as a
    // real one.
    if (!alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) return false;
    const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    return name && std::strcmp(name, DISCARDING_DEVICE) == 0;
}

template <class F>
F AlcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

/// Our listener space (x right, y up, z ahead) in OpenAL's, whose listener faces -z.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

/// Radius that makes OpenAL spread a sound at `distance` over `degrees` of arc.
float SpreadRadius(float degrees, float distance) {
    const float spread = std::clamp(degrees, 0.f, 360.f) * math::DEG_TO_RAD;
    // Up to half a circle the radius is the sine of the half angle: 60 degrees at distance 1 gives
    // sin(30°) = 0.5. At 180 degrees it equals the distance, which is where the other formula
    // takes over.
    if (spread <= math::PI) return distance * std::sin(spread * 0.5f);
    // Past 180 degrees the listener is inside the radius: 270 degrees gives distance * π / (π /
    // 2), twice the distance. The floor of 0.01 avoids a division by zero at 360 degrees.
    return distance * math::PI / std::max(2.f * math::PI - spread, 0.01f);
}

/// Angles of a stereo clip's left and right channels, turned toward one side by `pan`.
void StereoAngles(float pan, ALfloat out[2]) {
    // Angles run counter-clockwise in radians, so the right side is negative.
    const float side = pan >= 0.f ? -math::PI * 0.5f : math::PI * 0.5f;
    const float amount = std::min(std::abs(pan), 1.f);
    // With no pan the channels sit at +30 and -30 degrees. A pan of 0.5 moves them halfway to -90,
    // to -30 and -60, and a pan of 1 puts both at -90.
    out[0] = math::LerpUnclamped(math::PI / 6.f, side, amount);
    out[1] = math::LerpUnclamped(-math::PI / 6.f, side, amount);
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const AudioSettings& settings, std::string& error) {
    std::unique_ptr<OpenAlOutput> output(new OpenAlOutput());
    // On failure the half-built object is destroyed here, and its destructor closes whatever
    // Create had already opened.
    if (!output->Create(settings, error)) return nullptr;
    return output;
}

bool OpenAlOutput::Create(const AudioSettings& settings, std::string& error) {
    if (settings.mode == AudioOutputMode::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback rendering";
            return false;
        }
        device_ = AlcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT")(nullptr);
        // Has to be set before CreateContext runs, because IsLoopback() is judged by this pointer
        // and decides which context attributes are asked for.
        if (device_) render_ = AlcFunction<LPALCRENDERSAMPLESSOFT>(device_, "alcRenderSamplesSOFT");
    } else {
        device_ = alcOpenDevice(nullptr);
        // A device that hears nothing is no device: running silently spares mixing, and
        // making sounds that nobody could hear.
        if (device_ && Discards(device_)) {
            alcCloseDevice(device_);
            device_ = nullptr;
            error = "the only sound device discards everything";
            return false;
        }
    }
    if (!device_) {
        error = "no sound device opened";
        return false;
    }
    if (!CreateContext(settings, error)) return false;
    // Extension queries and the state calls below act on the current context, so they can only
    // follow CreateContext.
    hasFloat_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    hasRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
    hasStereoAngles_ = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
    // Distance and Doppler are already part of the gain and pitch given to Apply; leaving OpenAL's
    // own models on would count them twice.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.f);
    CreateVoices(std::max(settings.voiceCount, 0));
    return true;
}

bool OpenAlOutput::CreateContext(const AudioSettings& settings, std::string& error) {
    // At least one source of each kind is requested even when no voices are wanted. Any voice may
    // be given a mono or a stereo clip, so both kinds get the full count.
    const ALCint voices = std::max(settings.voiceCount, 1);
    std::vector<ALCint> attributes{ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices, ALC_HRTF_SOFT, ALC_FALSE};
    if (IsLoopback()) {
        channels_ = settings.channels == 1 ? 1 : 2;
        sampleRate_ = settings.sampleRate;
        const ALCint layout = channels_ == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
        auto supported = AlcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(device_, "alcIsRenderFormatSupportedSOFT");
        if (!supported || !supported(device_, sampleRate_, layout, ALC_FLOAT_SOFT)) {
            error = "loopback cannot render that format";
            return false;
        }
        // A test measures the mix as it is: no limiter may bend its levels.
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY,
                                             sampleRate_, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    }
    // The attribute list is key and value pairs ended by a zero, so this must come after the
    // loopback attributes.
    attributes.push_back(0);
    context_ = alcCreateContext(device_, attributes.data());
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error = "OpenAL refused a context";
        return false;
    }
    // A real device chooses its own rate, which is read back here; loopback keeps the rate it was
    // asked to render at.
    if (!IsLoopback()) alcGetIntegerv(device_, ALC_FREQUENCY, 1, &sampleRate_);
    return true;
}

void OpenAlOutput::CreateVoices(int count) {
    for (int i = 0; i < count; ++i) {
        VoiceState voice;
        // Clears any earlier error, so that the check below reflects only alGenSources.
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) break;  // fewer voices than asked for: the rest of the sounds run virtually
        // Positions are relative to the listener, so they act as directions from it.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0.f);
        alSourcef(voice.source, AL_MAX_GAIN, MAX_VOICE_GAIN);
        voices_.push_back(std::move(voice));
    }
}

OpenAlOutput::~OpenAlOutput() {
    if (context_) {
        MakeCurrent();
        for (VoiceState& voice : voices_) {
            // A buffer still attached to a source cannot be deleted, so each voice is stopped and
            // detached before its stream buffers go, and all voices are done before the cached
            // clip buffers.
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            alDeleteSources(1, &voice.source);
            if (!voice.streamBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(voice.streamBuffers.size()), voice.streamBuffers.data());
        }
        for (auto& [id, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
        // A context must not be current when it is destroyed, and the device can close only once
        // its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

void OpenAlOutput::MakeCurrent() const {
    // Every world has its own context, and tests run several worlds in one process.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

ALuint OpenAlOutput::BufferFor(const AudioClipPtr& clip) {
    // The cache holds only a weak reference to the clip, so a buffer never keeps a clip alive.
    if (auto it = buffers_.find(clip->Id()); it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    Upload(buffer, clip->Samples().data(), clip->Samples().size(), clip->Channels(), clip->SampleRate());
    buffers_.emplace(clip->Id(), CachedBuffer{clip, buffer});
    return buffer;
}

void OpenAlOutput::Upload(ALuint buffer, const float* samples, std::size_t count, int channels, int sampleRate) {
    // Float samples go up unchanged; otherwise they are converted to 16 bits. alBufferData copies
    // the data, which lets converted_ be reused by the next upload.
    if (hasFloat_) {
        const ALenum format = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        alBufferData(buffer, format, samples, static_cast<ALsizei>(count * sizeof(float)), sampleRate);
        return;
    }
    // Clamping comes first because a sample beyond ±1 would not fit in 16 bits: 0.5 becomes 16384,
    // while 1.5 is held at 32767.
    converted_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        converted_[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer, format, converted_.data(), static_cast<ALsizei>(count * sizeof(std::int16_t)), sampleRate);
}

void OpenAlOutput::PlayClip(int voice, const AudioClipPtr& clip, double offset, bool loop, const VoiceParams& params) {
    MakeCurrent();
    // OpenAL refuses a new buffer on a playing or paused source, so the voice is stopped and
    // emptied first. That also clears the streaming flag, which Apply reads when it sets looping.
    Stop(voice);
    VoiceState& state = voices_[static_cast<std::size_t>(voice)];
    state.clipBuffer = BufferFor(clip);
    state.stereo = clip->Channels() == 2;
    alSourcei(state.source, AL_BUFFER, static_cast<ALint>(state.clipBuffer));
    // Seconds become frames of the clip: 1.5 s at 48 kHz is frame 72000.
    const auto frame = static_cast<ALint>(std::clamp(offset * clip->SampleRate(), 0.0, static_cast<double>(clip->Frames())));
    Apply(voice, params, loop);
    alSourcei(state.source, AL_SAMPLE_OFFSET, frame);
    if (!paused_) alSourcePlay(state.source);
}

void OpenAlOutput::PlayStream(int voice, const AudioStream& stream, const VoiceParams& params) {
    MakeCurrent();
    Stop(voice);
    VoiceState& state = voices_[static_cast<std::size_t>(voice)];
    // Stream buffers are made the first time a voice streams and kept for later streams; Stop only
    // unqueues them, and the destructor deletes them.
    if (state.streamBuffers.empty()) {
        state.streamBuffers.resize(STREAM_BUFFERS);
        alGenBuffers(STREAM_BUFFERS, state.streamBuffers.data());
    }
    state.streaming = true;
    state.stereo = stream.format.channels == 2;
    for (ALuint buffer : state.streamBuffers) {
        FillStreamBuffer(state, buffer, stream);
        alSourceQueueBuffers(state.source, 1, &buffer);
    }
    Apply(voice, params, false);
    if (!paused_) alSourcePlay(state.source);
}

void OpenAlOutput::FillStreamBuffer(VoiceState& voice, ALuint buffer, const AudioStream& stream) {
    const int channels = stream.format.channels == 2 ? 2 : 1;
    // Starts from silence, so a missing generator, or one that fills only part of the span, leaves
    // zeros. With 1024 stereo frames the span holds 2048 floats.
    voice.scratch.assign(static_cast<std::size_t>(std::max(stream.format.bufferFrames, 1) * channels), 0.f);
    if (stream.generator) stream.generator(voice.scratch);
    Upload(buffer, voice.scratch.data(), voice.scratch.size(), channels, std::max(stream.format.sampleRate, 1));
}

void OpenAlOutput::Pump(int voice, const AudioStream& stream) {
    MakeCurrent();
    VoiceState& state = voices_[static_cast<std::size_t>(voice)];
    if (!state.streaming) return;
    ALint processed = 0;
    alGetSourcei(state.source, AL_BUFFERS_PROCESSED, &processed);
    // Unqueueing returns the oldest finished buffer and queueing puts it at the back, so the
    // stream stays in order. The generator runs once per buffer used up.
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(state.source, 1, &buffer);
        FillStreamBuffer(state, buffer, stream);
        alSourceQueueBuffers(state.source, 1, &buffer);
    }
    ALint playing = AL_STOPPED;
    alGetSourcei(state.source, AL_SOURCE_STATE, &playing);
    if (playing != AL_PLAYING && !paused_) alSourcePlay(state.source);  // it ran dry between two refills
}

void OpenAlOutput::Apply(int voice, const VoiceParams& params, bool loop) {
    MakeCurrent();
    const VoiceState& state = voices_[static_cast<std::size_t>(voice)];
    alSourcef(state.source, AL_GAIN, std::min(params.gain, MAX_VOICE_GAIN));
    alSourcef(state.source, AL_PITCH, params.pitch);
    // A stream never loops in OpenAL: buffers of a looping source do not count as processed, so
    // Pump would find nothing to refill.
    alSourcei(state.source, AL_LOOPING, loop && !state.streaming ? AL_TRUE : AL_FALSE);
    ALfloat position[3];
    ToAl(params.direction, position);
    alSourcefv(state.source, AL_POSITION, position);
    // Scaling the radius by the vector's length makes the arc depend on the spread alone.
    if (hasRadius_) alSourcef(state.source, AL_SOURCE_RADIUS, SpreadRadius(params.spread, math::Magnitude(params.direction)));
    if (hasStereoAngles_ && state.stereo) {
        ALfloat angles[2];
        StereoAngles(params.stereoPan, angles);
        alSourcefv(state.source, AL_STEREO_ANGLES, angles);
    }
}

void OpenAlOutput::Stop(int voice) {
    MakeCurrent();
    VoiceState& state = voices_[static_cast<std::size_t>(voice)];
    alSourceStop(state.source);
    alSourcei(state.source, AL_BUFFER, 0);  // also unqueues a stream's buffers
    // Clearing this lets ForgetUnusedBuffers delete the clip's buffer once the clip is gone.
    state.clipBuffer = 0;
    state.streaming = false;
}

void OpenAlOutput::Render(float* out, int frames) {
    if (render_ && frames > 0) render_(device_, out, frames);
}

void OpenAlOutput::SetPaused(bool paused) {
    if (paused == paused_) return;
    MakeCurrent();
    paused_ = paused;
    for (const VoiceState& voice : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // Only voices caught playing are paused, and only paused ones resume. Calling alSourcePlay
        // on a finished voice would start its sound again from the beginning.
        if (paused && state == AL_PLAYING)
            alSourcePause(voice.source);
        else if (!paused && state == AL_PAUSED)
            alSourcePlay(voice.source);
    }
}

void OpenAlOutput::SetGain(float gain) {
    MakeCurrent();
    alListenerf(AL_GAIN, gain);
}

void OpenAlOutput::ForgetUnusedBuffers() {
    MakeCurrent();
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // A voice can still be playing a clip that everyone else has let go of. OpenAL would
        // refuse to delete that buffer, so its entry waits for a later call.
        const bool attached =
            std::any_of(voices_.begin(), voices_.end(), [&](const VoiceState& v) { return v.clipBuffer == it->second.buffer; });
        if (it->second.clip.expired() && !attached) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
