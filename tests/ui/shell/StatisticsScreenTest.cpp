// The statistics screen over the game's own statistics record: the count-ups, their
// final texts and bars, the favourites of a fresh record, and a hide in mid-count.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../race/ScreenPictures.h"
#include "ShellFixture.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/VOQDriver.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/shell/StatisticsUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

// Drives the real statistics screen over the booted game's own record and reads back its texts and
// bar fills as the counts run. A test edits the record in place, calls Open, steps frames and
// compares, then calls Close before it changes the figures for another showing. Record, screen and
// managers are shared through their instances, so what one step of a test writes stays for the
// next unless it is overwritten. Closing ends the counts and resets the widgets, which is why each
// new showing starts from nothing.
class StatisticsScreen : public ShellFixture {
protected:
    void SetUp() override {
        Boot();
        Frame();
        // A fixed clock: showing adds no minutes of its own to the time played.
        const auto now = std::chrono::system_clock::now();
        // The captured time never moves on. A single added minute would matter: 119 would become
        // 120 and read "2 hours played".
        Statistics().SetClock([now] { return now; });
    }
    PlayerStatisticsManager& Statistics() { return *PlayerStatisticsManager::Instance(); }
    StatisticsUI& Stats() { return *UIManager::Instance()->StatisticsUIInstance; }
    void Open() { UIManager::Instance()->ShowUI(Screen::StatisticsScreen); }
    void Close() { UIManager::Instance()->ShowUI(Screen::HomeScreen); }
    /// Long enough for all four groups to end their counts.
    void RunToTheEnd() {
        // The groups start 1.15 s apart, so the fourth begins about 3.45 s after the first and
        // still has its own count to run. The frames here must cover both; a shorter FRAME or a
        // longer count needs more of them.
        for (int i = 0; i < 250; ++i) Frame();
    }
    /// One track and class's entry, for the placements and laps of a test.
    PlayerStatistics::TrackCarPlayedData& Entry(std::size_t index) { return Statistics().Statistics.PlayedGames.at(index); }
};

TEST_F(StatisticsScreen, EachCountTicksSixTimesToItsFinalText) {
    struct Case {
        int minutes;
        const char* shown;
    };
    // The cases sit around the change from minutes to hours: 119 is the last value in minutes and
    // 120 the first in hours. 179 shows that hours are cut, not rounded, since 179 / 60 is 2.98
    // and reads 2.
    for (const Case& c :
         {Case{119, "119 minutes played"}, Case{120, "2 hours played"}, Case{179, "2 hours played"}, Case{0, "0 minutes played"}}) {
        Statistics().Statistics.MinutesPlayed = c.minutes;
        Open();
        // Read before any frame has run, because showing the screen already writes the first tick;
        // starting after a Frame could miss it.
        std::vector<std::string> ticks{Stats().PlayTimeText->GetText()};
        for (int i = 0; i < 40; ++i) {
            Frame();
            // Only changes are kept, so two ticks in a row with the same text leave one entry.
            if (Stats().PlayTimeText->GetText() != ticks.back()) ticks.push_back(Stats().PlayTimeText->GetText());
        }
        EXPECT_EQ(ticks.back(), c.shown) << c.minutes;
        if (c.minutes == 119) {
            // The count rises by fifths and rounds each: 23.8, 47.6, 71.4, 95.2 and 119 read 24,
            // 48, 71, 95 and 119. The sixth tick repeats the text of the fifth, so the list holds
            // five entries.
            const std::vector<std::string> expected{"24 minutes played", "48 minutes played", "71 minutes played", "95 minutes played",
                                                    "119 minutes played"};
            EXPECT_EQ(ticks, expected) << "six ticks; the fifth, just under the whole, already rounds to it";
        }
        // Puts the text back to "-" for the next case. Without that, 179 could pass on the "2
        // hours played" left by 120.
        Close();
    }
}

