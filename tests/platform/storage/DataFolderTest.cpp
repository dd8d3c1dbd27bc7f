/*
 * Checks where the data folder is placed, that it is created for its owner only, and which file
 * names it accepts. Temporary folders stand in for real locations, and the environment variables
 * that steer the default path are put back after use. A failure shows as an empty or false result
 * plus a text in the error argument.
 */
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/storage/ScopedEnvironment.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::ScopedEnvironment;
using testing::TemporaryFolder;

// Returns just the permission bits; the path must exist for the result to mean anything.
unsigned Permissions(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(DataFolder, ExplicitPathIsCreatedOwnerOnlyWithItsParents) {
    TemporaryFolder root;
    std::string error;
    const auto folder = DataFolder::Open(root / "deep/er/data", error);
    ASSERT_TRUE(folder.has_value()) << error;
    EXPECT_EQ(folder->Path(), root / "deep/er/data");
    // The parent did not exist either, so Open had to create it and must protect it in the same
    // way.
    EXPECT_EQ(Permissions(root / "deep"), 0700u);
    EXPECT_EQ(Permissions(folder->Path()), 0700u);
}

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;  ///< below the test's home
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/vostrel"},
        {std::nullopt, "HOME/.local/share/vostrel"},
        {"", "HOME/.local/share/vostrel"},
        {"relative/data", "HOME/.local/share/vostrel"},  // a relative XDG path is invalid and ignored
    };
    for (const auto& [xdg, expected] : cases) {
        // Made afresh in each round, so the variables get their real values back before the next
        // case.
        ScopedEnvironment environment;
        environment.Set("HOME", "/home/racer");
        environment.Set("XDG_DATA_HOME", xdg);
        std::string wanted = expected;
        // HOME/.local/share/vostrel becomes /home/racer/.local/share/vostrel, while
        // /xdg/data/vostrel is left alone.
        if (wanted.starts_with("HOME")) wanted.replace(0, 4, "/home/racer");
        EXPECT_EQ(DataFolder::DefaultPath(), wanted) << xdg.value_or("(unset)");
    }
}

TEST(DataFolder, OpenWithoutExplicitPathUsesXdg) {
    TemporaryFolder root;
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", root.Path().string());
    std::string error;
    // An empty path asks for the default one.
    const auto folder = DataFolder::Open({}, error);
    ASSERT_TRUE(folder.has_value()) << error;
    EXPECT_EQ(folder->Path(), root / "vostrel");
    EXPECT_TRUE(std::filesystem::is_directory(root / "vostrel"));
}

TEST(DataFolder, AFileInTheWayIsAClearError) {
    TemporaryFolder root;
    testing::WriteRaw(root / "taken", "not a folder");
    std::string error;
    EXPECT_FALSE(DataFolder::Open(root / "taken", error).has_value());
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
}

TEST(DataFolder, NamesMustStayInsideTheFolder) {
    TemporaryFolder root;
    std::string error;
    const auto folder = DataFolder::Open(root.Path(), error);
    ASSERT_TRUE(folder.has_value()) << error;

    // Dots are fine inside a longer name: a..b and .hidden do not have . or .. as a whole path
    // part.
    for (const char* name : {"prefs.json", "saves/career.json", "a..b", ".hidden"}) {
        std::filesystem::path path;
        EXPECT_TRUE(folder->Resolve(name, path, error)) << name;
        EXPECT_EQ(path, root.Path() / name);
    }
    // Covers the empty name, an absolute path, parent steps, and empty or single-dot parts. Even
    // saves/.. is refused, though it would only lead back to the folder itself.
    for (const char* name : {"", "/etc/passwd", "..", "../x", "saves/../../x", "saves/..", "a//b", "./a", "a/", "a/./b"}) {
        std::filesystem::path path;
        // Cleared so that a message left by the previous name cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(folder->Resolve(name, path, error)) << name;
        EXPECT_NE(error.find("not a valid file name"), std::string::npos) << name;
    }
    std::filesystem::path path;
    // The length of 3 keeps the zero byte in the name; a plain C string would end after the a.
    EXPECT_FALSE(folder->Resolve(std::string_view("a\0b", 3), path, error));
}

}  // namespace
}  // namespace platform
