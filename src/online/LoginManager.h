#pragma once

#include "core/VOQSingleton.h"
#include "online/PlayFabManager.h"
#include "platform/base/Event.h"
#include "platform/services/BackendClient.h"

/// Decides when the game logs in to its backend and how.
///
/// A connection counts as verified once the configured backend answers its
/// reachability probe. Each change to verified starts one login by the saved login
/// preference, so a backend that goes away and comes back is logged in to again. While
/// the game runs the manager probes the backend every `PROBE_INTERVAL` s of game time,
/// so a backend that goes away is noticed while nothing else calls it; a call that
/// cannot reach it makes it unverified as well. Main thread only.
class LoginManager : public VOQSingleton<LoginManager> {
public:
    static constexpr float PROBE_INTERVAL = 5.f;  ///< s of game time between probes

    /// What the latest login attempt asked for with its answer; written only here.
    PlayFabManager::GetPlayerCombinedInfoRequestParams CachedPlayerCombinedInfoRequest;

    /// Starts one login by the saved preference: the device id for `None` and `Guest`;
    /// the social login for `Facebook`, falling back to the device id when the social
    /// sign-in itself fails for any reason but a missing connection; the game service for `GameCenter`. Other
    /// preferences are logged as not supported and start nothing.
    void LoginWithPreferedMethod();

    /// Whether a social-login failure is one of reading the profile (the first name or
    /// the picture), which comes after the backend login was asked for.
    static bool IsProfileFailure(VOQErrorCode code);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void OnReachabilityChanged(platform::BackendReachability reachability);
    platform::BackendClient& Client();

    platform::Event<platform::BackendReachability>::Id reachabilityHandler_ = 0;
    bool subscribed_ = false;
    bool probing_ = false;
    float sinceProbe_ = 0.f;  ///< s of game time
};
