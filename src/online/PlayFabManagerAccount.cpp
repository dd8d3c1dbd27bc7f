// The account after a login: account info and display name, user data, the realtime
// token and the statistics; the social account link; and the user-data, statistics and
// board calls.

#include <cctype>
#include <exception>

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/FacebookManager.h"
#include "online/LeaderboardManager.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/Format.h"
#include "platform/scene/World.h"
#include "ui/race/CareerModeManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

/// The realtime room service's application id, as the backend knows it.
constexpr std::string_view REALTIME_APPLICATION_ID = " vostrel-rooms ";

// Shrinks a view from both ends and copies only the final result: " vostrel-rooms " becomes
// "vostrel-rooms". Each loop tests for empty before it looks at an end character, so blank or
// empty text comes back as an empty string.
std::string TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Gives a parse failure the same shape as a refusal by the backend, so callers need only one error
// path. Only the name and the message are filled in; code that branches on the numeric error code
// sees the record's default there.
platform::BackendError Unreadable(const char* what, const std::exception& e) {
    platform::BackendError error;
    error.ErrorName = "ServiceUnavailable";
    error.ErrorMessage = platform::Format("the backend's {0} answer is unreadable: {1}", what, e.what());
    return error;
}

/// Reads a result record, or hands `onFailure` why it could not.
template <class T>
bool Read(const platform::BackendResult& answer, T& record, const char* what, const PlayFabManager::ErrorCallback& onFailure) {
    // A failed answer is turned away before its data is touched. The handler runs inside this
    // call, before Read returns, and callers may rely on that to fill their own locals.
    if (!answer.ok) {
        if (onFailure) onFailure(answer.error);
        return false;
    }
    // The conversion throws when the data does not fit the record. Catching it here keeps the
    // exception from escaping into whoever delivers the answer, and the record keeps its earlier
    // value because the assignment never happens.
    try {
        record = answer.data.get<T>();
        return true;
    } catch (const std::exception& e) {
        if (onFailure) onFailure(Unreadable(what, e));
        return false;
    }
}

// Anything other than Public is sent as private, so an unexpected value never widens access.
std::string_view PermissionText(PlayFabManager::UserDataPermission permission) {
    return permission == PlayFabManager::UserDataPermission::Public ? protocol::PERMISSION_PUBLIC : protocol::PERMISSION_PRIVATE;
}

// Keeps the backend's order and copies each entry's own position instead of numbering the rows. A
// board that starts at position 40 therefore still reports 40 for its first row.
PlayFabManager::Leaderboard RowsOf(const protocol::GetLeaderboardResult& result) {
    PlayFabManager::Leaderboard rows;
    rows.reserve(result.leaderboard.size());
    for (const protocol::LeaderboardEntry& entry : result.leaderboard)
        rows.push_back({entry.playerId, entry.displayName, entry.position, entry.value});
    return rows;
}

}  // namespace

// ---- after the login ----

void PlayFabManager::OnLoginComplete() {
    // The first two calls deliver their results through callbacks, so the steps after them must
    // not count on the account info or the token being there. The statistics step works from the
    // login result already held in lastLogin_.
    GetPlayerData();
    RequestRealtimeToken();
    ApplyLoginStatistics();
}

// Sends two independent reads: if one fails, the other still takes effect.
void PlayFabManager::GetPlayerData() {
    // The answer may come after this manager is gone. The callback holds a handle and tests it
    // before it touches any member.
    platform::Handle<PlayFabManager> self(this);
    Client()->Call(std::string(protocol::Call::GET_ACCOUNT_INFO), protocol::GetAccountInfoRequest{}, platform::BackendCallKind::Read,
                   [self](const platform::BackendResult& answer) {
                       if (!self) return;
                       protocol::GetAccountInfoResult result;
                       // A failure is only logged; accountInfo_ then keeps what it held, and
                       // OnAccountInfo does not run.
                       const bool read = Read(answer, result, "account info", [](const PlayFabError& error) {
                           VOQDebug::LogErrorFormat("Something broke in Getting Account info with error {0}", error.ErrorMessage);
                       });
                       if (read) self->OnAccountInfo({result.accountInfo.playerId, result.accountInfo.displayName});
                   });
    // These callbacks capture nothing from the manager and look up their singletons when the
    // answer arrives, so they need no handle.
    GetUserData(
        [](const UserData& data) {
            std::map<std::string, std::string> values;
            // Both consumers take plain key and value pairs, so the permission of each record is
            // dropped here.
            for (const auto& [key, record] : data) values.emplace(key, record.Value);
            if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->MergeDataWithJson(values);
            if (CareerModeManager* career = CareerModeManager::Instance()) career->ParseCareerPlayerData(values);
        },
        [](const PlayFabError& error) { VOQDebug::LogWarningFormat("Something broke in User Data with error {0}", error.ErrorMessage); });
}

