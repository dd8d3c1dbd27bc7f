// The player support form: what it sends, when Submit can be pressed, and how each
// answer of the log service ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CustomerSupportFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/LogRedactor.h"
#include "platform/device/LinkOpener.h"
#include "platform/storage/Compression.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/CustomerSupportRequest.h"
#include "ui/shell/CustomerSupportUI.h"
#include "ui/shell/UIManager.h"

using ::testing::HasSubstr;
using ::testing::Not;
using Screen = UIManager::UIScreen;

namespace {

// Plays the support form from the settings screen: open it with the contact button, fill it in,
// submit, and look at the panel that reports the outcome. The base fixture has already logged in
// and made the backend the log host, so a test that changes nothing files its request there, and
// the failure cases switch to a service with a chosen answer. Sending, probing and the contact
// lock run on game time, so the tests advance frames until a state shows.
class CustomerSupportTest : public CustomerSupportFixture {
protected:
    CustomerSupportTest() {
        UIManager::Instance()->ShowUI(Screen::AppSettingsScreen);
        Frame();
    }
    // The redactor is reached without an instance, so its secrets would outlast this test and be
    // carried into the next. This runs before the base destructor quits the world.
    ~CustomerSupportTest() override { VOQ::Log::LogRedactor::RemoveAllSecrets(); }

    CustomerSupportUI& Form() { return *UIManager::Instance()->CustomerSupportUIInstance; }
    AppSettingsUI& Settings() { return *UIManager::Instance()->AppSettingsUIInstance; }
    platform::Button& Submit() { return *Form().CustomerSupportSubmitButton; }
    bool Shown(const platform::Handle<platform::SceneObject>& panel) { return panel->ActiveInHierarchy(); }

