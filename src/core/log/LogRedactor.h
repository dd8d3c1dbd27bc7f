#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace VOQ::Log {

/// Keeps known secrets out of the captured log, its file and whatever is submitted.
///
/// The stores that hold a secret (device id, login tickets, access tokens) register
/// its value when they load or receive it; every occurrence of a registered value is
/// then replaced by `MASK`. Values shorter than `MIN_SECRET_LENGTH` are refused, since
/// masking them would mangle ordinary text and no real credential is that short.
/// Safe from any thread.
class LogRedactor {
public:
    static constexpr std::string_view MASK = "<secret>";
    static constexpr std::size_t MIN_SECRET_LENGTH = 8;

    /// False, registering nothing, for a value that is too short.
    static bool AddSecret(std::string_view secret);
    /// For a secret that is replaced or signed out.
    static void RemoveSecret(std::string_view secret);
    static void RemoveAllSecrets();

    /// `text` with every registered secret masked.
    static std::string Redact(std::string text);
};

}  // namespace VOQ::Log
