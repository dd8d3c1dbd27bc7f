/*
 * Holds the rules both ends of the backend protocol share: how statistics are named and folded,
 * how an error code becomes a full failure body, and how some records travel as JSON. An error
 * code is the single source for its name, HTTP status and reason phrase, which MakeError brings
 * together. The hand-written readers fill absent members from defaults and pass 32-bit numbers
 * through one range-checked helper, reporting bad input by throwing JSON exceptions. The functions
 * keep no state between calls.
 */
#include "protocol/BackendApi.h"

#include <cstdint>

namespace protocol {

StatisticRule RuleOf(std::string_view name) {
    if (name == RANK_STATISTIC) return StatisticRule::Sum;
    for (std::string_view track : TRACK_NAMES) {
        for (std::string_view carClass : CAR_CLASS_NAMES) {
            // The exact length comes first: it keeps the index and substr within the name, and it
            // makes the separate matches cover the name with no gap or overlap.
            // "VXM_MidgetCar_BestLapTime" fits with 3 + 1 + 9 + 12 = 25 characters.
            if (name.size() == track.size() + 1 + carClass.size() + BEST_LAP_SUFFIX.size() && name.starts_with(track) &&
                name[track.size()] == '_' && name.substr(track.size() + 1).starts_with(carClass) && name.ends_with(BEST_LAP_SUFFIX)) {
                return StatisticRule::Maximum;
            }
        }
    }
    return StatisticRule::Unknown;
}

// Must build names in the form RuleOf accepts; the parts are joined without checking that the
// track and class are known ones.
std::string BestLapStatisticName(std::string_view track, std::string_view carClass) {
    std::string name;
    name.reserve(track.size() + carClass.size() + 1 + BEST_LAP_SUFFIX.size());
    name.append(track).append("_").append(carClass).append(BEST_LAP_SUFFIX);
    return name;
}

std::string_view ErrorName(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ErrorCode::UnknownCall:
            return "UnknownCall";
        case ErrorCode::AccountBanned:
            return "AccountBanned";
        case ErrorCode::NotAuthenticated:
            return "NotAuthenticated";
        case ErrorCode::RequestTooLarge:
            return "RequestTooLarge";
        case ErrorCode::NameNotAvailable:
            return "NameNotAvailable";
        case ErrorCode::InvalidDisplayName:
            return "InvalidDisplayName";
        case ErrorCode::UnknownStatistic:
            return "UnknownStatistic";
        case ErrorCode::StatisticValueOutOfRange:
            return "StatisticValueOutOfRange";
        case ErrorCode::UserDataLimitExceeded:
            return "UserDataLimitExceeded";
        case ErrorCode::InvalidUserDataKey:
            return "InvalidUserDataKey";
        case ErrorCode::AccountAlreadyLinked:
            return "AccountAlreadyLinked";
        case ErrorCode::LinkedAccountAlreadyClaimed:
            return "LinkedAccountAlreadyClaimed";
        case ErrorCode::QuotaExceeded:
            return "QuotaExceeded";
        case ErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case ErrorCode::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. HttpStatusOf
    // answers 500 for the same value, so name and status still agree.
    return "InternalError";
}

// Several codes share a status, so a client has to tell them apart by errorCode or name: 409 alone
// stands for three different conflicts.
int HttpStatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidRequest:
        case ErrorCode::InvalidDisplayName:
        case ErrorCode::UnknownStatistic:
        case ErrorCode::StatisticValueOutOfRange:
        case ErrorCode::UserDataLimitExceeded:
        case ErrorCode::InvalidUserDataKey:
            return 400;
        case ErrorCode::NotAuthenticated:
            return 401;
        case ErrorCode::AccountBanned:
            return 403;
        case ErrorCode::UnknownCall:
            return 404;
        case ErrorCode::NameNotAvailable:
        case ErrorCode::AccountAlreadyLinked:
        case ErrorCode::LinkedAccountAlreadyClaimed:
            return 409;
        case ErrorCode::RequestTooLarge:
            return 413;
        case ErrorCode::QuotaExceeded:
            return 429;
        case ErrorCode::ServiceUnavailable:
            return 503;
        case ErrorCode::InternalError:
            return 500;
    }
    return 500;
}

std::string_view ReasonPhrase(int httpStatus) {
    switch (httpStatus) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        // MakeError never ends up here, since every status HttpStatusOf returns has a phrase
        // above. A new status there needs one here too.
        default:
            return "Unknown";
    }
}

