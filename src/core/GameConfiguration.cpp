/*
 * Fills the settings from a JSON file and offers helpers that join and check addresses. LoadFile
 * hands each text member to Set, which finds the field by its described name, so a field can be
 * set only if the header's BOOST_DESCRIBE_STRUCT lists it. Problems are reported as text.
 */
#include "core/GameConfiguration.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <nlohmann/json.hpp>

#include "core/util/VersioningHelpers.h"
#include "platform/storage/AtomicFile.h"

namespace {

constexpr std::size_t MOST_CONFIGURATION_BYTES = 1024 * 1024;

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

bool GameConfiguration::Set(std::string_view name, std::string_view value, std::string& problem) {
    // The version is checked before anything is assigned, so a rejected one leaves the old value
    // in place.
    if (name == "applicationVersion") {
        VOQ::Util::Helpers::VersioningHelpers::Numbers numbers{};
        if (!VOQ::Util::Helpers::VersioningHelpers::GetVersionNumbers(value, numbers)) {
            problem = "applicationVersion \"" + std::string(value) + "\" is not major.minor.patch";
            return false;
        }
    }
    bool found = false;
    using Members = boost::describe::describe_members<GameConfiguration, boost::describe::mod_public>;
    // mp_for_each visits every member and cannot stop early; the found flag turns the visits after
    // a match into no-ops.
    boost::mp11::mp_for_each<Members>([&](auto member) {
        if (!found && name == member.name) {
            this->*member.pointer = std::string(value);
            found = true;
        }
    });
    if (!found) problem = "unknown setting \"" + std::string(name) + "\"";
    return found;
}

bool GameConfiguration::LoadFile(const std::filesystem::path& file, std::vector<std::string>& problems) {
    if (!platform::FileExists(file)) return true;
    std::string bytes;
    std::string error;
    if (!platform::ReadFile(file, bytes, error)) {
        problems.push_back(file.filename().string() + ": " + error);
        return false;
    }
    if (bytes.size() > MOST_CONFIGURATION_BYTES) {
        problems.push_back(file.filename().string() + ": too large");
        return false;
    }
    // The last argument turns parse exceptions off. Malformed text gives a discarded value, which
    // is not an object, so the next test catches bad syntax and a top-level array alike.
    const nlohmann::json root = nlohmann::json::parse(bytes, nullptr, false);
    if (!root.is_object()) {
        problems.push_back(file.filename().string() + ": not a JSON object");
        return false;
    }
    // One bad member does not end the loop: the good ones still take effect, even though the
    // result is then false.
    bool clean = true;
    for (const auto& [name, value] : root.items()) {
        std::string problem;
        if (!value.is_string())
            problem = name + " is not a text";
        else if (Set(name, value.get_ref<const std::string&>(), problem))
            continue;
        problems.push_back(file.filename().string() + ": " + problem);
        clean = false;
    }
    return clean;
}

std::string GameConfiguration::Address(std::string_view host, std::string_view path) {
    if (host.empty()) return {};
    std::string address(host);
    if (address.back() != '/') address += '/';
    // Drops one leading slash, since the address already ends in one: "host" and "/logs" give
    // "host/logs". An empty path gives "host/".
    address += path.substr(path.starts_with('/') ? 1 : 0);
    return address;
}

bool GameConfiguration::IsSecureAddress(std::string_view address) {
    // The prefix is 8 characters long, so the scheme with nothing after it is refused.
    if (StartsWith(address, "https://")) return address.size() > 8;
    if (!StartsWith(address, "http://")) return false;
    const std::string_view rest = address.substr(7);
    for (const std::string_view local : {"127.0.0.1", "localhost", "[::1]"})
        if (StartsWith(rest, local)) {
            const std::string_view after = rest.substr(local.size());
            if (after.empty() || after[0] == ':' || after[0] == '/') return true;
        }
    return false;
}
