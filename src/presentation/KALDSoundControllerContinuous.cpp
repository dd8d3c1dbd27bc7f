// The standard sources and the continuous sounds: engine, tyres, surfaces, wind, brake.

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

namespace {

/// Volumes that only fade fall by this much a frame.
constexpr float FADE_STEP = 0.01f;
/// m/s under which the car counts as standing still.
constexpr float MOVING_SPEED = 0.1f;

// A zero range gives 0 instead of a division by zero, so a car without a top speed or a model
// without a maxRPM counts as at rest.
float Ratio(float value, float range) {
    return range != 0.f ? value / range : 0.f;
}

void Fade(platform::AudioSource& source) {
    source.SetVolume(source.Volume() - FADE_STEP);
}

}  // namespace

// Runs once before any step. The handles to the input hub and the engine model are looked up here,
// and the wheel and turbo sources further down depend on them.
void KALDSoundController::CreateStandardSources() {
    audioWithMaterialsIndex.clear();
    for (std::size_t i = 0; i < extraAudioClips.size(); ++i)
        if (std::ranges::find(extraAudioClips[i].events, KALDAudioEvents::Physic_Material) != extraAudioClips[i].events.end())
            audioWithMaterialsIndex.push_back(static_cast<int>(i));
    scratchVolume = 0.f;

    // Loops start playing at volume 0, so the steps never have to start or stop them and only move
    // volume and pitch.
    auto looped = [this](const platform::AudioClipPtr& clip, const char* name) {
        return platform::Handle<platform::AudioSource>(CreateAudioSource(clip, true, 0.f, true, true, false, name));
    };
    // One-shot sources stay stopped until an event sets their volume and calls PlayOneShot.
    auto oneShot = [this](const platform::AudioClipPtr& clip, const char* name) {
        return platform::Handle<platform::AudioSource>(CreateAudioSource(clip, false, 0.f, false, false, false, name));
    };
    engineSource = looped(engine, "Engine");
    windSource = looped(wind, "Wind");
    breakSoundSource = looped(breakSound, "BreakSound");
    grassSource = looped(grass, "Grass Sound");
    scratchSource = looped(scratch, "ScratchSound");
    skidSource = looped(skid, "Skid");
    gravelSource = looped(gravel, "Gravel");

    backFireSource = oneShot(backFire, "BackFire");
    if (platform::AudioSource* source = backFireSource.Get()) source->SetDopplerLevel(backFireDopplerLevel);
    // Both crash clips share this source; the high-speed one is passed to PlayOneShot when needed.
    carAudio = oneShot(crashLowSpeedSound, "Crash");
    startEngineSource = oneShot(startEngine, "Start Engine");
    policeSirenSource = looped(policeSiren, "Police Siren");

    // With both clips set, the longer one replaces the configured interval: clips of 0.8 s and 1.5
    // s give 1.5 s. Otherwise the configured value stays.
    if (crashLowSpeedSound && crashHighSpeedSound)
        crashTime = static_cast<float>(std::max(crashLowSpeedSound->Length(), crashHighSpeedSound->Length()));
    if (backFire) backFireTime = static_cast<float>(backFire->Length());

    gearsSource = oneShot(gears, "gears");
    if (platform::AudioSource* source = gearsSource.Get()) source->SetDopplerLevel(gearsDopplerLevel);

    car = platform::Handle<KALDCarControllInput>(Owner().GetComponent<KALDCarControllInput>());
    drivetrain = platform::Handle<KALDDrivetrain>(Owner().GetComponent<KALDDrivetrain>());

    tireBumpSource.clear();
    lastTireBumpTime.clear();
    // Each wheel adds one entry to both lists, even if its handle or the bump clip is empty, so
    // index k means the same wheel here and in StepTireBumps.
    if (const KALDCarControllInput* hub = car.Get())
        for (const platform::Handle<KALDWheel>& wheel : hub->wheels) {
            const platform::Vec3 local =
                wheel ? Owner().GetTransform().InverseTransformPoint(wheel->GetTransform().Position()) : platform::Vec3(0.f);
            platform::AudioSource* source = CreateAudioSource(tireBump, false, 0.f, false, false, false, "TireBump1", local);
            if (source) source->SetDopplerLevel(tireBumpsDopplerLevel);
            tireBumpSource.emplace_back(source);
            lastTireBumpTime.push_back(0.f);
        }

    // A PSI of 0 means no turbo: neither source is made, and StepContinuous skips the turbo step
    // by the same test.
    if (const KALDDrivetrain* model = drivetrain.Get(); model && model->PSI != 0.f) {
        turboSource = looped(turbo, "Turbo");
        blowOffValveSource = oneShot(blowOffValve, "BlowoffValve");
        if (platform::AudioSource* source = blowOffValveSource.Get()) source->SetDopplerLevel(blowOffDopplerLevel);
    }
}

