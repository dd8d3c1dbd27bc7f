#pragma once

// The game backend's wire: what the backend client sends and what the server answers.
//
// Every call is `POST /Client/<call name>` with a UTF-8 JSON object body of at most
// MAX_BODY_BYTES, except the reachability probe (`GET /health`, 204, no body), the AI
// settings sheet (`GET` on AI_SETTINGS_PATH, CSV) and the log submission (`POST` on
// LOG_SUBMISSION_PATH). Every call but the logins needs the session ticket in the header
// TICKET_HEADER, and touches only the ticket's account.
//
// A success is HTTP 200 with `{"code":200,"status":"OK","data":{...}}`, where `data`
// holds the call's result record. A failure carries the HTTP code and an `ErrorBody`.
//
// Requests are read leniently: a member that is absent keeps its default, an unknown
// member is ignored, a member of the wrong JSON type is an `InvalidRequest`.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace protocol {

using Json = nlohmann::json;

// ---- transport ----

inline constexpr std::string_view CALL_PREFIX = "/Client/";
inline constexpr std::string_view HEALTH_PATH = "/health";
inline constexpr std::string_view TICKET_HEADER = "X-Authorization";
inline constexpr std::size_t MAX_BODY_BYTES = 64u * 1024u;
/// A log submission carries a whole compressed log, so it may be larger than a call.
inline constexpr std::size_t MAX_LOG_SUBMISSION_BYTES = 4u * 1024u * 1024u;

/// Call names, the last part of `/Client/<name>`.
namespace Call {
inline constexpr std::string_view LOGIN_WITH_DEVICE_ID = "LoginWithAndroidDeviceID";
inline constexpr std::string_view GET_TITLE_DATA = "GetTitleData";
inline constexpr std::string_view GET_ACCOUNT_INFO = "GetAccountInfo";
inline constexpr std::string_view UPDATE_DISPLAY_NAME = "UpdateDisplayName";
inline constexpr std::string_view GET_USER_DATA = "GetUserData";
inline constexpr std::string_view UPDATE_USER_DATA = "UpdateUserData";
inline constexpr std::string_view UPDATE_STATISTICS = "UpdateStatistics";
inline constexpr std::string_view GET_LEADERBOARD = "GetLeaderboard";
inline constexpr std::string_view GET_LEADERBOARD_AROUND_PLAYER = "GetLeaderboardAroundPlayer";
inline constexpr std::string_view GET_REALTIME_TOKEN = "GetRealtimeToken";
inline constexpr std::string_view LOGIN_WITH_SOCIAL_ACCOUNT = "LoginWithSocialAccount";
inline constexpr std::string_view LINK_SOCIAL_ACCOUNT = "LinkSocialAccount";
inline constexpr std::string_view LOGIN_WITH_GAME_SERVICE = "LoginWithGameService";
}  // namespace Call

/// `GET`; answers the driver settings sheet as CSV text (`text/csv`), the same text the
/// game reads from its own fallback sheet. Query parameters are accepted and ignored, so
/// the game's sheet address can point here.
inline constexpr std::string_view AI_SETTINGS_PATH = "/sheets/driver-settings";

/// `POST` with a `LogSubmission` body; answers a `LogSubmissionAnswer` (not wrapped in the
/// success envelope). The ticket is optional here: with one, the log counts against that
/// account's quota; without, against the shared quota of players not logged in.
inline constexpr std::string_view LOG_SUBMISSION_PATH = "/VOPostService.svc/VOPost/requestlogssubmission";

// ---- limits ----

inline constexpr std::size_t MAX_DEVICE_ID_BYTES = 256;
inline constexpr std::size_t MAX_SOCIAL_TOKEN_BYTES = 4096;
inline constexpr std::size_t MIN_DISPLAY_NAME_CHARACTERS = 3;   ///< code points
inline constexpr std::size_t MAX_DISPLAY_NAME_CHARACTERS = 25;  ///< code points
inline constexpr std::size_t MAX_USER_DATA_KEY_BYTES = 128;
inline constexpr std::size_t MAX_USER_DATA_VALUE_BYTES = 16u * 1024u;
inline constexpr std::size_t MAX_USER_DATA_KEYS = 128;    ///< per account
inline constexpr std::size_t MAX_USER_DATA_CHANGES = 64;  ///< keys set plus keys removed, per request
inline constexpr std::size_t MAX_TITLE_DATA_KEYS_PER_REQUEST = 64;
inline constexpr int MAX_LEADERBOARD_RESULTS = 100;
inline constexpr std::size_t MAX_STATISTICS_PER_UPDATE = 64;

