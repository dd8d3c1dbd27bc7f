/*
 * Logs the player in, with this device's id or a social account's token, and gates the game on a
 * version check before the login counts as complete. Both requests end in one answer handler,
 * which either puts the new session into the backend client and the saved settings or shows a
 * warning screen. A successful login then asks for the title data, and that answer fills a cache,
 * the news text and the advertising network. The version check reads this cache, so it runs only
 * after a complete answer. Answers come back in later frames, so their callbacks hold a handle and
 * do nothing once the manager is gone.
 */
#include "online/PlayFabManager.h"

#include <random>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsData.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/GameStorage.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "core/util/VersioningHelpers.h"
#include "online/LoginManager.h"
#include "platform/base/Format.h"
#include "platform/device/DeviceId.h"
#include "platform/scene/World.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;
using VOQ::Util::Helpers::VersioningHelpers;

namespace {

/// Names this game to the backend; one server serves one title.
constexpr std::string_view TITLE_ID = "Vostrel";

/// A fresh device id when the data folder's credential store cannot give one.
std::string RandomDeviceId() {
    std::random_device source;
    std::string id;
    // The array also holds the closing zero at index 16; the remainder by 16 keeps the index in 0
    // to 15, so that zero is never picked. A draw of 43, for instance, gives 43 % 16 = 11, the
    // digit 'b'.
    constexpr char DIGITS[] = "0123456789abcdef";
    while (id.size() < platform::DeviceId::LENGTH) id += DIGITS[source() % 16u];
    return id;
}

PlayFabManager::LoginResult FromWire(const protocol::LoginResult& wire) {
    PlayFabManager::LoginResult result;
    result.PlayFabId = wire.playerId;
    result.SessionTicket = wire.sessionTicket;
    result.NewlyCreated = wire.newlyCreated;
    // Absent statistics stay absent, while an empty list becomes a present but empty one, so a
    // reader can tell "not sent" from "none yet".
    if (wire.statistics) {
        result.PlayerStatistics.emplace();
        for (const protocol::StatisticValue& entry : *wire.statistics) result.PlayerStatistics->push_back({entry.name, entry.value});
    }
    return result;
}

// Does nothing while no UI manager exists, so the login paths can call it without checking first.
void ShowScreen(UIManager::UIScreen screen) {
    if (UIManager* shell = UIManager::Instance()) shell->ShowUI(screen);
}

}  // namespace

void PlayFabManager::OnCreate() {
    VOQSingleton<PlayFabManager>::OnCreate();
}

// Looked up in the world on each call, so no pointer to the client is kept between frames.
platform::BackendClient* PlayFabManager::Client() const {
    return &GetWorld().GetService<platform::BackendClient>();
}

bool PlayFabManager::IsClientLoggedIn() const {
    const platform::BackendClient* client = Client();
    return client && client->IsClientLoggedIn();
}

std::optional<std::string> PlayFabManager::LoggedInPlayerId() const {
    const platform::BackendClient* client = Client();
    // An empty id counts as no login, so a caller that gets a value never has to test it for empty
    // text.
    if (!client || !client->IsClientLoggedIn() || client->PlayerId().empty()) return std::nullopt;
    return client->PlayerId();
}

// ---- logins ----

void PlayFabManager::LoginAsGuest() {
    // Without a login manager the default parameters apply, and those ask for the statistics.
    const LoginManager* logins = LoginManager::Instance();
    LoginAsGuest(logins ? logins->CachedPlayerCombinedInfoRequest : GetPlayerCombinedInfoRequestParams{});
}

