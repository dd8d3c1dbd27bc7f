/*
 * Parses three-part version strings into integers and compares them number by number, so 1.10.0
 * ranks above 1.9.0, which a comparison as text would reverse. The split parts are views into the
 * caller's string and are used only during the parse.
 */
#include "core/util/VersioningHelpers.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace VOQ::Util::Helpers {
namespace {

// A whole number with optional surrounding white space and sign.
std::optional<int> ParseInt32(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so one plus is dropped here; "+-5" keeps its plus
    // and fails.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters fail the whole part: "3b" gives nothing rather than 3, as does a number
    // too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        // Empty parts are kept, so "1..2" gives three with an empty middle one.
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool VersioningHelpers::GetVersionNumbers(std::string_view version, Numbers& versionNumbers) {
    versionNumbers = {0, 0, 0};
    const auto parts = Split(version, '.');
    if (parts.size() != versionNumbers.size()) return false;
    bool all = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto number = ParseInt32(parts[i]);
        versionNumbers[i] = number.value_or(0);
        all = all && number.has_value();
    }
    return all;
}

bool VersioningHelpers::IsANewerVersionNumber(const Numbers& versionANumbers, const Numbers& versionBNumbers) {
    for (std::size_t i = 0; i < versionANumbers.size(); ++i)
        if (versionANumbers[i] != versionBNumbers[i]) return versionANumbers[i] > versionBNumbers[i];
    // Equal versions are not newer.
    return false;
}

}  // namespace VOQ::Util::Helpers
