#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "online/VOQErrorCode.h"
#include "platform/services/BackendClient.h"

/// The game's front to its backend: the login with its title data and version check,
/// then the account data, the display name, the realtime token and the statistics; and
/// the user-data, statistics and board calls that the career, the statistics store and
/// the leaderboards make.
///
/// Every request goes through the world's `platform::BackendClient`: each gives exactly
/// one callback, on the main thread, at the end of a later frame (never inside the
/// call), and one session's writes reach the backend in the order they were made.
/// Nothing here retries. Logged in always means the client's own query.
class PlayFabManager : public VOQSingleton<PlayFabManager> {
public:
    /// Who may read a user-data value.
    enum class UserDataPermission { Private, Public };
    /// The title-data keys asked for at every login, in this order.
    enum class TitleDataKey : std::int32_t { ApplicationVersion = 0, LEDNews = 1, AdvertsNetwork = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(TitleDataKey, ApplicationVersion, LEDNews, AdvertsNetwork)

    using PlayFabError = platform::BackendError;
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& error)>;
    using ErrorCallback = std::function<void(const PlayFabError& error)>;
    using CodeCallback = std::function<void(VOQErrorCode code)>;

    /// The news text when the title data has none.
    static constexpr std::string_view DEFAULT_LED_NEWS = "Vostrel: Halvane";
    /// The account id shown before the account info has arrived.
    static constexpr std::string_view NO_PLAYER_ID = " - ";

    /// What a login asks the backend to send back with its answer.
    struct GetPlayerCombinedInfoRequestParams {
        bool GetPlayerStatistics = true;
    };
    /// One statistic, as a login answer or a board entry carries it.
    struct StatisticValue {
        std::string StatisticName;
        std::int32_t Value = 0;
    };
    /// What a successful login answered.
    struct LoginResult {
        std::string PlayFabId;
        std::string SessionTicket;  ///< the credential of this session; never logged
        bool NewlyCreated = false;
        /// Present when the login asked for the statistics.
        std::optional<std::vector<StatisticValue>> PlayerStatistics;
    };
    /// The account as the backend knows it.
    struct UserAccountInfo {
        std::string PlayFabId;
        std::string TitleDisplayName;  ///< empty until a name is set
    };
    /// One user-data value.
    struct UserDataRecord {
        std::string Value;  ///< kept byte for byte
        UserDataPermission Permission = UserDataPermission::Private;
    };
    using UserData = std::map<std::string, UserDataRecord>;
    /// One update of the player's user data, applied by the backend as a whole.
    struct UserDataUpdate {
        std::vector<std::pair<std::string, std::string>> Data;  ///< keys to set, in this order
        std::vector<std::string> KeysToRemove;
        /// For the keys set; none leaves the backend's default (private).
        std::optional<UserDataPermission> Permission;
    };
    /// One row of a board.
    struct PlayerLeaderboardEntry {
        std::string PlayFabId;
        std::string DisplayName;
        std::int32_t Position = 0;  ///< from 0 at the top
        std::int32_t StatValue = 0;
    };
    using Leaderboard = std::vector<PlayerLeaderboardEntry>;

    /// The news of the home screen's board from the title data, pieces joined by '|';
    /// `DEFAULT_LED_NEWS` until title data with news is in.
    std::string LEDNews{DEFAULT_LED_NEWS};

    // ---- the session ----
    /// Whether a player is logged in.
    virtual bool IsClientLoggedIn() const;
    /// The logged-in player's backend id; none without a login.
    virtual std::optional<std::string> LoggedInPlayerId() const;
    /// Logs in with this device's id and the login manager's cached request.
    virtual void LoginAsGuest();
    /// Logs in with the id stored in the settings record (made and stored on the first
    /// login of this device) and saves the login preference `Guest`.
    void LoginAsGuest(const GetPlayerCombinedInfoRequestParams& loginParams);
    /// The platform game-service login. This platform has no such service: it logs that
    /// and goes on as a failed login.
    void LoginWithGameCenter(const GetPlayerCombinedInfoRequestParams& loginParams);
    /// The social-token login with the login manager's cached request: saves the
    /// preference `Facebook` and logs in to the account linked with the social identity
    /// (a new one when none is); the answer goes on as any login's does. The session so
    /// far ends at once.
    virtual void ConnectUsingFacebook(const std::string& accessToken);
    /// The login's outcome. A success keeps the ticket and goes on with the title data,
    /// the version check and then the account data; a failure shows the banned screen
    /// for a banned account (1002), else the generic warning.
    void OnSuccessPlayFabLogin(const LoginResult& result);
    void OnFailedPlayfabLogin(const PlayFabError& error);

