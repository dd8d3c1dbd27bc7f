/*
 * Lays out the game's four groups under the mixer's root and exposes one parameter for each.
 */
#include "core/GameAudioMixer.h"

#include <string>

#include "platform/audio/AudioMixer.h"

void GameAudioMixer::Configure(platform::AudioMixer& mixer) {
    constexpr std::string_view ROUTES[][2] = {
        {MUSIC_PARAMETER, MUSIC_GROUP},
        {INTERFACE_PARAMETER, INTERFACE_GROUP},
        {SFX_PARAMETER, SFX_GROUP},
        {VEHICLE_PARAMETER, VEHICLE_GROUP},
    };
    // The check runs before Group is called, so a parameter that already exists leaves its group
    // untouched too.
    for (const auto& [parameter, group] : ROUTES)
        if (!mixer.HasParameter(std::string(parameter))) mixer.ExposeParameter(std::string(parameter), Group(mixer, group));
}

platform::AudioMixerGroup& GameAudioMixer::Group(platform::AudioMixer& mixer, std::string_view name) {
    return mixer.AddGroup(std::string(platform::AudioMixer::ROOT_NAME) + "/" + std::string(name));
}
