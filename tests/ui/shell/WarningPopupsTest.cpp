// The warning popup's kinds, its lock on the top bar and where each way of closing it
// goes; the career confirmations; the forced-update and account-link screens.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShellFixture.h"
#include "core/PlayerStatisticsManager.h"
#include "online/FacebookManager.h"
#include "online/PlayFabManager.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/LinkErrorUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "ui/shell/VersionErrorUI.h"

namespace {

using Screen = UIManager::UIScreen;
using Kind = GenericWarningUI::GenericWarningType;

// Answers the login question from a flag that a test can flip, and counts guest logins without
// making any. The popup tests use the flag to lock the reset's Yes button, and the account switch
// test uses the count to see which failures fall back to a guest login.
class FakeBackend : public PlayFabManager {
public:
    bool loggedIn = true;
    int guestLogins = 0;
    bool IsClientLoggedIn() const override { return loggedIn; }
    void LoginAsGuest() override { ++guestLogins; }
};

// Holds the login open until the test answers it.
class FakeSocialLogin : public FacebookManager {
public:
    Failure pendingFailure;
    // Keeps only the failure callback and returns at once, so a test can look at the state while
    // the login is still open and then choose the error it ends with.
    void LoginToPFbWithFB(Failure onFailure) override { pendingFailure = std::move(onFailure); }
};

// Boots the shell with both fakes in the scene and the career marked as loaded. Tests open a popup
// over some screen, close it by a button, by a tap beside the panel or by a navigation, and check
// where that leads and what it did to the career.
class WarningPopups : public ShellFixture {
protected:
    WarningPopups() {
        Boot();
        platform::SceneObject& fakes = World().CreateObject("Fakes");
        // The scene object owns both fakes. The fixture keeps plain pointers to set their flags
        // and read what they recorded.
        backend = &fakes.AddComponent<FakeBackend>();
        social = &fakes.AddComponent<FakeSocialLogin>();
        // Yes is locked until the career is loaded, so this is the state in which a confirmation
        // can be accepted. The test of the locks turns it off again.
        CareerModeManager::Instance()->SetCareerLoaded(true);
        StandIn(Ui().AppSettingsUIInstance);
        StandIn(Ui().CareerUIInstance);
        Frame();
    }
    UIManager& Ui() { return *UIManager::Instance(); }
    GenericWarningUI& Warning() { return *Ui().GenericWarningUIInstance; }
    TopBarUI& Bar() { return *Ui().TopBarUIInstance; }
    CareerModeManager& Career() { return *CareerModeManager::Instance(); }
    platform::SceneObject& Panel() { return Get(RootOf(Warning()), "Panel"); }
    std::string Text(const char* name) { return Get(Panel(), name).GetComponent<platform::Text>()->GetText(); }
    // True only when both are up, so a false result alone does not say that both are hidden.
    bool ButtonsShown() { return Warning().YesButton->Owner().ActiveSelf() && Warning().NoButton->Owner().ActiveSelf(); }
    /// A tap on the dimmed screen beside the panel.
    void TapOutside() { TapAt({20.f, 200.f}); }

    /// The settings screen, then the confirmation `kind` over it, with the career part-way through.
    void ConfirmOverSettings(Screen confirmation) {
        // Series 5 and race 3 are simply not 0. A restart sets both to 0, so any touch on the
        // career shows up against these values.
        Career().SetCurrentSeriesId(5);
        Career().SetCurrentRaceIndex(3);
        // The settings go in first so that the confirmation has a screen to return to, whether it
        // is accepted or declined.
        Ui().ShowUI(Screen::AppSettingsScreen);
        Ui().ShowUI(confirmation);
        Frame();
    }

