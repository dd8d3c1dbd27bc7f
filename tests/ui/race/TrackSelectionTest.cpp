// The track screen: picking a track and a time of day for the current race type.

#include <gtest/gtest.h>

#include "SetupScreensFixture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/RaceSetupUI.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/race/TrackToggleElement.h"

namespace {

using Tracks = GameConstants::Tracks;
using DayNight = GameConstants::DayNight;

// Checks the track screen by its outward effects: which toggles are ticked, whether the time panel
// shows, what the preferences hold and which screen comes next. In a race type a pick takes two
// taps, a track and then a time of day, and the second one stores both. In the leaderboards mode
// the track alone decides and no preference changes. The helpers look widgets up afresh on each
// call, so they can be used before and after a screen change.
class TrackSelectionScreen : public SetupScreensFixture {
protected:
    TrackSelectionUI& Picker() { return *Ui().TrackSelectionUIInstance; }
    platform::Toggle& TrackToggle(Tracks track) {
        for (TrackToggleElement* element : World().FindAll<TrackToggleElement>(true))
            if (element->Track == track) return *element->TrackToggle;
        ADD_FAILURE() << "no toggle for track " << static_cast<int>(track);
        return *Picker().DayTimeToggle;
    }
    // Gives the tracks of all ticked toggles, so comparing with a one-element vector also proves
    // that no other track is ticked.
    std::vector<Tracks> Ticked() {
        std::vector<Tracks> on;
        for (TrackToggleElement* element : World().FindAll<TrackToggleElement>(true))
            if (element->TrackToggle->IsOn()) on.push_back(element->Track);
        return on;
    }
    // The panel counts as hidden when anything above it is inactive, not only when it is switched
    // off itself.
    bool PanelShown() { return Picker().TimeOfDayTogglesBg->ActiveInHierarchy(); }
};

TEST_F(TrackSelectionScreen, APickThenATimeStoresBothForTheRaceTypeAndGoesBack) {
    // The race type goes first because the last track is kept per race type: VXM has to be stored
    // under single player, the type opened below.
    Preferences().SetRaceMode(RaceType::SinglePlayer);
    Preferences().SetLastPlayedTrack(Tracks::VXM);
    Open(RaceType::SinglePlayer, Screen::TrackSelection);
    EXPECT_EQ(Ticked(), std::vector<Tracks>{Tracks::VXM}) << "the stored track is ticked";
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Picker().MPRankLeaderboardButton->Owner().ActiveInHierarchy());

    Tap(TrackToggle(Tracks::SlideJobCity).Owner());
    EXPECT_EQ(Ticked(), std::vector<Tracks>{Tracks::SlideJobCity});
    // Fatal, because the tap on the night toggle further down needs the panel to be up.
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Picker().TimeOfDayTogglesBg->Parent(), &TrackToggle(Tracks::SlideJobCity).Owner()) << "the panel sits on the pick";
    EXPECT_EQ(Preferences().GetLastPlayedTrack(), Tracks::VXM) << "nothing is stored before a time is picked";

    // This second tap completes the pick. Track and time are both stored and the race setup is
    // back within the tap's own two frames.
    Tap(Picker().NightTimeToggle->Owner());
    EXPECT_EQ(Preferences().GetLastPlayedTrack(), Tracks::SlideJobCity);
    EXPECT_EQ(Preferences().GetTimeOfDay(), DayNight::Night);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
    EXPECT_EQ(Ui().RaceSetupUIInstance->PreferredTrackNameText->GetText(), "Slide Job City");
    EXPECT_EQ(Ui().RaceSetupUIInstance->PreferredRaceTimeText->GetText(), "Night Time");
    EXPECT_TRUE(Ticked().empty()) << "hiding turns every toggle off";
    EXPECT_FALSE(Picker().NightTimeToggle->IsOn());

    // The same getters now answer for hot laps, so Slide Job City and Night, stored a moment ago
    // for single player, must not show here.
    Preferences().SetRaceMode(RaceType::HotLaps);
    EXPECT_EQ(Preferences().GetLastPlayedTrack(), Tracks::CushinPushin) << "hot laps keep their own track";
    EXPECT_EQ(Preferences().GetTimeOfDay(), DayNight::Day);
}

TEST_F(TrackSelectionScreen, ATapOnTheTickedTrackStillOpensTheTimePanelAndTheSamePickTakesEffectAgain) {
    Open(RaceType::HotLaps, Screen::TrackSelection);
    ASSERT_EQ(Ticked(), std::vector<Tracks>{Tracks::CushinPushin});
    // The toggle is on before and after this tap, so its state cannot tell that a pick was made;
    // the open panel is the sign.
    Tap(TrackToggle(Tracks::CushinPushin).Owner());
    EXPECT_EQ(Ticked(), std::vector<Tracks>{Tracks::CushinPushin}) << "the tapped track stays ticked";
    ASSERT_TRUE(PanelShown());
    Tap(Picker().SunsetTimeToggle->Owner());
    EXPECT_EQ(Preferences().GetTimeOfDay(), DayNight::SunSet);

    // The same pick once more, after the value was changed elsewhere.
    Preferences().SetTimeOfDay(DayNight::Day);
    // The first pick ended on the race setup, so the track screen has to be shown again before it
    // can be tapped.
    Ui().ShowUI(Screen::TrackSelection);
    Frame();
    Tap(TrackToggle(Tracks::CushinPushin).Owner());
    Tap(Picker().SunsetTimeToggle->Owner());
    // Day was written in between, so SunSet can only come from the second pick and not be left
    // over from the first.
    EXPECT_EQ(Preferences().GetTimeOfDay(), DayNight::SunSet);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
}

TEST_F(TrackSelectionScreen, LeavingAfterAPickWithoutATimeStoresNothing) {
    Open(RaceType::SinglePlayer, Screen::TrackSelection);
    Tap(TrackToggle(Tracks::AtomicSpeedway).Owner());
    Ui().ShowPreviousScreen();
    Frame();
    // The pick lives in the screen alone until a time is chosen; the preferences still give the
    // track they had before.
    EXPECT_EQ(Preferences().GetLastPlayedTrack(), Tracks::CushinPushin);
    EXPECT_EQ(Picker().SelectedTrack(), Tracks::AtomicSpeedway) << "the screen keeps the pick";
}

TEST_F(TrackSelectionScreen, ForTheLeaderboardsNothingIsTickedAndAPickOpensTheBoards) {
    Ui().ShowUI(Screen::HomeScreen);
    // The mode is set before the screen is shown, as the ticks and the leaderboard button are
    // checked for what the show makes of it. Open is not used, since it would set a race type and
    // pass through the race setup.
    Picker().SetCurrentUIMode(TrackSelectionUI::TrackSelectionUIMode::Leaderboards);
    Ui().ShowUI(Screen::TrackSelection);
    Frame();
    EXPECT_TRUE(Ticked().empty());
    EXPECT_TRUE(Picker().MPRankLeaderboardButton->Owner().ActiveInHierarchy());
    // Without the internet the boards' picker lies under the offline cover, so the pick
    // comes through the toggle as a tap would turn it.
    TrackToggle(Tracks::TheClip).SetIsOn(true);
    Frame();
    EXPECT_EQ(Picker().SelectedTrack(), Tracks::TheClip);
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::LeaderboardsScreen);
    // In a race type the same pick would open the time panel and wait; here it leads straight to
    // the boards.
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Preferences().GetLastPlayedTrack(), Tracks::CushinPushin);
}

}  // namespace