    /// Opens the form with the settings screen's contact button and fills it in.
    void FillIn(const std::string& email, const std::string& comment) {
        Tap(Settings().ContactUsButton->Owner());
        // A fatal failure in a helper ends only the helper; the calling test goes on. The settings
        // screen must be showing and its contact button usable.
        ASSERT_TRUE(Form().IsOpen());
        Type(*Form().CustomerSupportEmailField, email);
        Type(*Form().CustomerSupportCommentsField, comment);
    }
    /// Presses Submit and waits for the form to show how the send ended.
    void SubmitAndWait() {
        ASSERT_TRUE(Submit().IsInteractable());
        Tap(Submit().Owner());
        // Waits for either panel, so a send that ends the wrong way fails at once in the caller's
        // checks and does not run into the 60 s limit.
        ASSERT_TRUE(
            Pump([&] { return Shown(Form().CustomerSupportOnSuccessBackground) || Shown(Form().CustomerSupportOnErrorBackground); }, 60.f));
    }
};

TEST_F(CustomerSupportTest, ARequestReachesTheServerAndLocksTheContactButtonForFifteenSeconds) {
    PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
    const std::string player = preferences.Prefs.Settings.PlayerName;
    // Taken as a starting point, so the check below measures just the one opening.
    const int opened = CountEvents("AccessContactCS");

    Tap(Settings().ContactUsButton->Owner());
    ASSERT_TRUE(Form().IsOpen());
    EXPECT_EQ(CountEvents("AccessContactCS"), opened + 1);
    EXPECT_EQ(Form().CustomerSupportNameField->GetText(), player) << "no contact name yet: the driver name";
    EXPECT_FALSE(Submit().IsInteractable()) << "no e-mail, no comment";
    ExpectReadable(*Form().CustomerSupportBackgroundScreen);
    Picture("CustomerSupport-form");

    // An emptied name field keeps the stored contact; a typed one is remembered.
    Form().CustomerSupportNameField->SetText("");
    // Type sends no key that deletes, so SetText empties the field first and this call merely ends
    // the edit with Return.
    Type(*Form().CustomerSupportNameField, "");
    // No stored contact is an absent value, not an empty string.
    EXPECT_FALSE(preferences.Prefs.Settings.PlayerContactName.has_value());
    Type(*Form().CustomerSupportNameField, "Dusty Ortega");
    EXPECT_EQ(preferences.Prefs.Settings.PlayerContactName, "Dusty Ortega");
    Type(*Form().CustomerSupportEmailField, "dusty@example.org");
    EXPECT_EQ(preferences.Prefs.Settings.PlayerContactEmail, "dusty@example.org");
    EXPECT_FALSE(Submit().IsInteractable()) << "still no comment";
    Type(*Form().CustomerSupportCommentsField, "   ");
    EXPECT_TRUE(Submit().IsInteractable()) << "blanks are a comment";
    Picture("CustomerSupport-filled");

    // The form is complete by now, so the connection is the only thing that can turn Submit off
    // here.
    World().GetService<platform::BackendClient>().ForceUnreachable();
    Frame();
    EXPECT_FALSE(Submit().IsInteractable()) << "without a verified connection nothing is sent";
    ASSERT_TRUE(Pump([&] { return Submit().IsInteractable(); }, 10.f)) << "the next probe finds the backend again";

    Tap(Submit().Owner());
    // Read right after the tap, before any pumping, to catch the state while the send is under
    // way: Submit gives way to the sending text and the form cannot be quit.
    EXPECT_TRUE(Form().SendingLogsText->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Submit().Owner().ActiveInHierarchy());
    EXPECT_FALSE(Form().CustomerSupportQuitButton->IsInteractable());
    ASSERT_TRUE(Pump([&] { return Shown(Form().CustomerSupportOnSuccessBackground); }, 60.f));
    EXPECT_FALSE(Shown(Form().CustomerSupportSendLogsScreen));
    EXPECT_TRUE(Form().CustomerSupportQuitButton->IsInteractable());
    EXPECT_EQ(CountEvents("ContactCS"), 1);
    Picture("CustomerSupport-sent");

    // The server filed the form's texts; the log's preferences line names no credential.
    std::vector<std::filesystem::path> stored;
    for (const auto& entry : std::filesystem::directory_iterator(serverFolder.Path() / "backend" / "logs")) stored.push_back(entry.path());
    // Exactly one file, so the request was filed once.
    ASSERT_EQ(stored.size(), 1u);
    std::ifstream in(stored[0]);
    const auto filed = nlohmann::json::parse(in).get<protocol::LogSubmission>();
    EXPECT_EQ(filed.projectCode, "QK");
    // The display name stays the driver's name although the player typed another contact name;
    // that one appears in the body.
    EXPECT_EQ(filed.displayName, player);
    EXPECT_EQ(filed.body,
              CustomerSupportRequest::Body("Dusty Ortega", preferences.Prefs.Settings.PlayFabId.value_or(""), "dusty@example.org", "   "));
    EXPECT_THAT(filed.body, HasSubstr("Comment:\n''"));
    std::string compressed, log, error;
    // The log was compressed and then Base64-coded, so it is undone in the reverse order.
    ASSERT_TRUE(platform::Base64Decode(filed.logs, compressed));
    ASSERT_TRUE(platform::Inflate(compressed, 1 << 26, log, error)) << error;
    // Proves that the preferences did get into the log. Without it the checks below would also
    // pass on a log that holds no preferences at all.
    EXPECT_THAT(log, HasSubstr(R"("PlayerContactName":"Dusty Ortega")"));
    for (const char* credential : {"PlayFabSessionToken", "HardwareDeviceId", "GameCenterId", "FacebookSessionJson"})
        EXPECT_THAT(log, Not(HasSubstr(credential))) << credential;

    // The contact button rests for fifteen seconds, closed form and left screen or not.
    Tap(Form().SuccessSendCloseButton->Owner());
    EXPECT_FALSE(Form().IsOpen());
    EXPECT_EQ(Form().CustomerSupportCommentsField->GetText(), "") << "a close resets the form";
    EXPECT_FALSE(Settings().ContactUsButton->IsInteractable());
    UIManager::Instance()->ShowUI(Screen::HomeScreen);
    // With a lock of 15 s this stops after about 14 s, still locked, and the next run goes on to
    // about 15.5 s. The margins leave room for the few frames the taps take.
    Run(CustomerSupportUI::CONTACT_LOCK_TIME - 1.f, FRAME);
    EXPECT_FALSE(Settings().ContactUsButton->IsInteractable());
    Run(1.5f, FRAME);
    EXPECT_TRUE(Settings().ContactUsButton->IsInteractable());
}

TEST_F(CustomerSupportTest, AnAnswerWithAnErrorOrThatCannotBeReadTakesTheFailurePath) {
    struct Case {
        const char* name;
        ChosenLogService::Reply reply;
    };
    // The first two answers carry status 200, so the status alone must not count as success: the
    // body has to be readable and name no error.
    const Case cases[] = {
        {"the service names an error", {200, R"({"errorMessage":"This account's log storage is full","request":{}})"}},
        {"the answer is not the service's", {200, "<html>gateway</html>"}},
        {"the service fails every try", {503, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round of the loop, so each round has to point the log host at its own
        // service before sending.
        ChosenLogService service(c.reply);
        SetLogHost(service.Host());
        // ContactCS is recorded for failed sends as well, so the count is compared with its value
        // before this round.
        const int failed = CountEvents("ContactCS");
        FillIn("dusty@example.org", "The grid froze.");
        SubmitAndWait();
        EXPECT_TRUE(Shown(Form().CustomerSupportOnErrorBackground));
        EXPECT_FALSE(Shown(Form().CustomerSupportOnSuccessBackground));
        EXPECT_TRUE(Form().IsFormValid()) << "the player may send again";
        EXPECT_TRUE(Form().CustomerSupportQuitButton->IsInteractable());
        // The next round depends on this too, as FillIn opens the form with the same button.
        EXPECT_TRUE(Settings().ContactUsButton->IsInteractable()) << "only a success locks the contact button";
        EXPECT_EQ(CountEvents("ContactCS"), failed + 1);
        // At least one, because a failing service may be asked several times.
        EXPECT_GE(service.PostCount(), 1u);
        if (std::string(c.name) == "the service names an error") Picture("CustomerSupport-failed");
        // Closing resets the form, so the next round types into empty fields.
        Tap(Form().FailedSendCloseButton->Owner());
        EXPECT_FALSE(Form().IsOpen());
    }
    const auto& calls = AnalyticsCalls();
    ASSERT_FALSE(calls.empty());
    // The closing tap came after the last send, so this also shows that closing adds no analytics
    // call of its own.
    EXPECT_THAT(calls.back().eventName, "ContactCS");
}

TEST_F(CustomerSupportTest, LeavingTheSettingsScreenClosesTheFormAndTheMailButtonOpensAMailOnlyWithAnAddress) {
    FillIn("dusty@example.org", "Two words");
    // The record of opened links is shared by the whole process, so it is emptied before anything
    // is counted.
    platform::ClearOpenedLinks();
    Tap(Form().EmailButtonClicked->Owner());
    EXPECT_TRUE(platform::LastOpenedLinks().empty()) << "no support address is configured";

    // The configuration is copied, changed and set as a whole. The form stays open meanwhile, so
    // the address has to be looked up when the button is pressed.
    PersistentData& data = World().GetService<PersistentData>();
    GameConfiguration configuration = data.Configuration();
    configuration.supportMail = "help@vostrel.example";
    data.SetConfiguration(configuration);
    Tap(Form().EmailButtonClicked->Owner());
    // Exactly one link: the second tap opened it and the first, without an address, added none.
    ASSERT_EQ(platform::LastOpenedLinks().size(), 1u);
    EXPECT_THAT(platform::LastOpenedLinks()[0], HasSubstr("mailto:help@vostrel.example?subject=%5BRV-QK%20Logs"));
    EXPECT_THAT(platform::LastOpenedLinks()[0], HasSubstr("&body=Two%20words"));

    // The form is left open on purpose: changing the screen has to close it without its own close
    // button.
    UIManager::Instance()->ShowUI(Screen::HomeScreen);
    Frame();
    EXPECT_FALSE(Form().IsOpen());
    EXPECT_FALSE(Settings().IsCustomerSupportShowing());
}

}  // namespace
