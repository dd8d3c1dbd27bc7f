/*
 * Turns the player's volume settings into mixer levels, plays sounds by name and runs two timed
 * fades, one for the music and one for the race's sounds. `OnCreate` configures the mixer before
 * it builds the sources and the playlist, whose outputs are groups of that mixer, and the first
 * frame applies the preferred volumes. `PlayMusic` and `FadeVehicleSounds` only set up a fade;
 * `OnLateFrame` carries it forward. The race's effects and vehicle levels are written by the
 * volume setter, the pause and the fade alike, with `sfxPaused_` and `fading_` deciding whether a
 * fade may write.
 */
#include "core/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameAudioMixer.h"
#include "core/GameConstants.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Playlist.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/KeyValueStore.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

/// Sounds of the race world itself; they fade with the race. Everything else belongs
/// to the screens and keeps the effects setting whatever a race left behind.
bool IsRaceSound(SoundNames name) {
    // This choice sets both the source's priority and its mixer group. A name not listed counts as
    // an interface sound, so a new race sound has to be added here to fade and fall silent with
    // the race.
    switch (name) {
        case SoundNames::crowd:
        case SoundNames::engineloopMidget:
        case SoundNames::hitcar:
        case SoundNames::hitwall:
        case SoundNames::skidlong:
            return true;
        default:
            return false;
    }
}

float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

}  // namespace

platform::Curve AudioManager::DefaultAudioCurve() {
    // Keys on 1 + 0.25·log10(x) with its exact slopes; log-spaced, because the curve bends
    // hardest near silence. It reaches 0 at x = 1e-4, and holds 0 below.
    constexpr float POINTS[] = {1e-4f, 3e-4f, 1e-3f, 3e-3f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.35f, 0.5f, 0.7f, 1.f};
    // The first key pins x = 0 to silence with flat slopes.
    std::vector<platform::Curve::Key> keys{{0.f, 0.f, 0.f, 0.f}};
    for (const float x : POINTS) {
        // The derivative of 0.25·log10(x) is 0.25 / (x·ln 10). At x = 0.1 the value is 0.75 and
        // the slope about 1.086.
        const float slope = 0.25f / (x * std::log(10.f));
        // The first point arrives with slope 0, so the stretch from 0 up to 1e-4 stays flat
        // instead of dipping below zero.
        keys.push_back({x, 1.f + 0.25f * std::log10(x), x == POINTS[0] ? 0.f : slope, slope});
    }
    return platform::Curve(std::move(keys));
}

// The setting becomes a fraction of its range, the curve bends it, and the result is spread over
// the mixer's range. With the default curve a fraction of 0.1 lands three quarters of the way up.
// Settings outside the range are clamped to its ends.
float AudioManager::LevelOf(const platform::Curve& curve, float value) {
    const float fraction = std::clamp((value - MIN_VALUE) / (MAX_VALUE - MIN_VALUE), 0.f, 1.f);
    const float range = GameConstants::MIXER_MAX_VALUE - GameConstants::MIXER_MIN_VALUE;
    return GameConstants::MIXER_MIN_VALUE + range * curve.Evaluate(fraction);
}

void AudioManager::OnCreate() {
    // Registered by the first lookup, as the other late managers are; the base's step is not run.
    if (!AudioMixerInstance) AudioMixerInstance = &GetWorld().GetService<platform::AudioDevice>().Mixer();
    ComponentHelpers::CheckReferenceSet(this, AudioMixerInstance);
    GameAudioMixer::Configure(*AudioMixerInstance);

    // Each source sits at its enum value, which is how `SourceOf` finds it, so the enum must run
    // from 0 without gaps up to `SOUND_COUNT`.
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const auto name = static_cast<SoundNames>(i);
        platform::AudioSourceSettings settings;
        settings.spatialBlend = 0.f;
        settings.dopplerLevel = 0.f;
        settings.priority = IsRaceSound(name) ? 64 : 16;
        settings.output = OutputOf(name);
        sources_[static_cast<std::size_t>(i)] = &Owner().AddComponent<platform::AudioSource>(settings);
    }

    platform::PlaylistSettings music;
    // The loops carry their own soft ends, so they follow one another without a dip.
    music.fadeInSeconds = 0.f;
    music.fadeOutSeconds = 0.f;
    music.crossfadeSeconds = 1.f;
    music.loop = true;
    platform::SceneObject& holder = GetWorld().CreateObject(std::string(ROOM_MUSIC_PLAYLIST_NAME), Owner());
    playlist_ = &holder.AddComponent<platform::Playlist>(music);
    playlist_->SetOutput(&GameAudioMixer::Group(*AudioMixerInstance, GameAudioMixer::MUSIC_GROUP));
}

