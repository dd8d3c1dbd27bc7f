#pragma once

#include <boost/describe/class.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Every outside address, link and key the game may use, and its own version.
///
/// An empty address means "none": whoever would use it fails with
/// `NO_ADDRESS_CONFIGURED` and contacts nothing, so nothing leaves the machine unless
/// an address is configured here. Values come from the optional file
/// `CONFIGURATION_FILE_NAME` in the data folder (one JSON object whose members are
/// the field names below, each a text); fields it does not name keep their defaults.
struct GameConfiguration {
    static constexpr std::string_view CONFIGURATION_FILE_NAME = "config.json";
    static constexpr std::string_view NO_ADDRESS_CONFIGURED = "no address configured";

    std::string logSubmissionHost;             ///< base address of the log-submission service, https
    std::string aiSheetHost;                   ///< address that exports one tab of the AI settings sheet as CSV
    std::string aiSheetDocument;               ///< the sheet's document id ("id")
    std::string aiSheetTab;                    ///< the tab's id ("gid")
    std::string storePage;                     ///< the game's page in the app store
    std::string communityChat;                 ///< invite link of the players' chat
    std::string socialPage;                    ///< the game's page on a social network
    std::string makerSite;                     ///< the maker's web site
    std::string partnerSite;                   ///< the partner's web site
    std::string supportMail;                   ///< e-mail address of player support
    std::string firstAdvertKey;                ///< application key of the first advertising network
    std::string secondAdvertKey;               ///< application key of the second advertising network
    std::string logProjectCode = "Vostrel";    ///< names the game to the log-submission service
    std::string applicationVersion = "1.0.0";  ///< major.minor.patch

    /// Sets the field called `name` from text. False, with a reason, for an unknown
    /// field or a version that is not three whole numbers.
    bool Set(std::string_view name, std::string_view value, std::string& problem);

    /// Reads `file` over the current values. A missing file changes nothing and is no
    /// problem; a file that is not a JSON object of texts changes nothing; an unknown
    /// or malformed member is skipped. Each problem found is one line in `problems`.
    bool LoadFile(const std::filesystem::path& file, std::vector<std::string>& problems);

    /// `host` joined to `path` with one slash between; empty when `host` is empty.
    static std::string Address(std::string_view host, std::string_view path);
    /// Whether `address` may carry the game's data: https, or plain http to this
    /// machine only (a local service for development and tests).
    static bool IsSecureAddress(std::string_view address);
};

BOOST_DESCRIBE_STRUCT(GameConfiguration, (),
                      (logSubmissionHost, aiSheetHost, aiSheetDocument, aiSheetTab, storePage, communityChat, socialPage, makerSite,
                       partnerSite, supportMail, firstAdvertKey, secondAdvertKey, logProjectCode, applicationVersion))