    FakeBackend* backend = nullptr;
    FakeSocialLogin* social = nullptr;
};

// Opens each kind over the settings and compares its contents, then navigates home to show that
// this both closes the popup and resets its kind.
TEST_F(WarningPopups, EachKindHasItsTitleTextAndButtonsAndLocksTheTopBar) {
    struct Case {
        Screen screen;
        Kind kind;
        const char* title;
        const char* textStart;
        bool buttons;
    };
    const Case cases[] = {
        {Screen::AFKWarningScreen, Kind::AFK, "AFK", "You have been away for too long. Try again later.", false},
        {Screen::GenericWarning, Kind::GenericWarning, "Something went wrong", "Please try again later.", false},
        {Screen::FailedCareerSeriesWarningScreen, Kind::FailedCareer, "Failed Career Series",
         "You need to finish first to proceed to the next career series.  \nBest of luck!", false},
        {Screen::BannedWarningScreen, Kind::BannedWarning, "You're banned",
         "You may practice but can't post leaderboard results, race online or career races. \n\nContact us on Facebook.", false},
        {Screen::FailedJoinRoomWarning, Kind::FailedJoinMPRoom, "Something went wrong", "Failed joining room. Try join another race.",
         false},
        {Screen::ResetCareerModeScreen, Kind::ResetCareerMode, "Reset Career Progress?", "This cannot be undone.", true},
        {Screen::RestartCareerModeScreen, Kind::RestartCareer, "Restart?", "Do you want to restart Career mode again? \n\n", true},
    };
    for (const Case& entry : cases) {
        Ui().ShowUI(Screen::AppSettingsScreen);
        Ui().ShowUI(entry.screen);
        const std::string name(entry.title);
        // The away kind is also the value a hidden popup holds, so the check of the kind below
        // means something only once the popup is known to be showing.
        ASSERT_TRUE(Warning().IsShowing()) << name;
        EXPECT_EQ(Warning().CurrentWarning(), entry.kind) << name;
        EXPECT_EQ(Text("Title"), entry.title);
        // Only the beginning is compared, so a kind may add more text after it. The real text is
        // printed when it differs.
        EXPECT_TRUE(Text("Text").starts_with(entry.textStart)) << Text("Text");
        EXPECT_EQ(ButtonsShown(), entry.buttons) << name;
        // OK and the Yes and No pair exclude each other: a notice can only be acknowledged, a
        // confirmation has to be answered.
        EXPECT_EQ(Warning().OkButton->Owner().ActiveSelf(), !entry.buttons) << name << ": a notice has OK";
        EXPECT_FALSE(Bar().HomeButton->IsInteractable()) << name;
        EXPECT_FALSE(Bar().BackButton->IsInteractable()) << name;
        EXPECT_FALSE(Bar().PlayerStatisticsButton->IsInteractable()) << name;
        Ui().ShowUI(Screen::HomeScreen);
        EXPECT_FALSE(Warning().IsShowing()) << name;
        EXPECT_EQ(Warning().CurrentWarning(), Kind::AFK) << "every navigation hides the popup as the away kind";
    }
    // One popup serves all kinds, so the label of Yes must be written each time. Reset straight
    // after Restart shows that the old word does not stick.
    Ui().ShowUI(Screen::RestartCareerModeScreen);
    EXPECT_EQ(Warning().YesButtonText->GetText(), "Restart");
    Ui().ShowUI(Screen::ResetCareerModeScreen);
    EXPECT_EQ(Warning().YesButtonText->GetText(), "Reset");
}

// The history is emptied while the popup is still up, so there is no earlier screen to return to
// and closing it must open home anew.
TEST_F(WarningPopups, AnAwayWarningAfterARaceEndsOnAFreshHomeScreen) {
    Ui().ShowUI(Screen::RaceSetup);
    Ui().ShowUI(Screen::LoadingScreen);
    Ui().ShowUI(Screen::AFKWarningScreen);
    Ui().ClearNavigationHistory();  // as leaving the race does
    Frame();
    TapOutside();
    EXPECT_FALSE(Warning().IsShowing());
    EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen});
    EXPECT_TRUE(Ui().HomeScreenUIInstance->IsShowing());
}

// OK leads to a place that depends on the kind: the away notice ends on the home screen, the
// failed series on the career screen it was opened over.
TEST_F(WarningPopups, OkClosesANoticeAsATapBesideItDoes) {
    Ui().ShowUI(Screen::RaceSetup);
    Ui().ShowUI(Screen::AFKWarningScreen);
    Ui().ClearNavigationHistory();
    Frame();
    Tap(Warning().OkButton->Owner());
    EXPECT_FALSE(Warning().IsShowing());
    EXPECT_TRUE(Ui().HomeScreenUIInstance->IsShowing()) << "the away notice ends on the home screen";

    Career().SetCurrentCareerStatus(CareerModeManager::CareerStatus::FailedSeries);
    Ui().ShowUI(Screen::CareerScreen);
    Ui().ShowUI(Screen::FailedCareerSeriesWarningScreen);
    Frame();
    Tap(Warning().OkButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::CareerScreen) << "the failed series goes back to the career";
}