// Without the hub nothing here runs. StepSurface and StepBrakeWindSiren dereference the car handle
// unchecked and rely on this test.
void KALDSoundController::StepContinuous() {
    KALDCarControllInput* hub = car.Get();
    if (!hub) return;
    const float speed = hub->GetCarSpeed();
    // Set before the other steps because the surface, scratch, brake and wind levels all read it.
    speedRatio = speed > MOVING_SPEED ? Ratio(speed, hub->GetTopSpeed()) : 0.f;

    KALDDrivetrain* model = drivetrain.Get();
    if (model && engine) StepEngine(*model);

    if (platform::AudioSource* source = skidSource.Get(); source && skid) {
        if (!isSkid) {
            source->SetVolume(0.f);
        } else {
            const float slip = std::abs(hub->GetSlipVelo());
            // With the default settings a slip of 18 gives pitch 0.9 and level 18 × 0.07 - 0.3 =
            // 0.96; below a slip of about 4.3 the level is 0.
            source->SetPitch(std::clamp(slip / 20.f, skidMinPitch, skidMaxPitch));
            source->SetVolume(masterVolume * std::clamp(slip * skidEffectsSensitivity - skidEffectsThreshold, 0.f, 1.f) *
                              skidVolumeMultiplier);
        }
    }
    StepSurface(gravel, gravelSource.Get(), hub->gravelSound, gravelMinPitch, gravelMaxPitch, gravelMinVol, gravelMaxVol,
                gravelVolumeMultiplier);
    StepSurface(grass, grassSource.Get(), hub->grassSound, grassMinPitch, grassMaxPitch, grassMinVol, grassMaxVol, grassVolume);

    // The signal comes from the hub's drivetrain, not from the handle used for the engine sound.
    // OnFrame lowers it after this step, so one signal plays the clip once.
    if (KALDDrivetrain* shifter = hub->GetDrivetrain(); shifter && shifter->shiftingSoundSignal) {
        if (platform::AudioSource* source = gearsSource.Get()) {
            source->SetVolume(masterVolume * gearsVolumeMultiplier);
            if (gears) source->PlayOneShot(gears);
        }
        shifting = true;
    }

    if (platform::AudioSource* source = scratchSource.Get(); source && scratch) {
        source->SetPitch(random_.Range(scratchMinPitch, scratchMaxPitch));
        scratchVolume = std::clamp(scratchVolume, 0.f, 1.f);
        // The added 0.3 keeps a scratch audible at standstill. A scratch level of 0.5 at a speed
        // ratio of 0.2 gives 0.25 with the other factors at 1.
        const float volume = scratchVolume * masterVolume * scratchVolumeMultiplier * (speedRatio + 0.3f);
        source->SetVolume(volume);
        if (volume > 0.f) scratching = true;
    }

    if (model && model->PSI != 0.f) StepTurboAndBlowOff(*model);

    if (model) {
        // startedEngine remembers that this start was handled, so the clip plays once until the
        // model's startEngine flag drops and rises again.
        if (model->startEngine && !startedEngine) {
            if (startEngine) StartEngineSound();
            startedEngine = true;
        } else if (!model->startEngine) {
            startedEngine = false;
        }
    }

    StepTireBumps();
    StepBrakeWindSiren();
}

void KALDSoundController::StepEngine(const KALDDrivetrain& model) {
    platform::AudioSource* source = engineSource.Get();
    if (!source) return;
    const float share = Ratio(model.rpm, model.maxRPM);
    // engineMaxPitch is a span added to the base, not a ceiling: the defaults reach 0.5 + 1.3 =
    // 1.8 at full rpm.
    source->SetPitch(engineMinPitch + engineMaxPitch * share);
    if (model.minRPM == 0.f)
        Fade(*source);
    else
        source->SetVolume(engineVolumeMultiplier * masterVolume * (0.6f * share + 0.4f));
}

// Shared by gravel and grass. The source is muted at once, without a fade, when the car leaves the
// ground or the surface flag is down.
void KALDSoundController::StepSurface(const platform::AudioClipPtr& clip, platform::AudioSource* source, bool flag, float minPitch,
                                      float maxPitch, float minVol, float maxVol, float multiplier) {
    if (!clip || !source) return;
    const KALDCarControllInput& hub = *car.Get();
    if (!hub.GetOnGround() || !flag) {
        source->SetVolume(0.f);
        return;
    }
    const float speed = hub.GetCarSpeed();
    source->SetPitch(std::clamp(std::abs(speed / 20.f), minPitch, maxPitch));
    const float low = speed > MOVING_SPEED ? minVol : 0.f;
    // With a multiplier of 1 the level reaches 1 at a tenth of top speed; a speed ratio of 0.07
    // gives 0.7. The lower bound applies only while moving, and the inner max keeps the clamp's
    // bounds in order if maxVol is below minVol.
    source->SetVolume(masterVolume * std::clamp(multiplier * std::abs(speedRatio) * 10.f, low, std::max(low, maxVol)));
}

