#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameConfiguration.h"
#include "platform/storage/DataFolder.h"

namespace platform {
class KeyValueStore;
class World;
}  // namespace platform

/// The game's place on this device, shared by every manager: the data folder, the
/// key-value saved preferences kept in it and the configuration read from it.
///
/// A world service. Until `Open` is given the folder it has none: `PathOf` answers
/// nothing, so every file writer fails cleanly without touching the disk, there are
/// no key-value preferences, and the configuration is the default one (no outside
/// address). Main thread only.
class PersistentData {
public:
    static constexpr std::string_view KEY_VALUE_FILE_NAME = "SavedPreferences.json";

    explicit PersistentData(platform::World& world);
    ~PersistentData();
    PersistentData(const PersistentData&) = delete;
    PersistentData& operator=(const PersistentData&) = delete;

    /// Uses `folder` from now on: loads the key-value preferences and reads the
    /// configuration file over the defaults, logging each problem with it.
    void Open(const platform::DataFolder& folder);
    bool HasFolder() const { return folder_.has_value(); }
    /// The folder, or an empty path without one.
    std::filesystem::path Folder() const;

    /// The path of a file in the folder; empty, with a reason, without a folder or
    /// for a name that could leave it.
    std::filesystem::path PathOf(std::string_view fileName, std::string& error) const;

    /// The key-value preferences; null without a folder.
    platform::KeyValueStore* KeyValues() { return keyValues_.get(); }
    /// Writes pending key-value changes; nothing without a folder or changes.
    void SaveKeyValues();

    const GameConfiguration& Configuration() const { return configuration_; }
    void SetConfiguration(GameConfiguration configuration) { configuration_ = std::move(configuration); }

    /// The running world's service, or null outside a running world.
    static PersistentData* Current();

private:
    std::optional<platform::DataFolder> folder_;
    std::unique_ptr<platform::KeyValueStore> keyValues_;
    GameConfiguration configuration_;
};