void AudioManager::OnFirstFrame() {
    SetMusicVolume(PreferredMusicVolume());
    SetSFXVolume(PreferredSFXVolume());
    // Music may have been asked for before the first frame.
    if (musicPlaying_) StartPlaylist();
}

void AudioManager::OnLateFrame() {
    const platform::Time& time = GetWorld().GetTime();
    // Tries again each frame while music is wanted, which covers a start that failed because the
    // clips were not registered yet.
    if (musicPlaying_ && playlist_ && !playlist_->IsPlaying()) StartPlaylist();
    // Real time lets the music fade while a pause has frozen the game clock; the race fade below
    // runs on game time and stands still with it.
    StepMusicFade(time.unscaledDeltaTime);
    StepVehicleFade(time.deltaTime);
}

// ---- volumes ----

void AudioManager::SetMusicVolume(float value) {
    SaveVolume(GameConstants::MUSIC_VOLUME_KEY, value);
    SetLevel(GameAudioMixer::MUSIC_PARAMETER, LevelOf(value));
}

// One setting drives three levels: the interface's, the effects' and the vehicles'. The value is
// also written to the store, even when it was just read from the preferences.
void AudioManager::SetSFXVolume(float value) {
    SaveVolume(GameConstants::SFX_VOLUME_KEY, value);
    const float level = LevelOf(value);
    SetLevel(GameAudioMixer::INTERFACE_PARAMETER, level);
    SetLevel(SFX_BUS_PARAMETER_NAME, level);
    SetLevel(VEHICLE_BUS_PARAMETER_NAME, level);
}

// Silences the race's effects and vehicle groups but not the interface group, so the pause screen
// keeps its sounds.
void AudioManager::PauseSFXBus(bool pause) {
    sfxPaused_ = pause;
    if (!pause) {
        // A race fade that was under way takes the race's groups on from where it stood.
        if (fading_) {
            // A step of zero seconds writes the level for the time already reached. It works only
            // because `sfxPaused_` was cleared first; otherwise the step would return early.
            StepVehicleFade(0.f);
            return;
        }
        SetSFXVolume(PreferredSFXVolume());
        return;
    }
    SetLevel(SFX_BUS_PARAMETER_NAME, GameConstants::MIXER_MIN_VALUE);
    SetLevel(VEHICLE_BUS_PARAMETER_NAME, GameConstants::MIXER_MIN_VALUE);
}

void AudioManager::SetLevel(std::string_view parameter, float decibels) {
    if (AudioMixerInstance && !AudioMixerInstance->SetFloat(std::string(parameter), decibels))
        VOQDebug::LogWarningFormat("Audio: the mixer has no parameter '{0}'", std::string(parameter));
}

// The default serves both a missing key and a missing store.
float AudioManager::SavedVolume(std::string_view key) const {
    PersistentData* data = GetWorld().FindService<PersistentData>();
    platform::KeyValueStore* values = data ? data->KeyValues() : nullptr;
    return values ? values->GetFloat(key, DEFAULT_VOLUME) : DEFAULT_VOLUME;
}

void AudioManager::SaveVolume(std::string_view key, float value) {
    PersistentData* data = GetWorld().FindService<PersistentData>();
    if (platform::KeyValueStore* values = data ? data->KeyValues() : nullptr) {
        values->SetFloat(key, value);
        values->Save();
    }
}

// The preferences take precedence; the store is read only while there is no preferences manager.
float AudioManager::PreferredSFXVolume() const {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.SFXVolume : SavedVolume(GameConstants::SFX_VOLUME_KEY);
}

float AudioManager::PreferredMusicVolume() const {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.MusicVolume : SavedVolume(GameConstants::MUSIC_VOLUME_KEY);
}

// ---- named sounds ----

platform::AudioMixerGroup* AudioManager::OutputOf(SoundNames name) const {
    if (!AudioMixerInstance) return nullptr;
    return &GameAudioMixer::Group(*AudioMixerInstance, IsRaceSound(name) ? GameAudioMixer::SFX_GROUP : GameAudioMixer::INTERFACE_GROUP);
}

platform::AudioMixerGroup* AudioManager::SFXVehicleChannel() const {
    return AudioMixerInstance ? AudioMixerInstance->FindGroup(std::string(GameAudioMixer::VEHICLE_GROUP)) : nullptr;
}

platform::AudioSource* AudioManager::SourceOf(SoundNames name) const {
    const auto index = static_cast<std::size_t>(name);
    // A negative number becomes a huge index in the cast, so this one test rejects both ends.
    return index < sources_.size() ? sources_[index] : nullptr;
}

