#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Random.h"

namespace platform {

class AudioSource;
class World;

/// Clips that stand for one sound ("Impact", "GravelHit"), of which each play
/// picks one at random, with a little variation so that repeats do not sound
/// mechanical.
struct SoundGroup {
    std::string name;
    std::vector<AudioClipPtr> clips;
    float volume = 1.f;           ///< 0..1, linear
    float volumeVariation = 0.f;  ///< 0..1: each play is quieter by up to this share of `volume`
    float pitch = 1.f;            ///< playback rate
    float pitchVariation = 0.f;   ///< each play's pitch lies within ± this of `pitch`
    bool avoidRepeat = true;      ///< with two or more clips, never the same one twice running
};

/// One pick from a group.
struct SoundVariation {
    AudioClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
};

/// The world's sound groups by name (a service). Picks come from a random
/// source of its own, so that sounds never shift the game's random sequence.
class SoundGroupRegistry {
public:
    explicit SoundGroupRegistry(World& world);

    /// Adds a group or replaces the one of the same name.
    void Add(SoundGroup group);
    const SoundGroup* Find(const std::string& name) const;
    void Seed(std::uint32_t seed) { random_.Seed(seed); }

    /// A clip of the group with its volume and pitch; nothing when the group
    /// is unknown or empty.
    std::optional<SoundVariation> Pick(const std::string& name);
    /// Plays a pick as a one-shot on `source`, scaled by `volumeScale`. False when there was nothing to play.
    bool PlayOn(const std::string& name, AudioSource& source, float volumeScale = 1.f);

private:
    struct Entry {
        SoundGroup group;
        int lastPick = -1;
    };
    std::unordered_map<std::string, Entry> groups_;
    Random random_;
};

}  // namespace platform
