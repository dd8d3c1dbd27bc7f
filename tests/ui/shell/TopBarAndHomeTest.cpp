// The top bar's flags, buttons, news board, notices and back key, and the home menu's tiles,
// driven by taps on the real shell.

#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "core/AnalyticsConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayerAPI.h"
#include "platform/widgets/Image.h"
#include "ui/effects/AutoTextTyper.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/LoadingScreenUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using RaceType = GameConstants::RaceType;

// Boots the real shell for each test and leaves it on the home screen with two pieces of news
// loaded. A test then moves about by taps, pad presses, the back key or direct ShowUI calls, and
// reads the outcome from the top bar, the navigation history and the managers' state. The helpers
// only shorten those reads, and they go through the live instances each time, so no test holds on
// to a stale bar or home screen.
class ShellNavigation : public ShellFixture {
protected:
    ShellNavigation() {
        Boot();
        // The vertical bar separates the pieces of news, so this string holds two. The board shows
        // one of them at a time.
        World().CreateObject("Backend").AddComponent<PlayFabManager>().LEDNews = "FRIDAY NIGHT SPECIALS ARE ON|NEW CLAY ON EVERY OVAL";
        // Back at the home screen once the news is in.
        Ui().ShowUI(Screen::AppSettingsScreen);
        // Showing the screen that is already current does nothing, so the detour through the
        // settings is what makes this a real navigation that picks up the news.
        Ui().ShowUI(Screen::HomeScreen);
        Frame();
    }
    UIManager& Ui() { return *UIManager::Instance(); }
    TopBarUI& Bar() { return *Ui().TopBarUIInstance; }
    HomeScreenUI& Home() { return *Ui().HomeScreenUIInstance; }
    /// A game controller's button pressed and let go, a frame each.
    void PressPad(int pad, platform::PadButton button) {
        // Press and release fall in separate frames, so the shell gets to see the button held down
        // before it is let go.
        input.InjectPadButton(pad, button, true);
        Frame();
        input.InjectPadButton(pad, button, false);
        Frame();
    }
    // A null object counts as not visible, so a check for false passes for a missing object as
    // well as for a hidden one.
    static bool Visible(const platform::SceneObject* object) { return object && object->ActiveInHierarchy(); }
    template <class T>
    static bool Visible(const platform::Handle<T>& component) {
        // Looks at the object that owns the component together with its parents. Whether the
        // component itself is enabled plays no part.
        return component && component->Owner().ActiveInHierarchy();
    }
    std::string Title() { return Bar().ScreenTitleText->GetText(); }
    // Returns -1 when the button has no Icon child. That lies outside the 0 to 1 range of an
    // alpha, so a check for exactly 1 also proves that the picture exists.
    static float IconAlpha(const platform::Handle<platform::Button>& button) {
        const platform::SceneObject* icon = button->Owner().FindChild("Icon");
        return icon ? icon->GetComponent<platform::Image>()->GetColor().a : -1.f;
    }
};

// Covers the bar's home state first, then leaves by the statistics button to show that the locks
// and the dimming are lifted again.
TEST_F(ShellNavigation, OnTheHomeScreenHomeAndBackAreLockedTheNewsReplacesTheTitleAndStatisticsWorks) {
    EXPECT_TRUE(Visible(Bar().HomeButton));
    EXPECT_TRUE(Visible(Bar().BackButton));
    EXPECT_FALSE(Bar().HomeButton->IsInteractable());
    EXPECT_FALSE(Bar().BackButton->IsInteractable());
    EXPECT_FALSE(Bar().CanGoBack());
    EXPECT_LT(IconAlpha(Bar().HomeButton), 0.5f) << "a locked button's picture is dimmed, not only its dark fill";
    EXPECT_LT(IconAlpha(Bar().BackButton), 0.5f);
    EXPECT_TRUE(Visible(Bar().PlayerStatisticsButton));
    EXPECT_TRUE(Bar().PlayerStatisticsButton->IsInteractable());
    EXPECT_FALSE(Visible(Bar().ResumeButton));
    EXPECT_FALSE(Visible(Bar().RestartRaceButton));
    // The board and the title take turns: with news on the home screen the board is active and the
    // title is hidden.
    EXPECT_TRUE(Visible(Bar().LedBoardGo.Get()));
    EXPECT_FALSE(Visible(Bar().ScreenTitleText));

    PressBackKey();
    // The whole history is compared, not only the current screen, because a history with a single
    // entry reads as home whatever that entry is.
    EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen}) << "the back key does nothing on the home screen";

    Tap(Bar().PlayerStatisticsButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::StatisticsScreen);
    EXPECT_EQ(IconAlpha(Bar().HomeButton), 1.f) << "unlocked again away from home";
    EXPECT_FALSE(Visible(Bar().PlayerStatisticsButton)) << "hidden on the statistics screen itself";
    EXPECT_EQ(Title(), Bar().PlayerStatisticsTitle);
    // One tap must log one event. A second would mean that the button's handler or the navigation
    // reported the visit twice.
    EXPECT_EQ(CountEvents(std::string(AnalyticsConstants::AccessStatistics)), 1);
}