void AudioManager::PlaySound(SoundNames name) {
    platform::AudioSource* source = SourceOf(name);
    if (!source) {
        VOQDebug::LogWarningFormat("Audio: no sound numbered {0}", static_cast<int>(name));
        return;
    }
    // The enum's name is the key into the sound group registry, so a renamed value needs its group
    // renamed too.
    const std::string group = EnumHelpers::Name(name);
    if (!GetWorld().GetService<platform::SoundGroupRegistry>().PlayOn(group, *source))
        VOQDebug::LogWarningFormat("Audio: the sound '{0}' has no clips", group);
}

// A delay of zero or less plays at once. `StopSound` does not cancel a delayed sound that is still
// waiting.
void AudioManager::PlaySoundWithDelay(SoundNames name, float delay) {
    if (delay <= 0.f) {
        PlaySound(name);
        return;
    }
    GetWorld().GetScheduler().CallDelayed(*this, delay, [this, name] { PlaySound(name); });
}

void AudioManager::StopSound(SoundNames name) {
    if (platform::AudioSource* source = SourceOf(name)) source->Stop();
}

// ---- music ----

bool AudioManager::StartPlaylist() {
    if (!playlist_) return false;
    if (playlist_->Clips().empty())
        if (const platform::SoundGroup* loops =
                GetWorld().GetService<platform::SoundGroupRegistry>().Find(std::string(ROOM_MUSIC_PLAYLIST_NAME)))
            playlist_->SetClips(loops->clips);
    if (!playlist_->IsPlaying()) playlist_->Play(0);
    return playlist_->IsPlaying();
}

void AudioManager::PlayMusic(bool state) {
    // Repeating the current state would otherwise restart the fade.
    if (state == musicPlaying_) return;
    musicPlaying_ = state;
    if (state) StartPlaylist();
    // Starting from the present volume avoids a jump when a fade is reversed: switched back on at
    // 0.4, the music rises from 0.4 to 1 over the full fade time. Fading out ends at volume 0 and
    // leaves the playlist running.
    musicFrom_ = MusicFadeLevel();
    musicTo_ = state ? 1.f : 0.f;
    musicFadeTime_ = 0.f;
}

float AudioManager::MusicFadeLevel() const {
    return playlist_ ? playlist_->Settings().volume : 0.f;
}

void AudioManager::StepMusicFade(float realSeconds) {
    if (!playlist_ || musicFadeTime_ >= TIME_TO_FADE_MENU_MUSIC) return;
    // Capping the time makes the last step land exactly on the target, after which the test above
    // ends the fade.
    musicFadeTime_ = std::min(musicFadeTime_ + realSeconds, TIME_TO_FADE_MENU_MUSIC);
    platform::PlaylistSettings settings = playlist_->Settings();
    settings.volume = Lerp(musicFrom_, musicTo_, musicFadeTime_ / TIME_TO_FADE_MENU_MUSIC);
    playlist_->SetSettings(settings);
}

// ---- race fade ----

void AudioManager::FadeVehicleSounds(bool fadeOut) {
    // The target level is worked out once, from the stored setting, so a volume changed during the
    // fade does not alter it. Without a store or a saved value the setting counts as 0.
    fadeTime_ = 0.f;
    fadeOut_ = fadeOut;
    fading_ = true;
    PersistentData* data = GetWorld().FindService<PersistentData>();
    platform::KeyValueStore* values = data ? data->KeyValues() : nullptr;
    const float setting = values ? values->GetFloat(GameConstants::SFX_VOLUME_KEY, 0.f) : 0.f;
    const float fraction = std::clamp(setting / MAX_VALUE, 0.f, 1.f);
    // Like `LevelOf`, but with the effects' own upper limit.
    storedSfxLevel_ = GameConstants::MIXER_MIN_VALUE +
                      (GameConstants::SFX_MIXER_MAX_VALUE - GameConstants::MIXER_MIN_VALUE) * AudioCurve.Evaluate(fraction);
}

void AudioManager::StepVehicleFade(float seconds) {
    // The pause holds the race's groups silent: a fade waits for it to end.
    if (!fading_ || sfxPaused_) return;
    fadeTime_ += seconds;
    const float t = std::clamp(fadeTime_ / TIME_TO_FADE_VEHICLE_SOUNDS, 0.f, 1.f);
    // A fade-out never raises the sound: if the stored level is already below the fade-out value,
    // `min` keeps it where it is. A fade-in starts from the mixer's minimum, whatever the level
    // was before.
    const float level = fadeOut_ ? Lerp(storedSfxLevel_, std::min(storedSfxLevel_, GameConstants::MIXER_FADEOUT_VALUE), t)
                                 : Lerp(GameConstants::MIXER_MIN_VALUE, storedSfxLevel_, t);
    SetLevel(SFX_BUS_PARAMETER_NAME, level);
    SetLevel(VEHICLE_BUS_PARAMETER_NAME, level);
    // Cleared only after the final level has been written.
    if (t >= 1.f) fading_ = false;
}
