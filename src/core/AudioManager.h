#pragma once

#include <array>
#include <string_view>

#include "core/SoundNames.h"
#include "core/VOQSingleton.h"
#include "platform/math/Curve.h"

namespace platform {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class Playlist;
}  // namespace platform

/// The game's one entry point for sound.
///
/// Maps the player's two volume settings (0..100) onto the mixer's "Music" and effects
/// levels through `AudioCurve`, plays and stops the named sounds (`SoundNames`, each the
/// sound group of that name in the world's `SoundGroupRegistry`), runs the menu music
/// (the clips of the group "RoomsMusicLoops", which start by themselves on the first
/// frame) and fades the race's effects and cars in and out around a race. The mixer is
/// laid out by `GameAudioMixer`: the race fade never touches the screens' sounds.
///
/// Lives on the persistent scene for the whole run. Registers on first `Instance()`
/// lookup, not at creation. Its first frame follows the preferences manager's, whose
/// volumes it applies and saves. Main thread only.
class AudioManager : public VOQSingleton<AudioManager> {
public:
    static constexpr float MIN_VALUE = 0.f;    ///< quietest volume setting
    static constexpr float MAX_VALUE = 100.f;  ///< loudest volume setting
    static constexpr std::string_view SFX_BUS_PARAMETER_NAME = "SFX";
    static constexpr std::string_view VEHICLE_BUS_PARAMETER_NAME = "VehicleSounds";
    static constexpr std::string_view ROOM_MUSIC_PLAYLIST_NAME = "RoomsMusicLoops";
    static constexpr float TIME_TO_FADE_MENU_MUSIC = 5.f;      ///< s of real time
    static constexpr float TIME_TO_FADE_VEHICLE_SOUNDS = 4.f;  ///< s of game time
    /// Volume setting assumed when neither the preferences nor the saved keys hold one.
    static constexpr float DEFAULT_VOLUME = 50.f;

    /// Maps a volume fraction 0..1 to a mixer fraction 0..1 (0 is -80 dB, 1 is 0 dB).
    platform::Curve AudioCurve = DefaultAudioCurve();
    /// The mixer driven; the world's own when left empty at creation.
    platform::AudioMixer* AudioMixerInstance = nullptr;

    /// About 1 + 0.25·log10(x), clamped to 0..1: the gain follows the fraction, so half
    /// volume sounds like half, about -6 dB.
    static platform::Curve DefaultAudioCurve();
    /// -80 + 80·curve(value / 100), `value` clamped to 0..100; in dB.
    static float LevelOf(const platform::Curve& curve, float value);
    float LevelOf(float value) const { return LevelOf(AudioCurve, value); }

    /// Saves `value` under "MUSIC_VOLUME_KEY" and sets "Music" to its level.
    void SetMusicVolume(float value);
    /// Saves `value` under "SFX_VOLUME_KEY" and sets the screens' sounds, the race effects
    /// and the cars to its level.
    void SetSFXVolume(float value);

    /// Plays the named sound once, at full volume.
    void PlaySound(SoundNames name);
    /// At once for a delay of 0 s or less, else after `delay` s of game time.
    void PlaySoundWithDelay(SoundNames name, float delay);
    /// Stops every playing instance of the named sound.
    void StopSound(SoundNames name);

    /// True silences the race effects and cars (-80 dB) until it is called with false, which
    /// gives them the level of the current effects preference again, or hands them back to
    /// the race fade that the pause held.
    void PauseSFXBus(bool pause);
    /// Starts a `TIME_TO_FADE_VEHICLE_SOUNDS` fade of "SFX" and "VehicleSounds": in from
    /// silence to the effects setting's level, or out from it to at most -60 dB. A new
    /// call restarts the fade; the last level stays when it ends.
    void FadeVehicleSounds(bool fadeOut);
    bool IsFadingVehicleSounds() const { return fading_; }

    /// Switches the menu music on or off over `TIME_TO_FADE_MENU_MUSIC`; off keeps the
    /// playlist running silently. A call that matches the current state does nothing.
    void PlayMusic(bool state);
    bool IsMusicOn() const { return musicPlaying_; }
    /// The music's playlist; null before the first frame.
    platform::Playlist* MusicPlaylist() const { return playlist_; }
    /// 0..1: the playlist's volume right now.
    float MusicFadeLevel() const;

    /// The group every car's sounds play through.
    platform::AudioMixerGroup* SFXVehicleChannel() const;
    /// The group the named sound plays through.
    platform::AudioMixerGroup* OutputOf(SoundNames name) const;

protected:
    int ExecutionOrder() const override { return 100; }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    static constexpr int SOUND_COUNT = 34;

    platform::AudioSource* SourceOf(SoundNames name) const;
    bool StartPlaylist();
    void SetLevel(std::string_view parameter, float decibels);
    float SavedVolume(std::string_view key) const;
    void SaveVolume(std::string_view key, float value);
    float PreferredSFXVolume() const;
    float PreferredMusicVolume() const;
    void StepMusicFade(float realSeconds);
    void StepVehicleFade(float seconds);

    std::array<platform::AudioSource*, SOUND_COUNT> sources_{};
    platform::Playlist* playlist_ = nullptr;
    bool musicPlaying_ = true;
    float musicFrom_ = 1.f;  ///< playlist volume when the music fade began
    float musicTo_ = 1.f;
    float musicFadeTime_ = TIME_TO_FADE_MENU_MUSIC;  ///< s since the music fade began; done at the full time

    float storedSfxLevel_ = 0.f;  ///< dB, target of the vehicle fade
    bool fading_ = false;
    bool fadeOut_ = false;
    bool sfxPaused_ = false;  ///< the race's groups are held silent
    float fadeTime_ = 0.f;    ///< s since the vehicle fade began
};
