#pragma once

#include <string_view>

namespace platform {
class AudioMixer;
class AudioMixerGroup;
}  // namespace platform

/// The game's routing of sound, laid out on a world's mixer.
///
///     Master
///     ├── Music          parameter "Music"          menu music
///     ├── Interface      parameter "Interface"      screens' clicks, bells and jingles
///     ├── SFX            parameter "SFX"            race effects that are not a car's own
///     └── VehicleSounds  parameter "VehicleSounds"  every car's engine, tyres and hits
///
/// The race fade writes "SFX" and "VehicleSounds" and nobody restores them when a race is
/// left, so screen sounds have a group of their own that only the player's effects setting
/// moves. The car group is a sibling of "SFX", not a child, so a car is attenuated by one
/// level only. `Configure` may run any number of times; it never undoes a level.
class GameAudioMixer {
public:
    static constexpr std::string_view MUSIC_GROUP = "Music";
    static constexpr std::string_view INTERFACE_GROUP = "Interface";
    static constexpr std::string_view SFX_GROUP = "SFX";
    static constexpr std::string_view VEHICLE_GROUP = "VehicleSounds";
    /// Exposed parameters: each sets the group of the same name.
    static constexpr std::string_view MUSIC_PARAMETER = "Music";
    static constexpr std::string_view INTERFACE_PARAMETER = "Interface";
    static constexpr std::string_view SFX_PARAMETER = "SFX";
    static constexpr std::string_view VEHICLE_PARAMETER = "VehicleSounds";

    static void Configure(platform::AudioMixer& mixer);
    /// The group, made when missing.
    static platform::AudioMixerGroup& Group(platform::AudioMixer& mixer, std::string_view name);
};
