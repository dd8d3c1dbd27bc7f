// The driver name popup over the settings screen, logged in to a real backend server on
// loopback: the checks as the name is typed, applying it, the server's refusals, closing,
// and the locked field without a session. Also the bad-word filter on its own.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "../../server/BackendTestSupport.h"
#include "ShellFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "online/PlayFabManager.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "server/BackendServer.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/ProfanityFilter.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using State = NameEntryUI::NameState;

// The two lists pull against each other: looser matching catches more disguises but starts to
// refuse real names. Add a word to both lists when the matching rules change.
TEST(ProfanityFilter, RefusesBadWordsHoweverWrittenAndPassesNamesThatOnlyLookLikeThem) {
    // The entries cover a bad word in mixed case, run together with its neighbours, written with
    // digits for letters, standing alone at the end, and spelled out with blanks. "Tit" alone is
    // refused while "Titan Tom" below passes, so a plain substring search cannot satisfy both
    // lists.
    for (const char* bad : {"Shit Kicker", "BIGSHITRACER", "5h1t happens", "Fast Ass", "f u c k", "Wanker Jones", "Tit"})
        EXPECT_TRUE(ProfanityFilter::ContainsBadWord(bad)) << bad;
    // "Cassidy", "Bass" and "Class" hold a bad word inside, and "Assen" and "Titan" begin with
    // one. "a b c" checks that joining single letters across blanks does not refuse harmless ones.
    for (const char* fine : {"Cassidy Hancock", "Jess Hitchcock", "Bass Class", "Titan Tom", "Dusty Ortega", "Assen Pete", "a b c"})
        EXPECT_FALSE(ProfanityFilter::ContainsBadWord(fine)) << fine;
}

// Each test starts logged in, with the popup open over the settings and "Starting Name" saved. A
// test that needs the popup to read something else closes it, makes the change and opens it again.
class NameEntry : public ShellFixture {
protected:
    // The order matters: the server must run before its address can be given to the client, and
    // the client must have that address before Boot, so that the login made while booting reaches
    // this server.
    NameEntry() {
        server::BackendConfig config;
        config.dataFolder = serverFolder.Path() / "backend";
        config.log = [](std::string_view) {};
        server = server::BackendServer::Start(config);
        Client().Configure({server->Url()});
        Boot();
        // EXPECT is used here because the ASSERT macros return from the function, which a
        // constructor does not allow. A failed login is therefore reported, but the rest of the
        // constructor still runs.
        EXPECT_TRUE(Pump([&] { return PlayFabManager::Instance() && PlayFabManager::Instance()->AccountInfo(); })) << "no login";
        // Calls that follow the login are drained too, since several tests take a pending count of
        // zero as proof that the popup sent nothing.
        EXPECT_TRUE(Pump([&] { return Client().PendingCount() == 0; }));
        // The name is saved before the popup opens, because the popup fills its field from the
        // preferences when it is shown.
        Preferences().SetPlayerName("Starting Name");
        Ui().ShowUI(Screen::HomeScreen);
        Ui().ShowUI(Screen::AppSettingsScreen);
        Tap(Ui().AppSettingsUIInstance->ChangeNameButton->Owner());
    }
    // The body runs before the members are destroyed, so the server is stopped while its data
    // folder still exists.
    ~NameEntry() override { server->Stop(std::chrono::milliseconds(0)); }

