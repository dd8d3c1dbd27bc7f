#include "platform/car_kit/CarKitAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitAudioSynth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

constexpr float RAD_PER_S_TO_RPM = 60.f / (2.f * math::PI);
/// 1/s: how quickly the load the sound hears follows the throttle.
constexpr float LOAD_RESPONSE = 12.f;
/// m/s² of gain in speed that a car driven from elsewhere shows at full load.
constexpr float FULL_LOAD_ACCELERATION = 4.f;
/// Skid ratio at which the hiss starts, and how much more brings it to full.
constexpr float SKID_ONSET = 2.f;
constexpr float SKID_RANGE = 8.f;
/// m/s from which a slide hisses at its full level.
constexpr float SKID_FULL_SPEED = 15.f;
/// m/s of sliding along a wall at which the grind is at full level.
constexpr float FULL_SCRAPE_SPEED = 20.f;
/// s over which the grind dies away once the body leaves the wall.
constexpr float SCRAPE_RELEASE = 0.08f;
/// m/s at which the dirt's roar is at full level.
constexpr float FULL_ROAR_SPEED = 35.f;
/// Frames per buffer of the car's streams: three are queued, some 64 ms of sound.
constexpr int STREAM_FRAMES = 1'024;
/// s of silence after which a stream counts as quiet: longer than the sound it has queued.
constexpr float QUIET_AFTER = 0.25f;

std::uint32_t NextSeed() {
    static std::uint32_t seed = 0x2545F491u;
    seed = seed * 1'664'525u + 1'013'904'223u;
    return seed;
}

}  // namespace

struct CarKitAudio::Voices {
    EngineVoice voice;
    float limiterRpm = 8'000.f;
    float skidLevel = 0.f;
    float gravelLevel = 0.f;
    float scrapeLevel = 0.f;
    std::uint32_t seed = 1;
    // Made the first time a stream is heard.
    std::unique_ptr<car_audio::EngineSynth> engine;
    std::unique_ptr<car_audio::TyreSynth> tyres;
    car_audio::EngineTarget engineTarget;
    car_audio::TyreTarget tyreTarget;
    car_audio::Noise picker{1};
};

EngineVoice EngineVoice::Sprint() {
    return {.cylinders = 8,
            .firingIrregularity = 0.08f,
            .firingJitter = 0.18f,
            .pipeResonance = 300.f,
            .pipeResonanceQ = 0.8f,
            .rasp = 1'500.f,
            .raspShare = 0.35f,
            .brightnessIdle = 800.f,
            .brightnessLoad = 4'500.f,
            .noise = 0.08f,
            .crackle = 0.8f,
            .level = 0.5f};
}

EngineVoice EngineVoice::Midget() {
    return {.cylinders = 4,
            .firingIrregularity = 0.02f,
            .firingJitter = 0.12f,
            .pipeResonance = 500.f,
            .pipeResonanceQ = 1.0f,
            .rasp = 2'600.f,
            .raspShare = 0.55f,
            .brightnessIdle = 1'200.f,
            .brightnessLoad = 6'000.f,
            .noise = 0.12f,
            .crackle = 0.4f,
            .level = 0.42f};
}

