#pragma once

#include <array>
#include <string_view>

namespace VOQ::Util::Helpers {

class VersioningHelpers {
public:
    using Numbers = std::array<int, 3>;  ///< major, minor, patch

    /// Reads "major.minor.patch". `versionNumbers` starts as zeros; every part is tried,
    /// and one that is not a 32-bit integer leaves its zero. True only when there are
    /// exactly three parts and all of them read.
    static bool GetVersionNumbers(std::string_view version, Numbers& versionNumbers);

    /// Whether A is newer than B, comparing major, then minor, then patch.
    static bool IsANewerVersionNumber(const Numbers& versionANumbers, const Numbers& versionBNumbers);
};

}  // namespace VOQ::Util::Helpers
