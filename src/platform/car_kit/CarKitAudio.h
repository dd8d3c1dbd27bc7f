#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/base/Event.h"
#include "platform/math/Math.h"
#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioMixerGroup;
class AudioSource;
class CarKit;

/// The character of a car's engine note. Frequencies are in Hz; shares are 0..1.
struct EngineVoice {
    int cylinders = 8;  ///< firings per two turns of the crank
    /// Share of the firings that the uneven spacing of a cross-plane crank moves off the
    /// even beat: 0 is a smooth scream, 0.2 a loping burble.
    float firingIrregularity = 0.05f;
    /// Share by which single firings are louder or softer than the mean, at random.
    float firingJitter = 0.1f;
    float pipeResonance = 180.f;     ///< Hz of the exhaust's body: the depth of the note
    float pipeResonanceQ = 1.2f;     ///< sharpness of that resonance
    float rasp = 1'800.f;            ///< Hz of the bright edge that load brings out
    float raspShare = 0.3f;          ///< how much of that edge there is at full load
    float brightnessIdle = 900.f;    ///< Hz at which the note starts to dull at no load
    float brightnessLoad = 4'200.f;  ///< and at full load
    float noise = 0.06f;             ///< share of breath in the note
    float crackle = 0.5f;            ///< pops on a lift at high revs, 0 for none
    float level = 0.5f;              ///< the note's loudness at full load, as a linear gain
    float idleRpm = 2'000.f;         ///< rpm the note treats as idle (the kit's own idle when 0)

    /// Big, loud and crackling: the sprint cars' open V8.
    static EngineVoice Sprint();
    /// Higher, raspier: a four-cylinder midget engine.
    static EngineVoice Midget();
    /// Deep, loping V8 burble of a big-block modified.
    static EngineVoice BigBlock();
};

/// How loud the car's other sounds are, and how its sounds carry.
struct CarAudioSettings {
    EngineVoice engine;
    float skidLevel = 0.3f;     ///< linear gain of a full slide's hiss
    float gravelLevel = 0.25f;  ///< linear gain of the stones' roar at speed
    float scrapeLevel = 0.22f;  ///< linear gain of the body grinding along a wall
    float impactLevel = 0.7f;   ///< linear gain of a hard hit
    float minDistance = 5.f;    ///< m within which the car is at full volume
    float maxDistance = 400.f;  ///< m from which it gets no quieter
    float dopplerLevel = 1.f;   ///< 0..5
    float rpmResponse = 10.f;   ///< 1/s: how quickly the sound's engine follows the kit's
    int priority = 96;          ///< of every source of the car, 0..256
};

/// The car kit's engine and tyre sounds on a car with a `CarKit`.
///
/// The engine note is synthesised as it plays, from the engine speed the sound runs at
/// (it eases towards the kit's engine) and the load (the throttle the kit is given); the
/// tyres hiss from the wheel records' slip and roar over the ground at speed; the body's
/// contacts knock on walls and bang on other cars. Everything reads the kit and its wheel
/// records and writes nothing back, so a car sounds the same whoever drives it: a car whose
/// kit is off (driven from elsewhere) is heard from the wheel records that are written for
/// it. Every source of the car is positional and plays through `Output()`.
///
/// Nothing is synthesised unless a sound device hears the car: the sources play streams,
/// and a stream is only made while it has a voice. While the game's time stands still
/// (a time scale of 0) the car is silent.
class CarKitAudio : public Component, public ContactListener {
public:
    /// Closing speed, m/s, from which a contact of the body counts as a hit.
    static constexpr float MIN_IMPACT_SPEED = 1.5f;
    /// Closing speed, m/s, of a hit at full strength.
    static constexpr float FULL_IMPACT_SPEED = 12.f;
    /// s during which the same kind of hit is not heard again.
    static constexpr float IMPACT_REPEAT = 0.12f;

    CarKitAudio();
    ~CarKitAudio() override;

    const CarAudioSettings& Settings() const { return settings_; }
    void SetSettings(const CarAudioSettings& settings);
    /// The mixer group every source of the car plays through; null for Master.
    AudioMixerGroup* Output() const { return output_; }
    void SetOutput(AudioMixerGroup* group);

    /// rpm of the engine as the sound simulates it (it eases towards the kit's engine).
    float EngineRpm() const { return engineRpm_; }
    void SetEngineRpm(float rpm) { engineRpm_ = rpm; }
    /// The same engine speed on the scale of the game's rev readouts, which are full at
    /// `READOUT_FULL_RPM`: the kit's limiter reads as that, and the scale is linear from 0.
    float SimulatedEngineRpm() const;
    void SetSimulatedEngineRpm(float readoutRpm);
    /// What the readouts show at the kit's limiter.
    static constexpr float READOUT_FULL_RPM = 3'900.f;
    /// 0..1: how hard the engine pulls, as the sound hears it.
    float EngineLoad() const { return load_; }
    /// How hard the tyres slide: the sum over the grounded wheels of their combined slip
    /// beyond the peak of the tyre curve. 0 while gripping; above 3.5 in a hard slide.
    float SkidRatio() const { return skidRatio_; }
    /// 0..1: the share of full level at which the stones roar.
    float GravelLevel() const { return gravelLevel_; }
    /// 0..1: how hard the body grinds along a wall, from its speed along it.
    float ScrapeLevel() const { return scrape_; }

    /// A hit of the body: its strength 0..1 and whether the other side was a car.
    Event<float, bool> onImpact;

    AudioSource* EngineSource() const;
    AudioSource* TyreSource() const;
    AudioSource* ImpactSource() const;

    void OnContactEnter(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    struct Voices;  // the synthesis state the streams run on

    void CreateSources();
    void UpdateEngine(const CarKit& kit, float dt, float acceleration);
    void UpdateTyres(const CarKit& kit);
    void Impact(float strength, bool car);

    CarAudioSettings settings_;
    AudioMixerGroup* output_ = nullptr;
    float engineRpm_ = 0.f;
    float load_ = 0.f;
    float skidRatio_ = 0.f;
    float gravelLevel_ = 0.f;
    float speed_ = 0.f;        ///< m/s of the car's object over the last frame
    float engineQuiet_ = 0.f;  ///< s of real time each stream has been asked for silence
    float tyresQuiet_ = 0.f;
    float scrape_ = 0.f;
    float scrapeTarget_ = 0.f;  ///< the hardest grind the physics steps since the last frame saw
    Vec3 lastPosition_{0.f};
    /// The engine's easing for one frame length: the shares of the way that engine speed
    /// and load go in it.
    struct Easing {
        float dt = -1.f;  ///< s; none yet
        float rpmResponse = 0.f;
        float rpmShare = 0.f;
        float loadShare = 0.f;
    };
    Easing easing_;
    float lastWallHit_ = -1.f;  ///< s of game time, of the last hit of each kind
    float lastCarHit_ = -1.f;
    std::shared_ptr<Voices> voices_;
    Handle<CarKit> kit_;
    Handle<AudioSource> engineSource_;
    Handle<AudioSource> tyreSource_;
    Handle<AudioSource> impactSource_;
};

}  // namespace platform
