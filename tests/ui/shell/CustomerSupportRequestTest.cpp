// The texts of a support request: the body the service files, the preferences as they go
// into the log, and the support mail link.

#include <gtest/gtest.h>

#include "platform/device/LinkOpener.h"
#include "ui/shell/CustomerSupportRequest.h"

namespace {

// Feeds fixed strings to the functions that build a support request and compares the whole result,
// so a changed blank, line break or key order fails too. No game is started: each function gets
// all it needs as arguments.
TEST(CustomerSupportRequestTest, TheBodyNamesThePlayerAndQuotesTheComment) {
    struct Case {
        const char* name;
        const char* nameField;
        const char* email;
        const char* comment;
        const char* body;
    };
    const Case cases[] = {
        {"trimmed entries", "  Dusty  ", " dusty@example.org ", " The grid froze. ",
         "Name:\nDusty - ID: P17\n\nContact Email:\ndusty@example.org\n\nComment:\n'The grid froze.'"},
        {"an empty name still has its id", "", "a@b.org", "x", "Name:\n - ID: P17\n\nContact Email:\na@b.org\n\nComment:\n'x'"},
        {"empty e-mail and comment read None", "Dusty", "", "", "Name:\nDusty - ID: P17\n\nContact Email:\nNone\n\nComment:\n'None'"},
        {"blanks are not empty: they trim to nothing", "Dusty", "   ", "   ", "Name:\nDusty - ID: P17\n\nContact Email:\n\n\nComment:\n''"},
    };
    // Whether an entry is empty is decided before trimming: "" becomes None, while three blanks
    // count as an entry and leave nothing between the quotes.
    for (const Case& c : cases) EXPECT_EQ(CustomerSupportRequest::Body(c.nameField, "P17", c.email, c.comment), c.body) << c.name;
    // The subject puts its own v before the version text, hence the doubled "vV" for a version
    // that already starts with V.
    EXPECT_EQ(CustomerSupportRequest::Subject("V 1.2.3_0_L", "Pixel_ab12"), "[RV-QK Logs - vV 1.2.3_0_L] - 'Pixel_ab12'");
}

TEST(CustomerSupportRequestTest, TheLoggedPreferencesKeepNoCredential) {
    // The Facebook entry is itself JSON inside a string, with escaped quotes, so the filter has to
    // drop it as one value.
    const std::string prefs =
        R"({"Cars":{"HotLapsCarType":"WingedCar"},"Settings":{"PlayerName":"Dusty","PlayFabId":"P17","GameCenterId":"G:4411",)"
        R"("PlayFabSessionToken":"ticket-1","HardwareDeviceId":"hw-99","FacebookSessionJson":"{\"access_token\":\"t\"}","SFXVolume":40}})";
    EXPECT_EQ(CustomerSupportRequest::PreferencesForLog(prefs),
              R"({"Cars":{"HotLapsCarType":"WingedCar"},"Settings":{"PlayerName":"Dusty","PlayFabId":"P17","SFXVolume":40}})");
    // One text that does not parse, one that is an array, and one whose Settings is no object.
    // Each gives the fixed sentence, so none of the input gets into the log.
    for (const char* unreadable : {"not json", "[1,2]", R"({"Settings":"x"})"})
        EXPECT_EQ(CustomerSupportRequest::PreferencesForLog(unreadable), "(the preferences are not readable)") << unreadable;
}

TEST(CustomerSupportRequestTest, TheMailLinkEscapesBlanksAsPercentTwenty) {
    // A literal plus becomes %2B and a blank %20, so the two stay distinct. The é is escaped byte
    // by byte, as its two UTF-8 bytes C3 and A9.
    EXPECT_EQ(CustomerSupportRequest::EscapeURL("a b+c&d=é"), "a%20b%2Bc%26d%3D%C3%A9");
    const std::string link = CustomerSupportRequest::MailLink("help@vostrel.example", "[RV] - 'x'", "Two words");
    // Only the subject and the body are escaped; the address keeps its @ as it is.
    EXPECT_EQ(link, "mailto:help@vostrel.example?subject=%5BRV%5D%20-%20%27x%27&body=Two%20words");
    EXPECT_TRUE(platform::IsOpenableLink(link));
}

}  // namespace
