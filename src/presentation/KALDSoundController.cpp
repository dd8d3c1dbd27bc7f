/*
 * Builds a car's audio sources and drives them frame by frame, with crash, backfire and
 * engine-start sounds played on demand. The first frame creates the sources; each later step
 * changes volume and pitch or plays one-shots on them. The continuous step runs before the extra
 * clips, so flags such as shifting are already up when those clips are handled. Crash and backfire
 * limit themselves by comparing game time with their last play.
 */
#include "presentation/KALDSoundController.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"

// Returns null without a clip, which leaves the caller's handle empty, and the steps test for that
// before using a source.
platform::AudioSource* KALDSoundController::CreateAudioSource(const platform::AudioClipPtr& clip, bool loop, float volume, bool play,
                                                              bool playWhenCreated, bool noAudioClip, const std::string& name,
                                                              platform::Vec3 localPosition, platform::Quat localRotation) {
    if (!clip) return nullptr;
    platform::SceneObject& holder = GetWorld().CreateObject("audio" + name, Owner());
    holder.GetTransform().SetLocalPosition(localPosition);
    holder.GetTransform().SetLocalRotation(localRotation);
    auto& source = holder.AddComponent<platform::AudioSource>();
    if (!noAudioClip) source.SetClip(clip);
    source.SetLoop(loop);
    source.SetVolume(volume);
    if (play)
        source.Play();
    else
        source.Stop();
    source.SetPlayOnEnable(playWhenCreated);
    // Raised last, so that listeners receive a source whose clip, loop and volume are already set.
    OnAudioSourceCreated.Raise(source);
    return &source;
}

float KALDSoundController::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

void KALDSoundController::OnFirstFrame() {
    CreateStandardSources();
    CreateExtraSources();
}

void KALDSoundController::OnFrame() {
    if (GetWorld().GetTime().timeScale == 0.f) {
        Silence();
    } else {
        StepContinuous();
        if (!extraAudioClips.empty()) StepExtraClips();
    }
    // A gear change is heard once, in the frame it happened; one made during a pause is dropped.
    if (const KALDCarControllInput* hub = car.Get())
        if (KALDDrivetrain* shifter = hub->GetDrivetrain()) {
            // Cleared after both steps have run, and also while time stands still.
            shifting = false;
            shifter->shiftingSoundSignal = false;
        }
}

// Only volumes drop; the loops keep running, and the next continuous step sets their levels again.
void KALDSoundController::Silence() {
    for (const platform::Handle<platform::AudioSource>* source :
         {&engineSource, &carAudio, &skidSource, &turboSource, &blowOffValveSource, &gearsSource, &gravelSource, &backFireSource,
          &breakSoundSource, &grassSource, &windSource, &scratchSource})
        if (platform::AudioSource* s = source->Get()) s->SetVolume(0.f);
}

void KALDSoundController::StartEngineSound() {
    platform::AudioSource* source = startEngineSource.Get();
    if (!source || !startEngine) return;
    source->SetVolume(masterVolume * startEngineVolume);
    source->PlayOneShot(startEngine);
}

void KALDSoundController::Crash(float volumeFactor) {
    platform::AudioSource* source = carAudio.Get();
    if (!crashLowSpeedSound || !crashHighSpeedSound || !source) return;
    if (Now() - lastCrashTime < crashTime) return;
    collision = true;
    const bool high = volumeFactor > 0.9f;
    // A factor of 0.95 gives 0.975 of the high volume, while 0.5 gives half the low one. The
    // master volume is applied after the clamp.
    const float level = high ? (volumeFactor * 0.5f + 0.5f) * crashHighVolume : crashLowVolume * volumeFactor;
    source->SetVolume(masterVolume * std::clamp(level, 0.f, 1.f));
    source->PlayOneShot(high ? crashHighSpeedSound : crashLowSpeedSound);
    lastCrashTime = Now();
}

void KALDSoundController::BackFire() {
    const KALDDrivetrain* model = drivetrain.Get();
    platform::AudioSource* source = backFireSource.Get();
    if (!backFire || !model || !source) return;
    if (Now() - lastBackFireTime < backFireTime) return;
    backfire = true;
    // A zero maximum is replaced by 1 to keep the divisions below finite.
    const float maxRpm = model->maxRPM != 0.f ? model->maxRPM : 1.f;
    const float originalPower = model->originalPower != 0.f ? model->originalPower : 1.f;
    // At 6000 of 8000 rpm with maxPower equal to originalPower, the sum is 0.375 + 0.1 = 0.475.
    source->SetVolume(backFireVolumeMultiplier * masterVolume * (model->rpm * 0.5f / maxRpm + model->maxPower * 0.1f / originalPower));
    source->PlayOneShot(backFire);
    lastBackFireTime = Now();
}