// Brings the account and the local preferences to one name. A name held by the account wins over
// the local one; only when the account has none is the local name sent up.
void PlayFabManager::OnAccountInfo(const UserAccountInfo& info) {
    accountInfo_ = info;
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (info.TitleDisplayName.empty()) {
        std::string name = preferences ? preferences->Prefs.Settings.PlayerName : std::string();
        // A default is made only when the saved name is empty, and the name must then be read
        // again because SetDefaultName changes the preferences, not this copy.
        if (name.empty() && preferences) {
            preferences->SetDefaultName();
            name = preferences->Prefs.Settings.PlayerName;
        }
        // The null action also clears any action left in actionOnNameChange_ when the player is
        // logged in, so this automatic rename reports to nobody.
        SetPlayerDisplayName(name, nullptr);
        // Set at once, without waiting for the rename's answer, because the last line of this
        // method copies it to the preferences. When the answer arrives, the name the backend
        // returns replaces it.
        accountInfo_->TitleDisplayName = name;
        VOQDebug::LogWarningFormat("Player has no name. Setting name to {0}", name);
    }
    if (preferences) preferences->SetPlayerName(accountInfo_->TitleDisplayName);
}

void PlayFabManager::RequestRealtimeToken() {
    VOQDebug::LogWarning("Requesting photon auth token...");
    protocol::GetRealtimeTokenRequest request;
    // The constant has a blank on each side, and the request must carry the bare id.
    request.applicationId = TrimBlanks(REALTIME_APPLICATION_ID);
    platform::Handle<PlayFabManager> self(this);
    Client()->Call(std::string(protocol::Call::GET_REALTIME_TOKEN), request, platform::BackendCallKind::Read,
                   [self](const platform::BackendResult& answer) {
                       if (!self) return;
                       protocol::GetRealtimeTokenResult result;
                       const bool read = Read(answer, result, "realtime token", [](const PlayFabError& error) {
                           VOQDebug::LogWarningFormat("OnPlayFabError: {0}", error.GenerateErrorReport());
                       });
                       // Without a readable token the previous realtimeToken_ stays and no
                       // connection is started.
                       if (!read) return;
                       // The token is a credential: only its arrival is logged.
                       VOQDebug::LogWarningFormat("OnPhotonAuthenticationSuccess: {0}", "token received");
                       // Stored before the connect call, so the member already holds the new token
                       // while ConnectToPhoton runs.
                       self->realtimeToken_ = result.token;
                       if (PhotonManager* rooms = PhotonManager::Instance()) rooms->ConnectToPhoton(result);
                   });
}

