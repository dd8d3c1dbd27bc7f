// The screen registry: its history rules, what each navigation shows and hides, and the
// shared pictures.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/widgets/SpriteLibrary.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"

namespace {

using Screen = UIManager::UIScreen;

// Boots the shell and leaves it on the home menu, with the settings and name entry screens in
// place. Most tests then build a history with Walk, make one more navigation and compare the
// history, the current screen and what is shown. Walk starts from an emptied history, so the cases
// in a table do not affect one another.
class ScreenRegistry : public ShellFixture {
protected:
    ScreenRegistry() {
        Boot();
        StandIn(Ui().AppSettingsUIInstance);
        StandIn(Ui().NameEntryUIInstance);
        // The home menu opens on the first frame, not during the boot, so the tests need this
        // frame before they can read a history.
        Frame();
    }
    UIManager& Ui() { return *UIManager::Instance(); }
    TopBarUI& Bar() { return *Ui().TopBarUIInstance; }
    bool BackgroundShown() { return Ui().MainBackgroundCanvas->ActiveSelf(); }

    /// A fresh history, then each screen in turn.
    void Walk(const std::vector<Screen>& screens) {
        // Without this the rules for going back would look at what an earlier walk left behind,
        // and a screen could be taken for a return instead of a new step.
        Ui().ClearNavigationHistory();
        for (Screen screen : screens) Ui().ShowUI(screen);
    }
};

TEST_F(ScreenRegistry, TheFirstFrameOpensTheHomeMenuWithTheBackgroundAndTheBar) {
    EXPECT_EQ(Ui().NavigationHistory(), std::vector<Screen>{Screen::HomeScreen});
    EXPECT_TRUE(Ui().HomeScreenUIInstance->IsShowing());
    EXPECT_TRUE(Bar().IsShowing());
    EXPECT_TRUE(BackgroundShown());
}

// Each row walks up to its last screen, then takes the last step on its own, so the log and the
// visible state belong to that step.
TEST_F(ScreenRegistry, HistoryRules) {
    struct Case {
        const char* name;
        std::vector<Screen> walk;
        std::vector<Screen> history;
        Screen current;
        Screen previous;
        const char* logged;  ///< a line the last step logs, or null
        bool menus;          ///< whether the background and the top bar show at the end
    };
    // From home, race setup, car selection, a step to race setup matches the entry before the
    // last, so car selection is dropped and two entries remain. A step to home from the same
    // history matches a deeper entry: all three stay, and the current screen still reads as car
    // selection although home was shown.
    const Case cases[] = {
        {"forward",
         {Screen::HomeScreen, Screen::RaceSetup, Screen::CarSelection},
         {Screen::HomeScreen, Screen::RaceSetup, Screen::CarSelection},
         Screen::CarSelection,
         Screen::RaceSetup,
         "Showing UI: CarSelection",
         true},
        {"back to the previous screen drops the current one",
         {Screen::HomeScreen, Screen::RaceSetup, Screen::CarSelection, Screen::RaceSetup},
         {Screen::HomeScreen, Screen::RaceSetup},
         Screen::RaceSetup,
         Screen::HomeScreen,
         "Setting UI to first layer to avoid cyclic flow. RaceSetup",
         true},
        {"a deeper screen leaves the history as it is",
         {Screen::HomeScreen, Screen::RaceSetup, Screen::CarSelection, Screen::HomeScreen},
         {Screen::HomeScreen, Screen::RaceSetup, Screen::CarSelection},
         Screen::CarSelection,
         Screen::RaceSetup,
         "Showing UI: HomeScreen",
         true},
        {"one entry reads as home", {Screen::RaceSetup}, {Screen::RaceSetup}, Screen::HomeScreen, Screen::HomeScreen, nullptr, true},
        {"home over one entry does nothing",
         {Screen::RaceSetup, Screen::HomeScreen},
         {Screen::RaceSetup},
         Screen::HomeScreen,
         Screen::HomeScreen,
         nullptr,
         true},
        {"None joins the history and blanks the menus",
         {Screen::HomeScreen, Screen::None},
         {Screen::HomeScreen, Screen::None},
         Screen::None,
         Screen::HomeScreen,
         "No support for screen: None",
         false},
        {"the race display reads as home before the player's car exists",
         {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::InGame},
         {Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::InGame},
         Screen::HomeScreen,
         Screen::LoadingScreen,
         "Showing UI: InGame",
         false},
        {"the results hide the menus",
         {Screen::HomeScreen, Screen::RaceSetup, Screen::EndOfGame},
         {Screen::HomeScreen, Screen::RaceSetup, Screen::EndOfGame},
         Screen::EndOfGame,
         Screen::RaceSetup,
         "Showing UI: EndOfGame",
         false},
    };
    for (const Case& entry : cases) {
        // Everything but the last screen. For the row with a single screen the range is empty, so
        // Walk only clears the history.
        Walk({entry.walk.begin(), entry.walk.end() - 1});
        // Lines from the walk must not count: it may already have logged the text that the last
        // step is expected to log.
        log.clear();
        Ui().ShowUI(entry.walk.back());
        EXPECT_EQ(Ui().NavigationHistory(), entry.history) << entry.name;
        EXPECT_EQ(Ui().CurrentUIScreen(), entry.current) << entry.name;
        EXPECT_EQ(Ui().PreviousUIScreen(), entry.previous) << entry.name;
        // Null means that the row makes no claim about the log, not that nothing may be logged.
        if (entry.logged) {
            EXPECT_TRUE(AnyLineHas(entry.logged)) << entry.name;
        }
        // Background and bar go together: both are up over the menus and both are down for None,
        // the race display and the results.
        EXPECT_EQ(BackgroundShown(), entry.menus) << entry.name;
        EXPECT_EQ(Bar().IsShowing(), entry.menus) << entry.name;
    }
}

TEST_F(ScreenRegistry, ShowingTheCurrentScreenDoesNothingAtAll) {
    Walk({Screen::HomeScreen, Screen::RaceSetup});
    // Locks the bar by hand as a marker. A real navigation would set these buttons anew, so a Home
    // button that is still locked proves that nothing ran.
    Bar().EnableNavigationAndStatisticsButtons(false, false, false);
    log.clear();
    Ui().ShowUI(Screen::RaceSetup);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Bar().HomeButton->Interactable()) << "the bar keeps its state";
}

