/*
 * Keeps sound groups in a map by name and turns a name into one randomly varied clip. PlayOn hands
 * the result of Pick to an AudioSource. Pick stores its index in the group's entry, so picking
 * changes state and one pick can affect the next.
 */
#include "platform/audio/SoundGroupRegistry.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace platform {

SoundGroupRegistry::SoundGroupRegistry(World&) : random_(0x50a2d) {}

void SoundGroupRegistry::Add(SoundGroup group) {
    // Copied before the group is moved. A replaced entry starts at -1 again, as the old index may
    // not fit the new clips.
    std::string name = group.name;
    groups_[name] = Entry{std::move(group), -1};
}

const SoundGroup* SoundGroupRegistry::Find(const std::string& name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : &it->second.group;
}

std::optional<SoundVariation> SoundGroupRegistry::Pick(const std::string& name) {
    auto it = groups_.find(name);
    if (it == groups_.end() || it->second.group.clips.empty()) return std::nullopt;
    Entry& entry = it->second;
    const SoundGroup& group = entry.group;
    const int count = static_cast<int>(group.clips.size());
    int pick = 0;
    if (group.avoidRepeat && count > 1 && entry.lastPick >= 0) {
        // Draw among the others, then step over the last one.
        pick = random_.Range(0, count - 1);
        // With 4 clips and a last pick of 1, the draw gives 0, 1 or 2, which become 0, 2 and 3.
        if (pick >= entry.lastPick) ++pick;
    } else {
        pick = random_.Range(0, count);
    }
    entry.lastPick = pick;
    SoundVariation variation;
    variation.clip = group.clips[static_cast<std::size_t>(pick)];
    variation.volume = group.volume * (1.f - std::clamp(group.volumeVariation, 0.f, 1.f) * random_.Value());
    variation.pitch = std::max(group.pitch + random_.Range(-group.pitchVariation, group.pitchVariation), 0.f);
    return variation;
}

bool SoundGroupRegistry::PlayOn(const std::string& name, AudioSource& source, float volumeScale) {
    const auto variation = Pick(name);
    if (!variation || !variation->clip) return false;
    source.PlayOneShot(variation->clip, variation->volume * volumeScale, variation->pitch);
    return true;
}

}  // namespace platform
