#include "platform/storage/AssetFolder.h"

#include <fmt/format.h>

#include <system_error>

// The installed data folder, relative to the folder that holds the executable; the
// install rules pass the one that matches their layout.
#ifndef VOSTREL_INSTALLED_ASSETS
#define VOSTREL_INSTALLED_ASSETS "../share/vostrel"
#endif

namespace platform {
namespace {

// A file that every copy of the data has; its absence means the folder is not the game's.
constexpr const char* TRACK_TABLE = "tracks/tracks.json";

bool IsFolder(const std::filesystem::path& path) {
    std::error_code failure;
    return std::filesystem::is_directory(path, failure);
}

}  // namespace

AssetFolders FindAssetFolders(const std::filesystem::path& program) {
    if (!program.empty()) {
        const std::filesystem::path installed = (program.parent_path() / VOSTREL_INSTALLED_ASSETS).lexically_normal();
        if (IsFolder(installed)) return {installed, installed / "art", true};
    }
    return {std::filesystem::path(VOSTREL_SOURCE_DIR) / "assets", VOSTREL_ART_DIR, false};
}

const AssetFolders& Assets() {
    static const AssetFolders folders = [] {
        std::error_code failure;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
        return FindAssetFolders(failure ? std::filesystem::path() : program);
    }();
    return folders;
}

std::string CheckAssetFolders(const AssetFolders& folders) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(folders.data / TRACK_TABLE, failure))
        return fmt::format("The game's data is missing: no {} in {}", TRACK_TABLE, folders.data.string());
    if (!IsFolder(folders.art)) return fmt::format("The game's pictures are missing: no folder {}", folders.art.string());
    return {};
}

}  // namespace platform
