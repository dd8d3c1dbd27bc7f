/*
 * Turns request bodies into store operations and JSON answers. Client parses the body and Dispatch
 * picks the handler, resolving the ticket first for calls that act for a player, so those handlers
 * receive a player id and not a ticket. Handlers and the check functions refuse by throwing
 * CallError, which Client converts into an error answer; checks therefore come before the store is
 * written. SubmitLog and AiSheet bypass Dispatch and build their answers themselves. The rooms
 * address can change while calls run, so it has its own mutex.
 */
#include "server/BackendCalls.h"

#include <algorithm>
#include <utility>

#include "server/CallError.h"
#include "server/Secrets.h"

namespace server {
namespace {

using protocol::ErrorCode;
using protocol::Json;

// Size is tested before parsing, so an oversized body costs no parse. What comes back is an object
// in every case, which lets handlers look up fields without testing the type.
Json ParseObject(std::string_view body, std::size_t maxBytes) {
    if (body.size() > maxBytes) {
        throw CallError(ErrorCode::RequestTooLarge, "The body is larger than " + std::to_string(maxBytes) + " bytes");
    }
    // An empty body reads as an empty request, since some calls need nothing.
    if (body.empty()) return Json::object();
    // With exceptions switched off, the parser reports bad text as a discarded value, which the
    // next line turns into a CallError. A parse exception would instead end in Client's general
    // catch as an internal error.
    Json json = Json::parse(body, nullptr, false);  // also refuses text that is not UTF-8
    if (json.is_discarded()) throw CallError(ErrorCode::InvalidRequest, "The body is not JSON");
    // Valid JSON such as [] or null stops here.
    if (!json.is_object()) throw CallError(ErrorCode::InvalidRequest, "The body is not a JSON object");
    return json;
}

// Looks for bytes below 0x20 and for 0x7F. Bytes of multi-byte UTF-8 characters are 0x80 or more,
// so accented and non-Latin text passes.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

/// Code points of valid UTF-8 (the JSON reader has checked it).
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted. For the two bytes C3 A9 (é),
    // C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, giving 1.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Reports the first problem found, in the order length, control characters, outer blanks. The
// limits count code points, so a name in a non-Latin script has as many characters to use as a
// Latin one. Only the space character counts as a blank at the ends; spaces inside the name are
// allowed.
void CheckDisplayName(const std::string& name) {
    const std::size_t characters = CharacterCount(name);
    std::string problem;
    if (characters < protocol::MIN_DISPLAY_NAME_CHARACTERS || characters > protocol::MAX_DISPLAY_NAME_CHARACTERS) {
        problem = "must have " + std::to_string(protocol::MIN_DISPLAY_NAME_CHARACTERS) + " to " +
                  std::to_string(protocol::MAX_DISPLAY_NAME_CHARACTERS) + " characters";
    } else if (HasControlCharacter(name)) {
        problem = "must not hold control characters";
    } else if (name.front() == ' ' || name.back() == ' ') {
        problem = "must not begin or end with a blank";
    }
    if (!problem.empty()) throw CallError(ErrorCode::InvalidDisplayName, "The display name " + problem, {{"displayName", {problem}}});
}

// The limit is in bytes, unlike the display name's, so accented characters use it up faster. An
// overlong key is echoed back cut to the limit, which keeps the answer small. The cut can fall
// inside a character; Error replaces such broken bytes when it writes the answer.
void CheckUserDataKey(const std::string& key) {
    if (key.empty() || HasControlCharacter(key)) {
        throw CallError(ErrorCode::InvalidUserDataKey, "A user data key is empty or holds control characters", {{"key", {key}}});
    }
    if (key.size() > protocol::MAX_USER_DATA_KEY_BYTES) {
        throw CallError(ErrorCode::UserDataLimitExceeded,
                        "A user data key is longer than " + std::to_string(protocol::MAX_USER_DATA_KEY_BYTES) + " bytes",
                        {{"key", {key.substr(0, protocol::MAX_USER_DATA_KEY_BYTES) + "..."}}});
    }
}

// Checks the whole update before UpdateUserData hands it to the store, so one bad key refuses all
// of it.
void CheckUserDataUpdate(const protocol::UpdateUserDataRequest& request) {
    // Sets and removals share one limit: with a limit of 10, 6 values to set and 5 keys to remove
    // are 11 changes and are refused.
    if (request.data.size() + request.keysToRemove.size() > protocol::MAX_USER_DATA_CHANGES) {
        throw CallError(ErrorCode::UserDataLimitExceeded,
                        "One update changes at most " + std::to_string(protocol::MAX_USER_DATA_CHANGES) + " keys");
    }
    if (request.permission != protocol::PERMISSION_PUBLIC && request.permission != protocol::PERMISSION_PRIVATE) {
        throw CallError(ErrorCode::InvalidRequest, "The permission is neither Public nor Private", {{"permission", {request.permission}}});
    }
    for (const auto& [key, value] : request.data) {
        CheckUserDataKey(key);
        if (value.size() > protocol::MAX_USER_DATA_VALUE_BYTES) {
            throw CallError(ErrorCode::UserDataLimitExceeded,
                            "The value of " + key + " is longer than " + std::to_string(protocol::MAX_USER_DATA_VALUE_BYTES) + " bytes",
                            {{key, {std::to_string(value.size()) + " bytes"}}});
        }
    }
    for (const std::string& key : request.keysToRemove) {
        CheckUserDataKey(key);
        // Setting and removing one key in the same update has no defined order, so it is refused
        // rather than decided here.
        if (request.data.contains(key)) {
            throw CallError(ErrorCode::InvalidUserDataKey, "The key " + key + " is both set and removed", {{"keysToRemove", {key}}});
        }
    }
}

// Names are a closed set: one for which RuleOf has no rule is refused, so clients cannot create
// statistics by sending new names.
void CheckStatisticName(const std::string& name) {
    if (protocol::RuleOf(name) == protocol::StatisticRule::Unknown) {
        throw CallError(ErrorCode::UnknownStatistic, "There is no statistic " + name, {{"statisticName", {name}}});
    }
}

// Shared by both leaderboard calls. Values outside 1 to the maximum are refused, not clamped.
void CheckResultsCount(std::int32_t count) {
    if (count < 1 || count > protocol::MAX_LEADERBOARD_RESULTS) {
        throw CallError(ErrorCode::InvalidRequest, "maxResultsCount must be 1 to " + std::to_string(protocol::MAX_LEADERBOARD_RESULTS),
                        {{"maxResultsCount", {std::to_string(count)}}});
    }
}

}  // namespace

// The store is kept by reference and must outlive this object. The log function is called without
// a test, so it must not be empty.
BackendCalls::BackendCalls(BackendStore& store, Limits limits, LogLine log) : store_(store), limits_(limits), log_(std::move(log)) {}

CallAnswer BackendCalls::Error(const protocol::ErrorBody& error) {
    // The error's code doubles as the HTTP status. Error texts can repeat client input, and the
    // replace handler swaps invalid UTF-8 for a substitute character. Without it dump would throw,
    // and since Error is called from catch blocks, that exception would leave the call.
    return CallAnswer{error.code, Json(error).dump(-1, ' ', false, Json::error_handler_t::replace)};
}

// A missing ticket and an empty one are treated alike. Both failures carry NotAuthenticated and
// differ only in their message.
std::string BackendCalls::Authenticate(const std::optional<std::string>& ticket) {
    if (!ticket || ticket->empty()) throw CallError(ErrorCode::NotAuthenticated, "This call needs a session ticket");
    std::optional<std::string> player = store_.PlayerOfTicket(*ticket);
    if (!player) throw CallError(ErrorCode::NotAuthenticated, "The session ticket is unknown or expired; log in again");
    return *player;
}

// Turns each CallError and each standard exception into an answer. The body is parsed before the
// call's name and ticket are looked at, so a malformed body is reported first, even for an unknown
// call.
CallAnswer BackendCalls::Client(std::string_view call, std::string_view body, const std::optional<std::string>& ticket) {
    try {
        const Json request = ParseObject(body, protocol::MAX_BODY_BYTES);
        const Json data = Dispatch(call, request, ticket);
        // Written compactly with non-ASCII text left as it is; invalid UTF-8 is replaced, so one
        // bad stored string cannot fail the whole answer.
        return CallAnswer{200, protocol::SuccessEnvelope(data).dump(-1, ' ', false, Json::error_handler_t::replace)};
    } catch (const CallError& error) {
        return Error(error.Body());
    } catch (const std::exception& error) {
        // Storage failures roll back; the reason is logged here and not sent.
        log_(std::string("backend: ") + std::string(call) + " failed: " + error.what());
        return Error(protocol::MakeError(ErrorCode::InternalError, "The server could not complete the call; nothing was changed"));
    }
}

// Maps a call's name, matched exactly, to its handler. An unknown name is refused without a look
// at the ticket.
protocol::Json BackendCalls::Dispatch(std::string_view call, const protocol::Json& json, const std::optional<std::string>& ticket) {
    // The sign-in calls are tested first because their callers have no ticket yet; one sent along
    // is ignored.
    if (call == protocol::Call::LOGIN_WITH_DEVICE_ID) return Login(json);
    if (call == protocol::Call::LOGIN_WITH_SOCIAL_ACCOUNT) return LoginWithSocialAccount(json);
    if (call == protocol::Call::LOGIN_WITH_GAME_SERVICE) return LoginWithGameService(json);
    using Handler = protocol::Json (BackendCalls::*)(const std::string& player, const protocol::Json& request);
    // Built once, on first use. A new call that needs a ticket is added here and gets its
    // authentication from the loop below; a handler that takes no player does not fit the Handler
    // type.
    static const std::pair<std::string_view, Handler> HANDLERS[] = {
        {protocol::Call::GET_TITLE_DATA, &BackendCalls::GetTitleData},
        {protocol::Call::GET_ACCOUNT_INFO, &BackendCalls::GetAccountInfo},
        {protocol::Call::UPDATE_DISPLAY_NAME, &BackendCalls::UpdateDisplayName},
        {protocol::Call::GET_USER_DATA, &BackendCalls::GetUserData},
        {protocol::Call::UPDATE_USER_DATA, &BackendCalls::UpdateUserData},
        {protocol::Call::UPDATE_STATISTICS, &BackendCalls::UpdateStatistics},
        {protocol::Call::GET_LEADERBOARD, &BackendCalls::GetLeaderboard},
        {protocol::Call::GET_LEADERBOARD_AROUND_PLAYER, &BackendCalls::GetLeaderboardAroundPlayer},
        {protocol::Call::GET_REALTIME_TOKEN, &BackendCalls::GetRealtimeToken},
        {protocol::Call::LINK_SOCIAL_ACCOUNT, &BackendCalls::LinkSocialAccount},
    };
    for (const auto& [name, handler] : HANDLERS) {
        // Every call but the login acts for the ticket's player only.
        if (name == call) return (this->*handler)(Authenticate(ticket), json);
    }
    throw CallError(ErrorCode::UnknownCall, "There is no call " + std::string(call));
}

protocol::Json BackendCalls::Login(const protocol::Json& json) {
    const auto request = ReadRequest<protocol::LoginWithDeviceIdRequest>(json);
    // The length is counted in bytes.
    if (request.deviceId.empty() || request.deviceId.size() > protocol::MAX_DEVICE_ID_BYTES) {
        throw CallError(ErrorCode::InvalidRequest,
                        "The device id must have 1 to " + std::to_string(protocol::MAX_DEVICE_ID_BYTES) + " bytes");
    }
    // An empty result means that no account was found or made for this device; createAccount tells
    // the store whether it may make one.
    const std::optional<BackendStore::Login> login = store_.LoginWithDevice(request.deviceId, request.createAccount);
    if (!login) throw CallError(ErrorCode::NotAuthenticated, "No account belongs to this device");
    protocol::LoginResult result{login->playerId, login->sessionTicket, login->newlyCreated, std::nullopt};
    // Statistics stay unset unless asked for, which spares the store a read.
    if (request.withStatistics) result.statistics = store_.Statistics(login->playerId);
    return result;
}

// Title data does not depend on the player, hence the unnamed parameter, but Dispatch still
// demands a valid ticket.
protocol::Json BackendCalls::GetTitleData(const std::string&, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::GetTitleDataRequest>(json);
    if (request.keys.size() > protocol::MAX_TITLE_DATA_KEYS_PER_REQUEST) {
        throw CallError(ErrorCode::InvalidRequest,
                        "Ask for at most " + std::to_string(protocol::MAX_TITLE_DATA_KEYS_PER_REQUEST) + " keys");
    }
    return protocol::GetTitleDataResult{store_.TitleData(request.keys)};
}

// The request's content is ignored, though Client has already required an empty body or a JSON
// object.
protocol::Json BackendCalls::GetAccountInfo(const std::string& player, const protocol::Json&) {
    return protocol::GetAccountInfoResult{store_.Account(player)};
}

protocol::Json BackendCalls::UpdateDisplayName(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::UpdateDisplayNameRequest>(json);
    CheckDisplayName(request.displayName);
    store_.SetDisplayName(player, request.displayName);
    return protocol::UpdateDisplayNameResult{request.displayName};
}

protocol::Json BackendCalls::GetUserData(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::GetUserDataRequest>(json);
    // Limits only how many keys are asked for. The keys themselves are not checked as they are on
    // writing.
    if (request.keys.size() > protocol::MAX_USER_DATA_KEYS) {
        throw CallError(ErrorCode::InvalidRequest, "Ask for at most " + std::to_string(protocol::MAX_USER_DATA_KEYS) + " keys");
    }
    return store_.UserData(player, request.keys);
}

protocol::Json BackendCalls::UpdateUserData(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::UpdateUserDataRequest>(json);
    CheckUserDataUpdate(request);
    return protocol::UpdateUserDataResult{store_.UpdateUserData(player, request)};
}

protocol::Json BackendCalls::UpdateStatistics(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::UpdateStatisticsRequest>(json);
    if (request.statistics.empty() || request.statistics.size() > protocol::MAX_STATISTICS_PER_UPDATE) {
        throw CallError(ErrorCode::InvalidRequest,
                        "An update holds 1 to " + std::to_string(protocol::MAX_STATISTICS_PER_UPDATE) + " statistics");
    }
    // The full list is checked before the single store call, so a batch with one bad entry stores
    // none of the others.
    for (const protocol::StatisticValue& statistic : request.statistics) {
        CheckStatisticName(statistic.name);
        // Only statistics under the Maximum rule must be positive: 0 and -5 are refused for them,
        // while other known rules have no range check here.
        if (protocol::RuleOf(statistic.name) == protocol::StatisticRule::Maximum && statistic.value <= 0) {
            throw CallError(ErrorCode::StatisticValueOutOfRange, "A best lap value must be above 0",
                            {{statistic.name, {std::to_string(statistic.value)}}});
        }
    }
    store_.UpdateStatistics(player, request.statistics);
    return protocol::UpdateStatisticsResult{};
}

protocol::Json BackendCalls::GetLeaderboard(const std::string&, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::GetLeaderboardRequest>(json);
    CheckStatisticName(request.statisticName);
    CheckResultsCount(request.maxResultsCount);
    // Position 0 is accepted; -1 is refused before it reaches the store.
    if (request.startPosition < 0) throw CallError(ErrorCode::InvalidRequest, "startPosition must not be negative");
    return protocol::GetLeaderboardResult{store_.Board(request.statisticName, request.startPosition, request.maxResultsCount)};
}

// Takes no start position: the store is given the ticket's player to centre on.
protocol::Json BackendCalls::GetLeaderboardAroundPlayer(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::GetLeaderboardAroundPlayerRequest>(json);
    CheckStatisticName(request.statisticName);
    CheckResultsCount(request.maxResultsCount);
    return protocol::GetLeaderboardResult{store_.BoardAround(player, request.statisticName, request.maxResultsCount)};
}

protocol::Json BackendCalls::GetRealtimeToken(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::GetRealtimeTokenRequest>(json);
    // Borrows the device id's limit. The application id is only measured; it has no influence on
    // the token.
    if (request.applicationId.size() > protocol::MAX_DEVICE_ID_BYTES)
        throw CallError(ErrorCode::InvalidRequest, "The application id is too long");
    protocol::GetRealtimeTokenResult result{store_.NewRealtimeToken(player)};
    // A player without a room key is not refused: an empty string is encoded in its place.
    result.roomKey = Secrets::ToBase64(store_.RoomKeyOf(player).value_or(std::string()));
    // Locked only now, so the store work above does not hold up SetRoomsAddress. The copy must be
    // made under the lock because that method may replace the string at the same moment.
    std::lock_guard lock(roomsMutex_);
    result.roomAddress = roomsAddress_;
    return result;
}

void BackendCalls::SetRoomsAddress(std::string address) {
    std::lock_guard lock(roomsMutex_);
    roomsAddress_ = std::move(address);
}

// The counterpart of Client for logs, with its own, separate size limit and an optional ticket.
CallAnswer BackendCalls::SubmitLog(std::string_view body, const std::optional<std::string>& ticket) {
    try {
        const Json json = ParseObject(body, protocol::MAX_LOG_SUBMISSION_BYTES);
        auto submission = ReadRequest<protocol::LogSubmission>(json);
        if (submission.logs.empty() || !Secrets::IsBase64(submission.logs)) {
            throw CallError(ErrorCode::InvalidRequest, "The logs are missing or not base64", {{"logs", {"not base64"}}});
        }
        // Without a ticket the log is stored under an empty owner. A ticket that is sent must be
        // valid: an expired one refuses the submission instead of making it anonymous.
        const std::string owner = ticket && !ticket->empty() ? Authenticate(ticket) : std::string();
        const std::string name = store_.StoreLog(owner, Json(submission).dump(-1, ' ', false, Json::error_handler_t::replace),
                                                 limits_.maxLogBytesPerAccount, limits_.maxLogBytesTotal);
        log_("backend: stored a log as " + name);
        // The submission is echoed in the answer, so the logs are dropped first; otherwise the
        // client would get its whole upload back. This must come after StoreLog, which needs them.
        submission.logs.clear();
        return CallAnswer{
            200, Json(protocol::LogSubmissionAnswer{std::string(), submission}).dump(-1, ' ', false, Json::error_handler_t::replace)};
    } catch (const CallError& error) {
        return Error(error.Body());
    } catch (const std::exception& error) {
        log_(std::string("backend: a log submission failed: ") + error.what());
        return Error(protocol::MakeError(ErrorCode::InternalError, "The server could not store the log"));
    }
}

// Needs no ticket and sends the sheet as CSV, without the JSON envelope; errors are still JSON. A
// server without a sheet answers as for an unknown call, and only a failed read is logged.
CallAnswer BackendCalls::AiSheet() {
    try {
        std::optional<std::string> sheet = store_.AiSheet();
        if (!sheet) return Error(protocol::MakeError(ErrorCode::UnknownCall, "This server has no AI settings sheet"));
        return CallAnswer{200, std::move(*sheet), "text/csv; charset=utf-8"};
    } catch (const std::exception& error) {
        log_(std::string("backend: the AI settings sheet cannot be read: ") + error.what());
        return Error(protocol::MakeError(ErrorCode::InternalError, "The AI settings sheet cannot be read"));
    }
}

}  // namespace server
