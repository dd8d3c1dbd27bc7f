/*
 * Logs in to the backend by the saved preference when the connection is found verified.
 * `OnFirstFrame` subscribes to reachability changes, `OnFrame` sends probes at intervals, and a
 * change to `Verified` leads to `LoginWithPreferedMethod`, which other code may also call
 * directly. A failed Facebook login falls back to a guest login, except where the connection or
 * only the profile read failed.
 */
#include "online/LoginManager.h"

#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/FacebookManager.h"
#include "platform/scene/World.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

// These codes concern the player's name or picture and not the login itself, so the Facebook
// fallback does not act on them.
bool LoginManager::IsProfileFailure(VOQErrorCode code) {
    return code == VOQErrorCode::FB_FailedGettingFBData || code == VOQErrorCode::FB_FailedGettingFacebookNameNotLoggedIn ||
           code == VOQErrorCode::FB_ProfilePictureFailed;
}

platform::BackendClient& LoginManager::Client() {
    return GetWorld().GetService<platform::BackendClient>();
}

void LoginManager::OnFirstFrame() {
    platform::Handle<LoginManager> self(this);
    reachabilityHandler_ = Client().reachabilityChanged.Add(*this, [self](platform::BackendReachability reachability) {
        if (self) self->OnReachabilityChanged(reachability);
    });
    subscribed_ = true;
    // A connection verified before the subscription may bring no further change event, so the
    // login is started here.
    if (Client().Reachability() == platform::BackendReachability::Verified) LoginWithPreferedMethod();
    // Starting with a full interval makes the next frame probe at once instead of waiting.
    sinceProbe_ = PROBE_INTERVAL;
}

void LoginManager::OnFrame() {
    platform::BackendClient& client = Client();
    // Only one probe runs at a time. Time is not counted while it runs, so the next interval in
    // effect starts at the answer.
    if (!client.Configured() || probing_) return;
    sinceProbe_ += GetWorld().GetTime().deltaTime;
    if (sinceProbe_ < PROBE_INTERVAL) return;
    sinceProbe_ = 0.f;
    // Set before the call: if the answer came within `Probe`, setting it afterwards would leave it
    // true and stop all later probes.
    probing_ = true;
    platform::Handle<LoginManager> self(this);
    // The result is ignored because logins follow from the reachability event; the answer only
    // allows the next probe.
    client.Probe([self](bool) {
        if (self) self->probing_ = false;
    });
}

void LoginManager::OnDisable() {
    // The component can be disabled before its first frame, when there is no handler to remove.
    if (!subscribed_) return;
    // The service may already be gone at this point, so it is looked up in a way that can give
    // null.
    if (platform::BackendClient* client = GetWorld().FindService<platform::BackendClient>())
        client->reachabilityChanged.Remove(reachabilityHandler_);
    subscribed_ = false;
}

void LoginManager::OnReachabilityChanged(platform::BackendReachability reachability) {
    if (reachability == platform::BackendReachability::Verified) LoginWithPreferedMethod();
}

void LoginManager::LoginWithPreferedMethod() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    const GameConstants::LogInMode mode = preferences ? preferences->Prefs.Settings.LoginPreference : GameConstants::LogInMode::None;
    VOQDebug::LogFormat("Logging in with {0}.", EnumHelpers::Name(mode));
    // Kept in a member because the guest fallback can need it after this method has returned.
    CachedPlayerCombinedInfoRequest = PlayFabManager::GetPlayerCombinedInfoRequestParams{};
    PlayFabManager* backend = PlayFabManager::Instance();
    if (!backend) {
        VOQDebug::LogWarning("There is no backend front to log in with.");
        return;
    }
    switch (mode) {
        // No preference logs in as a guest too, without saving that as the choice.
        case GameConstants::LogInMode::None:
        case GameConstants::LogInMode::Guest:
            backend->LoginAsGuest(CachedPlayerCombinedInfoRequest);
            return;
        case GameConstants::LogInMode::Facebook: {
            FacebookManager* social = FacebookManager::Instance();
            platform::Handle<LoginManager> self(this);
            const auto fallBack = [self](VOQErrorCode code) {
                VOQDebug::LogFormat("Error : {0}", EnumHelpers::Description(code));
                // Without a connection a guest login would fail as well; the next change to
                // `Verified` starts a new attempt.
                if (code == VOQErrorCode::IRV_NoInternet || !self) return;
                // A failed profile read comes after the social login was sent to the
                // backend; a guest login now would replace that account.
                if (IsProfileFailure(code)) return;
                if (PlayFabManager* front = PlayFabManager::Instance()) front->LoginAsGuest(self->CachedPlayerCombinedInfoRequest);
            };
            // With no `FacebookManager` the fallback is called directly as for a failed login,
            // which leads to a guest login.
            if (social)
                social->LoginToPFbWithFB(fallBack);
            else
                fallBack(VOQErrorCode::FB_FailedLogin);
            return;
        }
        case GameConstants::LogInMode::GameCenter:
            backend->LoginWithGameCenter(CachedPlayerCombinedInfoRequest);
            return;
        default:
            VOQDebug::LogWarningFormat("Login Preference {0} is not supported yet.", EnumHelpers::Name(mode));
            return;
    }
}
