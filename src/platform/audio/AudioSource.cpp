/*
 * Plays one main sound, a clip or a generated stream, along with overlapping one-shots, by
 * changing playbacks that the device owns. Starting a sound here sets state, and the device gives
 * it a voice when it next shares them out. main_ is set by OnCreate and cleared by Unregister or
 * the device's destructor, so a non-null main_ implies a usable device_; the playing methods test
 * main_ before using either.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioPlayback.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

AudioSourceSettings Clamped(AudioSourceSettings settings) {
    settings.volume = std::clamp(settings.volume, 0.f, 1.f);
    settings.pitch = std::clamp(settings.pitch, 0.f, MAX_PITCH);
    settings.dopplerLevel = std::clamp(settings.dopplerLevel, 0.f, 5.f);
    settings.priority = std::clamp(settings.priority, 0, 256);
    settings.minDistance = std::max(settings.minDistance, 0.f);
    // Uses the minimum clamped just above, so the range cannot be inverted: a minimum of 10 and a
    // maximum of 5 become 10 and 10.
    settings.maxDistance = std::max(settings.maxDistance, settings.minDistance);
    settings.stereoPan = std::clamp(settings.stereoPan, -1.f, 1.f);
    settings.spatialBlend = std::clamp(settings.spatialBlend, 0.f, 1.f);
    settings.spread = std::clamp(settings.spread, 0.f, 360.f);
    return settings;
}

}  // namespace

AudioSource::~AudioSource() {
    // Unregister clears main_, so this does nothing when OnDestroy has already run.
    if (device_ && main_) device_->Unregister(*this);
}

AudioDevice& AudioSource::Device() {
    if (!device_) device_ = &GetWorld().GetService<AudioDevice>();
    return *device_;
}

void AudioSource::OnCreate() {
    settings_ = Clamped(settings_);
    main_ = &Device().Register(*this);
    FollowTransform(true);
}

void AudioSource::OnEnable() {
    FollowTransform(true);
    if (settings_.playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnLateFrame() {
    FollowTransform(false);
}

void AudioSource::OnDestroy() {
    if (device_ && main_) device_->Unregister(*this);
}

void AudioSource::FollowTransform(bool resetVelocity) {
    const Vec3 position = GetTransform().Position();
    const float deltaTime = GetWorld().GetTime().deltaTime;
    // The first position has no predecessor, and a jump while disabled is not movement, so both
    // start at zero velocity; a delta of 0 keeps the last one.
    if (resetVelocity || !hasPosition_)
        velocity_ = Vec3(0.f);
    else if (deltaTime > 0.f)
        velocity_ = (position - position_) / deltaTime;
    position_ = position;
    hasPosition_ = true;
}

void AudioSource::SetSettings(const AudioSourceSettings& settings) {
    settings_ = Clamped(settings);
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.f, 1.f);
}
void AudioSource::SetPitch(float pitch) {
    settings_.pitch = std::clamp(pitch, 0.f, MAX_PITCH);
}
void AudioSource::SetDopplerLevel(float level) {
    settings_.dopplerLevel = std::clamp(level, 0.f, 5.f);
}
void AudioSource::SetPriority(int priority) {
    settings_.priority = std::clamp(priority, 0, 256);
}
void AudioSource::SetMinDistance(float metres) {
    settings_.minDistance = std::max(metres, 0.f);
    settings_.maxDistance = std::max(settings_.maxDistance, settings_.minDistance);
}
void AudioSource::SetMaxDistance(float metres) {
    settings_.maxDistance = std::max(metres, settings_.minDistance);
}
void AudioSource::SetStereoPan(float pan) {
    settings_.stereoPan = std::clamp(pan, -1.f, 1.f);
}
void AudioSource::SetSpatialBlend(float blend) {
    settings_.spatialBlend = std::clamp(blend, 0.f, 1.f);
}
void AudioSource::SetSpread(float degrees) {
    settings_.spread = std::clamp(degrees, 0.f, 360.f);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // The main playback stops before its sound is replaced; one-shots play on.
    StopMain();
    clip_ = std::move(clip);
    stream_ = nullptr;
}

void AudioSource::SetGenerator(const AudioStreamFormat& format, AudioGenerator generator) {
    StopMain();
    clip_ = nullptr;
    stream_ = std::make_shared<AudioStream>(AudioStream{format, std::move(generator)});
}

void AudioSource::Play() {
    if (!main_ || !IsActiveAndEnabled() || (!clip_ && !stream_)) return;
    main_->clip = clip_;
    // Both are assigned, the null one too: a stream left from an earlier Play would otherwise be
    // chosen over the clip.
    main_->stream = stream_;
    device_->Begin(*main_);
}

void AudioSource::StopMain() {
    if (!main_) return;
    // Gives the voice back at once instead of waiting for the frame's end.
    device_->ReleaseVoice(*main_);
    main_->playing = false;
    main_->paused = false;
    main_->time = 0.0;
}

void AudioSource::Stop() {
    StopMain();
    if (main_) device_->StopOneShots(*this);
}

void AudioSource::Pause() {
    // Affects the main sound alone; one-shots play on. The time is kept, and the voice goes when
    // the device next runs DropFinished.
    if (main_ && main_->playing) main_->paused = true;
}

void AudioSource::UnPause() {
    if (main_ && main_->paused) {
        main_->paused = false;
        // Without this, a voice still held because no update came between would not be moved back
        // to the kept time.
        main_->seek = true;
    }
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale, float pitchScale) {
    if (!main_ || !clip || !IsActiveAndEnabled()) return;
    device_->StartOneShot(*this, std::move(clip), std::max(volumeScale, 0.f), std::clamp(pitchScale, 0.f, MAX_PITCH));
}

bool AudioSource::IsPlaying() const {
    return main_ && main_->Wants();
}

bool AudioSource::IsPaused() const {
    return main_ && main_->playing && main_->paused;
}

double AudioSource::Time() const {
    return main_ ? main_->time : 0.0;
}

void AudioSource::SetTime(double seconds) {
    if (!main_) return;
    // A stream has length 0 here, so a time set on it becomes 0.
    const double length = clip_ ? clip_->Length() : 0.0;
    main_->time = std::clamp(seconds, 0.0, length);
    main_->seek = true;
}

bool AudioSource::HasVoice() const {
    return main_ && main_->voice >= 0;
}

int AudioSource::OneShotCount() const {
    return main_ ? device_->CountOneShots(*this) : 0;
}

float AudioSource::Audibility() const {
    // The gain dates from the last ComputeVoices, so a sound just started shows an older value
    // until the next update.
    return main_ && main_->Wants() ? main_->params.gain : 0.f;
}

}  // namespace platform
