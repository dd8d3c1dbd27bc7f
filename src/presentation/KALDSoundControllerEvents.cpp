// The extra clips: their sources, pitch and volume rules, the events they play on, and
// the play rule that limits how often.

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

namespace {

/// s between two presses that a switch clip takes as two.
constexpr float SWITCH_REPEAT = 0.2f;
/// A named input's value beyond which it counts as held.
constexpr float HELD_THRESHOLD = 0.5f;

// An unset curve reads as 0, so a missing factor silences a volume product and a missing term adds
// nothing to an averaged pitch.
float At(const std::optional<platform::Curve>& curve, float x) {
    return curve ? curve->Evaluate(x) : 0.f;
}

// A zero range gives 0 instead of a division by zero, so a clip scaled by a maximum of 0 stays at
// its minimum. The result is not clamped: a value past the range gives more than 1.
float Ratio(float value, float range) {
    return range != 0.f ? value / range : 0.f;
}

}  // namespace

void KALDSoundController::CreateExtraSources() {
    // Runs parallel to extraAudioClips by index. Starting at false means an input already held now
    // counts as a fresh press in the first StepManual.
    buttonHeld_.assign(extraAudioClips.size(), false);
    for (KALDAudioClips& clip : extraAudioClips) {
        platform::AudioSource* source =
            CreateAudioSource(clip.audio, clip.loop, 0.f, clip.play, clip.playWhenCreated, false, clip.audioName);
        clip.source = platform::Handle<platform::AudioSource>(source);
        // A clip without a source keeps its empty handle, and StepExtraClips passes over it.
        if (!source) continue;
        // The settings are taken whole, changed and written back, so fields not named here keep
        // what CreateAudioSource gave them.
        platform::AudioSourceSettings settings = source->Settings();
        settings.priority = clip.priority;
        settings.dopplerLevel = clip.dopplerLevel;
        settings.maxDistance = clip.maxDistance;
        settings.minDistance = clip.minDistance;
        settings.stereoPan = clip.pan;
        settings.spatialBlend = clip.panLevel;
        settings.spread = clip.spread;
        settings.rollOff = clip.rolloffMode;
        // The mixer has no effects to bypass: `bypassEffects` changes nothing here.
        source->SetSettings(settings);
    }
}

// Only raises flags; StepClipEvents takes them down when it reads them. Several wheels may
// therefore report between two steps, and one wheel on the material is enough to make the clip
// heard.
void KALDSoundController::TouchMaterials(const KALDWheel& wheel) {
    const KALDWheel::GroundHit hit = wheel.oldSuspension ? wheel.GetHit() : wheel.GetRayHit();
    const platform::Collider* collider = hit.collider.Get();
    if (!collider || !collider->Material() || audioWithMaterialsIndex.empty()) return;
    const std::string& material = collider->Material()->name;
    // The list holds positions in extraAudioClips and is not range-checked here, so it must be
    // kept in step when clips are removed or reordered.
    for (const int index : audioWithMaterialsIndex) {
        KALDAudioClips& clip = extraAudioClips[static_cast<std::size_t>(index)];
        if (clip.materialName == material) clip.isTouchingMaterial = true;
    }
}

// For each clip the order matters: the base pitch and volume are set first, then the events act,
// and the engine curves come last because they scale the volume just set.
void KALDSoundController::StepExtraClips() {
    if (buttonHeld_.size() != extraAudioClips.size()) buttonHeld_.resize(extraAudioClips.size(), false);
    for (std::size_t i = 0; i < extraAudioClips.size(); ++i) {
        KALDAudioClips& clip = extraAudioClips[i];
        platform::AudioSource* source = clip.source.Get();
        if (!clip.audio || !source) continue;
        StepClipPitchVolume(clip, *source);
        StepClipEvents(i, clip, *source);
        const KALDDrivetrain* model = drivetrain.Get();
        // The volume is scaled in place, which works because StepClipPitchVolume sets it afresh
        // each step; otherwise it would shrink step by step. With a base of 0.8 and curve values
        // of 0.5 and 0.5, the result is 0.8 * 0.25 = 0.2. The pitch from the curve replaces the
        // base pitch altogether.
        if (clip.useCurves && clip.engineDependent && model) {
            const float curve = At(clip.rpmVol, model->rpm) * At(clip.throttleVol, model->EngineLoad());
            source->SetVolume(model->rpm == 0.f ? 0.f : source->Volume() * std::clamp(curve, 0.f, 1.f));
            source->SetPitch(std::clamp(At(clip.rpmPitch, model->rpm), -3.f, 3.f));
        }
    }
    // Done once after the loop, so that all clips see the same flags; clearing inside it would
    // hide an event from the clips further down the list.
    ClearShortFlags();
}

