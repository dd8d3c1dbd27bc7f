/*
 * Tracks the sounds that sources start and decides which of them get one of a fixed number of
 * voices. Sources add entries to playbacks_ and mark them with Begin; at the frame's end Update
 * moves time on, drops ended one-shots, computes levels, ranks the sounds and hands out voices. A
 * playback and its voice slot refer to each other, so StartVoice and ReleaseVoice change both
 * sides together. Without an output the same bookkeeping runs and the calls to it are skipped.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioPlayback.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

AudioSettings& Defaults() {
    static AudioSettings settings;
    return settings;
}

// A sound holding a voice ranks a little louder than it is, so that two
// sounds of about equal level do not trade one voice back and forth.
constexpr float HOLDER_BONUS = 1.25f;

// Loopback renders at most this many frames between refills of the streams.
constexpr int RENDER_SLICE = 1024;

}  // namespace

// A stream counts as looping because it has no length to end at; a one-shot plays once even when
// its source loops.
bool AudioPlayback::Loops() const {
    return stream != nullptr || (!oneShot && source && source->Loop());
}

AudioDevice::AudioDevice(World& world) : world_(world), settings_(Defaults()) {
    Open();
    frameHandler_ = world_.frameEnded.Add([this] { Update(world_.GetTime().unscaledDeltaTime); });
}

AudioDevice::~AudioDevice() {
    world_.frameEnded.Remove(frameHandler_);
    for (const auto& playback : playbacks_)
        if (playback->source && !playback->oneShot) {
            // With both pointers null, a source that outlives the device no longer reaches for it.
            playback->source->main_ = nullptr;
            playback->source->device_ = nullptr;
        }
    for (AudioListener* listener : listeners_) listener->device_ = nullptr;
}

void AudioDevice::SetDefaultSettings(const AudioSettings& settings) {
    Defaults() = settings;
}

AudioSettings AudioDevice::DefaultSettings() {
    return Defaults();
}

void AudioDevice::Reopen(const AudioSettings& settings) {
    settings_ = settings;
    Open();
    // Open left every sound without a voice, so those that win one start again from their kept
    // time. Levels are computed first because starting a voice passes them on.
    ComputeVoices();
    ShareVoices();
}

void AudioDevice::Open() {
    for (const auto& playback : playbacks_) playback->voice = -1;
    output_.reset();
    mode_ = AudioOutputMode::Silent;
    if (settings_.mode != AudioOutputMode::Silent) {
        std::string error;
        output_ = OpenAlOutput::Open(settings_, error);
        if (output_)
            mode_ = settings_.mode;
        else
            Log::Info("Sound: " + error + "; playing silently");
    }
    // Slots exist in silent mode too, so ranking and voice counts work alike; an output's own
    // count replaces the one asked for.
    voices_.assign(static_cast<std::size_t>(output_ ? output_->VoiceCount() : std::max(settings_.voiceCount, 0)), Voice{});
    if (output_) {
        output_->SetGain(volume_);
        output_->SetPaused(paused_);
    }
}

int AudioDevice::VoicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return voice.playback != nullptr; }));
}

void AudioDevice::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (output_) output_->SetGain(volume_);
}

void AudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (output_) output_->SetPaused(paused);
}

int AudioDevice::OutputChannels() const {
    return output_ ? output_->Channels() : std::clamp(settings_.channels, 1, 2);
}

int AudioDevice::OutputSampleRate() const {
    return output_ ? output_->SampleRate() : settings_.sampleRate;
}

void AudioDevice::Update(float realSeconds) {
    if (paused_) return;
    Advance(std::max(realSeconds, 0.f));
    // Ended and paused sounds must give up their slots before ShareVoices, which counts on slots
    // being held by ranked sounds alone.
    DropFinished();
    ComputeVoices();
    ShareVoices();
    PumpStreams();
    if (output_) output_->ForgetUnusedBuffers();
}

void AudioDevice::Advance(float realSeconds) {
    for (const auto& playback : playbacks_) {
        if (!playback->Wants()) continue;
        if (playback->fresh) {
            playback->fresh = false;
            continue;
        }
        const float rate = std::max(playback->source->Pitch() * playback->pitchScale, 0.f);
        playback->time += static_cast<double>(realSeconds) * rate;
        const double length = playback->Length();
        if (playback->stream || playback->time < length) continue;
        // A 2 s loop that reaches 5.3 s continues at 1.3 s, so a long frame may skip whole rounds.
        // A clip of zero length ends instead, since fmod by 0 gives NaN.
        if (playback->Loops() && length > 0.0) {
            playback->time = std::fmod(playback->time, length);
        } else {
            playback->playing = false;
            playback->time = 0.0;
        }
    }
}

void AudioDevice::DropFinished() {
    for (const auto& playback : playbacks_)
        if (!playback->Wants() && playback->voice >= 0) ReleaseVoice(*playback);
    // A source's main playback stays in the list after it ends, because main_ points to it and
    // Play uses it again.
    std::erase_if(playbacks_, [](const auto& playback) { return playback->oneShot && !playback->playing; });
}

void AudioDevice::ComputeVoices() {
    ListenerPose pose;
    if (listener_) pose = {listener_->Position(), listener_->Rotation(), listener_->Velocity()};
    for (const auto& playback : playbacks_) {
        if (!playback->Wants()) continue;
        const AudioSource& source = *playback->source;
        const float groups = source.Output() ? source.Output()->EffectiveGain() : mixer_.Master().Gain();
        playback->params = ComputeVoiceParams(source.Settings(), source.position_, source.velocity_, pose, groups, playback->volumeScale,
                                              playback->pitchScale);
    }
}

// Levels include the holder's bonus: a holder at 0.5 counts as 0.625, so a rival of equal priority
// must be louder than that to take its voice.
std::vector<AudioPlayback*> AudioDevice::RankPlaying() const {
    struct Rank {
        AudioPlayback* playback;
        int priority;
        float audibility;
    };
    std::vector<Rank> ranks;
    for (const auto& playback : playbacks_)
        if (playback->Wants())
            ranks.push_back(
                {playback.get(), playback->source->Priority(), playback->params.gain * (playback->voice >= 0 ? HOLDER_BONUS : 1.f)});
    std::sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
        // Priority outweighs loudness: a sound of priority 0 beats a louder one of 128. Begin
        // gives out distinct sequence numbers, so the last test leaves no ties.
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.audibility != b.audibility) return a.audibility > b.audibility;
        return a.playback->sequence < b.playback->sequence;
    });
    std::vector<AudioPlayback*> ranked;
    ranked.reserve(ranks.size());
    for (const Rank& rank : ranks) ranked.push_back(rank.playback);
    return ranked;
}

void AudioDevice::ShareVoices() {
    const std::vector<AudioPlayback*> ranked = RankPlaying();
    const std::size_t granted = std::min(ranked.size(), voices_.size());
    // With 32 voices and 40 sounds, the last 8 go without. Releasing them before granting ensures
    // a free slot for each winner that has none.
    for (std::size_t i = granted; i < ranked.size(); ++i) ReleaseVoice(*ranked[i]);
    // The search resumes here for each new voice. It stays in range because there are at most
    // voices_.size() winners and the losers hold no slot.
    std::size_t freeSlot = 0;
    for (std::size_t i = 0; i < granted; ++i) {
        AudioPlayback& playback = *ranked[i];
        if (playback.voice < 0) {
            while (voices_[freeSlot].playback) ++freeSlot;
            StartVoice(playback, static_cast<int>(freeSlot));
        } else if (playback.seek) {
            StartVoice(playback, playback.voice);
        } else if (output_) {
            output_->Apply(playback.voice, playback.params, playback.Loops());
        }
        // Cleared for newly started voices as well, since StartVoice has already used the time;
        // otherwise the next frame would restart them.
        playback.seek = false;
    }
}

void AudioDevice::StartVoice(AudioPlayback& playback, int voice) {
    voices_[static_cast<std::size_t>(voice)].playback = &playback;
    playback.voice = voice;
    if (!output_) return;
    if (playback.stream)
        output_->PlayStream(voice, *playback.stream, playback.params);
    else
        output_->PlayClip(voice, playback.clip, playback.time, playback.Loops(), playback.params);
}

// Leaves time and playing alone, so a sound that merely lost its voice runs on virtually and can
// start again later from the right place. Does nothing for a sound without a voice.
void AudioDevice::ReleaseVoice(AudioPlayback& playback) {
    if (playback.voice < 0) return;
    voices_[static_cast<std::size_t>(playback.voice)].playback = nullptr;
    if (output_) output_->Stop(playback.voice);
    playback.voice = -1;
}

void AudioDevice::PumpStreams() {
    if (!output_) return;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (AudioPlayback* playback = voices_[i].playback; playback && playback->stream) {
            const std::shared_ptr<AudioStream> stream = playback->stream;  // the generator may stop its own source
            output_->Pump(static_cast<int>(i), *stream);
        }
}

bool AudioDevice::Render(std::span<float> out) {
    if (!output_ || !output_->IsLoopback()) {
        std::fill(out.begin(), out.end(), 0.f);
        return false;
    }
    int slice = RENDER_SLICE;
    // Refills happen between slices, so a slice is no longer than the shortest buffer among the
    // streams with a voice: 1000 frames at 256 are mixed as 256, 256, 256 and 232. The floor of 1
    // keeps the loop moving if bufferFrames is 0.
    for (const Voice& voice : voices_)
        if (voice.playback && voice.playback->stream) slice = std::min(slice, std::max(voice.playback->stream->format.bufferFrames, 1));
    const auto channels = static_cast<std::size_t>(output_->Channels());
    const std::size_t frames = out.size() / channels;
    for (std::size_t done = 0; done < frames;) {
        const std::size_t count = std::min(frames - done, static_cast<std::size_t>(slice));
        output_->Render(out.data() + done * channels, static_cast<int>(count));
        done += count;
        PumpStreams();
    }
    // Values that do not fill a whole frame are silenced: 7 stereo values hold 3 frames and leave
    // 1.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(frames * channels), out.end(), 0.f);
    return true;
}

AudioPlayback& AudioDevice::Register(AudioSource& source) {
    // Held by unique_ptr so that main_ and the voice slots keep valid pointers while the vector
    // grows or shrinks.
    auto& playback = playbacks_.emplace_back(std::make_unique<AudioPlayback>());
    playback->source = &source;
    return *playback;
}

void AudioDevice::Unregister(AudioSource& source) {
    // Voices go first, since a slot would otherwise keep a pointer to a playback that the erase
    // destroys. The source's one-shots go along with its main playback.
    for (const auto& playback : playbacks_)
        if (playback->source == &source) ReleaseVoice(*playback);
    std::erase_if(playbacks_, [&](const auto& playback) { return playback->source == &source; });
    source.main_ = nullptr;
}

AudioPlayback& AudioDevice::StartOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale, float pitchScale) {
    auto& playback = playbacks_.emplace_back(std::make_unique<AudioPlayback>());
    playback->source = &source;
    playback->clip = std::move(clip);
    playback->volumeScale = volumeScale;
    playback->pitchScale = pitchScale;
    playback->oneShot = true;
    Begin(*playback);
    return *playback;
}

// Sets state and leaves the start of a voice to ShareVoices. Starting again takes a new sequence
// number, so the sound then ranks after equals that began earlier.
void AudioDevice::Begin(AudioPlayback& playback) {
    playback.time = 0.0;
    playback.playing = true;
    playback.paused = false;
    playback.fresh = true;
    playback.seek = true;
    playback.sequence = ++nextSequence_;
}

void AudioDevice::StopOneShots(const AudioSource& source) {
    for (const auto& playback : playbacks_)
        if (playback->source == &source && playback->oneShot) {
            ReleaseVoice(*playback);
            playback->playing = false;  // dropped at the frame's end, as the caller may be a stream's generator
        }
}

int AudioDevice::CountOneShots(const AudioSource& source) const {
    return static_cast<int>(std::count_if(playbacks_.begin(), playbacks_.end(), [&](const auto& playback) {
        return playback->source == &source && playback->oneShot && playback->playing;
    }));
}

void AudioDevice::SetListener(AudioListener* listener, bool active) {
    // Removing first avoids duplicates and makes a re-enabled listener the latest. With A then B
    // enabled, disabling B gives hearing back to A.
    std::erase(listeners_, listener);
    if (active) listeners_.push_back(listener);
    listener_ = listeners_.empty() ? nullptr : listeners_.back();
}

}  // namespace platform
