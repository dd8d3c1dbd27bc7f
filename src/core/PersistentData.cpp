/*
 * Ties file access to the folder given to Open. Names go through PathOf, which Open itself uses to
 * find the preferences and the configuration file.
 */
#include "core/PersistentData.h"

#include <vector>

#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"
#include "platform/storage/KeyValueStore.h"

PersistentData::PersistentData(platform::World&) {}

// Defined here because deleting the store needs its complete type, which the header only
// forward-declares.
PersistentData::~PersistentData() = default;

void PersistentData::Open(const platform::DataFolder& folder) {
    // Set first, since the PathOf calls below resolve against it.
    folder_ = folder;
    std::string error;
    const std::filesystem::path keyValueFile = PathOf(KEY_VALUE_FILE_NAME, error);
    keyValues_ = std::make_unique<platform::KeyValueStore>(keyValueFile);

    // Reading into a fresh object makes a repeated Open start from the defaults, not from values
    // an earlier file left.
    GameConfiguration configuration;
    std::vector<std::string> problems;
    configuration.LoadFile(PathOf(GameConfiguration::CONFIGURATION_FILE_NAME, error), problems);
    for (const std::string& problem : problems) VOQ::Log::VOQDebug::LogWarningFormat("Configuration skipped: {0}", problem);
    configuration_ = std::move(configuration);
}

std::filesystem::path PersistentData::Folder() const {
    return folder_ ? folder_->Path() : std::filesystem::path();
}

std::filesystem::path PersistentData::PathOf(std::string_view fileName, std::string& error) const {
    if (!folder_) {
        error = "no data folder";
        return {};
    }
    std::filesystem::path path;
    // A refused name gives an empty path, whatever Resolve left in the local one.
    if (!folder_->Resolve(fileName, path, error)) return {};
    return path;
}

void PersistentData::SaveKeyValues() {
    if (keyValues_ && keyValues_->Dirty()) keyValues_->Save();
}

PersistentData* PersistentData::Current() {
    platform::World* world = platform::World::Current();
    return world ? &world->GetService<PersistentData>() : nullptr;
}
