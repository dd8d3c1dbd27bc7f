/*
 * Runs social sign-in as a state machine driven by callbacks: it connects the player to the
 * backend or links the account already signed in there, then queries the profile and downloads its
 * picture. A request records its goal in finalState_ and calls EnterState, which detours through
 * Init or Login when a precondition is missing and returns to that goal once they answer. The
 * token comes from the login answer or the saved preferences into facebookAccessToken_, which the
 * connect and link steps require. New requests are accepted only in Idle. A picture download
 * advances through OnFrame or WaitForDownload.
 */
#include "online/FacebookManager.h"

#include <cctype>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

/// "YYYY-MM-DDTHH:MM:SSZ", as the preferences save it; none for other text.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
    std::tm parts{};
    std::istringstream in(text);
    in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%SZ");
    // The format must match up to the Z, so a fraction such as "05.123Z" in the seconds gives
    // none. Text after the Z is not looked at.
    if (in.fail()) return std::nullopt;
    // timegm reads the parts as UTC; mktime would shift the expiry by the device's time zone.
    return std::chrono::system_clock::from_time_t(timegm(&parts));
}

// For the log only: the moment in the device's own time zone, while saved times stay in UTC.
std::string LocalText(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

bool IsWebAddress(std::string_view url) {
    const auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        // tolower is defined only for unsigned char values and EOF, hence the cast before a
        // possibly negative char reaches it.
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace

platform::SocialLogin& FacebookManager::Social() {
    return GetWorld().GetService<platform::SocialLoginService>().Front();
}

// A world without a backend client counts as not verified, so EnterState refuses to go on there.
bool FacebookManager::ConnectionVerified() {
    const platform::BackendClient* client = GetWorld().FindService<platform::BackendClient>();
    return client && client->Reachability() == platform::BackendReachability::Verified;
}

// ---- requests ----

void FacebookManager::LoginToPFbWithFB(Failure onFailed) {
    // A request made while another runs is dropped: neither the stored callbacks nor the goal
    // change, and the new callback is not run.
    if (state_ != FBState::Idle) {
        VOQDebug::LogFormat("FB Manager is busy. State {0}", EnumHelpers::Name(state_));
        return;
    }
    // The goal is set before the first step because the answers to Init and Login enter
    // finalState_, whatever step asked for them.
    finalState_ = FBState::ContinueConnectionFlow;
    onFailed_ = std::move(onFailed);
    // Clears what an earlier link request left behind; this flow reports only failures.
    onSuccess_ = nullptr;
    EnterState(FBState::ContinueConnectionFlow);
}

void FacebookManager::LinkPFWithFB(Success onSuccess, Failure onFailed) {
    if (state_ != FBState::Idle) {
        VOQDebug::LogFormat("FB Manager is busy. State {0}", EnumHelpers::Name(state_));
        return;
    }
    onSuccess_ = std::move(onSuccess);
    onFailed_ = std::move(onFailed);
    finalState_ = FBState::LinkPFWithFB;
    EnterState(FBState::LinkPFWithFB);
}

void FacebookManager::Logout() {
    Social().LogOut();
}

// Asks the service directly because Social() is not const.
bool FacebookManager::IsLoggedIn() const {
    return GetWorld().GetService<platform::SocialLoginService>().Front().IsLoggedIn();
}

// Runs a copy of the callback: one that starts a new request assigns onFailed_ and would otherwise
// replace the function while it is executing. The member keeps its value, so a later failure in
// the same flow is reported through it too.
void FacebookManager::Fail(VOQErrorCode code) {
    // The callback may start the next flow, so the state is Idle before it runs.
    const Failure failed = onFailed_;
    if (failed) failed(code);
}

// ---- states ----

void FacebookManager::EnterState(FBState state) {
    VOQDebug::LogFormat("New state is {0}", EnumHelpers::Name(state));
    // Checked on each entry, Idle included, so a connection lost between two steps ends the flow
    // at the next one with IRV_NoInternet.
    if (!ConnectionVerified()) {
        state_ = FBState::Idle;
        Fail(VOQErrorCode::IRV_NoInternet);
        return;
    }
    platform::SocialLogin& social = Social();
    // The answers below may arrive after this component is gone, so they hold a handle and test it
    // before use.
    platform::Handle<FacebookManager> self(this);
    switch (state) {
        case FBState::Idle:
            state_ = FBState::Idle;
            return;
        case FBState::Init:
            // Here and in the states below, state_ is set before the call goes out, so an answer
            // that comes during the call can move the state on without being overwritten.
            state_ = FBState::Init;
            social.Init(
                [self] {
                    if (!self) return;
                    VOQDebug::LogFormat("FBLogin FB is init - Am I logged in? {0}", self->Social().IsLoggedIn());
                    // Resumes the goal, not the step that needed Init. A link request on a fresh
                    // start goes LinkPFWithFB, Init, LinkPFWithFB, Login, LinkPFWithFB, each pass
                    // getting one precondition further.
                    self->EnterState(self->finalState_);
                },
                [](bool gameShown) { VOQDebug::LogFormat("{0}.", gameShown); });
            return;
        case FBState::Login:
            if (!social.IsInitialized()) return EnterState(FBState::Init);
            state_ = FBState::Login;
            social.LogInWithReadPermissions([self](const platform::SocialLoginResult& result) {
                if (self) self->OnLogin(result);
            });
            return;
        case FBState::GetData:
            if (!social.IsInitialized()) return EnterState(FBState::Init);
            if (!social.IsLoggedIn()) return EnterState(FBState::Login);
            state_ = FBState::GetData;
            social.GraphQuery(std::string(PROFILE_QUERY), platform::HttpMethod::Get, [self](const platform::SocialGraphResult& result) {
                if (self) self->OnProfileData(result);
            });
            return;
        case FBState::ContinueConnectionFlow:
            if (!social.IsInitialized()) return EnterState(FBState::Init);
            if (!social.IsLoggedIn()) return EnterState(FBState::Login);
            // Signed in but with no token held or restorable: signing out first forces a new
            // login, whose answer brings a token.
            if (!HasToken()) {
                social.LogOut();
                return EnterState(FBState::Login);
            }
            state_ = FBState::ContinueConnectionFlow;
            ContinueConnectionFlow();
            return;
        case FBState::LinkPFWithFB: {
            PlayFabManager* backend = PlayFabManager::Instance();
            // Linking attaches to the account already signed in to the backend, so that session is
            // required before any social step begins.
            if (!backend || !backend->IsClientLoggedIn()) {
                VOQDebug::LogFormat("Not already connected to Services. PF: {0} returning", backend && backend->IsClientLoggedIn());
                return EnterState(FBState::Idle);
            }
            if (!social.IsInitialized()) return EnterState(FBState::Init);
            if (!social.IsLoggedIn()) return EnterState(FBState::Login);
            // Not an end yet: the sign-in can be remembered while this field is still empty, and
            // HasToken next tries the saved session.
            if (!facebookAccessToken_) VOQDebug::Log("Access token is null but logged in");
            if (!HasToken()) {
                VOQDebug::Log("Access token is still null from device");
                social.LogOut();
                return EnterState(FBState::Login);
            }
            state_ = FBState::LinkPFWithFB;
            backend->LinkExsistingUserWithFacebook(
                [self] {
                    if (!self) return;
                    // The link is done, so the goal moves on; otherwise an Init or Login detour on
                    // the way to the profile would come back and link again.
                    self->finalState_ = FBState::GetData;
                    self->EnterState(FBState::GetData);
                    // Success reports the link itself and does not wait for the picture.
                    if (self->onSuccess_) self->onSuccess_();
                    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
                        preferences->SetPreferredLoginMode(GameConstants::LogInMode::Facebook);
                },
                [self](VOQErrorCode code) {
                    if (!self) return;
                    self->Fail(code);
                    // The failure callback may have destroyed this component, hence the second
                    // test of the handle.
                    if (self) self->EnterState(FBState::GetData);
                });
            return;
        }
    }
}

void FacebookManager::ContinueConnectionFlow() {
    if (PhotonManager* rooms = PhotonManager::Instance(); rooms && rooms->IsConnected()) rooms->DisconnectFromPhoton();
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->SetPreferredLoginMode(GameConstants::LogInMode::Facebook);
    // The token is dereferenced unchecked: EnterState comes here only after HasToken has returned
    // true.
    if (PlayFabManager* backend = PlayFabManager::Instance()) backend->ConnectUsingFacebook(facebookAccessToken_->TokenString);
    finalState_ = FBState::GetData;
    // This entry can end elsewhere, in Idle without a connection or in Init or Login without a
    // session. The state is therefore relabelled below only if it still reads GetData. Either
    // label keeps new requests out until the picture step returns to Idle.
    EnterState(FBState::GetData);
    // The state reads as the connection flow while the profile query runs.
    if (state_ == FBState::GetData) state_ = FBState::ContinueConnectionFlow;
}

// ---- the token ----

bool FacebookManager::HasToken() {
    // The token in memory wins. A successful read of the saved one also stores it, so after true
    // the field can be dereferenced.
    return facebookAccessToken_.has_value() || TryGetTokenFromLocalPrefs();
}

bool FacebookManager::TryGetTokenFromLocalPrefs() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // The conditional yields a temporary optional, which the const reference keeps alive to the
    // end of the function.
    const std::optional<std::string>& saved = preferences ? preferences->Prefs.Settings.FacebookSessionJson : std::nullopt;
    if (!saved || saved->empty()) return false;
    // The saved session holds the access token: nothing of it is logged.
    const nlohmann::json session = nlohmann::json::parse(*saved, nullptr, false);
    // Parsing above does not throw; malformed text gives a discarded value, which is not an
    // object. Broken JSON, a missing key and a value of another type thus all read as none.
    const auto text = [&](const char* key) -> std::optional<std::string> {
        if (!session.is_object() || !session.contains(key) || !session[key].is_string()) return std::nullopt;
        return session[key].get<std::string>();
    };
    const std::optional<std::string> token = text("access_token");
    const std::optional<std::string> expiryText = text("expiration_timestamp");
    const std::optional<std::string> userId = text("user_id");
    // The list must be present but may be empty; entries that are not strings are skipped further
    // down.
    const bool permissionsRead = session.is_object() && session.contains("permissions") && session["permissions"].is_array();
    // A plain time and a flag rather than an optional: the optimiser cannot follow the
    // optional through the checks below and warns of an unset read.
    std::chrono::system_clock::time_point expiry{};
    bool expiryRead = false;
    if (expiryText)
        if (const auto parsed = ParseUtc(*expiryText)) {
            expiry = *parsed;
            expiryRead = true;
        }
    // All or nothing: facebookAccessToken_ is written only after these checks and the expiry test,
    // so a failed restore leaves it untouched.
    if (!token || token->empty() || !expiryRead || !userId || !permissionsRead) {
        VOQDebug::LogWarning("The saved social session is incomplete; signing in again.");
        return false;
    }
    const auto now = std::chrono::system_clock::now();
    VOQDebug::LogFormat("Expiration token {0}, now {1}, {2}", LocalText(expiry), LocalText(now), expiry > now);
    // A token expiring exactly now already counts as expired.
    if (expiry <= now) return false;
    platform::SocialAccessToken restored;
    restored.TokenString = *token;
    restored.ExpirationTime = expiry;
    restored.UserId = *userId;
    for (const nlohmann::json& permission : session["permissions"])
        if (permission.is_string()) restored.Permissions.push_back(permission.get<std::string>());
    facebookAccessToken_ = std::move(restored);
    return true;
}

// ---- answers ----

void FacebookManager::OnLogin(const platform::SocialLoginResult& result) {
    // The raw result carries the access token: only its error text is logged.
    VOQDebug::LogFormat("Social sign-in answered: {0}", result.Error.empty() ? std::string("no error") : result.Error);
    // Both are needed: a cancelled sign-in, or an answer without a token, goes to the failure
    // below.
    if (Social().IsLoggedIn() && result.AccessToken) {
        VOQDebug::Log("Successfully authenticated to Facebook");
        const platform::SocialAccessToken& token = *result.AccessToken;
        if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
            preferences->SetFBAccessToken(token.TokenString, token.ExpirationTime, token.UserId, token.Permissions);
        // Stored before the goal is entered again, because the goal's own HasToken test reads it.
        facebookAccessToken_ = token;
        EnterState(finalState_);
        return;
    }
    VOQDebug::Log("Authentication to Facebook failed - show login buttons.");
    // Set directly rather than through EnterState, which without a connection would report a
    // failure of its own before the one below.
    state_ = FBState::Idle;
    Fail(VOQErrorCode::FB_FailedLogin);
}

void FacebookManager::OnProfileData(const platform::SocialGraphResult& result) {
    if (!result.Error.empty()) {
        VOQDebug::LogErrorFormat("FBLogin Error Response:\n {0}.", result.Error);
        state_ = FBState::Idle;
        return Fail(VOQErrorCode::FB_FailedGettingFBData);
    }
    // The player may have signed out while the query was running.
    if (!Social().IsLoggedIn()) {
        VOQDebug::LogErrorFormat("Login cancelled by Player\n {0}", result.Error);
        state_ = FBState::Idle;
        return Fail(VOQErrorCode::FB_FailedGettingFacebookNameNotLoggedIn);
    }
    const nlohmann::json answer = nlohmann::json::parse(result.RawResult, nullptr, false);
    // Points into answer, so it is valid only within this function; the address is copied when
    // handed on.
    const nlohmann::json* url = nullptr;
    if (answer.is_object()) {
        const nlohmann::json::json_pointer path("/picture/data/url");
        // contains with a pointer path is false if any step of it is missing, which guards the
        // lookup after it.
        if (answer.contains(path) && answer[path].is_string()) url = &answer[path];
    }
    // The name is handled before the picture is checked, so a profile without a picture still
    // supplies it.
    if (answer.is_object() && answer.contains("first_name") && answer["first_name"].is_string()) {
        const ApplicationManager* application = ApplicationManager::Instance();
        PlayFabManager* backend = PlayFabManager::Instance();
        // Only a default name is replaced; one the player has chosen stays.
        if (application && backend && application->IsDefaultName())
            backend->SetPlayerDisplayName(answer["first_name"].get<std::string>(), nullptr);
    }
    if (!url) {
        VOQDebug::LogError("The social profile names no picture.");
        state_ = FBState::Idle;
        return Fail(VOQErrorCode::FB_ProfilePictureFailed);
    }
    DownloadPicture(url->get<std::string>());
}

void FacebookManager::DownloadPicture(const std::string& url) {
    // The address comes from the profile answer, so its scheme is checked before the client gets
    // it.
    if (!IsWebAddress(url)) {
        VOQDebug::LogError("The profile picture's address is not http or https; it is not fetched.");
        state_ = FBState::Idle;
        return Fail(VOQErrorCode::FB_ProfilePictureFailed);
    }
    // Created at the first picture and then reused, with the time and size limits set once.
    if (!pictures_) {
        platform::HttpSettings settings;
        settings.totalTimeout = PICTURE_TIMEOUT;
        settings.maxBodySize = MAX_PICTURE_BYTES;
        pictures_ = std::make_unique<platform::HttpClient>(settings);
    }
    // Zero means no request. An earlier download is cancelled so that only the newest picture is
    // awaited.
    if (pictureRequest_) pictures_->Cancel(pictureRequest_);
    platform::HttpRequest request;
    request.url = url;
    platform::Handle<FacebookManager> self(this);
    request.onDone = [self](const platform::HttpResponse& response) {
        if (self) self->OnPicture(response);
    };
    pictureRequest_ = pictures_->Send(std::move(request));
}

void FacebookManager::OnPicture(const platform::HttpResponse& response) {
    // Cleared before the early return below, so a finished request is not cancelled later.
    pictureRequest_ = 0;
    std::string problem;
    std::shared_ptr<platform::Texture> texture;
    if (!response.Ok()) {
        // The client's own error text comes first; with none, a status of 404 reads "HTTP 404".
        problem = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
    } else {
        texture = platform::Texture::FromEncoded(response.body, MAX_PICTURE_SIDE, problem);
    }
    // Failed transfers and undecodable images meet here, each having left its reason in problem.
    if (!texture) {
        VOQDebug::LogErrorFormat("The profile picture could not be fetched: {0}", problem);
        state_ = FBState::Idle;
        return Fail(VOQErrorCode::FB_ProfilePictureFailed);
    }
    platform::Sprite sprite;
    sprite.texture = std::move(texture);  // the whole texture
    // Kept here as well, since the settings screen may not exist when the picture arrives.
    profilePicture_ = sprite;
    if (UIManager* shell = UIManager::Instance(); shell && shell->AppSettingsUIInstance)
        shell->AppSettingsUIInstance->UpdateProfilePicture(sprite);
    EnterState(FBState::Idle);
}

// ---- the frame ----

void FacebookManager::OnFrame() {
    // Without a client or a pending request a frame costs only this test.
    if (pictures_ && pictures_->PendingCount() > 0) pictures_->Poll();
}

// Waits for at most maxSeconds and returns at once when no download is pending.
void FacebookManager::WaitForDownload(float maxSeconds) {
    if (pictures_ && pictures_->PendingCount() > 0) pictures_->Wait(maxSeconds);
}

void FacebookManager::OnDestroy() {
    // Abandons a download in flight without calling back.
    pictures_.reset();
    // The number belonged to the client just destroyed; a later client must not be asked to cancel
    // it.
    pictureRequest_ = 0;
}