EngineVoice EngineVoice::BigBlock() {
    return {.cylinders = 8,
            .firingIrregularity = 0.22f,
            .firingJitter = 0.22f,
            .pipeResonance = 140.f,
            .pipeResonanceQ = 0.8f,
            .rasp = 1'100.f,
            .raspShare = 0.25f,
            .brightnessIdle = 600.f,
            .brightnessLoad = 3'000.f,
            .noise = 0.06f,
            .crackle = 0.3f,
            .level = 0.42f,
            .idleRpm = 1'600.f};
}

CarKitAudio::CarKitAudio() : voices_(std::make_shared<Voices>()) {
    voices_->seed = NextSeed();
    voices_->picker = car_audio::Noise(voices_->seed ^ 0xA5A5A5A5u);
}

CarKitAudio::~CarKitAudio() = default;

void CarKitAudio::SetSettings(const CarAudioSettings& settings) {
    settings_ = settings;
    // A voice already heard keeps its note; the levels follow at once.
    voices_->voice = settings.engine;
    voices_->skidLevel = settings.skidLevel;
    voices_->scrapeLevel = settings.scrapeLevel;
    voices_->gravelLevel = settings.gravelLevel;
}

float CarKitAudio::SimulatedEngineRpm() const {
    return engineRpm_ * READOUT_FULL_RPM / std::max(voices_->limiterRpm, 1.f);
}

void CarKitAudio::SetSimulatedEngineRpm(float readoutRpm) {
    engineRpm_ = readoutRpm * std::max(voices_->limiterRpm, 1.f) / READOUT_FULL_RPM;
}

void CarKitAudio::SetOutput(AudioMixerGroup* group) {
    output_ = group;
    for (AudioSource* source : {EngineSource(), TyreSource(), ImpactSource()})
        if (source) source->SetOutput(group);
}

AudioSource* CarKitAudio::EngineSource() const {
    return engineSource_.Get();
}
AudioSource* CarKitAudio::TyreSource() const {
    return tyreSource_.Get();
}
AudioSource* CarKitAudio::ImpactSource() const {
    return impactSource_.Get();
}

void CarKitAudio::OnCreate() {
    kit_ = Handle<CarKit>(Owner().GetComponent<CarKit>());
    SetSettings(settings_);
    if (const CarKit* kit = kit_.Get()) {
        const EngineSettings& engine = kit->Settings().engine;
        voices_->limiterRpm = engine.limiterRpm;
        if (settings_.engine.idleRpm <= 0.f) voices_->voice.idleRpm = engine.idleRpm;
        engineRpm_ = kit->Drives() ? kit->EngineRpm() : engine.idleRpm;
        if (engineRpm_ <= 0.f) engineRpm_ = engine.idleRpm;
    }
    lastPosition_ = GetTransform().Position();
    CreateSources();
}

void CarKitAudio::OnEnable() {
    CreateSources();
    lastPosition_ = GetTransform().Position();
}

void CarKitAudio::CreateSources() {
    // Without a device that hears anything, the car keeps its numbers and makes no sound.
    const AudioDevice* device = GetWorld().FindService<AudioDevice>();
    if (engineSource_ || !kit_ || !device || device->Mode() == AudioOutputMode::Silent) return;
    AudioSourceSettings settings;
    settings.spatialBlend = 1.f;
    settings.minDistance = settings_.minDistance;
    settings.maxDistance = settings_.maxDistance;
    settings.dopplerLevel = settings_.dopplerLevel;
    settings.priority = settings_.priority;
    settings.output = output_;
    const AudioStreamFormat format{.channels = 1, .sampleRate = car_audio::SAMPLE_RATE, .bufferFrames = STREAM_FRAMES};
    World& world = GetWorld();

    AudioSource& engine = world.CreateObject("KitEngine", Owner()).AddComponent<AudioSource>(settings);
    engine.SetGenerator(format, [voices = voices_](std::span<float> out) {
        if (!voices->engine) voices->engine = std::make_unique<car_audio::EngineSynth>(voices->voice, voices->limiterRpm, voices->seed);
        voices->engine->Render(out, voices->engineTarget);
    });
    engine.Play();
    engineSource_ = Handle<AudioSource>(&engine);

    AudioSource& tyres = world.CreateObject("KitTyres", Owner()).AddComponent<AudioSource>(settings);
    tyres.SetGenerator(format, [voices = voices_](std::span<float> out) {
        if (!voices->tyres)
            voices->tyres =
                std::make_unique<car_audio::TyreSynth>(voices->skidLevel, voices->gravelLevel, voices->scrapeLevel, voices->seed + 1);
        voices->tyres->Render(out, voices->tyreTarget);
    });
    tyres.Play();
    tyreSource_ = Handle<AudioSource>(&tyres);

    impactSource_ = Handle<AudioSource>(&world.CreateObject("KitImpacts", Owner()).AddComponent<AudioSource>(settings));
}

void CarKitAudio::OnFrame() {
    const CarKit* kit = kit_.Get();
    if (!kit) return;
    const Time& time = GetWorld().GetTime();
    const float dt = time.deltaTime;
    const Vec3 position = GetTransform().Position();
    const float speed = dt > 0.f ? math::Magnitude(position - lastPosition_) / dt : speed_;
    const float acceleration = dt > 0.f ? (speed - speed_) / dt : 0.f;
    lastPosition_ = position;
    speed_ = speed;

    UpdateEngine(*kit, dt, acceleration);
    UpdateTyres(*kit);
    // A grind that has died away stays at nothing: only a new one needs the decay.
    if (dt > 0.f)
        scrape_ = scrape_ == 0.f ? std::max(scrapeTarget_, 0.f) : std::max(scrapeTarget_, scrape_ * std::exp(-dt / SCRAPE_RELEASE));
    scrapeTarget_ = 0.f;

    // A still clock is a paused game: the car falls silent and takes up where it was.
    const bool still = time.timeScale == 0.f;
    voices_->engineTarget = {.rpm = engineRpm_, .load = load_, .level = still ? 0.f : settings_.engine.level * (0.7f + 0.3f * load_)};
    // A slide hisses louder the faster the car goes; wheelspin at a standstill only mutters.
    const float skid = std::clamp((skidRatio_ - SKID_ONSET) / SKID_RANGE, 0.f, 1.f) * std::clamp(speed_ / SKID_FULL_SPEED, 0.3f, 1.f);
    voices_->tyreTarget = {
        .skid = still ? 0.f : skid, .gravel = still ? 0.f : gravelLevel_, .scrape = still ? 0.f : scrape_, .speed = speed_};

    // A stream that has been silent for longer than its queued sound tells the device so,
    // and gives its voice up to a car that is heard.
    const float real = time.unscaledDeltaTime;
    const car_audio::TyreTarget& tyres = voices_->tyreTarget;
    tyresQuiet_ = tyres.skid > 0.f || tyres.gravel > 0.f || tyres.scrape > 0.f ? 0.f : tyresQuiet_ + real;
    engineQuiet_ = voices_->engineTarget.level > 0.f ? 0.f : engineQuiet_ + real;
    if (AudioSource* source = tyreSource_.Get()) source->SetVolume(tyresQuiet_ > QUIET_AFTER ? 0.f : 1.f);
    if (AudioSource* source = engineSource_.Get()) source->SetVolume(engineQuiet_ > QUIET_AFTER ? 0.f : 1.f);
}

void CarKitAudio::UpdateEngine(const CarKit& kit, float dt, float acceleration) {
    const EngineSettings& engine = kit.Settings().engine;
    float target = kit.EngineRpm();
    float throttle = std::clamp(kit.Throttle(), 0.f, 1.f);
    if (!kit.Drives()) {
        // Driven from elsewhere: the engine turns with the driven wheels, and pulls as the car gains speed.
        const DriveSettings& drive = kit.Settings().drive;
        const float ratio = drive.gearRatios.empty() ? 0.f : drive.gearRatios.front();
        const float spin = 0.5f * (std::abs(kit.Wheel(CarKit::REAR_LEFT).spinSpeed) + std::abs(kit.Wheel(CarKit::REAR_RIGHT).spinSpeed));
        target = std::clamp(spin * ratio * RAD_PER_S_TO_RPM, engine.idleRpm, engine.limiterRpm);
        throttle = std::clamp(0.2f + acceleration / FULL_LOAD_ACCELERATION, 0.f, 1.f);
    }
    if (dt <= 0.f) return;
    // The frames are mostly of one length: the shares of the way to go are kept for it.
    if (dt != easing_.dt || settings_.rpmResponse != easing_.rpmResponse) {
        easing_ = {.dt = dt,
                   .rpmResponse = settings_.rpmResponse,
                   .rpmShare = 1.f - std::exp(-settings_.rpmResponse * dt),
                   .loadShare = 1.f - std::exp(-LOAD_RESPONSE * dt)};
    }
    engineRpm_ += (target - engineRpm_) * easing_.rpmShare;
    load_ += (throttle - load_) * easing_.loadShare;
}

void CarKitAudio::UpdateTyres(const CarKit& kit) {
    float skid = 0.f;
    int grounded = 0;
    for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) {
        const WheelRecord& record = kit.Wheel(wheel);
        if (!record.grounded) continue;
        ++grounded;
        skid += std::abs(record.combinedSlip);
    }
    skidRatio_ = skid;
    gravelLevel_ = static_cast<float>(grounded) / CarKit::WHEEL_COUNT * std::clamp(speed_ / FULL_ROAR_SPEED, 0.f, 1.f);
}