// Everything but the message and details follows from the code: AccountBanned gives code 403,
// status "Forbidden", error "AccountBanned" and errorCode 1002.
ErrorBody MakeError(ErrorCode code, std::string message, ErrorDetails details) {
    ErrorBody body;
    body.code = HttpStatusOf(code);
    body.status = std::string(ReasonPhrase(body.code));
    body.error = std::string(ErrorName(code));
    body.errorCode = static_cast<std::int32_t>(code);
    body.errorMessage = std::move(message);
    body.errorDetails = std::move(details);
    return body;
}

namespace {

// Only an absent member takes the fallback. One that is present but null, a text or a fraction
// throws type_error, and a whole number beyond 32 bits throws out_of_range.
std::int32_t Int32Member(const Json& json, const char* name, std::int32_t fallback) {
    const auto found = json.find(name);
    if (found == json.end()) return fallback;
    if (!found->is_number_integer()) throw Json::type_error::create(302, std::string(name) + " must be a whole number", &json);
    // Tested in the type the library stores. Reading a huge unsigned number as signed first could
    // wrap it, so that 18446744073709551615 would pass as -1. The largest value accepted is
    // 2147483647.
    const bool fits = found->is_number_unsigned() ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                                  : found->get<std::int64_t>() >= INT32_MIN && found->get<std::int64_t>() <= INT32_MAX;
    if (!fits) throw Json::out_of_range::create(406, std::string(name) + " does not fit in 32 bits", &json);
    // Exact for both storage types, as the value is now known to fit.
    return static_cast<std::int32_t>(found->get<std::int64_t>());
}

}  // namespace

void to_json(Json& json, const StatisticValue& statistic) {
    json = Json{{"name", statistic.name}, {"value", statistic.value}};
}

void from_json(const Json& json, StatisticValue& statistic) {
    statistic.name = json.value("name", std::string());
    // An absent value reads as 0 and an absent name as empty, so neither is an error at this
    // stage.
    statistic.value = Int32Member(json, "value", 0);
}

void to_json(Json& json, const GetLeaderboardRequest& request) {
    json = Json{
        {"statisticName", request.statisticName}, {"startPosition", request.startPosition}, {"maxResultsCount", request.maxResultsCount}};
}

void from_json(const Json& json, GetLeaderboardRequest& request) {
    // A fresh record supplies the defaults, so they stay defined in the struct alone, and a reused
    // request does not keep old values for absent members.
    const GetLeaderboardRequest defaults;
    request.statisticName = json.value("statisticName", defaults.statisticName);
    request.startPosition = Int32Member(json, "startPosition", defaults.startPosition);
    // Only the 32-bit fit is tested here; a count of 500 is read as it stands.
    request.maxResultsCount = Int32Member(json, "maxResultsCount", defaults.maxResultsCount);
}

void to_json(Json& json, const GetLeaderboardAroundPlayerRequest& request) {
    json = Json{{"statisticName", request.statisticName}, {"maxResultsCount", request.maxResultsCount}};
}

void from_json(const Json& json, GetLeaderboardAroundPlayerRequest& request) {
    const GetLeaderboardAroundPlayerRequest defaults;
    request.statisticName = json.value("statisticName", defaults.statisticName);
    // When absent this becomes 1, not the full page that GetLeaderboardRequest defaults to.
    request.maxResultsCount = Int32Member(json, "maxResultsCount", defaults.maxResultsCount);
}

void to_json(Json& json, const LoginResult& result) {
    json = Json{{"playerId", result.playerId}, {"sessionTicket", result.sessionTicket}, {"newlyCreated", result.newlyCreated}};
    // Left out rather than written as null when not asked for, while a player without statistics
    // gets an empty array, so the two cases stay distinct.
    if (result.statistics) json["statistics"] = *result.statistics;
}

void from_json(const Json& json, LoginResult& result) {
    const LoginResult defaults;
    result.playerId = json.value("playerId", defaults.playerId);
    result.sessionTicket = json.value("sessionTicket", defaults.sessionTicket);
    result.newlyCreated = json.value("newlyCreated", defaults.newlyCreated);
    // Clears what a reused result may hold, so that an absent member really reads as absent.
    result.statistics.reset();
    // Null counts as absent; converting it to a vector would throw. Each element of a real array
    // goes through the StatisticValue reader and its range check.
    if (const auto found = json.find("statistics"); found != json.end() && !found->is_null()) {
        result.statistics = found->get<std::vector<StatisticValue>>();
    }
}

// The data is nested as given, so a call with nothing to report should pass an empty object, as
// the memberless results serialize to, rather than a default Json, which would appear as null.
Json SuccessEnvelope(Json data) {
    return Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
}

}  // namespace protocol
