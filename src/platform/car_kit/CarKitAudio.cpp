#include "platform/car_kit/CarKitAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/car_kit/CarKit.h"

namespace platform {

struct CarKitAudio::Voices {};

CarKitAudio::CarKitAudio() = default;
CarKitAudio::~CarKitAudio() = default;

void CarKitAudio::SetSettings(const CarAudioSettings& settings) {
    settings_ = settings;
}

void CarKitAudio::SetOutput(AudioMixerGroup* group) {
    output_ = group;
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

void CarKitAudio::OnContactEnter(const Contact& contact) {
    (void)contact;
}

void CarKitAudio::OnCreate() {}
void CarKitAudio::OnEnable() {}
void CarKitAudio::OnFrame() {}

EngineVoice EngineVoice::Sprint() {
    return {};
}
EngineVoice EngineVoice::Midget() {
    return {};
}
EngineVoice EngineVoice::BigBlock() {
    return {};
}

}  // namespace platform