TEST_F(StatisticsScreen, APlayerWhoWonEveryRaceSeesAFullFirstBarAndSliversForTheRest) {
    // Two entries, so the screen has to add up over the whole record: 3 races against the AI and 2
    // online make 5, all won. Entry uses a checked at(), so the record must hold at least ten
    // entries for index 9.
    Entry(0).AIGamesPlayed = 3;
    Entry(0).SinglePlayer.FirstPlacements = 3;
    Entry(0).LapsCompleted = 15;
    Entry(9).MpGamesPlayed = 2;
    Entry(9).MultiPlayer.FirstPlacements = 2;
    Entry(9).LapsCompleted = 16;
    Entry(9).SoloGamesPlayed = 4;  // hot laps: not races entered, but their laps count
    // Adds to the 16 set above, which gives 24 here and, with the 15 of the first entry, the 39
    // laps expected below.
    Entry(9).LapsCompleted += 8;
    ApplicationManager::Instance()->MultiPlayerXp = 0;
    Open();
    // Each group starts 1.15 s after the one before; the bars are the third.
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(Stats().RaceCompletedText->GetText(), "-") << "the races group has not started yet";
    RunToTheEnd();
    EXPECT_EQ(Stats().RaceCompletedText->GetText(), "5 races entered");
    EXPECT_EQ(Stats().TotalLapsCompletedText->GetText(), "39 laps completed");
    EXPECT_EQ(Stats().FirstPlaceWinsText->GetText(), "5");
    EXPECT_EQ(Stats().SecondPlaceWinsText->GetText(), "0");
    EXPECT_EQ(Stats().OthersPlaceWinsText->GetText(), "0");
    EXPECT_FLOAT_EQ(Stats().FirstPlaceSlider->FillAmount(), 1.f);
    // A share of zero is raised to the minimum, so an open screen shows a sliver; only the reset
    // on hiding takes a bar down to 0.
    for (const auto* bar : {&Stats().SecondPlaceSlider, &Stats().ThirdPlaceSlider, &Stats().OthersPlaceSlider})
        EXPECT_FLOAT_EQ((*bar)->FillAmount(), StatisticsUI::MIN_WIN_SLIDER_VALUE);
    EXPECT_EQ(Stats().PlayerMPRankText->GetText(), "Multiplayer Rank: 0");
    Close();

    // Mixed places, a different count for each group: each count is its share of the
    // races, the bar its share, so no two groups can swap unseen.
    Entry(0).AIGamesPlayed = 4;
    // Replaces all four counts at once, in the order first, second, third, others, so the wins set
    // earlier are gone. The 2 online games of entry 9 still stand, and with the 4 here they make 6
    // races.
    Entry(0).SinglePlayer = {0, 1, 0, 3};
    Entry(9).MultiPlayer = {0, 0, 2, 0};
    ApplicationManager::Instance()->MultiPlayerXp = 1234;
    Open();
    RunToTheEnd();
    EXPECT_EQ(Stats().RaceCompletedText->GetText(), "6 races entered");
    EXPECT_EQ(Stats().FirstPlaceWinsText->GetText(), "0");
    EXPECT_EQ(Stats().SecondPlaceWinsText->GetText(), "1");
    EXPECT_EQ(Stats().ThirdPlaceWinsText->GetText(), "2");
    EXPECT_EQ(Stats().OthersPlaceWinsText->GetText(), "3");
    EXPECT_FLOAT_EQ(Stats().FirstPlaceSlider->FillAmount(), StatisticsUI::MIN_WIN_SLIDER_VALUE);
    // Two third places in 6 races are a third of the bar, and the 3 other places below are half of
    // it.
    EXPECT_NEAR(Stats().ThirdPlaceSlider->FillAmount(), 2.f / 6.f, 1e-5f);
    EXPECT_NEAR(Stats().OthersPlaceSlider->FillAmount(), 0.5f, 1e-5f);
    EXPECT_EQ(Stats().PlayerMPRankText->GetText(), "Multiplayer Rank: 1234");
}

TEST_F(StatisticsScreen, AFreshRecordShowsTheHouseDriverAndHidingMidCountResetsEverything) {
    Open();
    const VOQDriver* house = GameConstants::GetDriverData(GameConstants::Driver::Vostrel_Works);
    // Stops the test here when the driver has no data, as house is dereferenced just below.
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(static_cast<int>(Statistics().GetMostPlayedDriver()), 3) << "a fresh record's favourite is roster value 3";
    EXPECT_EQ(Stats().FavouriteDriverText->GetText(), house->RealName);
    EXPECT_EQ(Stats().PlayerNameText->GetText(), PlayerPreferencesManager::Instance()->Prefs.Settings.PlayerName);
    EXPECT_TRUE(Stats().PlayerNameText->Literal());
    EXPECT_EQ(Stats().FavouriteTrackImage->GetSprite().texture,
              UIManager::Instance()->GetSpriteForTrack(GameConstants::Tracks::Floodplains, UIManager::TrackIconType::Big).texture);

    // Changed while the screen is open, then closed and opened again, so that a new showing takes
    // up the 50 minutes.
    Statistics().Statistics.MinutesPlayed = 50;
    Close();
    Open();
    for (int i = 0; i < 65; ++i) Frame();  // into the races group's count
    EXPECT_NE(Stats().RaceCompletedText->GetText(), "-");
    Close();
    for (const auto* text : {&Stats().PlayTimeText, &Stats().RaceCompletedText, &Stats().TotalLapsCompletedText, &Stats().PlayerMPRankText,
                             &Stats().FirstPlaceWinsText, &Stats().OthersPlaceWinsText})
        EXPECT_EQ((*text)->GetText(), "-");
    EXPECT_FLOAT_EQ(Stats().FirstPlaceSlider->FillAmount(), 0.f);
    // Runs on with the screen hidden for as long as a full set of counts would take, so a count
    // that had outlived the Close would have time to overwrite the "-".
    RunToTheEnd();
    EXPECT_EQ(Stats().PlayTimeText->GetText(), "-") << "no stopped count writes on";
    EXPECT_EQ(Stats().RaceCompletedText->GetText(), "-");

    Open();
    // The first tick is a fifth of the whole, 50 / 5 = 10, and is there before any frame. A count
    // that resumed from where it was stopped would show more.
    EXPECT_EQ(Stats().PlayTimeText->GetText(), "10 minutes played") << "the next showing counts from zero";
    RunToTheEnd();
    EXPECT_EQ(Stats().PlayTimeText->GetText(), "50 minutes played");

    // A phone, a wide phone and a tablet.
    if (std::string why; platform::testing::SharedGlWindow(why))
        for (const platform::IVec2 size : {platform::IVec2{1280, 720}, platform::IVec2{2400, 1080}, platform::IVec2{1024, 768}}) {
            // Resize also steps a frame, so the layout follows the new size before it is drawn and
            // measured. Save puts the size in the file name, so the three pictures do not
            // overwrite one another. The counts have ended by now, so the final texts are what
            // gets measured.
            Resize(size);
            Save(Render(), "statistics");
            ExpectReadable(RootOf(Stats()));
        }
}

}  // namespace