// Checks the pair in both directions: the settings replace the home menu, and the way back
// replaces the settings.
TEST_F(ScreenRegistry, EveryNavigationShowsOnlyItsTargetAndTheHomeMenuShowsUnderNothing) {
    Walk({Screen::HomeScreen, Screen::AppSettingsScreen});
    EXPECT_TRUE(Ui().AppSettingsUIInstance->IsShowing());
    EXPECT_FALSE(Ui().HomeScreenUIInstance->IsShowing());
    Ui().ShowUI(Screen::HomeScreen);
    EXPECT_TRUE(Ui().HomeScreenUIInstance->IsShowing());
    EXPECT_FALSE(Ui().AppSettingsUIInstance->IsShowing());
    // Hiding a screen and disabling its component are different things: code that tests Enabled
    // cannot use it to learn whether the screen is showing.
    EXPECT_TRUE(Ui().HomeScreenUIInstance->Enabled()) << "a hidden screen's component stays enabled";
}

// The screen before name entry decides. Coming from the settings both stay up; coming from home,
// the settings left showing by the first walk must be gone.
TEST_F(ScreenRegistry, NameEntryKeepsTheSettingsBeneathOnlyWhenOpenedFromThem) {
    Walk({Screen::HomeScreen, Screen::AppSettingsScreen, Screen::NameEntry});
    EXPECT_TRUE(Ui().NameEntryUIInstance->IsShowing());
    EXPECT_TRUE(Ui().AppSettingsUIInstance->IsShowing());
    Walk({Screen::HomeScreen, Screen::NameEntry});
    EXPECT_TRUE(Ui().NameEntryUIInstance->IsShowing());
    EXPECT_FALSE(Ui().AppSettingsUIInstance->IsShowing());
}

// Trimming removes the named screen and all that follows it. From loading, the third of four
// entries, two are left; a screen that is first or absent changes nothing, so the history never
// becomes empty this way.
TEST_F(ScreenRegistry, TrimmingTheHistoryKeepsItsFirstEntryAndWhatComesBefore) {
    struct Case {
        Screen from;
        std::vector<Screen> history;
    };
    const std::vector<Screen> walk{Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::EndOfGame};
    const Case cases[] = {
        {Screen::LoadingScreen, {Screen::HomeScreen, Screen::RaceSetup}},
        {Screen::HomeScreen, walk},    // the first entry stays
        {Screen::CareerScreen, walk},  // absent
    };
    for (const Case& entry : cases) {
        // Walks afresh for each case, because the trim of the case before may have shortened the
        // history.
        Walk(walk);
        Ui().ClearNavigationHistoryFromScreen(entry.from);
        // The screen's number goes into the message because the enum has no text form that a
        // stream could print.
        EXPECT_EQ(Ui().NavigationHistory(), entry.history) << static_cast<int>(entry.from);
    }
}

