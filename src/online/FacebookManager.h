#pragma once

#include <cstdint>
#include <functional>

#include "core/VOQSingleton.h"
#include "online/VOQErrorCode.h"

/// The social login. Declared so far with what the account-link screen calls; until the
/// social login is built, every login fails at once with `FB_FailedLogin`.
class FacebookManager : public VOQSingleton<FacebookManager> {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(VOQErrorCode)>;

    /// Logs in to the backend with the social account; exactly one callback follows, on
    /// the main thread, possibly inside this call.
    virtual void LoginToPFbWithFB(Success onSuccess, Failure onFailure) {
        (void)onSuccess;
        if (onFailure) onFailure(VOQErrorCode::FB_FailedLogin);
    }

    /// Where the social flow stands; requests are taken only in `Idle`.
    enum class FBState : std::int32_t { Idle = 0, Init = 1, Login = 2, GetData = 3, ContinueConnectionFlow = 4, LinkPFWithFB = 5 };
    FBState State() const { return state_; }
    void SetState(FBState state) { state_ = state; }
    /// Whether the social network reports a logged-in user.
    bool IsLoggedIn() const { return false; }
    /// Logs out of the social network.
    void Logout() {}
    /// Links the social account to the logged-in backend account; at most one callback
    /// follows (none while the flow is busy).
    virtual void LinkPFWithFB(Success onSuccess, Failure onFailure) {
        (void)onSuccess;
        if (onFailure) onFailure(VOQErrorCode::FB_FailedLogin);
    }

private:
    FBState state_ = FBState::Idle;
};
