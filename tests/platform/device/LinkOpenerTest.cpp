/*
 * Checks which addresses OpenLink accepts and what it records of them. The record is reached
 * through free functions and outlives a single test, so the fixture clears it, and sets the test
 * variable, before each one.
 */
#include "platform/device/LinkOpener.h"

#include <gtest/gtest.h>

#include "platform/storage/ScopedEnvironment.h"

namespace platform {
namespace {

class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.Set("VOSTREL_TEST", "1");
        ClearOpenedLinks();
    }

    testing::ScopedEnvironment environment_;
};

TEST_F(LinkOpenerTest, OnlyWebAndMailAddressesAreOpened) {
    // The scheme matches in either case, but something must follow it, and spaces, control
    // characters and bytes beyond ASCII are refused anywhere. The row with a zero byte gives its
    // length, 24 + 1 + 4 = 29, because a string built from the bare literal would end at the zero
    // and pass as a good address.
    const std::pair<std::string, bool> cases[] = {
        {"https://vostrel.example/season?lap=3#top", true},
        {"http://vostrel.example", true},
        {"HTTPS://VOSTREL.EXAMPLE", true},
        {"MailTo:help@vostrel.example?subject=Car%20stuck", true},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://vostrel.example", false},
        {"vostrel.example", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {" https://vostrel.example", false},
        {"https://vostrel.example/a b", false},
        {"https://vostrel.example/\ttab", false},
        {"https://vostrel.example/\nsecond line", false},
        {"https://vostrel.example/\x7f", false},
        {std::string("https://vostrel.example/\0zero", 29), false},
        {"https://vostrel.example/\xc2\xa0", false},         // no-break space
        {"https://vostrel.example/$(reboot)`id`;|&", true},  // harmless: nothing reads it as a command
        {"httpx://vostrel.example", false},
        {"https:vostrel.example", false},
    };
    for (const auto& [url, accepted] : cases) {
        // Cleared for each row, so that a refused address is not judged by the link accepted
        // before it.
        ClearOpenedLinks();
        EXPECT_EQ(OpenLink(url), accepted) << url;
        // An accepted address is recorded exactly as given, capitals included; a refused one
        // leaves no trace.
        EXPECT_EQ(LastOpenedLinks(), accepted ? std::vector<std::string>{url} : std::vector<std::string>{}) << url;
    }
}

TEST_F(LinkOpenerTest, KeepsTheMostRecentLinksInOrder) {
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(OpenLink("https://vostrel.example/" + std::to_string(i)));
    const auto links = LastOpenedLinks();
    // Of 40 links the last 32 stay, so 0 to 7 are dropped and 8 is the oldest left.
    ASSERT_EQ(links.size(), 32u);
    EXPECT_EQ(links.front(), "https://vostrel.example/8");
    EXPECT_EQ(links.back(), "https://vostrel.example/39");
}

TEST_F(LinkOpenerTest, WithoutADisplayLinksAreRecordedNotOpened) {
    // SetUp turned this on; it has to go for the lack of a display to be what decides. Both
    // display variables go too, since either could name one.
    environment_.Set("VOSTREL_TEST", std::nullopt);
    environment_.Set("DISPLAY", std::nullopt);
    environment_.Set("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_TRUE(OpenLink("https://vostrel.example/help"));
    EXPECT_EQ(LastOpenedLinks(), std::vector<std::string>{"https://vostrel.example/help"});
}

}  // namespace
}  // namespace platform