// Where a rule needs a car or drivetrain that is absent, most cases leave the source at its last
// value; the tyre rules and the speed volume instead go on with a slip or speed of 0.
void KALDSoundController::StepClipPitchVolume(KALDAudioClips& clip, platform::AudioSource& source) {
    const KALDCarControllInput* hub = car.Get();
    const KALDDrivetrain* model = drivetrain.Get();
    const float speed = hub ? hub->GetCarSpeed() : 0.f;
    const float slip = hub ? std::abs(hub->GetSlipVelo()) : 0.f;
    switch (clip.pitchOpt) {
        case KALDAudioPitchOptions::None:
            source.SetPitch(clip.pitch);
            break;
        case KALDAudioPitchOptions::RpmDependent:
            // maxPitch is a span added to minPitch, not a ceiling. With 0.5 and 1.5, 4000 of 8000
            // rpm gives 0.5 + 1.5 * 0.5 = 1.25, and full rpm gives 2.
            if (model) source.SetPitch(clip.minPitch + clip.maxPitch * Ratio(model->rpm, model->maxRPM));
            break;
        case KALDAudioPitchOptions::SpeedDependent:
            if (hub) source.SetPitch(clip.minPitch + clip.maxPitch * Ratio(speed, hub->GetTopSpeed()));
            break;
        case KALDAudioPitchOptions::ThrottleDependent:
            if (model) source.SetPitch(clip.minPitch + clip.maxPitch * model->EngineLoad());
            break;
        case KALDAudioPitchOptions::Randomized:
            // Here the two values are the ends of the range, and a new pitch is drawn on every
            // step.
            source.SetPitch(random_.Range(clip.minPitch, clip.maxPitch));
            break;
        case KALDAudioPitchOptions::Tire_Grip_n_Force:
            // The mean of two curves. Slip is divided by 20 before the lookup, so a slip of 10
            // reads the curve at 0.5.
            source.SetPitch((At(clip.gripSpeedPitch, slip / 20.f) + At(clip.tireForcePitch, _tiresForce)) * 0.5f);
            break;
    }
    switch (clip.volOpt) {
        case KALDAudioVolumeOptions::None:
            source.SetVolume(masterVolume * clip.volume);
            break;
        case KALDAudioVolumeOptions::RpmDependent:
            if (model) source.SetVolume(masterVolume * clip.minVol + clip.maxVol * Ratio(model->rpm, model->maxRPM));
            break;
        case KALDAudioVolumeOptions::SpeedDependent:
            // The ratio is taken from zero speed, not from the threshold, so the sound sets in
            // with a jump: with volMinSpeed 10, volMaxSpeed 100, minVol 0 and maxVol 1 it is
            // silent at 10 and near 0.1 just above.
            source.SetVolume(speed <= clip.volMinSpeed ? 0.f : masterVolume * clip.minVol + clip.maxVol * Ratio(speed, clip.volMaxSpeed));
            break;
        case KALDAudioVolumeOptions::ThrottleDependent:
            if (model) source.SetVolume(masterVolume * (clip.minVol + clip.maxVol * model->EngineLoad()));
            break;
        case KALDAudioVolumeOptions::Tire_Grip_n_Force:
            source.SetVolume(At(clip.gripSpeedVol, slip / 20.f) * At(clip.tireForceVol, _tiresForce) * clip.volumeMultiplier);
            break;
    }
}

bool KALDSoundController::EventUp(const KALDAudioClips& clip, KALDAudioEvents event) const {
    const KALDCarControllInput* hub = car.Get();
    // The shift signals are read through the car's drivetrain, the same path ClearShortFlags uses,
    // so the flags tested are the ones cleared.
    const KALDDrivetrain* shifter = hub ? hub->GetDrivetrain() : nullptr;
    switch (event) {
        case KALDAudioEvents::Overtake:
            return overtaking;
        case KALDAudioEvents::OvertakeLeft:
            return overtakingLeft;
        case KALDAudioEvents::OvertakeRight:
            return overtakingRight;
        case KALDAudioEvents::Braking:
            return braking;
        case KALDAudioEvents::Avoiding:
            return avoiding;
        case KALDAudioEvents::AvoidingLeft:
            return avoidingLeft;
        case KALDAudioEvents::AvoidingRight:
            return avoidingRight;
        case KALDAudioEvents::Backfire:
            return backfire;
        case KALDAudioEvents::Scratch:
            return scratching;
        case KALDAudioEvents::TurboBlowoff:
            return turboBlowingOff;
        case KALDAudioEvents::StartEngine:
            return startingEngine;
        case KALDAudioEvents::Crash:
            return collision;
        case KALDAudioEvents::Shifting:
            return shifting;
        case KALDAudioEvents::WinningRace:
            return raceEnded && racePosition == 1;
        case KALDAudioEvents::LossingRace:
            return raceEnded && racePosition != 1;
        case KALDAudioEvents::PlaceOnRace:
            return raceEnded && racePosition == clip.endRacePlaceNumber;
        case KALDAudioEvents::Nitro:
            return hub && hub->activateNitro;
        case KALDAudioEvents::shiftingUp:
            return shifter && shifter->shiftingUpSoundSignal;
        case KALDAudioEvents::shiftingDown:
            return shifter && shifter->shiftingDownSoundSignal;
        // StepClipEvents handles these two itself before it asks here.
        case KALDAudioEvents::None:
        case KALDAudioEvents::Physic_Material:
            return false;
    }
    return false;
}