    UIManager& Ui() { return *UIManager::Instance(); }
    NameEntryUI& Popup() { return *Ui().NameEntryUIInstance; }
    platform::InputField& Field() { return *Popup().DriverNameInputField; }
    std::string Feedback() { return Popup().PlayerNameFeedbackText->GetText(); }
    PlayerPreferencesManager& Preferences() { return *PlayerPreferencesManager::Instance(); }
    platform::BackendClient& Client() { return World().GetService<platform::BackendClient>(); }
    // Runs frames until the condition holds. The limit adds up FRAME for each pass, so it is game
    // time and leaves out whatever WaitForActivity spends on the network. The condition is asked
    // up to twice a pass and once more at the end, so it must have no side effects.
    bool Pump(const std::function<bool()>& done, float limit = 30.f) {
        for (float passed = 0.f; passed <= limit; passed += FRAME) {
            if (done()) return true;
            Frame();
            // The wait is skipped when the frame just run has already met the condition; otherwise
            // it gives the loopback server time to answer instead of spinning through the frames.
            if (!done()) Client().WaitForActivity(0.05f);
        }
        return done();
    }
    /// Another driver on the same server who holds `name`.
    void OtherDriverTakes(const std::string& name) {
        // A client of its own with another device name makes this a different account from the one
        // the shell is logged in with.
        server::testing::BackendClient other(server->Port());
        const server::testing::Player player = other.Login("other-device");
        // A failing ASSERT leaves this helper but not the test that called it, so the test goes on
        // and its own checks fail as well.
        ASSERT_EQ(other.Call(protocol::Call::UPDATE_DISPLAY_NAME, {{"displayName", name}}, player).status, 200);
    }
    /// Whether the server holds `name` for someone: another driver cannot take it then.
    bool ServerHolds(const std::string& name) {
        // The probe is a real rename. If the name is free, the call claims it for "third-device",
        // so a false answer can change what the server holds; ask once for a name, after the shell
        // has finished with it.
        server::testing::BackendClient other(server->Port());
        const server::testing::Player player = other.Login("third-device");
        return other.Call(protocol::Call::UPDATE_DISPLAY_NAME, {{"displayName", name}}, player).ErrorCode() ==
               static_cast<int>(protocol::ErrorCode::NameNotAvailable);
    }
    // Runs one frame before reading the button, so each call also moves the shell on by a frame.
    bool Interactable(const platform::Handle<platform::Button>& button) {
        Frame();
        return button->IsInteractable();
    }

    // Members are destroyed in reverse order of declaration, so the folder has to stay above the
    // server that keeps its data in it.
    platform::testing::TemporaryFolder serverFolder;
    std::unique_ptr<server::BackendServer> server;
};

TEST_F(NameEntry, ShowingStartsFromTheSavedNameWithTheFieldFocusedAndApplyOpen) {
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::NameEntry);
    EXPECT_TRUE(Ui().AppSettingsUIInstance->IsShowing()) << "the settings stay under the popup";
    EXPECT_EQ(Field().GetText(), "Starting Name");
    EXPECT_TRUE(Field().IsFocused());
    EXPECT_TRUE(Field().IsInteractable());
    EXPECT_EQ(Popup().CurrentNameState(), State::Valid);
    EXPECT_EQ(Feedback(), "");
    EXPECT_FALSE(Popup().PlayerNameFeedbackPanel->ActiveSelf()) << "no strip without feedback";
    EXPECT_TRUE(Interactable(Popup().ApplyButton));
    // Both sides are handles to a texture, so this asks for the very same texture object, not for
    // equal pixels.
    EXPECT_EQ(Popup().ProfilePictureImage->GetSprite().texture, Ui().AppSettingsUIInstance->ProfilePictureImage->GetSprite().texture);
}

// The length is judged after blanks at both ends are cut, and 5 to 24 characters pass. "   Abcd
// \t" is 9 characters as typed but 4 once trimmed, so it is too short. CurrentPlayerName holds the
// trimmed text even when the name is refused.
TEST_F(NameEntry, EveryTypedNameIsCheckedForLengthBadWordsAndTheRostersRealNames) {
    struct Case {
        std::string typed;
        State state;
        const char* feedback;
        std::string applied;
    };
    // The rows below need a first driver whose name has 5 to 24 allowed characters, no bad word
    // and at least one capital. Without a capital the lower-case row would equal the roster row
    // and expect the opposite state.
    const std::string roster = ApplicationManager::Instance()->RegisteredDrivers.front().RealName;
    std::string lower = roster;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {"Abcd", State::TooShort, "Name too short", "Abcd"},
        {"Abcde", State::Valid, "", "Abcde"},
        {std::string(24, 'x'), State::Valid, "", std::string(24, 'x')},
        {std::string(25, 'x'), State::TooLong, "Name is too long", std::string(25, 'x')},
        {"   Abcd \t", State::TooShort, "Name too short", "Abcd"},
        {"  Abcde  ", State::Valid, "", "Abcde"},
        {"Big Shit Racer", State::Inappropriate, "Name not appropriate", "Big Shit Racer"},
        {roster, State::Inappropriate, "Name not appropriate", roster},
        {"  " + roster + " ", State::Inappropriate, "Name not appropriate", roster},
        {lower, State::Valid, "", lower},
    };
    // The popup stays open through all rows, so every state must also replace the one before it,
    // including the feedback text going away when a valid name follows a refused one.
    for (const Case& c : cases) {
        Field().SetText(c.typed);
        EXPECT_EQ(Popup().CurrentNameState(), c.state) << "'" << c.typed << "'";
        EXPECT_EQ(Feedback(), c.feedback) << "'" << c.typed << "'";
        EXPECT_EQ(Popup().CurrentPlayerName(), c.applied) << "'" << c.typed << "'";
        EXPECT_EQ(Interactable(Popup().ApplyButton), c.state == State::Valid) << "'" << c.typed << "'";
    }
}

