#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class CredentialStore;
class DataFolder;
class KeyValueStore;
class World;
}  // namespace platform

/// Where the game's managers keep what lasts between runs: files in the data folder,
/// the key-value saved preferences and the credential store for secrets.
///
/// A world service. The application opens it once with the data folder; tests open it
/// over a temporary folder. The folder and the key-value preferences are the world's
/// `PersistentData` (opened here when nobody has yet), so the game keeps one of each.
/// Until it is open `PathOf` gives nothing and both stores are null, so every saver
/// fails cleanly without touching the disk. Main thread only.
class GameStorage {
public:
    explicit GameStorage(platform::World& world);
    ~GameStorage();
    GameStorage(const GameStorage&) = delete;
    GameStorage& operator=(const GameStorage&) = delete;

    /// Uses `folder` from now on and opens the credential store in it. False, with a
    /// reason, when the credential store cannot be opened; files and key-value
    /// preferences work all the same, and secrets then live in memory only.
    bool Open(const platform::DataFolder& folder, std::string& error);
    bool IsOpen() const;

    /// The path of a file in the data folder; empty, with a reason, when not open or
    /// for a name that could leave the folder.
    std::filesystem::path PathOf(std::string_view fileName, std::string& error) const;

    /// The key-value saved preferences; null when not open.
    platform::KeyValueStore* KeyValues() const;
    /// Writes pending key-value changes.
    void SaveKeyValues();

    /// The secrets; null when not open or when the store could not be opened.
    platform::CredentialStore* Credentials() const { return credentials_.get(); }

    /// The running world's service, or null outside a running world.
    static GameStorage* Current();

private:
    platform::World& world_;
    std::unique_ptr<platform::CredentialStore> credentials_;
};
