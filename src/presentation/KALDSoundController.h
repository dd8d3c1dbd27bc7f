#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Event.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/scene/Component.h"

class KALDCarControllInput;
class KALDDrivetrain;
class KALDWheel;

/// A car's own sound component: one audio source per sound, made as children of the car
/// on its first frame and announced on `OnAudioSourceCreated`, so that whoever routes the
/// race's sound can set their mixer group.
///
/// Each frame it sets pitch and volume of the continuous sounds from the car's input hub
/// (speed, slip, surface flags, brake) and, where the car has one, its own engine model
/// (`KALDDrivetrain`), plays the tyre bumps, and then runs the extra clips: each with its
/// own source, pitch and volume rule and the events it plays on. The event flags are
/// written by the AI driver (overtaking, avoiding, race end), the standings keeper (the
/// followed car, the race position) and this component (braking, shifting, crash...);
/// the short-lived ones are cleared at the end of every frame.
///
/// A sound whose clip is not set has no source, and its step is skipped. Without an
/// engine model the engine, turbo, blow-off, start and gear sounds stay silent. While the
/// game's time stands still the continuous sounds are silenced and nothing else runs.
/// The standard sources are not positional (spatial blend 0): give their clips only to
/// the car the player hears from up close. Main thread only.
class KALDSoundController : public platform::Component {
public:
    enum class KALDAudioEvents {
        None = 0,
        Overtake = 1,
        OvertakeLeft = 2,
        OvertakeRight = 3,
        Braking = 4,
        Avoiding = 5,
        AvoidingLeft = 6,
        AvoidingRight = 7,
        Backfire = 8,
        Scratch = 9,
        TurboBlowoff = 10,
        StartEngine = 11,
        Physic_Material = 12,
        Crash = 13,
        Shifting = 14,
        WinningRace = 15,
        LossingRace = 16,
        PlaceOnRace = 17,
        Nitro = 18,
        shiftingUp = 19,
        shiftingDown = 20,
    };
    enum class KALDAudioPitchOptions {
        None = 0,
        RpmDependent = 1,
        SpeedDependent = 2,
        ThrottleDependent = 3,
        Randomized = 4,
        Tire_Grip_n_Force = 5
    };
    enum class KALDAudioVolumeOptions { None = 0, RpmDependent = 1, SpeedDependent = 2, ThrottleDependent = 3, Tire_Grip_n_Force = 4 };
    /// Which state of a named input counts as pressed.
    enum class KALDButtonEvents { GetButtonUp = 0, GetButton = 1, GetButtonDown = 2 };

    /// One extra clip: its source settings, pitch and volume rules and the events it plays on.
    struct KALDAudioClips {
        platform::AudioClipPtr audio;
        std::vector<platform::AudioClipPtr> multipleAudioClips;  ///< kept for the template; no behaviour reads it
        platform::Handle<platform::AudioSource> source;          ///< made at the first frame
        float volume = 1.f;                                      ///< for volume option None
        float volumeMultiplier = 1.f;                            ///< of the Tire_Grip_n_Force volume
        float pitch = 1.f;                                       ///< for pitch option None
        float minPitch = 1.f, maxPitch = 1.f;                    ///< base and range
        float minVol = 1.f, maxVol = 1.f;                        ///< base and range
        float volMinSpeed = 0.f, volMaxSpeed = 100.f;            ///< m/s of the speed-dependent volume
        float pitchMinSpeed = 0.f, pitchMaxSpeed = 100.f;        ///< m/s; no behaviour reads them
        bool loop = false;                                       ///< a looped clip is never played by its events
        bool play = false;
        bool playWhenCreated = false;
        bool randomClips = false;  ///< no behaviour reads it
        bool bypassEffects = false;
        int priority = 128;
        float dopplerLevel = 1.f;
        float maxDistance = 500.f, minDistance = 1.f;  ///< m
        float pan = 0.f;                               ///< -1..1
        float panLevel = 1.f;                          ///< spatial blend: 1 is fully positional
        float spread = 0.f;                            ///< degrees
        platform::AudioRollOff rolloffMode = platform::AudioRollOff::Logarithmic;
        std::string audioName = "audioClip";  ///< the source's name after "audio"
        bool onOffManualCtrl = false;         ///< event None is driven by the named input
        std::string onOffInput;
        bool isSwitch = false;  ///< the input toggles the clip
        int numberOfPlaysPerEvent = 1;
        int numberOfTimesPlayed = 0;  ///< since the event came up
        int endRacePlaceNumber = 0;   ///< the race position of PlaceOnRace
        float lastTimePlayed = 0.f;   ///< s of game time
        bool isTimeInterval = false;
        bool isPerNumberOfPlays = false;
        float timeInterval = 0.f;  ///< s
        std::string materialName;  ///< physics material of Physic_Material
        bool isTouchingMaterial = false;
        bool playIfImCurrentCar = false;  ///< events count only on the followed car
        float lastimeButtonPress = 0.f;   ///< s of game time
        std::vector<KALDAudioEvents> events;
        KALDAudioPitchOptions pitchOpt = KALDAudioPitchOptions::None;
        KALDAudioVolumeOptions volOpt = KALDAudioVolumeOptions::None;
        bool playOneShot = false;  ///< the manual control plays one-shots
        float rate = 0.2f;         ///< s between manual one-shots
        bool engineDependent = false;
        KALDButtonEvents buttonEvents = KALDButtonEvents::GetButton;
        bool useCurves = false;
        std::optional<platform::Curve> rpmPitch, rpmVol, throttleVol, gripSpeedVol, gripSpeedPitch, tireForceVol, tireForcePitch;
    };