TEST_F(NameEntry, ACharacterOutsideTheLettersDigitsAndBlanksPutsTheFieldBackToTheLastNameThatPassed) {
    // This name passes and is remembered trimmed, so each refusal below puts back "Dusty" without
    // the blanks that were typed around it.
    Field().SetText("  Dusty  ");
    for (const char* typed : {"Dusty-", "Dusty O'Neil", "Dusty\xc3\xa9", "<b>Dusty</b>"}) {
        Field().SetText(typed);
        EXPECT_EQ(Field().GetText(), "Dusty") << typed;
        EXPECT_EQ(Popup().CurrentNameState(), State::Valid) << typed;
    }
    // Typed key by key, as the player does.
    input.InjectText("!");
    Frame();
    EXPECT_EQ(Field().GetText(), "Dusty");
    // The text lands behind "Dusty", which shows that putting the name back leaves the field
    // focused with its caret at the end.
    input.InjectText(" Ortega");
    Frame();
    EXPECT_EQ(Field().GetText(), "Dusty Ortega");
}

TEST_F(NameEntry, ApplyingSavesTheNameOnlyWhenTheServerTakesItAndTheSettingsShowIt) {
    OtherDriverTakes("Taken Driver");
    Field().SetText("taken driver");
    // No frame runs between this call and the next check, so the progress text has to be set
    // inside the click handler itself.
    Popup().OnApplyButtonClicked();
    EXPECT_EQ(Feedback(), "Updating player name...");
    // Any change of the text ends the wait; the check after it decides whether it was the right
    // one.
    ASSERT_TRUE(Pump([&] { return Feedback() != "Updating player name..."; }));
    EXPECT_EQ(Feedback(), "Name not available. Try another one.") << "names are taken in any letter case";
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::NameEntry) << "the popup stays open for another try";
    EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, "Starting Name");
    EXPECT_EQ(CountEvents("OnNameChangeResult"), 1);

    Field().SetText("  Kit Rowe Racing ");
    Tap(Popup().ApplyButton->Owner());
    // Success shows itself by the popup closing, so the wait is on the screen and not on the
    // feedback text.
    ASSERT_TRUE(Pump([&] { return Ui().CurrentUIScreen() == Screen::AppSettingsScreen; }));
    EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, "Kit Rowe Racing");
    EXPECT_TRUE(ServerHolds("Kit Rowe Racing"));
    EXPECT_EQ(Ui().AppSettingsUIInstance->PlayerNameText->GetText(), "Kit Rowe Racing");
    // The last analytics call carries the result as the value of its first entry. std::get throws
    // if that value is not a string.
    EXPECT_EQ(std::get<std::string>(AnalyticsCalls().back().data->front().second), "Success");

    // The same name again needs no call.
    Tap(Ui().AppSettingsUIInstance->ChangeNameButton->Owner());
    // No Pump follows this tap: the popup has to be closed as soon as the tap returns, without
    // waiting for an answer.
    Tap(Popup().ApplyButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen);
    EXPECT_EQ(Client().PendingCount(), 0u);
}

TEST_F(NameEntry, ARefusalSaysWhetherTheNameIsTakenInAnyLetterCase) {
    struct Case {
        const char* answer;
        std::string_view feedback;
    };
    const Case cases[] = {{"The name Kit is NOT Available", NameEntryUI::NOT_AVAILABLE_TEXT},
                          {"not available", NameEntryUI::NOT_AVAILABLE_TEXT},
                          {"The display name must have 3 to 25 characters", NameEntryUI::FAILED_TEXT},
                          {"", NameEntryUI::FAILED_TEXT}};
    for (const Case& c : cases) {
        // The answers are handed straight to the handler, so wordings the test server may not send
        // can be tried. What picks the feedback is the phrase "not available" in any letter case,
        // anywhere in the answer.
        Popup().OnNameChangeResult(c.answer);
        EXPECT_EQ(Feedback(), c.feedback) << c.answer;
        EXPECT_EQ(Ui().CurrentUIScreen(), Screen::NameEntry) << c.answer;
        EXPECT_EQ(std::get<std::string>(AnalyticsCalls().back().data->front().second), "PFFailed");
    }
}