// Sorts the statistics that came with the login into the multiplayer rank value and the best times
// per track and car class. With no statistics it asks the boards for the rank instead and leaves
// the best times alone.
void PlayFabManager::ApplyLoginStatistics() {
    // Gives the reference below something to bind to when there was no login or the login carried
    // no statistics. It must be declared first so that it outlives that reference.
    const std::vector<StatisticValue> none;
    const std::vector<StatisticValue>& statistics = lastLogin_ && lastLogin_->PlayerStatistics ? *lastLogin_->PlayerStatistics : none;
    if (statistics.empty()) {
        VOQDebug::Log("PlayerStats: No leaderboards data.");
        if (LeaderboardManager* boards = LeaderboardManager::Instance()) {
            boards->GetRankLeaderboardData(
                [](const std::vector<LeaderboardPlayerRankData>& rows) {
                    // One row is asked for, and any other number of rows leaves MultiPlayerXp as
                    // it was.
                    if (rows.size() != 1) return;
                    if (ApplicationManager* application = ApplicationManager::Instance())
                        application->MultiPlayerXp = rows.front().PlayerRank;
                },
                true, 1);
        }
        return;
    }
    VOQDebug::LogFormat("PlayerStats: Got leaderboards data for {0}.", statistics.size());
    // Collected for the whole list and handed over in one call. If two statistics resolve to the
    // same key, the later one wins.
    std::map<std::string, int> bestTimes;
    for (const StatisticValue& entry : statistics) {
        VOQDebug::LogFormat("Leaderboard: {0} - Value {1}.", entry.StatisticName, entry.Value);
        // The rank statistic is not a lap time, so it is taken out before the name is split into
        // track and class.
        if (entry.StatisticName == GameConstants::MP_RANK_LEADERBOARD_NAME_KEY) {
            ApplicationManager* application = ApplicationManager::Instance();
            if (application) application->MultiPlayerXp = entry.Value;
            if (PhotonManager* rooms = PhotonManager::Instance()) rooms->RemoveRankPointsCheck();
            VOQDebug::LogFormat("MP Rank XP: {0}", application ? application->MultiPlayerXp : entry.Value);
            continue;
        }
        // The name is cut at its first two underscores. For "Oval_GT_Best" they are at 4 and 7,
        // which gives the track "Oval" and the class "GT"; the rest is ignored. "Oval_GT" has only
        // one underscore and is skipped with a warning.
        const std::size_t first = entry.StatisticName.find('_');
        const std::size_t second = first == std::string::npos ? std::string::npos : entry.StatisticName.find('_', first + 1);
        if (second == std::string::npos) {
            VOQDebug::LogWarningFormat("Skipping the statistic {0}: it names no track and car class.", entry.StatisticName);
            continue;
        }
        const std::string_view trackName = std::string_view(entry.StatisticName).substr(0, first);
        const std::string_view className = std::string_view(entry.StatisticName).substr(first + 1, second - first - 1);
        // Entries under this old class value are dropped quietly, before the enum lookup could log
        // a warning for them.
        if (className == GameConstants::BB_MODIFIED_OLD_ENUM_VALUE) continue;
        // An unknown track or class name throws here. The catch sits inside the loop, so one bad
        // entry costs only itself.
        try {
            const auto track = EnumHelpers::FromString<GameConstants::Tracks>(trackName);
            const auto carType = EnumHelpers::FromString<GameConstants::CarTypes>(className);
            // The key is rebuilt from the enum values, not copied from the statistic, so it
            // carries the names EnumHelpers gives and no trailing part.
            bestTimes[platform::Format("{0}_{1}", EnumHelpers::Name(track), EnumHelpers::Name(carType))] = entry.Value;
        } catch (const std::invalid_argument&) {
            VOQDebug::LogWarningFormat("Skipping the statistic {0}: it names no track and car class.", entry.StatisticName);
        }
    }
    // Reached even when every entry was skipped, in which case the store receives an empty map.
    if (PlayerStatisticsManager* store = PlayerStatisticsManager::Instance()) store->UpdateAllLocalBestTimes(bestTimes);
}

// ---- the display name ----

std::string PlayFabManager::PFID() const {
    // Until account info has arrived, callers get the NO_PLAYER_ID text and not an empty string,
    // so they should compare with that constant.
    return accountInfo_ ? accountInfo_->PlayFabId : std::string(NO_PLAYER_ID);
}

void PlayFabManager::SetPlayerDisplayName(const std::string& playerName, std::function<void(const std::string&)> actionOnNameChange) {
    // Without a login the name is only kept locally: nothing is sent and the action is never
    // called.
    if (!IsClientLoggedIn()) {
        if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetPlayerName(playerName);
        return;
    }
    // There is a single slot for the action, and the answer uses whatever is in it at that time. A
    // second rename sent before the first is answered therefore receives both reports.
    actionOnNameChange_ = std::move(actionOnNameChange);
    protocol::UpdateDisplayNameRequest request;
    request.displayName = playerName;
    platform::Handle<PlayFabManager> self(this);
    Client()->Call(std::string(protocol::Call::UPDATE_DISPLAY_NAME), request, platform::BackendCallKind::Write,
                   [self](const platform::BackendResult& answer) {
                       if (!self) return;
                       protocol::UpdateDisplayNameResult result;
                       std::string failure;
                       // Capturing a local by reference works because Read calls the handler
                       // before it returns.
                       if (!Read(answer, result, "display name", [&failure](const PlayFabError& error) { failure = error.ErrorMessage; })) {
                           VOQDebug::LogErrorFormat("Failed changing name. Error: {0}", failure);
                           // The same action reports both outcomes: the error text here,
                           // SUCCESS_KEY further down. Callers tell them apart by comparing with
                           // that key.
                           if (self->actionOnNameChange_) self->actionOnNameChange_(failure);
                           return;
                       }
                       VOQDebug::LogFormat("Success changing name to {0}", result.displayName);
                       if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
                           preferences->SetPlayerName(result.displayName);
                       // Takes the name the backend returned, which need not equal the one
                       // requested. The test is needed because a rename can be answered before
                       // account info has been stored.
                       if (self->accountInfo_) self->accountInfo_->TitleDisplayName = result.displayName;
                       if (self->actionOnNameChange_) self->actionOnNameChange_(std::string(GameConstants::SUCCESS_KEY));
                   });
}

