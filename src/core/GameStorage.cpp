/*
 * Forwards file paths and key-value preferences to the world's PersistentData and owns only the
 * credential store. Without that service the lookups return an empty path or null, so callers must
 * check. IsOpen speaks for the folder alone and can be true while Credentials() is null.
 */
#include "core/GameStorage.h"

#include "core/PersistentData.h"
#include "platform/scene/World.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"

GameStorage::GameStorage(platform::World& world) : world_(world) {}

GameStorage::~GameStorage() = default;

bool GameStorage::Open(const platform::DataFolder& folder, std::string& error) {
    PersistentData& data = world_.GetService<PersistentData>();
    // Opening the same path again leaves the data as it is; only a first or a different folder
    // opens it.
    if (!data.HasFolder() || data.Folder() != folder.Path()) data.Open(folder);
    // Dropped before the names are resolved, so a failure below leaves no store from the previous
    // folder in use.
    credentials_.reset();
    std::filesystem::path storeFile;
    std::filesystem::path keyFile;
    if (!folder.Resolve(platform::CredentialStore::STORE_FILE_NAME, storeFile, error) ||
        !folder.Resolve(platform::CredentialStore::KEY_FILE_NAME, keyFile, error))
        return false;
    credentials_ = platform::CredentialStore::Open(storeFile, keyFile, error);
    return credentials_ != nullptr;
}

bool GameStorage::IsOpen() const {
    const PersistentData* data = world_.FindService<PersistentData>();
    return data && data->HasFolder();
}

std::filesystem::path GameStorage::PathOf(std::string_view fileName, std::string& error) const {
    const PersistentData* data = world_.FindService<PersistentData>();
    if (!data) {
        error = "no data folder";
        return {};
    }
    return data->PathOf(fileName, error);
}

platform::KeyValueStore* GameStorage::KeyValues() const {
    PersistentData* data = world_.FindService<PersistentData>();
    return data ? data->KeyValues() : nullptr;
}

void GameStorage::SaveKeyValues() {
    if (PersistentData* data = world_.FindService<PersistentData>()) data->SaveKeyValues();
}

GameStorage* GameStorage::Current() {
    platform::World* world = platform::World::Current();
    return world ? &world->GetService<GameStorage>() : nullptr;
}