TEST_F(NameEntry, ASavedNameOutsideTheLettersOpensWithoutLoopingAndAppliesUnchanged) {
    Tap(Popup().CloseButton->Owner());
    // The bytes are UTF-8 for an accented capital E and an accented a. A hex escape runs on
    // through following hex digits, so it ends here only because "m" is not one; a name going on
    // with a to f would need the literal split.
    Preferences().SetPlayerName("\xc3\x89mile Zol\xc3\xa0");
    Tap(Ui().AppSettingsUIInstance->ChangeNameButton->Owner());
    EXPECT_EQ(Field().GetText(), "\xc3\x89mile Zol\xc3\xa0") << "setting the same text back raises nothing";
    EXPECT_EQ(Popup().CurrentNameState(), State::Valid);
    Tap(Popup().ApplyButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen) << "the unchanged name needs no call";
    EXPECT_EQ(Client().PendingCount(), 0u);
}

TEST_F(NameEntry, AnAnswerThatComesAfterThePopupClosedLeavesTheScreensAlone) {
    Field().SetText("Late Answer");
    Tap(Popup().ApplyButton->Owner());
    // The popup is closed with no Pump after Apply, and the answer is awaited only once the home
    // screen is up.
    Tap(Popup().CloseButton->Owner());
    Ui().ShowUI(Screen::HomeScreen);
    ASSERT_TRUE(Pump([&] { return Client().PendingCount() == 0; }));
    // Two more frames give a late screen change the chance to show before the screen is checked.
    Frames(2);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::HomeScreen);
    EXPECT_EQ(Preferences().Prefs.Settings.PlayerName, "Late Answer") << "the name itself is stored";
}

TEST_F(NameEntry, ClosingReportsARefusedNameAndATapBesideThePanelCloses) {
    struct Case {
        std::string typed;
        const char* reported;  ///< null: nothing
    };
    const Case cases[] = {{std::string(30, 'y'), "TooLong"}, {"abc", "TooShort"}, {"Fast Ass", "BadWord"}, {"Good Name", nullptr}};
    for (const Case& c : cases) {
        // The fixture leaves the popup open for the first row; each later row reopens it, because
        // the tap beside the panel has closed it.
        if (Ui().CurrentUIScreen() != Screen::NameEntry) Tap(Ui().AppSettingsUIInstance->ChangeNameButton->Owner());
        Field().SetText(c.typed);
        const int before = CountEvents("OnNameChangeResult");
        TapAt({20.f, 300.f});
        EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen) << c.typed;
        // The count is compared with the one taken before the tap, since events add up over the
        // rows. It is an ASSERT because the check below reads the last call and must not read the
        // one of an earlier row.
        ASSERT_EQ(CountEvents("OnNameChangeResult"), before + (c.reported ? 1 : 0)) << c.typed;
        if (c.reported) {
            EXPECT_EQ(std::get<std::string>(AnalyticsCalls().back().data->front().second), c.reported);
        }
    }
}

TEST_F(NameEntry, WithoutASessionTheFieldIsLockedAndApplyDoesNothing) {
    Tap(Popup().CloseButton->Owner());
    Client().SetSessionTicket("");
    // The popup has to be opened anew, as it was last shown while the session was still there.
    Tap(Ui().AppSettingsUIInstance->ChangeNameButton->Owner());
    EXPECT_EQ(Feedback(), "Need to login before changing name.");
    EXPECT_EQ(Popup().CurrentNameState(), State::NotLoggedIn);
    EXPECT_FALSE(Field().IsInteractable());
    EXPECT_FALSE(Interactable(Popup().ApplyButton));
    // The locked button cannot be tapped, so the handler is called directly to show that it
    // refuses by itself as well.
    Popup().OnApplyButtonClicked();
    EXPECT_EQ(Client().PendingCount(), 0u);
    Tap(Popup().CloseButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen);
}

}  // namespace
