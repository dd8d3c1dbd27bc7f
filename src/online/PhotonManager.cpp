#include "online/PhotonManager.h"

#include <algorithm>

void PhotonManager::SetLocalPlayerProperty(std::string_view key, int value) {
    const auto local = std::ranges::find(players_, localActorNumber_, &RoomPlayer::ActorNumber);
    if (local != players_.end()) local->IntProperties[std::string(key)] = value;
}

std::optional<int> PhotonManager::LocalPlayerProperty(std::string_view key) const {
    const auto local = std::ranges::find(players_, localActorNumber_, &RoomPlayer::ActorNumber);
    if (local == players_.end()) return std::nullopt;
    const auto property = local->IntProperties.find(std::string(key));
    if (property == local->IntProperties.end()) return std::nullopt;
    return property->second;
}
