// The credits name every library and font that the project's set-up installs for the game,
// so one added there without its credit fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ui/shell/Credits.h"

namespace {

bool Credited(std::string_view name) {
    const auto named = [&](const Credits::Entry& entry) { return entry.name == name; };
    return std::ranges::any_of(Credits::Libraries(), named) || std::ranges::any_of(Credits::Fonts(), named);
}

TEST(Credits, EveryLibraryAndFontTheSetUpInstallsIsCredited) {
    // What each development package or font of the set-up brings into the game; an empty
    // credit marks one that only builds or tests it.
    const std::map<std::string, std::string> credits{
        {"libsdl2-dev", "SDL2"},
        {"libbullet-dev", "Bullet Physics"},
        {"libopenal-dev", "OpenAL Soft"},
        {"libglm-dev", "GLM"},
        {"libfreetype-dev", "FreeType"},
        {"libstb-dev", "stb_image"},
        {"libfmt-dev", "{fmt}"},
        {"nlohmann-json3-dev", "JSON for Modern C++"},
        {"libboost1.81-dev", "Boost.Describe"},
        {"libcurl4-openssl-dev", "libcurl"},
        {"libcpp-httplib-dev", "cpp-httplib"},
        {"libenet-dev", "ENet"},
        {"libsqlitecpp-dev", "SQLiteCpp"},
        {"libsqlite3-dev", "SQLite"},
        {"libsodium-dev", "libsodium"},
        {"zlib1g-dev", "zlib"},
        {"libminizip-dev", "Minizip"},
        {"libcli11-dev", "CLI11"},
        {"libgles-dev", "OpenGL ES"},
        {"libegl-dev", "OpenGL ES"},
        {"fonts-play", "Play"},
        {"fonts-league-spartan", "League Spartan"},
        {"libgtest-dev", ""},
        {"libgmock-dev", ""},
        {"libbenchmark-dev", ""},
    };
    std::ifstream list(std::filesystem::path(VOSTREL_SOURCE_DIR) / "tools/setup/packages.txt");
    ASSERT_TRUE(list) << "the set-up's package list";
    int checked = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line.front() == '#') continue;
        if (!line.ends_with("-dev") && !line.starts_with("fonts-")) continue;
        const auto credit = credits.find(line);
        ASSERT_NE(credit, credits.end()) << line << " is new: credit it, or mark it as only building or testing the game";
        if (!credit->second.empty()) {
            EXPECT_TRUE(Credited(credit->second)) << credit->second << " for " << line;
        }
        ++checked;
    }
    EXPECT_GT(checked, 20);
    for (const Credits::Entry& entry : Credits::Libraries()) {
        EXPECT_FALSE(entry.use.empty()) << entry.name;
        EXPECT_FALSE(entry.licence.empty()) << entry.name;
    }
}

}  // namespace