void PlayFabManager::LoginAsGuest(const GetPlayerCombinedInfoRequestParams& loginParams) {
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // An id that was never stored and one stored as empty text are treated alike: both lead to the
    // branch below.
    std::string deviceId =
        preferences && preferences->Prefs.Settings.HardwareDeviceId ? *preferences->Prefs.Settings.HardwareDeviceId : std::string();
    // The credential store is asked first and a random id is the last resort. Whichever is used
    // gets saved, because the id is what names the guest account: with account creation on, a
    // different id at the next login would open another account. Without a preferences manager the
    // id serves this one request only.
    if (deviceId.empty()) {
        std::string problem;
        const GameStorage* storage = GetWorld().FindService<GameStorage>();
        if (platform::CredentialStore* store = storage ? storage->Credentials() : nullptr)
            deviceId = platform::DeviceId::Get(*store, problem);
        if (deviceId.empty()) deviceId = RandomDeviceId();
        if (preferences) preferences->SetHardwareDeviceId(deviceId);
        VOQDebug::Log("Stored this device's id for the guest login.");
    }
    protocol::LoginWithDeviceIdRequest request;
    request.titleId = TITLE_ID;
    // The id is moved out here, so it has to be saved before this point.
    request.deviceId = std::move(deviceId);
    request.createAccount = true;
    request.withStatistics = loginParams.GetPlayerStatistics;
    // The answer arrives in a later frame, when this object may be gone; the handle tests false
    // then and the answer is dropped.
    platform::Handle<PlayFabManager> self(this);
    Client()->Call(
        std::string(protocol::Call::LOGIN_WITH_DEVICE_ID), request, platform::BackendCallKind::Read,
        [self](const platform::BackendResult& answer) {
            if (self) self->OnLoginAnswer(answer);
        },
        false);
    // Saved when the request goes out, not when it succeeds, so a failed login leaves the
    // preference changed as well. The success path reads it back for its analytics event.
    if (preferences) preferences->SetPreferredLoginMode(GameConstants::LogInMode::Guest);
    VOQDebug::Log("Connecting to PF using LoginWithAndroidDeviceIDRequest...");
}

void PlayFabManager::LoginWithGameCenter(const GetPlayerCombinedInfoRequestParams& loginParams) {
    (void)loginParams;
    VOQDebug::LogWarning("This platform has no game service to log in with.");
    // No request is made, so the failure path runs inside this very call, unlike the other logins,
    // whose outcome comes in a later frame. The name set here is also what the failure event
    // reports.
    platform::BackendError error;
    error.ErrorName = "NotSupported";
    error.ErrorMessage = "this platform has no game service to log in with";
    OnFailedPlayfabLogin(error);
}

// The ticket and id cleared below are not put back if the social login fails: the client stays
// without a session until some login succeeds. The id and ticket in the saved settings are left
// alone until then.
void PlayFabManager::ConnectUsingFacebook(const std::string& accessToken) {
    VOQDebug::Log("Connecting to PF using FB...");
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->SetPreferredLoginMode(GameConstants::LogInMode::Facebook);
    // The social account replaces the session: until its login answers, nothing more is
    // written to the account logged in so far (a name read from the social profile
    // meanwhile is kept locally and goes to the new account).
    platform::BackendClient* client = Client();
    if (!client) return;
    client->SetSessionTicket({});
    client->SetPlayerId({});
    const LoginManager* logins = LoginManager::Instance();
    protocol::LoginWithSocialAccountRequest request;
    request.titleId = TITLE_ID;
    request.accessToken = accessToken;
    request.createAccount = true;
    // The statistics come with the answer, as for the other logins: the account logged in to
    // may be another one, whose rank and best laps replace those of the account left behind.
    request.withStatistics = logins ? logins->CachedPlayerCombinedInfoRequest.GetPlayerStatistics : true;
    platform::Handle<PlayFabManager> self(this);
    client->Call(
        std::string(protocol::Call::LOGIN_WITH_SOCIAL_ACCOUNT), request, platform::BackendCallKind::Read,
        [self](const platform::BackendResult& answer) {
            if (self) self->OnLoginAnswer(answer);
        },
        false);
}

void PlayFabManager::OnLoginAnswer(const platform::BackendResult& answer) {
    if (!answer.ok) return OnFailedPlayfabLogin(answer.error);
    protocol::LoginResult wire;
    // Reading the answer throws when its data does not have the expected shape. That is turned
    // into an ordinary backend error, so the player sees the same warning as for a refused login
    // and no exception leaves the client's callback.
    try {
        wire = answer.data.get<protocol::LoginResult>();
    } catch (const std::exception& e) {
        platform::BackendError error;
        error.ErrorName = "ServiceUnavailable";
        error.ErrorMessage = platform::Format("the backend's login answer is unreadable: {0}", e.what());
        return OnFailedPlayfabLogin(error);
    }
    OnSuccessPlayFabLogin(FromWire(wire));
}