// ---- the social account link ----

void PlayFabManager::LinkExsistingUserWithFacebook(Success onSuccess, CodeCallback onFailed) {
    onLinkSuccessCallback_ = std::move(onSuccess);
    onLinkFailCallback_ = std::move(onFailed);
    VOQDebug::Log("Linking FB to PF...");
    SendSocialLink(false);
}

// Replaces only the success callback. The failure callback from an earlier
// LinkExsistingUserWithFacebook stays in place and hears about a forced link that fails.
void PlayFabManager::ForceLinkWithFacebook(Success onSuccess) {
    onLinkSuccessCallback_ = std::move(onSuccess);
    VOQDebug::Log("Force Linking FB to PF...");
    SendSocialLink(true);
}

void PlayFabManager::SendSocialLink(bool force) {
    const FacebookManager* social = FacebookManager::Instance();
    protocol::LinkSocialAccountRequest request;
    // With no manager or no token the request still goes out, carrying an empty token, and the
    // outcome is reported through OnLinkAnswer like any other.
    request.accessToken = social && social->AccessToken() ? social->AccessToken()->TokenString : std::string();
    request.forceLink = force;
    platform::Handle<PlayFabManager> self(this);
    Client()->Call(std::string(protocol::Call::LINK_SOCIAL_ACCOUNT), request, platform::BackendCallKind::Write,
                   [self](const platform::BackendResult& answer) {
                       if (self) self->OnLinkAnswer(answer);
                   });
}

// Answers both the plain and the forced link. On success the data is not parsed; the ok flag is
// enough.
void PlayFabManager::OnLinkAnswer(const platform::BackendResult& answer) {
    if (answer.ok) {
        if (onLinkSuccessCallback_) onLinkSuccessCallback_();
        return;
    }
    const PlayFabError& error = answer.error;
    // Flattens the details into one log line: key "a" with texts "x" and "y" becomes "a: x; a: y;
    // ".
    std::string details;
    for (const auto& [key, texts] : error.ErrorDetails)
        for (const std::string& text : texts) details += platform::Format("{0}: {1}; ", key, text);
    VOQDebug::LogWarningFormat("Failed linking in {0}- {1} {2} {3} {4}.", details, error.Error, error.ErrorMessage, error.HttpCode,
                               error.HttpStatus);
    // Tested after the logging, so a failure is logged even when no one listens.
    if (!onLinkFailCallback_) return;
    // The general code stands unless one of the two known causes matches. The error holds a single
    // number, so at most one of the tests below replaces it.
    VOQErrorCode code = VOQErrorCode::PF_FailedLinking;
    if (error.Error == static_cast<int>(protocol::ErrorCode::AccountAlreadyLinked)) code = VOQErrorCode::PF_PFAccountAlreadyLinked;
    if (error.Error == static_cast<int>(protocol::ErrorCode::LinkedAccountAlreadyClaimed)) code = VOQErrorCode::PF_FBAccountAlreadyClaimed;
    onLinkFailCallback_(code);
}

// ---- user data ----

void PlayFabManager::UpdateUserData(const std::map<std::string, std::string>& data, UserDataPermission permission, Success onSuccess,
                                    Failure onFailure) {
    UserDataUpdate update;
    update.Data.assign(data.begin(), data.end());
    update.Permission = permission;
    // The wrapper is never empty, whatever the caller passed, so the other overload will always
    // call it. That is why the caller's own callback must be tested inside.
    UpdateUserData(update, std::move(onSuccess), [onFailure = std::move(onFailure)](const PlayFabError& error) {
        if (onFailure) onFailure(error.ErrorMessage);
    });
}