// With home in front, the race setup and everything after it give way to a single race setup
// entry. With the race setup in front, the trim has nothing to cut, and the return to it falls
// under the rule for deeper screens.
TEST_F(ScreenRegistry, LeavingARaceGoesBackToTheRaceSetupWhereverItStood) {
    Walk({Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::EndOfGame});
    Ui().OnExitingRace();
    EXPECT_EQ(Ui().NavigationHistory(), (std::vector<Screen>{Screen::HomeScreen, Screen::RaceSetup}));

    Walk({Screen::RaceSetup, Screen::LoadingScreen, Screen::EndOfGame});  // the race setup is the first entry: nothing is trimmed
    Ui().OnExitingRace();
    EXPECT_EQ(Ui().NavigationHistory(), (std::vector<Screen>{Screen::RaceSetup, Screen::LoadingScreen, Screen::EndOfGame}));
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::EndOfGame) << "the race setup is deeper, so the history stays";
}

TEST_F(ScreenRegistry, OffTheRaceDisplayEveryNavigationSwitchesTheTouchControlsOff) {
    CF2VOQManager* controls = CF2VOQManager::Instance();
    ASSERT_NE(controls, nullptr);
    // Sets a mode first, so that an empty mode at the end is the work of the navigation and not
    // merely the starting state.
    controls->SetControlMode(GameConstants::ControlMode::DirectionalArrows);
    Walk({Screen::HomeScreen, Screen::RaceSetup, Screen::LoadingScreen, Screen::InGame});  // no player car: reads as home
    EXPECT_FALSE(controls->ControlMode().has_value());
    EXPECT_FALSE(controls->AreControlsOn());
}

// Covers the two outcomes of the check: an empty screen field is repaired from the children, while
// a missing dirt canvas is refused with an exception.
TEST_F(ScreenRegistry, TheWiringCheckFindsAScreenAmongTheChildrenAndRefusesAShellWithoutTheDirtCanvas) {
    // Keeps a second handle to the screen, so the test can tell that the check found the same one
    // and did not just fill the field with something.
    platform::Handle<HomeScreenUI> home = Ui().HomeScreenUIInstance;
    Ui().HomeScreenUIInstance.Reset();
    Ui().CheckWiring();
    EXPECT_EQ(Ui().HomeScreenUIInstance.Get(), home.Get()) << "an empty field is taken from the registry's children";

    const platform::Handle<platform::SceneObject> dirt = Ui().DirtOnScreenCanvas;
    Ui().DirtOnScreenCanvas.Reset();
    try {
        Ui().CheckWiring();
        // Reached only when the check did not throw. Without it the test would pass silently in
        // that case.
        ADD_FAILURE() << "a shell without its screen-dirt canvas passed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Child component of type 'platform::Canvas' is missing");
    }
    // Puts the canvas back after either outcome, so the shell is complete again for the rest of
    // its life.
    Ui().DirtOnScreenCanvas = dirt;
}

TEST_F(ScreenRegistry, SharedPicturesComeFromTheirFixedPathsAndAnUnknownTimeOfDayFallsBackToPlainDay) {
    platform::SpriteLibrary& art = World().GetService<platform::SpriteLibrary>();
    // Compares textures, not whole sprites: the registry and the library must hand out the same
    // picture for the same path.
    EXPECT_EQ(Ui().GetPreferredDayTimeSprite(GameConstants::DayNight::Night, true).texture, art.Get("TimeOfDay/NightGlow").texture);
    EXPECT_EQ(Ui().GetSpriteForCarType(GameConstants::CarTypes::BBModifiedCar).texture, art.Get("CarClasses/BBModifiedCar").texture);
    EXPECT_EQ(Ui().GetSpriteForControlMode(GameConstants::ControlMode::TiltSteering).texture, art.Get("ControlModes/TiltSteering").texture);
    EXPECT_EQ(Ui().GetSpriteForTrack(GameConstants::Tracks::VXM, UIManager::TrackIconType::Big).texture,
              art.Get("TrackSelectionIconsBig/VXM").texture);
    log.clear();
    // 7 names no time of day. The result is the plain day picture even though the second argument
    // asks for the variant that gave NightGlow for the night.
    const platform::Sprite fallback = Ui().GetPreferredDayTimeSprite(static_cast<GameConstants::DayNight>(7), true);
    // Needed beside the next check, since two missing textures would be equal as well.
    EXPECT_NE(fallback.texture, nullptr);
    EXPECT_EQ(fallback.texture, art.Get("TimeOfDay/Day").texture);
    EXPECT_TRUE(AnyLineHas("No day time sprite for 7"));
}

}  // namespace