// The panel lies within the dimmed area that closes the popup, so a tap on it has to stop there
// and not count as one beside it.
TEST_F(WarningPopups, ATapOnThePanelItselfLeavesThePopupUp) {
    Ui().ShowUI(Screen::GenericWarning);
    Frame();
    Tap(Panel());
    EXPECT_TRUE(Warning().IsShowing());
}

// Tries both confirmations with both ways of declining, four rounds in all. A tap beside the panel
// must mean No here, never Yes.
TEST_F(WarningPopups, DecliningACareerConfirmationGoesBackAndNeverTouchesTheCareer) {
    for (Screen confirmation : {Screen::RestartCareerModeScreen, Screen::ResetCareerModeScreen}) {
        for (bool outside : {false, true}) {
            ConfirmOverSettings(confirmation);
            outside ? TapOutside() : Tap(Warning().NoButton->Owner());
            EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen) << outside;
            EXPECT_TRUE(Ui().AppSettingsUIInstance->IsShowing());
            EXPECT_EQ(Career().CurrentSeriesId(), 5) << "declined, the career stays";
            EXPECT_EQ(Career().CurrentRaceIndex(), 3);
            // Goes home after each round so that the next one opens the settings and the
            // confirmation from the same starting point.
            Ui().ShowUI(Screen::HomeScreen);
        }
    }
    // Over the home screen too, where a notice would have gone on to dismiss.
    Career().SetCurrentSeriesId(5);
    // Here the popup stands directly over home with no settings in between. Closing it must still
    // leave the series at 5.
    Ui().ShowUI(Screen::RestartCareerModeScreen);
    Frame();
    TapOutside();
    EXPECT_EQ(Career().CurrentSeriesId(), 5);
    EXPECT_FALSE(Warning().IsShowing());
}

// Yes does three things in turn that the test can see: it sets the career back to its start,
// updates the buttons of the career screen, and returns to the settings beneath the popup.
TEST_F(WarningPopups, YesRestartsTheCareerAndReturnsToTheScreenThatAsked) {
    CareerUI& careerScreen = *Ui().CareerUIInstance;
    // Sets the buttons by hand beforehand, so that the next race button seen at the end comes from
    // the restart.
    careerScreen.ShowCareerButtons(false, true);
    ConfirmOverSettings(Screen::RestartCareerModeScreen);
    Tap(Warning().YesButton->Owner());
    EXPECT_EQ(Career().CurrentSeriesId(), 0);
    EXPECT_EQ(Career().CurrentRaceIndex(), 0);
    EXPECT_TRUE(careerScreen.ShowsNextRaceButton());
    EXPECT_FALSE(careerScreen.ShowsRestartButton());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::AppSettingsScreen);
    EXPECT_TRUE(Bar().HomeButton->IsInteractable()) << "the next navigation unlocks the bar";
}

// Both confirmations need a loaded career, but only the reset also needs a login: restarting while
// logged out is allowed.
TEST_F(WarningPopups, YesIsLockedWhileTheCareerIsNotLoadedAndTheResetWhileLoggedOut) {
    struct Case {
        const char* name;
        Screen confirmation;
        bool careerLoaded;
        bool loggedIn;
        bool yes;
    };
    const Case cases[] = {
        {"reset, logged in", Screen::ResetCareerModeScreen, true, true, true},
        {"reset, logged out", Screen::ResetCareerModeScreen, true, false, false},
        {"reset, career not loaded", Screen::ResetCareerModeScreen, false, true, false},
        {"restart, logged out", Screen::RestartCareerModeScreen, true, false, true},
        {"restart, career not loaded", Screen::RestartCareerModeScreen, false, true, false},
    };
    for (const Case& entry : cases) {
        // Both conditions are in place before the popup opens, so the state of Yes is checked for
        // a popup that had them from the start.
        Career().SetCareerLoaded(entry.careerLoaded);
        backend->loggedIn = entry.loggedIn;
        ConfirmOverSettings(entry.confirmation);
        EXPECT_TRUE(ButtonsShown()) << entry.name;
        EXPECT_EQ(Warning().YesButton->IsInteractable(), entry.yes) << entry.name;
        // No stays usable in each case. The popup locks the bar, so a locked No would take away
        // the plain way out.
        EXPECT_TRUE(Warning().NoButton->IsInteractable()) << entry.name;
        Tap(Warning().YesButton->Owner());
        // The tap is made even when Yes is locked. Series 0 shows that it went through, 5 that the
        // lock swallowed it.
        EXPECT_EQ(Career().CurrentSeriesId(), entry.yes ? 0 : 5) << entry.name;
        Ui().ShowUI(Screen::HomeScreen);
    }
}