void PlayFabManager::UpdateUserData(const UserDataUpdate& update, Success onSuccess, ErrorCallback onFailure) {
    protocol::UpdateUserDataRequest request;
    // Assigning by key means that a key listed twice is sent once, with its last value.
    for (const auto& [key, value] : update.Data) request.data[key] = value;
    request.keysToRemove = update.KeysToRemove;
    // One permission covers the whole request, and leaving it unset means private.
    request.permission = PermissionText(update.Permission.value_or(UserDataPermission::Private));
    // The callback touches no member, so no handle to the manager is held. Whatever the caller's
    // callbacks capture must stay valid until the answer arrives.
    Client()->Call(std::string(protocol::Call::UPDATE_USER_DATA), request, platform::BackendCallKind::Write,
                   [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const platform::BackendResult& answer) {
                       protocol::UpdateUserDataResult result;
                       if (Read(answer, result, "user data update", onFailure) && onSuccess) onSuccess();
                   });
}

void PlayFabManager::GetUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onFailure) {
    Client()->Call(std::string(protocol::Call::GET_USER_DATA), protocol::GetUserDataRequest{}, platform::BackendCallKind::Read,
                   [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const platform::BackendResult& answer) {
                       protocol::GetUserDataResult result;
                       if (!Read(answer, result, "user data", onFailure)) return;
                       UserData data;
                       // Any permission text other than the public one is read as private,
                       // mirroring PermissionText on the way out.
                       for (const auto& [key, record] : result.data)
                           data.emplace(key, UserDataRecord{record.value, record.permission == protocol::PERMISSION_PUBLIC
                                                                              ? UserDataPermission::Public
                                                                              : UserDataPermission::Private});
                       // A player without data gets a call with an empty map, not a failure.
                       if (onSuccess) onSuccess(data);
                   });
}

// ---- statistics and boards ----

void PlayFabManager::UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics, Success onSuccess, ErrorCallback onFailure) {
    protocol::UpdateStatisticsRequest request;
    // Entries go out in the caller's order, and repeated names are not merged.
    for (const StatisticValue& entry : statistics) request.statistics.push_back({entry.StatisticName, entry.Value});
    Client()->Call(std::string(protocol::Call::UPDATE_STATISTICS), request, platform::BackendCallKind::Write,
                   [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const platform::BackendResult& answer) {
                       protocol::UpdateStatisticsResult result;
                       if (Read(answer, result, "statistics update", onFailure) && onSuccess) onSuccess();
                   });
}

void PlayFabManager::GetLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                                    std::function<void(const Leaderboard&)> onSuccess, ErrorCallback onFailure) {
    // Position and count are passed on unchecked, so keeping them in range is up to the caller.
    protocol::GetLeaderboardRequest request;
    request.statisticName = statisticName;
    request.startPosition = startPosition;
    request.maxResultsCount = maxResults;
    Client()->Call(std::string(protocol::Call::GET_LEADERBOARD), request, platform::BackendCallKind::Read,
                   [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const platform::BackendResult& answer) {
                       protocol::GetLeaderboardResult result;
                       // An empty board counts as success and arrives as an empty list.
                       if (Read(answer, result, "board", onFailure) && onSuccess) onSuccess(RowsOf(result));
                   });
}

void PlayFabManager::GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                                std::function<void(const Leaderboard&)> onSuccess, ErrorCallback onFailure) {
    // Unlike GetLeaderboard, this request names no start position. The answer has the same record
    // type, so both share RowsOf.
    protocol::GetLeaderboardAroundPlayerRequest request;
    request.statisticName = statisticName;
    request.maxResultsCount = maxResults;
    Client()->Call(std::string(protocol::Call::GET_LEADERBOARD_AROUND_PLAYER), request, platform::BackendCallKind::Read,
                   [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const platform::BackendResult& answer) {
                       protocol::GetLeaderboardResult result;
                       if (Read(answer, result, "board", onFailure) && onSuccess) onSuccess(RowsOf(result));
                   });
}
