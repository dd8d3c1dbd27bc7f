#include "online/PlayFabManager.h"

bool PlayFabManager::IsClientLoggedIn() const {
    return false;
}

std::optional<std::string> PlayFabManager::LoggedInPlayerId() const {
    return std::nullopt;
}

void PlayFabManager::UpdateUserData(const std::map<std::string, std::string>&, UserDataPermission, Success, Failure onFailure) {
    if (onFailure) onFailure("the backend is not logged in");
}
