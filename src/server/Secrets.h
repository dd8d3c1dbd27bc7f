#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace server {

/// The server's secret key and what it derives: keyed hashes of credentials, so that the
/// database never holds a device id, ticket or token that could be replayed, and random
/// identifiers. The key lives in its own file in the data folder, readable by the owner
/// only, and is made on first start.
class Secrets {
public:
    static constexpr std::string_view FILE_NAME = "server.key";
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t HASH_BYTES = 32;

    /// Reads the key file in `folder`, making it when absent. Throws std::runtime_error
    /// for a file that cannot be made or read or holds no key.
    static Secrets OpenIn(const std::filesystem::path& folder);

    /// Keyed hash of `credential`, as bytes in a string (for a blob column).
    std::string Hash(std::string_view credential) const;

    /// A fresh unguessable token: 32 random bytes, URL-safe base64 without padding.
    static std::string NewToken();
    /// A fresh player id: 16 upper-case hexadecimal digits.
    static std::string NewPlayerId();
    /// `count` random bytes as lower-case hexadecimal digits.
    static std::string RandomHex(std::size_t count);
    /// Whether `text` is standard base64 with padding (blanks and line breaks allowed).
    static bool IsBase64(std::string_view text);
    /// Standard base64 with padding.
    static std::string ToBase64(std::string_view bytes);

private:
    std::array<unsigned char, KEY_BYTES> key_{};
};

}  // namespace server