void PlayFabManager::OnSuccessPlayFabLogin(const LoginResult& result) {
    // The client gets the session before anything else, so the title data request below already
    // goes out under the new account.
    if (platform::BackendClient* client = Client()) {
        client->SetSessionTicket(result.SessionTicket);
        client->SetPlayerId(result.PlayFabId);
    }
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) {
        preferences->SetPlayFabId(result.PlayFabId);
        preferences->SetSessionToken(result.SessionTicket);
    }
    // The id is logged but the ticket is left out, since it is the session's credential.
    VOQDebug::LogWarningFormat("Success logging in. New account: {0} {1}.", result.NewlyCreated, result.PlayFabId);
    if (result.NewlyCreated) VOQDebug::LogWarning("This is a new account.");
    lastLogin_ = result;
    platform::Handle<PlayFabManager> self(this);
    // Account data follows only when the title data is complete and the version check passes. Of
    // the failures, only an outdated application changes the screen; the others are logged where
    // they arise.
    GetTitleData(
        [self] {
            if (self) self->OnLoginComplete();
        },
        [](VOQErrorCode code) {
            if (code == VOQErrorCode::Versioning_WrongApplicationVersion) ShowScreen(UIManager::UIScreen::VersionError);
        });
    // Sent right after the login, before the title data answers, so the event also counts logins
    // that the version check stops later.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
        const GameConstants::LogInMode mode = preferences ? preferences->Prefs.Settings.LoginPreference : GameConstants::LogInMode::None;
        analytics->SendCustomEvent(AnalyticsConstants::LoginSuccess,
                                   AnalyticsData{{std::string(AnalyticsConstants::LoginPreference), EnumHelpers::Name(mode)}});
    }
}

void PlayFabManager::OnFailedPlayfabLogin(const PlayFabError& error) {
    ShowScreen(error.Error == static_cast<int>(protocol::ErrorCode::AccountBanned) ? UIManager::UIScreen::BannedWarningScreen
                                                                                   : UIManager::UIScreen::GenericWarning);
    VOQDebug::LogWarningFormat("Failed logging in. Error {0}. Message: {1}. HttpCode: {2}. HttpStatus: {3}.", error.ErrorName,
                               error.ErrorMessage, error.HttpCode, error.HttpStatus);
    // One field can carry several messages, and each gets its own log line: a field with two texts
    // gives two lines that start with the same key.
    for (const auto& [key, texts] : error.ErrorDetails)
        for (const std::string& text : texts)
            VOQDebug::LogErrorFormat("OnFailedPlayfabLogin in {0}", platform::Format("{0}: {1}", key, text));
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent(AnalyticsConstants::LoginFailed,
                                   AnalyticsData{{std::string(AnalyticsConstants::LoginFailErrorCode), error.ErrorName}});
}

// ---- title data and the version check ----

std::vector<std::string> PlayFabManager::TitleDataKeys() {
    // With the Android suffix this gives "ApplicationVersion_Android", "LEDNews" and
    // "AdvertsNetwork_Android". The news key has no suffix, so its text is shared between
    // platforms. The answer is checked against this same list, so a key added here becomes
    // required for every login.
    return {
        ApplicationVersionSuffixed(), EnumHelpers::Name(TitleDataKey::LEDNews),
        platform::Format("{0}_{1}", EnumHelpers::Name(TitleDataKey::AdvertsNetwork), GameConstants::APPLICATION_VERSION_PLATFORM_SUFFIX)};
}

std::string PlayFabManager::ApplicationVersionSuffixed() {
    return platform::Format("{0}_{1}", EnumHelpers::Name(TitleDataKey::ApplicationVersion),
                            GameConstants::APPLICATION_VERSION_PLATFORM_SUFFIX);
}

const std::string& PlayFabManager::AdNetworkSuffixed() {
    // Built on first use, with empty text meaning "not built yet". The parts are constants, so the
    // kept text cannot go stale.
    if (cachedAdNetworkSuffixed_.empty())
        cachedAdNetworkSuffixed_ = platform::Format("{0}_{1}", EnumHelpers::Name(TitleDataKey::AdvertsNetwork),
                                                    GameConstants::APPLICATION_VERSION_PLATFORM_SUFFIX);
    return cachedAdNetworkSuffixed_;
}

std::string PlayFabManager::LocalApplicationVersion() {
    const PersistentData* data = PersistentData::Current();
    // Before the persistent data exists, the version of a default configuration stands in.
    return data ? data->Configuration().applicationVersion : GameConfiguration{}.applicationVersion;
}

