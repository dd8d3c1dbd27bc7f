#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Secrets by key (tokens, the device id), kept encrypted on disk.
///
/// The store file is sealed with an authenticated cipher under a random
/// 32-byte key that lives in a separate owner-only (0600) key file, made on
/// first use. A key file that others may read is refused rather than used.
/// Every change is saved at once, atomically, with a fresh nonce. A store
/// that cannot be opened (tampered, truncated, or sealed under another key)
/// is moved aside with a warning and the store starts empty; it is never
/// overwritten. Secrets are never logged. Use it from one thread.
class CredentialStore {
public:
    static constexpr const char* STORE_FILE_NAME = "credentials.sealed";
    static constexpr const char* KEY_FILE_NAME = "credentials.key";

    /// Opens the store at `storeFile` under the key at `keyFile`; nothing and
    /// a reason when the key cannot be made, read or trusted.
    static std::unique_ptr<CredentialStore> Open(const std::filesystem::path& storeFile, const std::filesystem::path& keyFile,
                                                 std::string& error);
    ~CredentialStore();

    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    std::optional<std::string> Get(std::string_view key) const;
    /// Stores and saves; on failure the store and its file keep the old value.
    bool Set(std::string_view key, std::string_view secret, std::string& error);
    /// Removes and saves; erasing a missing key succeeds without writing.
    bool Erase(std::string_view key, std::string& error);

    const std::filesystem::path& StoreFile() const { return storeFile_; }

private:
    using Key = std::array<unsigned char, 32>;
    using Secrets = std::map<std::string, std::string, std::less<>>;

    CredentialStore(std::filesystem::path storeFile, const Key& key);
    bool Load(std::string& error);
    bool Save(const Secrets& secrets, std::string& error) const;

    std::filesystem::path storeFile_;
    Key key_{};
    Secrets secrets_;
};

}  // namespace platform
