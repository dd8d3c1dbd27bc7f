#include "presentation/CarSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/GameAudioMixer.h"
#include "platform/audio/AudioClip.h"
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

/// The rush of air past an open cockpit: noise that swells and falls in slow gusts, four
/// seconds long and made to loop without a seam. Made when first heard.
platform::AudioClipPtr WindClip() {
    constexpr int RATE = 48'000;
    constexpr std::size_t FRAMES = 4 * RATE;
    constexpr std::size_t SEAM = RATE / 4;  // the tail that is folded over the head
    static const platform::AudioClipPtr clip = platform::AudioClip::Deferred("Wind", FRAMES, 1, RATE, [] {
        std::vector<float> raw(FRAMES + SEAM);
        std::uint32_t state = 0x3C6EF372u;
        float low = 0.f, lower = 0.f, band = 0.f;
        constexpr float TWO_PI = 6.2831853f;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float white = static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.f;
            // Two one-pole stages: a soft rush under about 1.2 kHz, less of it below 150 Hz.
            low += 0.15f * (white - low);
            lower += 0.02f * (low - lower);
            band = low - 0.8f * lower;
            // Gusts repeat whole cycles over the loop, so they meet themselves at the seam.
            const float t = static_cast<float>(i % FRAMES) / static_cast<float>(FRAMES);
            const float gust = 0.75f + 0.15f * std::sin(TWO_PI * 2.f * t) + 0.1f * std::sin(TWO_PI * 5.f * t + 1.f);
            raw[i] = band * gust;
        }
        std::vector<float> samples(raw.begin(), raw.begin() + FRAMES);
        for (std::size_t i = 0; i < SEAM; ++i) {
            const float in = static_cast<float>(i) / SEAM;
            samples[i] = samples[i] * std::sqrt(in) + raw[FRAMES + i] * std::sqrt(1.f - in);
        }
        float peak = 0.f;
        for (const float s : samples) peak = std::max(peak, std::abs(s));
        if (peak > 0.f)
            for (float& s : samples) s *= 0.7f / peak;
        return samples;
    });
    return clip;
}

/// The wind's level at top speed: a breath under the engine.
constexpr float WIND_VOLUME = 0.12f;

}  // namespace

void AddCarSounds(platform::SceneObject& car, GameConstants::CarTypes type, bool player) {
    platform::CarKitAudio* found = car.GetComponent<platform::CarKitAudio>();
    platform::CarKitAudio& audio = found ? *found : car.AddComponent<platform::CarKitAudio>();
    platform::CarAudioSettings settings = audio.Settings();
    settings.engine = VoiceOf(type);
    audio.SetSettings(settings);
    if (platform::AudioDevice* device = car.GetWorld().FindService<platform::AudioDevice>())
        audio.SetOutput(&GameAudioMixer::Group(device->Mixer(), GameAudioMixer::VEHICLE_GROUP));
    // Its standard sources are not positional: only the player's car, which the camera rides
    // with, carries a clip (the wind); every car's engine and tyres are the kit's, positional.
    auto& sound = car.AddComponent<KALDSoundController>();
    if (!player) return;
    sound.wind = WindClip();
    sound.windVolume = WIND_VOLUME;
    car.AddComponent<CarImpactRumble>();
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