void PlayFabManager::GetTitleData(Success onSuccess, CodeCallback onFailure) {
    protocol::GetTitleDataRequest request;
    request.keys = TitleDataKeys();
    platform::Handle<PlayFabManager> self(this);
    Client()->Call(std::string(protocol::Call::GET_TITLE_DATA), request, platform::BackendCallKind::Read,
                   [self, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const platform::BackendResult& answer) {
                       // With the manager gone, neither callback runs.
                       if (!self) return;
                       if (!answer.ok) {
                           VOQDebug::LogErrorFormat("Error obtaining title data. Error is: {0}", answer.error.ErrorMessage);
                           if (onFailure) onFailure(VOQErrorCode::PF_GetTitleDataRequestFailed);
                           return;
                       }
                       protocol::GetTitleDataResult result;
                       try {
                           result = answer.data.get<protocol::GetTitleDataResult>();
                       } catch (const std::exception& e) {
                           VOQDebug::LogErrorFormat("Error obtaining title data. Error is: {0}", e.what());
                           if (onFailure) onFailure(VOQErrorCode::PF_GetTitleDataRequestFailed);
                           return;
                       }
                       // All keys must be present before anything is stored. An answer that lacks
                       // one leaves the earlier cache and news as they were and reports the
                       // missing key.
                       for (const std::string& key : TitleDataKeys()) {
                           if (!result.data.contains(key)) {
                               VOQDebug::LogErrorFormat("Error obtaining title data. Key {0} is missing", key);
                               if (onFailure) onFailure(VOQErrorCode::PF_MissingTitleDataKey);
                               return;
                           }
                       }
                       self->cachedTitleData_ = std::move(result.data);
                       const auto news = self->cachedTitleData_.find(EnumHelpers::Name(TitleDataKey::LEDNews));
                       self->LEDNews = news != self->cachedTitleData_.end() ? news->second : std::string(DEFAULT_LED_NEWS);
                       // Must come after the cache is replaced, since the check reads the version
                       // from there. It calls one of the two callbacks before it returns.
                       self->CheckApplicationVersion(onSuccess, onFailure);
                       // The callback that just ran may have ended this object, hence the second
                       // test. This point is reached whatever the check decided, so the
                       // advertising network is set for an outdated application too.
                       if (!self) return;
                       if (ApplicationManager* application = ApplicationManager::Instance()) application->SetAdvertNetwork();
                   });
}

// Each path ends in a single callback, if that callback was given. The remote text is judged
// before the local one, so when both are malformed the remote error is the one reported.
void PlayFabManager::CheckApplicationVersion(const Success& onSuccess, const CodeCallback& onFailure) {
    const std::string key = ApplicationVersionSuffixed();
    const auto remoteEntry = cachedTitleData_.find(key);
    if (cachedTitleData_.empty() || remoteEntry == cachedTitleData_.end()) {
        VOQDebug::LogError("Required title data was not cached");
        if (onFailure) onFailure(VOQErrorCode::Versioning_MissingCachedTitleData);
        return;
    }
    const std::string local = LocalApplicationVersion();
    const std::string& remote = remoteEntry->second;
    VOQDebug::LogFormat("Key: {0}, Local:{1}, Remote:{2}", key, local, remote);
    VersioningHelpers::Numbers localNumbers{};
    VersioningHelpers::Numbers remoteNumbers{};
    const bool remoteValid = VersioningHelpers::GetVersionNumbers(remote, remoteNumbers);
    const bool localValid = VersioningHelpers::GetVersionNumbers(local, localNumbers);
    if (!remoteValid) {
        VOQDebug::LogErrorFormat("Error obtaining application version. Key '{0}' is invalidly formatted '{1}'", key, remote);
        if (onFailure) onFailure(VOQErrorCode::Versioning_InvalidRemoteApplicationVersion);
        return;
    }
    if (!localValid) {
        VOQDebug::LogErrorFormat("Error parsing saved application version. Key '{0}' is invalidly formatted '{1}'", key, local);
        if (onFailure) onFailure(VOQErrorCode::Versioning_InvalidLocalApplicationVersion);
        return;
    }
    // Only a newer remote version stops the login. Remote 1.3.0 against local 1.2.9 fails here;
    // equal numbers pass, and so does a local build ahead of the announced one.
    if (VersioningHelpers::IsANewerVersionNumber(remoteNumbers, localNumbers)) {
        VOQDebug::LogErrorFormat("Invalid key {0}:{1}", key, remote);
        if (onFailure) onFailure(VOQErrorCode::Versioning_WrongApplicationVersion);
        return;
    }
    VOQDebug::Log("Application version is up-to-date");
    if (onSuccess) onSuccess();
}

GameConstants::AdNetwork PlayFabManager::CurrentAdvertNetwork() {
    const auto found = cachedTitleData_.find(AdNetworkSuffixed());
    // Also the result before the first complete title data, while the cache is still empty.
    if (found == cachedTitleData_.end()) return GameConstants::AdNetwork::None;
    // A text that matches no network name throws; it is logged and read as no network, so a
    // mistyped title data value cannot break the caller.
    try {
        return EnumHelpers::FromString<GameConstants::AdNetwork>(found->second);
    } catch (const std::invalid_argument&) {
        VOQDebug::LogFormat("Failed parsing Ad Network: {0}", found->second);
        return GameConstants::AdNetwork::None;
    }
}