// The test does not fix which piece the board picks, so it accepts the beginning of either one.
TEST_F(ShellNavigation, TheNewsBoardTypesOnePieceOfTheNewsAndStopsOnTheNextNavigation) {
    platform::Text& board = *Bar().LedBoardText;
    // Sixty frames make 1.2 s, so a frame is 0.02 s, and 1.2 / 0.075 gives 16 characters. The
    // pieces are 28 and 22 characters long, so neither can be finished yet and the typer must
    // still be busy.
    Frames(60);  // 1.2 s at 0.075 s a character: a window of 16
    const std::string shown = board.GetText();
    const bool first = std::string("FRIDAY NIGHT SPECIALS ARE ON").starts_with(shown);
    const bool second = std::string("NEW CLAY ON EVERY OVAL").starts_with(shown);
    // The length check is needed beside the prefix checks, because an empty string is a prefix of
    // everything. Asking for 14 instead of 16 leaves two characters of slack for timing.
    EXPECT_TRUE(shown.size() >= 14 && (first || second)) << shown;
    EXPECT_TRUE(AutoTextTyper::Instance()->IsTyping(board));

    Tap(Home().HotLapsButton->Owner());
    // Typing has to end with the navigation, or the typer would go on writing to a board that is
    // no longer shown.
    EXPECT_FALSE(AutoTextTyper::Instance()->IsTyping(board));
    EXPECT_TRUE(Visible(Bar().ScreenTitleText));
    EXPECT_FALSE(Visible(Bar().LedBoardGo.Get()));
}

TEST_F(ShellNavigation, WithoutNewsTheHomeScreenShowsNoEmptyBoard) {
    // Blanks alone, or a separator with nothing around it, count as no news, just as a missing
    // text does.
    for (const char* news : {"", "   ", "|"}) {
        PlayFabManager::Instance()->LEDNews = news;
        // Leaving and coming back is needed because the board is set up by the navigation to the
        // home screen, not by the change of the news itself.
        Tap(Home().HotLapsButton->Owner());
        Ui().ShowUI(Screen::HomeScreen);
        Frame();
        EXPECT_FALSE(Visible(Bar().LedBoardGo.Get())) << "news '" << news << "'";
        // Without news the title does not step in for the board: both stay hidden.
        EXPECT_FALSE(Visible(Bar().ScreenTitleText)) << "the home screen has no title";
    }
    PlayFabManager::Instance()->LEDNews = "BACK ONLINE";
    Tap(Home().HotLapsButton->Owner());
    Ui().ShowUI(Screen::HomeScreen);
    EXPECT_TRUE(Visible(Bar().LedBoardGo.Get())) << "the board comes back with the news";
}

// Runs through the tiles in one session, going home by the bar's button after each one. The mode
// carries over from row to row, so the order of the rows matters: leaderboards and settings expect
// Career only because the career row ran just before them.
TEST_F(ShellNavigation, HomeTilesSetTheRaceModeAndOpenTheirScreen) {
    struct Case {
        const char* name;
        // A pointer to member, so the table can name a button without holding a handle, and the
        // row is resolved against the live home screen when it is tapped.
        platform::Handle<platform::Button> HomeScreenUI::*button;
        Screen opens;
        RaceType mode;
        const char* title;  ///< the bar's title there
    };
    const Case cases[] = {
        {"single race", &HomeScreenUI::SinglePlayerButton, Screen::RaceSetup, RaceType::SinglePlayer, "SINGLE RACE"},
        {"hot laps", &HomeScreenUI::HotLapsButton, Screen::RaceSetup, RaceType::HotLaps, "HOT LAPS"},
        {"multiplayer", &HomeScreenUI::MultiplayerButton, Screen::MultiplayerMenu, RaceType::MultiPlayer, "MULTIPLAYER"},
        {"career", &HomeScreenUI::CareerButton, Screen::CareerScreen, RaceType::Career, "CAREER"},
        {"leaderboards leave the mode", &HomeScreenUI::LeaderboardsButton, Screen::TrackSelection, RaceType::Career, "LEADERBOARDS"},
        {"settings", &HomeScreenUI::SettingsButton, Screen::AppSettingsScreen, RaceType::Career, "SETTINGS"},
    };
    for (const Case& entry : cases) {
        Tap((Home().*entry.button)->Owner());
        EXPECT_EQ(Ui().CurrentUIScreen(), entry.opens) << entry.name;
        EXPECT_EQ(PlayerPreferencesManager::CurrentRaceMode(), entry.mode) << entry.name;
        EXPECT_FALSE(Home().IsShowing()) << entry.name;
        EXPECT_EQ(Title(), entry.title) << entry.name;
        EXPECT_TRUE(Bar().HomeButton->IsInteractable()) << entry.name;
        // Home empties the history down to one entry, which gives the next row the same start and
        // puts the tiles back under the tap.
        Tap(Bar().HomeButton->Owner());
        EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen}) << entry.name;
        EXPECT_TRUE(Home().IsShowing()) << entry.name;
    }
    // The fixture also went through the settings with ShowUI, yet one event is expected: the
    // tile's tap is reported, a plain navigation is not.
    EXPECT_EQ(CountEvents(std::string(AnalyticsConstants::AccessAppSettings)), 1);
}