    // ---- the social account link ----
    /// Links the social login's access token (`FacebookManager::AccessToken`) to the
    /// logged-in account, keeping both callbacks. A refusal gives `onFailed`
    /// `PF_PFAccountAlreadyLinked` (206) when this account is linked with another social
    /// account, `PF_FBAccountAlreadyClaimed` (205) when the social account belongs to
    /// another account, else `PF_FailedLinking` (204).
    virtual void LinkExsistingUserWithFacebook(Success onSuccess, CodeCallback onFailed);
    /// The same link with the force option, which moves the social identity over from
    /// the account that holds it. Keeps only `onSuccess`: a failure goes to the failure
    /// callback kept by the last plain link.
    virtual void ForceLinkWithFacebook(Success onSuccess);

    // ---- title data ----
    /// The key texts asked for, in `TitleDataKey` order.
    static std::vector<std::string> TitleDataKeys();
    /// "ApplicationVersion_Android".
    static std::string ApplicationVersionSuffixed();
    /// "AdvertsNetwork_Android".
    const std::string& AdNetworkSuffixed();
    /// The title data of the last complete answer; empty before one.
    const std::map<std::string, std::string>& CachedTitleData() const { return cachedTitleData_; }
    /// The advertising network the title data names; `None` without one or for a text
    /// that names none (which is logged).
    GameConstants::AdNetwork CurrentAdvertNetwork();
    /// The application's own version, "major.minor.patch", checked against the one the
    /// backend announces.
    static std::string LocalApplicationVersion();

    // ---- the account ----
    /// Asks for the account info and all of the player's user data, and hands them on.
    void GetPlayerData();
    /// The logged-in account's id from the account info; `NO_PLAYER_ID` before it.
    std::string PFID() const;
    const std::optional<UserAccountInfo>& AccountInfo() const { return accountInfo_; }
    /// Logged out: saves the name locally only and drops the callback. Logged in: asks
    /// the backend; the latest callback gets "Success" or the backend's message (a name
    /// that another player has contains "not available").
    void SetPlayerDisplayName(const std::string& playerName, std::function<void(const std::string& result)> actionOnNameChange);
    /// The realtime service's token of this session, for every reconnection; empty
    /// before one has been given.
    const std::string& RealtimeToken() const { return realtimeToken_; }

    // ---- user data ----
    /// Sets these values of the player's user data. Exactly one callback follows.
    virtual void UpdateUserData(const std::map<std::string, std::string>& data, UserDataPermission permission, Success onSuccess,
                                Failure onFailure);
    /// Sets and removes user data in one atomic update. Exactly one callback follows;
    /// logged out, the failure comes in a later frame without a request.
    virtual void UpdateUserData(const UserDataUpdate& update, Success onSuccess, ErrorCallback onFailure);
    /// Reads all of the player's user data.
    virtual void GetUserData(std::function<void(const UserData& data)> onSuccess, ErrorCallback onFailure);

    // ---- statistics and boards ----
    /// Sends one statistics update. Best-lap statistics keep the larger value; the rank
    /// statistic adds the values sent.
    virtual void UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics, Success onSuccess, ErrorCallback onFailure);
    /// Up to `maxResults` rows of the board `statisticName` from position `startPosition`.
    virtual void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                                std::function<void(const Leaderboard& rows)> onSuccess, ErrorCallback onFailure);
    /// Up to `maxResults` rows of the board around the logged-in player.
    virtual void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                            std::function<void(const Leaderboard& rows)> onSuccess, ErrorCallback onFailure);

protected:
    void OnCreate() override;

private:
    /// Reads the three title-data keys; complete answers replace the cache and run the
    /// version check.
    void GetTitleData(Success onSuccess, CodeCallback onFailure);
    void CheckApplicationVersion(const Success& onSuccess, const CodeCallback& onFailure);
    /// Runs once per login whose version check passed.
    void OnLoginComplete();
    void RequestRealtimeToken();
    void ApplyLoginStatistics();
    void OnAccountInfo(const UserAccountInfo& info);
    void SendSocialLink(bool force);
    /// A login call's answer: the success path, or the failure path for an error or an
    /// unreadable answer.
    void OnLoginAnswer(const platform::BackendResult& answer);
    void OnLinkAnswer(const platform::BackendResult& answer);
    platform::BackendClient* Client() const;

    std::map<std::string, std::string> cachedTitleData_;
    std::optional<UserAccountInfo> accountInfo_;
    std::optional<LoginResult> lastLogin_;
    std::function<void(const std::string&)> actionOnNameChange_;
    std::string cachedAdNetworkSuffixed_;
    std::string realtimeToken_;
    Success onLinkSuccessCallback_;
    CodeCallback onLinkFailCallback_;
};
