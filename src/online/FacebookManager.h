#pragma once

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
};
