#pragma once

#include <optional>
#include <string>

#include "core/VOQSingleton.h"

/// Takes the platform game service's sign-in result and decides which backend login runs,
/// by the saved login preference. This platform has no game service, so nothing here
/// reports one; the handler stays for platforms that do.
class GameCenterManager : public VOQSingleton<GameCenterManager> {
public:
    /// True makes the handler ignore a result that came too late.
    bool IgnoreCallback = false;

    /// The sign-in's outcome and, on success, the player's id with the game service. Starts
    /// one login by the preference (updated first where the outcome decides it), then
    /// disables this component.
    void ProcessAuthentication(bool success, const std::string& platformUserId);
};
