/*
 * Sets four mixer parameters from two saved volume settings. Creation picks and configures the
 * mixer, and the first frame then writes the levels into it. The levels come from the static rule
 * in `AudioManager` applied to this component's own curve, so no manager instance has to exist
 * yet.
 */
#include "core/AudioSetupOnStartUp.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameAudioMixer.h"
#include "core/GameConstants.h"
#include "core/PersistentData.h"
#include "core/util/ComponentHelpers.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/World.h"
#include "platform/storage/KeyValueStore.h"

AudioSetupOnStartUp::AudioSetupOnStartUp() : AudioCurve(AudioManager::DefaultAudioCurve()) {}

void AudioSetupOnStartUp::OnCreate() {
    if (!AudioMixerInstance) AudioMixerInstance = &GetWorld().GetService<platform::AudioDevice>().Mixer();
    VOQ::Util::Helpers::ComponentHelpers::CheckReferenceSet(this, AudioMixerInstance);
    GameAudioMixer::Configure(*AudioMixerInstance);
}

void AudioSetupOnStartUp::OnFirstFrame() {
    PersistentData* data = GetWorld().FindService<PersistentData>();
    const platform::KeyValueStore* values = data ? data->KeyValues() : nullptr;
    // Without the data service or its store both settings read as 50. On the default curve that is
    // about 0.925, and -80 + 80 * 0.925 gives -6 dB.
    const auto saved = [&](std::string_view key) {
        return values ? values->GetFloat(key, AudioManager::DEFAULT_VOLUME) : AudioManager::DEFAULT_VOLUME;
    };
    const float effects = AudioManager::LevelOf(AudioCurve, saved(GameConstants::SFX_VOLUME_KEY));
    for (const std::string_view parameter :
         {GameAudioMixer::INTERFACE_PARAMETER, GameAudioMixer::SFX_PARAMETER, GameAudioMixer::VEHICLE_PARAMETER})
        AudioMixerInstance->SetFloat(std::string(parameter), effects);
    AudioMixerInstance->SetFloat(std::string(GameAudioMixer::MUSIC_PARAMETER),
                                 AudioManager::LevelOf(AudioCurve, saved(GameConstants::MUSIC_VOLUME_KEY)));
}