// ---- statistics ----

inline constexpr std::string_view RANK_STATISTIC = "MPRankLeaderboard";
/// "{track}_{class}_BestLapTime".
inline constexpr std::string_view BEST_LAP_SUFFIX = "_BestLapTime";
/// The game's track and car-class names, in the game's order; their product names the 32
/// best-lap statistics.
inline constexpr std::array<std::string_view, 8> TRACK_NAMES = {
    "CushinPushin", "VXM", "ElbowsUp", "Floodplains", "TheClip", "DownUnderSpeedway", "AtomicSpeedway", "SlideJobCity"};
inline constexpr std::array<std::string_view, 4> CAR_CLASS_NAMES = {"WingedCar", "NonWingedCar", "MidgetCar", "BBModifiedCar"};

/// How the backend folds a pushed value into a statistic.
enum class StatisticRule {
    Unknown,  ///< not a statistic of this game: refused
    Maximum,  ///< keeps the larger of the stored and the pushed value (best laps)
    Sum,      ///< adds the pushed signed change (rank points)
};

/// The rule for `name`, compared exactly.
StatisticRule RuleOf(std::string_view name);
/// "{track}_{class}_BestLapTime".
std::string BestLapStatisticName(std::string_view track, std::string_view carClass);

// ---- title data ----

inline constexpr std::string_view TITLE_KEY_APPLICATION_VERSION = "ApplicationVersion_Android";
inline constexpr std::string_view TITLE_KEY_NEWS = "LEDNews";
inline constexpr std::string_view TITLE_KEY_ADVERTS_NETWORK = "AdvertsNetwork_Android";
/// The version a fresh server announces: the game's own, so that a new install is up to date.
inline constexpr std::string_view DEFAULT_APPLICATION_VERSION = "1.0.0";
inline constexpr std::string_view DEFAULT_NEWS = "Vostrel: Halvane";
inline constexpr std::string_view DEFAULT_ADVERTS_NETWORK = "None";

// ---- errors ----

/// The game-level error codes in `ErrorBody::errorCode`.
enum class ErrorCode : std::int32_t {
    InvalidRequest = 1000,               ///< 400: not JSON, not an object, a member of the wrong type or value
    UnknownCall = 1001,                  ///< 404: no such call or path
    AccountBanned = 1002,                ///< 403: the account is banned (logins and every other call)
    NotAuthenticated = 1003,             ///< 401: missing, unknown or expired session ticket
    RequestTooLarge = 1004,              ///< 413: body above MAX_BODY_BYTES
    NameNotAvailable = 1005,             ///< 409: another account holds this display name (any letter case)
    InvalidDisplayName = 1006,           ///< 400: length or characters
    UnknownStatistic = 1007,             ///< 400: a name that is no statistic of this game
    StatisticValueOutOfRange = 1008,     ///< 400: a best lap not above 0, or a sum beyond 32 bits
    UserDataLimitExceeded = 1009,        ///< 400: too many keys, a key or value too long
    InvalidUserDataKey = 1010,           ///< 400: empty key, control characters, or set and removed at once
    AccountAlreadyLinked = 1011,         ///< 409: the account is linked with a different social account
    LinkedAccountAlreadyClaimed = 1012,  ///< 409: the social account belongs to a different account
    QuotaExceeded = 1013,                ///< 429: log storage for this account or the server is full
    ServiceUnavailable = 1014,           ///< 503: the server is stopping
    InternalError = 1015,                ///< 500: storage failure; nothing was changed
};

/// The error's name as it travels in `ErrorBody::error`, e.g. "AccountBanned".
std::string_view ErrorName(ErrorCode code);
/// The HTTP status an error code is sent with.
int HttpStatusOf(ErrorCode code);
/// The HTTP reason phrase for a status, e.g. "Bad Request"; "Unknown" for others.
std::string_view ReasonPhrase(int httpStatus);