void KALDSoundController::StepClipEvents(std::size_t index, KALDAudioClips& clip, platform::AudioSource& source) {
    // ClearShortFlags drops currentCar after every step, so it must be raised again before the
    // next one. Leaving here keeps the clip's mute state and play count as they were.
    if (clip.playIfImCurrentCar && !currentCar) return;
    for (const KALDAudioEvents event : clip.events) {
        if (event == KALDAudioEvents::None) {
            if (clip.onOffManualCtrl) StepManual(index, clip, source);
        } else if (event == KALDAudioEvents::Physic_Material) {
            if (clip.isTouchingMaterial) {
                // Used up on reading: without a new touch before the next step, the clip is muted
                // again.
                clip.isTouchingMaterial = false;
                source.SetMute(false);
            } else {
                source.SetMute(true);
                clip.numberOfTimesPlayed = 0;
            }
        } else if (EventUp(clip, event)) {
            PlaySoundByEvent(clip);
        } else {
            // The count covers one unbroken stretch of the event; once the event is down, the next
            // stretch gets its full number of plays.
            clip.numberOfTimesPlayed = 0;
        }
    }
}

void KALDSoundController::StepManual(std::size_t index, KALDAudioClips& clip, platform::AudioSource& source) {
    // A named input is held while its axis is pushed past half way either side.
    const bool held = std::abs(InputAxes::GetAxis(clip.onOffInput)) > HELD_THRESHOLD;
    const bool wasHeld = buttonHeld_[index];
    // Stored before any return below, so the press and release tests compare with the previous
    // step. Other button modes count as pressed for as long as the input is held.
    buttonHeld_[index] = held;
    bool pressed = held;
    if (clip.buttonEvents == KALDButtonEvents::GetButtonDown) pressed = held && !wasHeld;
    if (clip.buttonEvents == KALDButtonEvents::GetButtonUp) pressed = !held && wasHeld;

    const float now = Now();
    if (clip.isSwitch) {
        // Only an accepted press moves the time. After one at 1.0 s, a press at 1.1 s is ignored
        // and one at 1.25 s flips the sound again.
        if (pressed && now - clip.lastimeButtonPress > SWITCH_REPEAT) {
            if (source.IsPlaying())
                source.Stop();
            else
                source.Play();
            clip.lastimeButtonPress = now;
        }
        return;
    }
    if (!pressed) {
        // A one-shot clip is left to ring out after release.
        if (!clip.playOneShot) source.Stop();
        return;
    }
    if (!clip.playOneShot) {
        if (!source.IsPlaying()) source.Play();
    } else if (now - clip.lastimeButtonPress > clip.rate) {
        source.PlayOneShot(clip.audio);
        clip.lastimeButtonPress = now;
    }
}

// Called on each step the event is up. Flags dropped by ClearShortFlags give one call per raise,
// but lasting ones such as overtaking call again and again, and then only the two limits below
// hold the clip back.
void KALDSoundController::PlaySoundByEvent(KALDAudioClips& clip) {
    if (clip.loop) return;
    bool allowed = true;
    if (clip.isPerNumberOfPlays) {
        if (clip.numberOfTimesPlayed < clip.numberOfPlaysPerEvent)
            ++clip.numberOfTimesPlayed;
        else
            allowed = false;
    }
    if (clip.isTimeInterval) {
        const float now = Now();
        // A refused attempt does not move lastTimePlayed, so repeated calls cannot postpone the
        // next play: with an interval of 2 and a play at 10, the first call after 12 gets through.
        if (!allowed || now - clip.lastTimePlayed <= clip.timeInterval) return;
        clip.lastTimePlayed = now;
    } else if (!allowed) {
        return;
    }
    platform::AudioSource* source = clip.source.Get();
    if (!source) return;
    source->SetDopplerLevel(0.f);
    source->PlayOneShot(clip.audio);
}

// These events last a single step and must be raised anew to be heard again. Overtaking, avoiding,
// shifting and the race result are left alone and stay up until whoever set them changes them.
void KALDSoundController::ClearShortFlags() {
    backfire = startingEngine = braking = scratching = turboBlowingOff = collision = currentCar = false;
    if (const KALDCarControllInput* hub = car.Get())
        if (KALDDrivetrain* shifter = hub->GetDrivetrain()) shifter->shiftingUpSoundSignal = shifter->shiftingDownSoundSignal = false;
}