    /// Raised right after each audio source the component creates for its car.
    static inline platform::Event<platform::AudioSource&> OnAudioSourceCreated;

    platform::AudioClipPtr engine, skid, turbo, blowOffValve, gears, gravel;
    platform::AudioClipPtr crashLowSpeedSound;
    float crashLowVolume = 1.f;
    platform::AudioClipPtr crashHighSpeedSound;
    float crashHighVolume = 1.f;
    platform::AudioClipPtr backFire;
    float crashTime = 0.2f;  ///< s between two crash sounds at least
    float lastCrashTime = 0.f, backFireTime = 0.f, lastBackFireTime = 0.f;
    bool blowedOff = false;  ///< a blow-off played and the throttle has not reopened since
    platform::AudioClipPtr startEngine;
    float startEngineVolume = 1.f;
    bool startedEngine = false;
    platform::AudioClipPtr tireBump;
    float timeBetweenBumps = 0.1f;  ///< s between two bumps of one wheel at least
    float engineVolumeMultiplier = 1.f, skidVolumeMultiplier = 1.f, turboVolumeMultiplier = 1.f, blowOffValveVolumeMultiplier = 1.f,
          gearsVolumeMultiplier = 1.f, gravelVolumeMultiplier = 1.f, backFireVolumeMultiplier = 1.f, tireBumpVolumeMultiplier = 1.f;
    float tireBumpSensitivity = 10.f;  ///< no behaviour reads it
    platform::AudioClipPtr wind;
    float windPitchRatio = 1.f, windVolume = 1.f;
    platform::AudioClipPtr breakSound;
    float breakSoundVolume = 1.f;
    platform::AudioClipPtr grass;
    float grassVolume = 1.f;
    float grassMinPitch = 0.5f, grassMaxPitch = 1.f, grassMinVol = 0.5f, grassMaxVol = 1.f;
    float gravelMinPitch = 0.5f, gravelMaxPitch = 1.f, gravelMinVol = 0.5f, gravelMaxVol = 1.f;
    float skidMinPitch = 0.8f, skidMaxPitch = 1.1f;
    float engineMinPitch = 0.5f, engineMaxPitch = 1.3f;
    float turboMinPitch = 0.5f, turboMaxPitch = 0.5f, turboMinVol = 0.3f, turboMaxVol = 0.6f;
    platform::AudioClipPtr scratch;
    float scratchVolume = 0.f;  ///< 0..1, the scratch's level; nothing raises it yet
    float scratchVolumeMultiplier = 1.f, scratchMinPitch = 0.8f, scratchMaxPitch = 1.1f;
    float speedRatio = 0.f;  ///< speed over top speed, refreshed each frame
    platform::AudioClipPtr policeSiren;
    float policeSirenVolume = 1.f;
    float masterVolume = 1.f;  ///< on every volume

    std::vector<KALDAudioClips> extraAudioClips;
    // Event flags: the AI driver writes the overtaking, avoiding and race-end ones, the
    // standings keeper `currentCar` and `racePosition`, this component the rest.
    bool backfire = false, startingEngine = false;
    bool avoiding = false, avoidingLeft = false, avoidingRight = false;
    bool overtaking = false, overtakingLeft = false, overtakingRight = false;
    bool shifting = false, braking = false, scratching = false, turboBlowingOff = false, collision = false;
    bool raceEnded = false;
    bool currentCar = false;                   ///< the followed car's (standings keeper, every frame)
    int racePosition = 0;                      ///< the car's race position (standings keeper, on each change)
    std::vector<int> audioWithMaterialsIndex;  ///< positions in `extraAudioClips` of the Physic_Material clips

