/*
 * Steers the crowd's volume from the state of the player's race. Each frame finds the player's car
 * audio, works out a target from pause, skid and lap progress, and moves the source towards it.
 * The creation time recorded at the start decides whether a rise is gradual or immediate.
 */
#include "presentation/CrowdAudioSource.h"

#include "core/ApplicationManager.h"
#include "online/PlayerAPI.h"
#include "platform/audio/AudioSource.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"

void CrowdAudioSource::OnCreate() {
    _audioSource = Owner().GetComponent<platform::AudioSource>();
    // Starts silent, so the opening has a level to swell from.
    if (platform::AudioSource* source = _audioSource.Get()) source->SetVolume(0.f);
    createdAt_ = GetWorld().GetTime().time;
}

platform::AudioSource* CrowdAudioSource::Source() const {
    return _audioSource.Get();
}

// With the default settings, lap 5 of 10 with a skid ratio of 4 gives 1 * 0.3 * 0.35 = 0.105;
// without a hard slide it is 0.3 of that, 0.0315.
float CrowdAudioSource::TargetVolume(bool paused, float skidRatio, int currentLap, int totalLaps) const {
    if (paused) return 0.f;
    const float slide = skidRatio > SkidValueToCheer ? MAX_MULTIPLIER : MinVolumeMultiplier;
    // A race of no laps counts as beginning, rather than dividing by zero.
    const float share = totalLaps > 0 ? static_cast<float>(currentLap) / static_cast<float>(totalLaps) : 0.f;
    const bool startOrFinish = share <= BeginningOfRacePercentage || share >= EndOfRacePercentage;
    return slide * (startOrFinish ? MAX_VOLUME : MinVolumeMultiplier * MAX_VOLUME);
}

void CrowdAudioSource::Approach(float target) {
    platform::AudioSource* source = _audioSource.Get();
    if (!source) return;
    const float volume = source->Volume();
    const bool settling = GetWorld().GetTime().time - createdAt_ < FADE_IN_TIME;
    // A cheer breaks out at once, but dies away; only the scene's opening swells in.
    if (target > volume && !settling)
        source->SetVolume(target);
    else
        source->SetVolume(volume + (target - volume) * FADE_OUT_SPEED);
}

void CrowdAudioSource::OnFrame() {
    const PlayerAPI* player = PlayerAPI::Instance();
    const platform::CarKit* kit = player ? player->VehicleControllerInstance.Get() : nullptr;
    const platform::CarKitAudio* audio = kit ? kit->Owner().GetComponent<platform::CarKitAudio>() : nullptr;
    // Audio found implies that the player exists, which is why player is used below without
    // another check.
    if (!audio) return;
    const ApplicationManager* application = ApplicationManager::Instance();
    const bool paused = application && application->IsPaused();
    Approach(TargetVolume(paused, audio->SkidRatio(), player->CurrentLap(), KALDStatistics::totalLaps));
}