void KALDSoundController::StepTurboAndBlowOff(KALDDrivetrain& model) {
    const float share = Ratio(model.rpm, model.maxRPM);
    if (platform::AudioSource* source = turboSource.Get(); source && turbo) {
        source->SetPitch(turboMinPitch + turboMaxPitch * share);
        // The fading value is the default, replaced only when the throttle is open and minRPM is
        // not 0.
        float volume = source->Volume() - FADE_STEP;
        if (model.throttle > 0.f && model.minRPM != 0.f)
            volume = turboVolumeMultiplier * masterVolume * (turboMinVol + turboMaxVol * model.throttle);
        // The 0.1 comes off in both cases: full throttle with default settings gives 0.9 - 0.1 =
        // 0.8, and a closed throttle loses 0.11 a frame.
        source->SetVolume(std::clamp(volume - 0.1f, 0.f, 1.f));
    }
    if (!blowOffValve) return;
    platform::AudioSource* source = blowOffValveSource.Get();
    const float drop = model.lastTurboAirPresure - model.turboAirPresure;
    // Plays when pressure has fallen by more than 2 with the throttle plate under half open.
    // blowedOff then blocks a repeat until the plate is at 0.5 or more.
    if (source && model.turboAirPresure < model.lastTurboAirPresure && model.throttlePlatePosition < 0.5f && !blowedOff && drop > 2.f) {
        // Only pressure above 70% of PSI is heard: 12 of 15 gives 0.8 - 0.7 = 0.1.
        source->SetVolume(masterVolume * std::clamp(Ratio(model.lastTurboAirPresure, model.PSI) - 0.7f, 0.f, 1.f) *
                          blowOffValveVolumeMultiplier);
        source->PlayOneShot(blowOffValve, masterVolume);
        turboBlowingOff = true;
        blowedOff = true;
        // Written back to the engine model, so the drop just played is not measured again from the
        // old pressure.
        model.lastTurboAirPresure = 0.f;
        model.lastRpm = 0.f;
    } else if (blowedOff && model.throttlePlatePosition >= 0.5f) {
        blowedOff = false;
    }
}

void KALDSoundController::StepTireBumps() {
    _tiresForce = 0.f;
    const KALDCarControllInput* hub = car.Get();
    if (!hub || hub->wheels.empty()) return;
    float sum = 0.f;
    const float now = Now();
    for (std::size_t k = 0; k < hub->wheels.size(); ++k) {
        const KALDWheel* wheel = hub->wheels[k].Get();
        if (!wheel) continue;
        // Forces of 1000 and 2000 on a load of 3000 give 0.5. A zero load yields infinity or NaN,
        // which is dealt with after the loop.
        sum += (wheel->Fx + wheel->Fy) * 0.5f / wheel->GetNormalForce();
        platform::AudioSource* source = k < tireBumpSource.size() ? tireBumpSource[k].Get() : nullptr;
        // The interval is kept per wheel, so several wheels can bump in the same frame.
        if (tireBump && source && std::abs(wheel->compresionRatio) > 2.f && now - lastTireBumpTime[k] > timeBetweenBumps) {
            lastTireBumpTime[k] = now;
            source->SetVolume(masterVolume * std::clamp(wheel->compresionRatio / 10.f, 0.f, 1.f) * tireBumpVolumeMultiplier);
            source->PlayOneShot(tireBump);
        }
        // Done within the continuous step, so material contacts are handled before the extra clips
        // run in the same frame.
        if (!extraAudioClips.empty()) TouchMaterials(*wheel);
    }
    // Empty wheel handles still count in the divisor and so lower the mean.
    const float mean = sum / static_cast<float>(hub->wheels.size());
    // NaN has to be caught before the clamp, which would let it through; infinity simply becomes
    // 1.
    _tiresForce = std::isnan(mean) ? 0.f : std::clamp(std::abs(mean), 0.f, 1.f);
}

void KALDSoundController::StepBrakeWindSiren() {
    const KALDCarControllInput& hub = *car.Get();
    if (platform::AudioSource* source = windSource.Get(); source && wind) {
        // With a ratio of 1 the pitch rises from 0.5 at rest to 1.8 at top speed.
        source->SetPitch(speedRatio * 1.3f * windPitchRatio + 0.5f);
        source->SetVolume(speedRatio * windVolume * masterVolume);
    }
    if (platform::AudioSource* source = breakSoundSource.Get(); source && breakSound) {
        const float brake = hub.GetBrakeInput();
        if (brake > 0.f) braking = true;
        // Half brake at half of top speed gives (0.4 + 0.2) × 0.5 = 0.3. On release, or at 0.2 m/s
        // and below, the sound fades out instead of cutting off.
        if (brake > 0.f && hub.GetCarSpeed() > 0.2f)
            source->SetVolume(breakSoundVolume * masterVolume * (speedRatio * 0.8f + 0.2f) * brake);
        else
            Fade(*source);
    }
    // The siren loop keeps running and is switched by volume alone, so turning it on joins the
    // loop wherever it has got to.
    if (platform::AudioSource* source = policeSirenSource.Get(); source && policeSiren)
        source->SetVolume(hub.activatePoliceSiren ? masterVolume * policeSirenVolume : 0.f);
}