TEST_F(WarningPopups, TheFailedSeriesWarningHasNoButtonsAndATapOutsideReturnsToTheCareer) {
    Career().SetCurrentCareerStatus(CareerModeManager::CareerStatus::FailedSeries);
    Ui().ShowUI(Screen::CareerScreen);
    Ui().ShowUI(Screen::FailedCareerSeriesWarningScreen);
    Frame();
    // The status has already moved from FailedSeries to InRaces before anything is tapped: showing
    // the warning does that, not closing it.
    EXPECT_EQ(Career().CurrentCareerStatus(), CareerModeManager::CareerStatus::InRaces);
    EXPECT_FALSE(ButtonsShown());
    TapOutside();
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::CareerScreen);
}

// Every other screen is hidden by the next navigation. This one has to survive them, including
// another popup and a return to home.
TEST_F(WarningPopups, TheForcedUpdateStaysOverEveryLaterScreenAndOpensTheStorePage) {
    Ui().ShowUI(Screen::VersionError);
    VersionErrorUI& update = *Ui().VersionErrorUIInstance;
    ASSERT_TRUE(update.IsShowing());
    for (Screen screen : {Screen::HomeScreen, Screen::RaceSetup, Screen::GenericWarning, Screen::HomeScreen}) {
        Ui().ShowUI(screen);
        EXPECT_TRUE(update.IsShowing());
    }
    // Emptying the history makes the next step open home afresh, which puts its tiles in place for
    // the tap below.
    Ui().ClearNavigationHistory();
    Ui().ShowUI(Screen::HomeScreen);
    Frame();
    ASSERT_TRUE(Ui().HomeScreenUIInstance->IsShowing());
    // This tap would normally open the race setup. The history staying at home shows that the
    // update screen caught it, although the home menu is showing beneath.
    Tap(Ui().HomeScreenUIInstance->SinglePlayerButton->Owner());
    EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen}) << "the screen takes every tap";
}

// The switch is made before the login has an answer: the record is emptied and the screen changes
// at once. The failure callback then has to restore the record, so the test looks at the
// statistics on both sides of that call.
TEST_F(WarningPopups, SwitchingToTheOldAccountKeepsTheStatisticsAsideAndPutsThemBackWhenTheLoginFails) {
    PlayerStatisticsManager& statistics = *PlayerStatisticsManager::Instance();
    // Gives the player a record that differs from an empty one. Otherwise emptied and restored
    // statistics would look the same.
    statistics.AddStatistics(1, 10, false);
    const PlayerStatistics mine = statistics.Statistics;
    // Two failures with one difference: a failed login falls back to a guest login, while without
    // internet none is attempted, so the count is 1 and then 0.
    for (VOQErrorCode error : {VOQErrorCode::FB_FailedLogin, VOQErrorCode::IRV_NoInternet}) {
        backend->guestLogins = 0;
        Ui().ShowUI(Screen::AppSettingsScreen);
        Ui().ShowUI(Screen::LinkError);
        Frame();
        LinkErrorUI& link = *Ui().LinkErrorUInstance;
        ASSERT_TRUE(link.IsShowing());
        Tap(link.LoginWithOldAccountButton->Owner());
        EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen}) << "the screen changes at once";
        EXPECT_FALSE(link.IsShowing());
        EXPECT_EQ(statistics.Statistics, PlayerStatistics{}) << "the other account starts from its own record";
        // Stops the test if the tap never started a login, since there would be no callback to
        // answer.
        ASSERT_TRUE(social->pendingFailure);
        social->pendingFailure(error);
        // Cleared so that the check in the second round proves a new login was started and does
        // not find the callback of the first.
        social->pendingFailure = nullptr;
        EXPECT_EQ(statistics.Statistics, mine) << "a failed login puts the player's own record back";
        EXPECT_EQ(backend->guestLogins, error == VOQErrorCode::IRV_NoInternet ? 0 : 1);
    }
    // One event for each round, although both logins failed: the attempt is counted, not its
    // success.
    EXPECT_EQ(CountEvents("OnLinkFacebook"), 2);
}

}  // namespace
