/*
 * Checks how the program finds its data and picture folders and how it reports missing ones.
 * Temporary folders imitate an installed layout, and paths fixed at build time give the expected
 * answer when there is no installed data. Each test passes a program path to FindAssetFolders,
 * then compares the folders or the message of CheckAssetFolders, where an empty string means
 * nothing is missing.
 */
#include "platform/storage/AssetFolder.h"

#include <gtest/gtest.h>

#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::TemporaryFolder;
using testing::WriteRaw;

// prefix/bin/vostrel with prefix/share/vostrel beside it, as the install rules lay it out.
void LayOutInstall(const std::filesystem::path& prefix) {
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/vostrel/tracks");
    std::filesystem::create_directories(prefix / "share/vostrel/art/Icons");
    WriteRaw(prefix / "share/vostrel/tracks/tracks.json", "[]");
}

TEST(AssetFolder, AnInstalledProgramReadsTheDataBesideItsBinFolder) {
    TemporaryFolder prefix;
    LayOutInstall(prefix.Path());
    const AssetFolders folders = FindAssetFolders(prefix / "bin/vostrel");
    EXPECT_TRUE(folders.installed);
    EXPECT_EQ(folders.data, prefix / "share/vostrel");
    EXPECT_EQ(folders.art, prefix / "share/vostrel/art");
    EXPECT_EQ(CheckAssetFolders(folders), "");
}

TEST(AssetFolder, AProgramWithNoDataBesideItReadsTheSourceTree) {
    TemporaryFolder prefix;
    std::filesystem::create_directories(prefix / "bin");
    // An empty program path has to fall back to the source tree too, just like a bin folder with
    // no share beside it.
    for (const std::filesystem::path& program : {prefix / "bin/vostrel", std::filesystem::path()}) {
        const AssetFolders folders = FindAssetFolders(program);
        EXPECT_FALSE(folders.installed) << program;
        EXPECT_EQ(folders.data, std::filesystem::path(VOSTREL_SOURCE_DIR) / "assets") << program;
        EXPECT_EQ(folders.art, std::filesystem::path(VOSTREL_ART_DIR)) << program;
    }
    // The empty temporary folder stands in for the art, so this passes without the real pictures.
    EXPECT_EQ(CheckAssetFolders({std::filesystem::path(VOSTREL_SOURCE_DIR) / "assets", prefix.Path()}), "");
}

TEST(AssetFolder, ACheckNamesWhatIsMissingAndWhere) {
    TemporaryFolder prefix;
    LayOutInstall(prefix.Path());
    const AssetFolders folders = FindAssetFolders(prefix / "bin/vostrel");

    std::filesystem::remove_all(folders.art);
    EXPECT_EQ(CheckAssetFolders(folders), "The game's pictures are missing: no folder " + folders.art.string());
    std::filesystem::remove(folders.data / "tracks/tracks.json");
    // Both parts are missing by now and the message names the data, so the data has to be checked
    // before the pictures.
    EXPECT_EQ(CheckAssetFolders(folders), "The game's data is missing: no tracks/tracks.json in " + folders.data.string());
}

}  // namespace
}  // namespace platform
