#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/VOQSingleton.h"

/// The game's front to its backend: login state and the player's user data.
///
/// Only what the saved records need so far. Until the backend client is built the
/// front reports no login, and every request fails at once with a reason.
class PlayFabManager : public VOQSingleton<PlayFabManager> {
public:
    /// Who may read a user-data value.
    enum class UserDataPermission { Private, Public };

    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& error)>;

    /// The news of the home screen's board from the title data, pieces joined by '|';
    /// empty until the title data is in.
    std::string LEDNews;

    /// Whether a player is logged in.
    virtual bool IsClientLoggedIn() const;
    /// The logged-in player's backend id; none without a login.
    virtual std::optional<std::string> LoggedInPlayerId() const;
    /// Sets these values of the player's user data; exactly one callback follows, on the
    /// main thread, possibly inside this call.
    virtual void UpdateUserData(const std::map<std::string, std::string>& data, UserDataPermission permission, Success onSuccess,
                                Failure onFailure);
    /// Moves the logged-in social identity onto this account; `onSuccess` follows a link
    /// that worked. Nothing happens until the social login is built.
    virtual void ForceLinkWithFacebook(Success onSuccess) { (void)onSuccess; }
    /// Logs in again with this device's id and the login's cached request. Nothing
    /// happens until the backend login is built.
    virtual void LoginAsGuest() {}
};