void CarKitAudio::OnContactEnter(const Contact& contact) {
    if (!contact.otherCollider) return;
    const Vec3 normal = contact.points.empty() ? Vec3(0.f) : contact.points.front().normal;
    const float closing =
        math::Magnitude(normal) > 0.f ? std::abs(math::Dot(contact.relativeVelocity, normal)) : math::Magnitude(contact.relativeVelocity);
    if (closing < MIN_IMPACT_SPEED) return;
    const bool car = contact.otherRigidbody && contact.otherRigidbody->Owner().GetComponent<CarKit>();
    Impact(std::clamp((closing - MIN_IMPACT_SPEED) / (FULL_IMPACT_SPEED - MIN_IMPACT_SPEED), 0.f, 1.f), car);
}

void CarKitAudio::OnContactStay(const Contact& contact) {
    // Only walls grind: two cars rubbing is a run of knocks, heard as they enter.
    if (!contact.otherCollider || contact.points.empty() ||
        (contact.otherRigidbody && contact.otherRigidbody->Owner().GetComponent<CarKit>()))
        return;
    const Vec3 normal = contact.points.front().normal;
    const Vec3 along = contact.relativeVelocity - normal * math::Dot(contact.relativeVelocity, normal);
    scrapeTarget_ = std::max(scrapeTarget_, std::clamp(math::Magnitude(along) / FULL_SCRAPE_SPEED, 0.f, 1.f));
}

void CarKitAudio::Impact(float strength, bool car) {
    const float now = static_cast<float>(GetWorld().GetTime().time);
    float& last = car ? lastCarHit_ : lastWallHit_;
    if (last >= 0.f && now - last < IMPACT_REPEAT) return;
    last = now;
    if (AudioSource* source = impactSource_.Get()) {
        const int take = static_cast<int>(voices_->picker.Unit() * car_audio::IMPACT_TAKES);
        // Even a light touch is heard; a hard one is a bang.
        source->PlayOneShot(car_audio::ImpactClip(car, take), settings_.impactLevel * (0.25f + 0.75f * strength));
    }
    onImpact.Raise(strength, car);
}

}  // namespace platform