/// Details: field or key name to the problems found with it.
using ErrorDetails = std::map<std::string, std::vector<std::string>>;

/// The body of every failure.
struct ErrorBody {
    int code = 0;        ///< the HTTP status
    std::string status;  ///< its reason phrase
    std::string error;   ///< ErrorName
    std::int32_t errorCode = 0;
    std::string errorMessage;
    ErrorDetails errorDetails;
};
/// An error body for `code` with its status, name and phrase filled in.
ErrorBody MakeError(ErrorCode code, std::string message, ErrorDetails details = {});

// ---- records ----

struct StatisticValue {
    std::string name;
    std::int32_t value = 0;
};

struct LoginWithDeviceIdRequest {
    std::string titleId;          ///< informative; one server serves one title
    std::string deviceId;         ///< the device's credential, 1 to MAX_DEVICE_ID_BYTES bytes
    bool createAccount = true;    ///< false: an unknown device id is NotAuthenticated
    bool withStatistics = false;  ///< answer with all of the player's statistics
};
struct LoginResult {
    std::string playerId;
    std::string sessionTicket;
    bool newlyCreated = false;
    /// All of the player's statistics when asked for; absent otherwise.
    std::optional<std::vector<StatisticValue>> statistics;
};

/// A login with the social network's access token, which the server checks with the
/// network it is configured with (no network configured: NotAuthenticated). The account
/// is the one the social identity is linked with; a new one when none is and
/// `createAccount` is set.
struct LoginWithSocialAccountRequest {
    std::string titleId;
    std::string accessToken;  ///< a credential, 1 to MAX_SOCIAL_TOKEN_BYTES bytes
    bool createAccount = true;
    bool withStatistics = false;
};
/// Links the ticket's account with the social identity the token proves. An account
/// linked with another identity is AccountAlreadyLinked; an identity linked with another
/// account is LinkedAccountAlreadyClaimed unless `forceLink` moves it over.
struct LinkSocialAccountRequest {
    std::string accessToken;
    bool forceLink = false;
};
struct LinkSocialAccountResult {};
/// A platform game-service sign-in; refused (NotAuthenticated) by a server that cannot
/// verify one, which is every server so far.
struct LoginWithGameServiceRequest {
    std::string titleId;
    std::string playerId;
    bool createAccount = true;
    bool withStatistics = false;
};

/// Empty `keys` asks for every key.
struct GetTitleDataRequest {
    std::vector<std::string> keys;
};
/// Holds only the keys that exist.
struct GetTitleDataResult {
    std::map<std::string, std::string> data;
};

struct GetAccountInfoRequest {};
struct AccountInfo {
    std::string playerId;
    std::string displayName;   ///< empty until set
    std::int64_t created = 0;  ///< Unix seconds
};
struct GetAccountInfoResult {
    AccountInfo accountInfo;
};

struct UpdateDisplayNameRequest {
    std::string displayName;
};
struct UpdateDisplayNameResult {
    std::string displayName;
};

inline constexpr std::string_view PERMISSION_PUBLIC = "Public";
inline constexpr std::string_view PERMISSION_PRIVATE = "Private";

struct UserDataRecord {
    std::string value;  ///< opaque text, kept byte for byte
    std::string permission{PERMISSION_PRIVATE};
    std::int64_t lastUpdated = 0;  ///< Unix seconds
};
/// Empty `keys` asks for every key.
struct GetUserDataRequest {
    std::vector<std::string> keys;
};
struct GetUserDataResult {
    std::map<std::string, UserDataRecord> data;
    std::int64_t dataVersion = 0;  ///< grows with every accepted update of this account
};
/// Sets `data` and removes `keysToRemove` in one step: all of it or, on an error, nothing.
/// A key may not be both set and removed; removing an absent key is no error.
struct UpdateUserDataRequest {
    std::map<std::string, std::string> data;
    std::vector<std::string> keysToRemove;
    std::string permission{PERMISSION_PRIVATE};  ///< for the keys set
};
struct UpdateUserDataResult {
    std::int64_t dataVersion = 0;
};

/// All entries or, on an error, none.
struct UpdateStatisticsRequest {
    std::vector<StatisticValue> statistics;
};
struct UpdateStatisticsResult {};

