#pragma once

#include <string>
#include <string_view>

#include "core/log/requests/LogsServiceSubmissionRequest.h"

class PlayerPreferences;

/// The texts of a request for player support: the record the log manager submits with
/// the game's log, the preferences as they go into the log, and the support mail link.
/// Pure functions of their arguments.
struct CustomerSupportRequest {
    /// Stands for an e-mail address or a comment the player left empty.
    static constexpr std::string_view NONE = "None";
    /// Stands for a backend player id or a driver name the game does not know yet.
    static constexpr std::string_view NOT_LOGGED_IN = "Not Logged In";
    static constexpr std::string_view NAME_NOT_SET = "Name Not Set";
    static constexpr std::string_view LINE_BREAK = "\n";

    /// "Name:", the name line "{name} - ID: {playerId}", "Contact Email:", the e-mail and
    /// "Comment:" with the comment in single quotes. Name, e-mail and comment are trimmed;
    /// an e-mail or comment that is empty before trimming reads `NONE`.
    static std::string Body(std::string_view name, std::string_view playerId, std::string_view email, std::string_view comment);
    /// The game's subject line: the application version and `about` (a device name or player id).
    static std::string Subject(std::string_view appVersion, std::string_view about);
    /// A submission to `serviceUrl` (empty when no log service is configured) from the
    /// player of `prefs`; an unknown id or name reads `NOT_LOGGED_IN` or `NAME_NOT_SET`.
    static VOQ::Log::Requests::LogsServiceSubmissionRequest Build(const PlayerPreferences& prefs, std::string serviceUrl,
                                                                  std::string subject, std::string body);
    /// The configured log service's address, or empty.
    static std::string ServiceUrl();

    /// The preferences file's JSON text without the credentials it may name (session
    /// token, social login, hardware device id, game-service id), fit for the log. Text
    /// that is not a preferences object reads as a note that says so, never as itself.
    static std::string PreferencesForLog(std::string_view preferencesJson);

    /// Form-style URL escaping with blanks as "%20": letters, digits and "-_.*" stay,
    /// every other byte becomes "%XX".
    static std::string EscapeURL(std::string_view text);
    /// "mailto:" the address, with the escaped subject and body.
    static std::string MailLink(std::string_view address, std::string_view subject, std::string_view body);
};
