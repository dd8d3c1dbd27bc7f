/*
 * Checks a configuration of outside addresses that starts empty and takes what it can use from a
 * JSON file. LoadFile changes only the entries it accepts, adds a line to the caller's list for
 * each one it refuses and returns false if there was one. Address joins a host and a path, and
 * IsSecureAddress decides which addresses are acceptable.
 */
#include "core/GameConfiguration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/TemporaryFolder.h"

using ::testing::HasSubstr;
using ::testing::SizeIs;

TEST(GameConfiguration, ByDefaultNoOutsideAddressIsConfigured) {
    const GameConfiguration configuration;
    for (const std::string* address :
         {&configuration.logSubmissionHost, &configuration.aiSheetHost, &configuration.storePage, &configuration.communityChat,
          &configuration.socialPage, &configuration.makerSite, &configuration.partnerSite, &configuration.supportMail})
        EXPECT_TRUE(address->empty());
    EXPECT_EQ(configuration.applicationVersion, "1.0.0");
    EXPECT_EQ(GameConfiguration::Address(configuration.logSubmissionHost, "VOPost/x"), "") << "no host, no address";
}

TEST(GameConfiguration, ReadsTheFileOverTheDefaultsAndSkipsWhatItCannotUse) {
    platform::testing::TemporaryFolder folder;
    platform::testing::WriteRaw(folder / "config.json", R"({
        "logSubmissionHost": "https://logs.example.org/api",
        "supportMail": "help@example.org",
        "applicationVersion": "2.1",
        "storePage": 7,
        "shoeSize": "44"
    })");
    GameConfiguration configuration;
    std::vector<std::string> problems;
    // Three entries are refused: the version with two parts, the store page that is a number and
    // the unknown key shoeSize. The good entries beside them still count.
    EXPECT_FALSE(configuration.LoadFile(folder / "config.json", problems));
    EXPECT_EQ(configuration.logSubmissionHost, "https://logs.example.org/api");
    EXPECT_EQ(configuration.supportMail, "help@example.org");
    EXPECT_EQ(configuration.applicationVersion, "1.0.0") << "not three numbers";
    EXPECT_EQ(configuration.storePage, "");
    ASSERT_THAT(problems, SizeIs(3));

    // Cleared so that the next check sees only what the absent file adds. Such a file counts as
    // success and reports nothing.
    problems.clear();
    EXPECT_TRUE(configuration.LoadFile(folder / "missing.json", problems));
    EXPECT_TRUE(problems.empty());

    platform::testing::WriteRaw(folder / "broken.json", R"(["makerSite", "https://x.example"])");
    EXPECT_FALSE(configuration.LoadFile(folder / "broken.json", problems));
    EXPECT_THAT(problems.at(0), HasSubstr("not a JSON object"));
    EXPECT_EQ(configuration.makerSite, "");
}

TEST(GameConfiguration, JoinsAddressesAndAcceptsOnlySecureOnes) {
    // One slash joins the two parts, whether neither side brings one or both do.
    EXPECT_EQ(GameConfiguration::Address("https://a.example/api", "VOPost/x"), "https://a.example/api/VOPost/x");
    EXPECT_EQ(GameConfiguration::Address("https://a.example/", "/VOPost/x"), "https://a.example/VOPost/x");

    // Plain http passes here only for the local machine, and the whole host name has to match: a
    // longer name that merely begins with localhost is refused, as is https without a host.
    const struct {
        const char* address;
        bool secure;
    } cases[] = {
        {"https://logs.example.org/VOPost", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://logs.example.org/x", false},
        {"http://localhost.example.org/x", false},
        {"https://", false},
        {"ftp://logs.example.org", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GameConfiguration::IsSecureAddress(c.address), c.secure) << c.address;
}
