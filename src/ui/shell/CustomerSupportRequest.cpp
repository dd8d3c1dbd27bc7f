/*
 * Puts together a player's support report, as a request for the log service or as a mail link,
 * without sending either. Subject and Body make plain text that fits both Build and MailLink;
 * ServiceUrl supplies the address Build takes, and MailLink does its own escaping. No state is
 * kept between calls.
 */
#include "ui/shell/CustomerSupportRequest.h"

#include <nlohmann/json.hpp>

#include "core/GameConfiguration.h"
#include "core/GameConstants.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferences.h"
#include "platform/base/Format.h"

namespace {

// Returns a view into the caller's text, so it must not outlive that text. "  Ann " has its first
// letter at 2 and its last at 4, giving length 3; text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// A value that is absent and one that is present but empty both give the fallback.
std::string OrElse(const std::optional<std::string>& value, std::string_view fallback) {
    return value && !value->empty() ? *value : std::string(fallback);
}

}  // namespace

std::string CustomerSupportRequest::Body(std::string_view name, std::string_view playerId, std::string_view email,
                                         std::string_view comment) {
    const std::string nameLine = platform::Format("{0} - ID: {1}", Trim(name), playerId);
    const std::string_view emailText = email.empty() ? NONE : Trim(email);
    const std::string_view commentText = comment.empty() ? NONE : Trim(comment);
    return platform::Format(GameConstants::TEMPLATE_BODY, LINE_BREAK, nameLine, emailText, commentText);
}

std::string CustomerSupportRequest::Subject(std::string_view appVersion, std::string_view about) {
    return platform::Format(GameConstants::TEMPLATE_SUBJECT, appVersion, about);
}

VOQ::Log::Requests::LogsServiceSubmissionRequest CustomerSupportRequest::Build(const PlayerPreferences& prefs, std::string serviceUrl,
                                                                               std::string subject, std::string body) {
    VOQ::Log::Requests::LogsServiceSubmissionRequest request;
    request.projectCode = std::string(GameConstants::PROJECT_CODE);
    request.serviceURL = std::move(serviceUrl);
    request.playerId = OrElse(prefs.Settings.PlayFabId, NOT_LOGGED_IN);
    request.playerDisplayName = prefs.Settings.PlayerName.empty() ? std::string(NAME_NOT_SET) : prefs.Settings.PlayerName;
    request.subject = std::move(subject);
    request.body = std::move(body);
    return request;
}

std::string CustomerSupportRequest::ServiceUrl() {
    const PersistentData* data = PersistentData::Current();
    // Without persistent data there is no configuration to read a host from, so the address is
    // empty.
    if (!data) return {};
    return GameConfiguration::Address(data->Configuration().logSubmissionHost, GameConstants::WEB_SERVICE_LOG_SUBMISSION_ENDPOINT);
}

std::string CustomerSupportRequest::PreferencesForLog(std::string_view preferencesJson) {
    // With exceptions switched off, text that does not parse yields a discarded value, which the
    // is_object test below turns away.
    nlohmann::ordered_json prefs = nlohmann::ordered_json::parse(preferencesJson, nullptr, false);
    // The contains test must come before the indexing, because [] on a mutable object adds a
    // missing key as null.
    if (!prefs.is_object() || !prefs.contains("Settings") || !prefs["Settings"].is_object()) return "(the preferences are not readable)";
    nlohmann::ordered_json& settings = prefs["Settings"];
    // Each of these logs in as the player, so none may travel with a report.
    for (const char* credential : {"PlayFabSessionToken", "FacebookSessionJson", "HardwareDeviceId", "GameCenterId"})
        settings.erase(credential);
    // Compact, on one line; bytes that are not valid UTF-8 become the replacement character, where
    // the default handler would throw.
    return prefs.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string CustomerSupportRequest::EscapeURL(std::string_view text) {
    constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be signed, and a negative value would index outside HEX. Text goes byte
        // by byte, so "é" in UTF-8 becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
                           byte == '_' || byte == '.' || byte == '*';
        if (plain) {
            escaped += c;
        } else {
            // A blank is "+" in form escaping; mail programs read only "%20" as one.
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0xF];
        }
    }
    return escaped;
}

std::string CustomerSupportRequest::MailLink(std::string_view address, std::string_view subject, std::string_view body) {
    // Escaping keeps an "&" or a line break in the subject or body from ending its field: "a&b"
    // travels as "a%26b".
    return "mailto:" + std::string(address) + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}
