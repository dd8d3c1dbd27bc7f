#include "presentation/CarSounds.h"

#include <algorithm>

#include "core/GameAudioMixer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

platform::EngineVoice VoiceOf(GameConstants::CarTypes type) {
    switch (type) {
        case GameConstants::CarTypes::MidgetCar:
            return platform::EngineVoice::Midget();
        case GameConstants::CarTypes::BBModifiedCar:
            return platform::EngineVoice::BigBlock();
        default:
            return platform::EngineVoice::Sprint();
    }
}

}  // namespace

void AddCarSounds(platform::SceneObject& car, GameConstants::CarTypes type, bool player) {
    platform::CarKitAudio* found = car.GetComponent<platform::CarKitAudio>();
    platform::CarKitAudio& audio = found ? *found : car.AddComponent<platform::CarKitAudio>();
    platform::CarAudioSettings settings = audio.Settings();
    settings.engine = VoiceOf(type);
    audio.SetSettings(settings);
    if (platform::AudioDevice* device = car.GetWorld().FindService<platform::AudioDevice>())
        audio.SetOutput(&GameAudioMixer::Group(device->Mixer(), GameAudioMixer::VEHICLE_GROUP));
    // Its standard sources are not positional, so no car carries their clips: every car is
    // heard through the kit's positional sources instead.
    car.AddComponent<KALDSoundController>();
    if (player) car.AddComponent<CarImpactRumble>();
}

void CarImpactRumble::OnEnable() {
    audio_ = Owner().GetComponent<platform::CarKitAudio>();
    if (audio_) audio_->onImpact.Add(this, &CarImpactRumble::OnImpact);
}

void CarImpactRumble::OnDisable() {
    if (audio_) audio_->onImpact.Remove(this, &CarImpactRumble::OnImpact);
    audio_ = nullptr;
}

void CarImpactRumble::OnImpact(float strength, bool car) {
    const KALDCarControllInput* hub = Owner().GetComponent<KALDCarControllInput>();
    platform::Input* input = platform::Input::Current();
    if (!hub || !hub->carPilot || !input) return;
    // A car hits with a sharper kick than a wall's heavy thump.
    const float low = std::clamp(0.3f + 0.7f * strength, 0.f, 1.f);
    const float high = car ? low : 0.5f * low;
    const float seconds = MIN_SECONDS + (MAX_SECONDS - MIN_SECONDS) * strength;
    for (const platform::ControllerState& controller : input->Controllers()) input->Rumble(controller.id, low, high, seconds);
}
