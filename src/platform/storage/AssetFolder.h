#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// Where the game's read-only files are: the tables and sheets it ships and its
/// pictures, baked from their drawings by the build.
///
/// An installed game keeps them in share/vostrel beside its bin folder and finds
/// them from its own executable, whatever folder it is started in. A program run
/// from its build tree has no such folder beside it and reads the source tree's
/// assets and the build's baked pictures.
struct AssetFolders {
    std::filesystem::path data;  ///< holds tracks/ and tuning/
    std::filesystem::path art;   ///< the baked pictures, by their path without extension
    bool installed = false;
};

/// The folders for the program whose executable is at `program`.
AssetFolders FindAssetFolders(const std::filesystem::path& program);

/// The folders for this process, found once from its own executable.
const AssetFolders& Assets();

/// Empty when `folders` hold the game's files, else one line that says what is missing.
std::string CheckAssetFolders(const AssetFolders& folders);

}  // namespace platform