    bool isSkid = false;  ///< the skid sound is in use
    float backFireDopplerLevel = 1.f, gearsDopplerLevel = 1.f, tireBumpsDopplerLevel = 1.f, blowOffDopplerLevel = 1.f;
    float skidEffectsThreshold = 0.3f, skidEffectsSensitivity = 0.07f;

    platform::AudioSource* GetCrashSource() const { return carAudio.Get(); }
    platform::AudioSource* GetEngineSource() const { return engineSource.Get(); }
    platform::AudioSource* GetSkidSource() const { return skidSource.Get(); }
    platform::AudioSource* GetTurboSource() const { return turboSource.Get(); }
    platform::AudioSource* GetBlowOffValveSource() const { return blowOffValveSource.Get(); }
    platform::AudioSource* GetGearsSource() const { return gearsSource.Get(); }
    platform::AudioSource* GetGravelSource() const { return gravelSource.Get(); }
    platform::AudioSource* GetBackFireSource() const { return backFireSource.Get(); }
    platform::AudioSource* GetStartEngineSource() const { return startEngineSource.Get(); }
    platform::AudioSource* GetWindSource() const { return windSource.Get(); }
    platform::AudioSource* GetBrakeSource() const { return breakSoundSource.Get(); }
    platform::AudioSource* GetGrassSource() const { return grassSource.Get(); }
    platform::AudioSource* GetScratchSource() const { return scratchSource.Get(); }
    platform::AudioSource* GetPoliceSirenSource() const { return policeSirenSource.Get(); }
    const std::vector<platform::Handle<platform::AudioSource>>& GetTireBumpSource() const { return tireBumpSource; }
    /// 0..1: the wheels' mean share of their load that their forces take.
    float tiresForce() const { return _tiresForce; }

    /// Plays the start clip once at `masterVolume` × `startEngineVolume`.
    void StartEngineSound();
    /// Needs both crash clips; at most once per `crashTime`. A factor above 0.9 plays the
    /// high-speed clip at (factor × 0.5 + 0.5) × `crashHighVolume`, any other the low-speed
    /// one at `crashLowVolume` × factor.
    void Crash(float volumeFactor);
    /// Needs the backfire clip and the car's own engine model; at most once per the clip's length.
    void BackFire();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::Handle<platform::AudioSource> carAudio;  ///< the crash source
    platform::Handle<platform::AudioSource> engineSource, skidSource, turboSource, blowOffValveSource, gearsSource, gravelSource,
        backFireSource, startEngineSource, windSource, breakSoundSource, grassSource, scratchSource, policeSirenSource;
    std::vector<platform::Handle<platform::AudioSource>> tireBumpSource;
    std::vector<float> lastTireBumpTime;
    platform::Handle<KALDCarControllInput> car;
    platform::Handle<KALDDrivetrain> drivetrain;
    float _tiresForce = 0.f;
    std::vector<bool> buttonHeld_;      ///< per extra clip: its named input was held last frame
    platform::Random random_{0x50D5u};  ///< the sound's own: the race's numbers stay untouched

    platform::AudioSource* CreateAudioSource(const platform::AudioClipPtr& clip, bool loop, float volume, bool play, bool playWhenCreated,
                                             bool noAudioClip, const std::string& name, platform::Vec3 localPosition = platform::Vec3(0.f),
                                             platform::Quat localRotation = platform::math::Identity());
    float Now() const;
    void Silence();
    // KALDSoundControllerContinuous.cpp
    void CreateStandardSources();
    void StepContinuous();
    void StepEngine(const KALDDrivetrain& model);
    void StepSurface(const platform::AudioClipPtr& clip, platform::AudioSource* source, bool flag, float minPitch, float maxPitch,
                     float minVol, float maxVol, float multiplier);
    void StepTurboAndBlowOff(KALDDrivetrain& model);
    void StepTireBumps();
    void StepBrakeWindSiren();
    // KALDSoundControllerEvents.cpp
    void CreateExtraSources();
    void TouchMaterials(const KALDWheel& wheel);
    void StepExtraClips();
    void StepClipPitchVolume(KALDAudioClips& clip, platform::AudioSource& source);
    void StepClipEvents(std::size_t index, KALDAudioClips& clip, platform::AudioSource& source);
    void StepManual(std::size_t index, KALDAudioClips& clip, platform::AudioSource& source);
    bool EventUp(const KALDAudioClips& clip, KALDAudioEvents event) const;
    void PlaySoundByEvent(KALDAudioClips& clip);
    void ClearShortFlags();
};