TEST_F(ShellNavigation, BackAndTheBackKeyRunTheCloseHookThenGoToThePreviousScreen) {
    int closes = 0;
    // Counts how often the hook runs, so the test can tell that both ways back go through it and
    // that neither runs it twice.
    Bar().OnCloseCurrentScreen.Add([&] { ++closes; });
    Tap(Home().SinglePlayerButton->Owner());
    // A third entry gives room for two steps back: the button goes from car selection to race
    // setup, the key from there to home.
    Ui().ShowUI(Screen::CarSelection);
    Frame();
    EXPECT_TRUE(Bar().CanGoBack());
    Tap(Bar().BackButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
    PressBackKey();
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::HomeScreen);
    EXPECT_EQ(closes, 2);
}

// Builds the state of a paused race by hand, step by step, then taps Home. The quit must undo the
// pause, record the race and cut the history back.
TEST_F(ShellNavigation, HomeDuringARaceRecordsADidNotFinishAndGoesBackToTheRaceSetup) {
    Tap(Home().HotLapsButton->Owner());
    Ui().ShowUI(Screen::LoadingScreen);
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();  // the race runs while the player's facade exists
    // The player's car has to exist by now, because without it the race display reads as the home
    // screen and Home would have no race to quit.
    Ui().ShowUI(Screen::InGame);
    Ui().ShowUI(Screen::RaceOptionsScreen);
    ApplicationManager::Instance()->SetIsPaused(true);
    Frame();
    // Stops here if the bar is hidden, since the tap on its Home button below would then hit
    // nothing.
    ASSERT_TRUE(Bar().IsShowing());
    // A copy taken before the quit. A reference would change along with the record and the
    // comparison below could never differ.
    const PlayerStatistics before = PlayerStatisticsManager::Instance()->Statistics;
    const std::size_t events = AnalyticsCalls().size();
    Tap(Bar().HomeButton->Owner());
    // Loading, race display and pause screen are all gone from the history, so Back from the race
    // setup leads home and not into the finished race.
    EXPECT_EQ(Ui().NavigationHistory(), (std::vector<Screen>{Screen::HomeScreen, Screen::RaceSetup}));
    EXPECT_FALSE(ApplicationManager::Instance()->IsPaused());
    EXPECT_NE(PlayerStatisticsManager::Instance()->Statistics, before) << "the race counts as not finished";
    EXPECT_GT(AnalyticsCalls().size(), events) << "the race's analytics, quit early";
    // With no leaderboard manager in the scene the pending rank counts as 0, so the check holds
    // with or without one.
    EXPECT_EQ(LeaderboardManager::Instance() ? LeaderboardManager::Instance()->PendingRankXP() : 0, 0) << "an offline race costs no rank";
}

// Goes through the pause screen twice in one race, first to resume and then to quit, so the second
// half also shows that a resumed race can be paused again.
TEST_F(ShellNavigation, OnThePauseScreenAControllersBackButtonResumesAndItsMenuButtonQuitsTheRace) {
    constexpr int PAD = 3;
    input.InjectControllerConnected(PAD, "Pad", true);
    Tap(Home().SinglePlayerButton->Owner());
    Ui().ShowUI(Screen::LoadingScreen);
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Ui().ShowUI(Screen::InGame);
    Ui().ShowUI(Screen::RaceOptionsScreen);
    // The screen and the paused flag are separate pieces of state, so a pause made by hand has to
    // set both.
    ApplicationManager::Instance()->SetIsPaused(true);
    Frame();

    PressPad(PAD, platform::PadButton::Back);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::InGame);
    EXPECT_FALSE(ApplicationManager::Instance()->IsPaused());

    Ui().ShowUI(Screen::RaceOptionsScreen);
    ApplicationManager::Instance()->SetIsPaused(true);
    Frame();
    const PlayerStatistics before = PlayerStatisticsManager::Instance()->Statistics;
    PressPad(PAD, platform::PadButton::Start);
    // The same history as after the bar's Home button in a race: the pad button is another way
    // into the same quit.
    EXPECT_EQ(Ui().NavigationHistory(), (std::vector<Screen>{Screen::HomeScreen, Screen::RaceSetup}));
    EXPECT_FALSE(ApplicationManager::Instance()->IsPaused());
    EXPECT_NE(PlayerStatisticsManager::Instance()->Statistics, before) << "quit like Home: the race counts as not finished";
}