struct LeaderboardEntry {
    std::string playerId;
    std::string displayName;
    std::int32_t position = 0;  ///< from 0 at the top
    std::int32_t value = 0;
};
/// Rows from `startPosition` down, at most `maxResultsCount` (1 to MAX_LEADERBOARD_RESULTS).
struct GetLeaderboardRequest {
    std::string statisticName;
    std::int32_t startPosition = 0;
    std::int32_t maxResultsCount = MAX_LEADERBOARD_RESULTS;
};
/// Up to `maxResultsCount` rows with the caller's row amid them; none when the caller has
/// no value on the board.
struct GetLeaderboardAroundPlayerRequest {
    std::string statisticName;
    std::int32_t maxResultsCount = 1;
};
/// Ordered by value, larger first; equal values in the order they were reached.
struct GetLeaderboardResult {
    std::vector<LeaderboardEntry> leaderboard;
};

struct GetRealtimeTokenRequest {
    std::string applicationId;
};
/// Stays valid for this player across reconnections, until newer tokens displace it.
struct GetRealtimeTokenResult {
    std::string token;
    /// Standard base64 of the 32-byte key the player's room packets are sealed under.
    std::string roomKey;
    /// "host:port" of the room service; empty when this server runs none.
    std::string roomAddress;
};

/// The log-submission body: every member a text.
struct LogSubmission {
    std::string projectCode;
    std::string playerId;
    std::string displayName;
    std::string subject;
    std::string body;
    std::string logFileTimeStamp;
    std::string logs;  ///< base64 of the zlib-compressed log
};
/// `errorMessage` is empty on success; `request` echoes the submission without its logs.
struct LogSubmissionAnswer {
    std::string errorMessage;
    LogSubmission request;
};

// Records with 32-bit numbers, which are refused (json out_of_range) when they do not
// fit rather than cut short.
void to_json(Json& json, const StatisticValue& statistic);
void from_json(const Json& json, StatisticValue& statistic);
void to_json(Json& json, const GetLeaderboardRequest& request);
void from_json(const Json& json, GetLeaderboardRequest& request);
void to_json(Json& json, const GetLeaderboardAroundPlayerRequest& request);
void from_json(const Json& json, GetLeaderboardAroundPlayerRequest& request);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ErrorBody, code, status, error, errorCode, errorMessage, errorDetails)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginWithDeviceIdRequest, titleId, deviceId, createAccount, withStatistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginWithSocialAccountRequest, titleId, accessToken, createAccount, withStatistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LinkSocialAccountRequest, accessToken, forceLink)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoginWithGameServiceRequest, titleId, playerId, createAccount, withStatistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetTitleDataRequest, keys)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetTitleDataResult, data)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AccountInfo, playerId, displayName, created)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetAccountInfoResult, accountInfo)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UpdateDisplayNameRequest, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UpdateDisplayNameResult, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UserDataRecord, value, permission, lastUpdated)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetUserDataRequest, keys)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetUserDataResult, data, dataVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UpdateUserDataRequest, data, keysToRemove, permission)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UpdateUserDataResult, dataVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UpdateStatisticsRequest, statistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LeaderboardEntry, playerId, displayName, position, value)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetLeaderboardResult, leaderboard)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetRealtimeTokenRequest, applicationId)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GetRealtimeTokenResult, token, roomKey, roomAddress)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LogSubmission, projectCode, playerId, displayName, subject, body, logFileTimeStamp, logs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LogSubmissionAnswer, errorMessage, request)

// Records with an optional member or no member at all.
void to_json(Json& json, const LoginResult& result);
void from_json(const Json& json, LoginResult& result);
inline void to_json(Json& json, const GetAccountInfoRequest&) {
    json = Json::object();
}
inline void from_json(const Json&, GetAccountInfoRequest&) {}
inline void to_json(Json& json, const UpdateStatisticsResult&) {
    json = Json::object();
}
inline void from_json(const Json&, UpdateStatisticsResult&) {}
inline void to_json(Json& json, const LinkSocialAccountResult&) {
    json = Json::object();
}
inline void from_json(const Json&, LinkSocialAccountResult&) {}

/// `{"code":200,"status":"OK","data":<data>}`.
Json SuccessEnvelope(Json data);

}  // namespace protocol