// The menu button means pause here and quit on the pause screen, so its effect depends on the
// screen that is current when it is pressed.
TEST_F(ShellNavigation, InARaceAControllersMenuButtonPausesAndSoDoesUnpluggingIt) {
    constexpr int PAD = 3;
    const auto expectPaused = [&](const char* what) {
        EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceOptionsScreen) << what;
        EXPECT_TRUE(ApplicationManager::Instance()->IsPaused()) << what;
    };
    input.InjectControllerConnected(PAD, "Pad", true);
    Tap(Home().SinglePlayerButton->Owner());
    Ui().ShowUI(Screen::LoadingScreen);
    World().CreateObject("PlayerCar").AddComponent<PlayerAPI>();
    Ui().ShowUI(Screen::InGame);
    Frame();

    PressPad(PAD, platform::PadButton::Start);
    expectPaused("the menu button pauses the race");
    PressPad(PAD, platform::PadButton::Back);
    // Must be back in the race before the controller is unplugged, or the pause checked below
    // could be left over from the menu button.
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::InGame);

    input.InjectControllerConnected(PAD, "Pad", false);
    Frame();
    expectPaused("a controller that goes away pauses the race");
}

TEST_F(ShellNavigation, TheCareerRaceSetupKeepsTheTitleItCameWith) {
    Tap(Home().CareerButton->Owner());
    EXPECT_EQ(Title(), "CAREER");
    Ui().ShowUI(Screen::RaceSetup);
    // The race setup is titled SINGLE RACE or HOT LAPS when reached from those tiles, but in
    // career mode it leaves the bar's title alone.
    EXPECT_EQ(Title(), "CAREER");
}

// The warning locks the bar's buttons, and the back key must not slip past that lock to the screen
// beneath. It closes the popup instead, and the history of four entries shrinks to a fresh home.
TEST_F(ShellNavigation, TheBackKeyClosesAWarningInsteadOfGettingRoundItsLock) {
    Tap(Home().SinglePlayerButton->Owner());
    Ui().ShowUI(Screen::LoadingScreen);
    Ui().ShowUI(Screen::GenericWarning);
    Frame();
    ASSERT_TRUE(Ui().GenericWarningUIInstance->IsShowing());
    EXPECT_FALSE(Bar().BackButton->IsInteractable());
    PressBackKey();
    EXPECT_FALSE(Ui().GenericWarningUIInstance->IsShowing());
    EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen}) << "a fresh home, not the loading screen behind it";
    EXPECT_FALSE(Ui().LoadingScreenUIInstance->IsShowing());
}

// Two separate signs of being offline: the notice is up even on the home menu, while the blocker
// comes and goes with the screen.
TEST_F(ShellNavigation, OfflineTheBlockerCoversTheOnlineScreensAndTheNoticePulses) {
    ASSERT_FALSE(ApplicationManager::Instance()->HasInternet());
    platform::SceneObject& blocker = *Ui().NoInternetConnectionBlocker;
    EXPECT_FALSE(blocker.ActiveSelf()) << "the home menu needs no connection";
    EXPECT_TRUE(Visible(Bar().WifiWarningNotificationGo.Get()));
    Tap(Home().MultiplayerButton->Owner());
    Frame();  // the bar looks after every frame
    EXPECT_TRUE(blocker.ActiveSelf());
    // Both start beyond the expected extremes, so the first sample replaces them and only measured
    // values remain.
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 30; ++i) {  // 0.6 s: more than one swing of 0.48 s
        Frame();
        const float alpha = Bar().WifiIcon->GetColor().a;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_NEAR(lowest, 0.5f, 0.05f);
    EXPECT_NEAR(highest, 0.9f, 0.05f);
    Tap(Bar().HomeButton->Owner());
    Frame();
    EXPECT_FALSE(blocker.ActiveSelf());
    Tap(Home().LeaderboardsButton->Owner());
    Frame();
    // The leaderboards and a race's track choice share the TrackSelection screen, so the blocker
    // cannot go by the screen alone: it covers the first use and not the second, as does the
    // change of title.
    EXPECT_TRUE(blocker.ActiveSelf()) << "the boards need the internet";
    Tap(Bar().HomeButton->Owner());
    Tap(Home().HotLapsButton->Owner());
    Ui().ShowUI(Screen::TrackSelection);
    Frame();
    EXPECT_FALSE(blocker.ActiveSelf()) << "choosing a track for a race does not";
    EXPECT_EQ(Title(), "CHOOSE TRACK");
}

}  // namespace
