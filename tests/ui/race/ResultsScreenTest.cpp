/*
 * Opens the results after a hot laps session and after an eleven-car race, and follows what the
 * screen reveals on the stepped clock, down to its restart and close buttons. What the rows should
 * say is settled before the screen is shown: the laps are produced by CrossLine, or the field's
 * order is copied from the race statistics. In the hot laps test the times count from the moment
 * the screen is shown, so running the clock between ShowUI and the timeline would shift each
 * expectation.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RaceScreensFixture.h"
#include "core/VOQDriver.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/RaceHelpers.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/HotLapsResultElement.h"
#include "ui/race/SinglePlayerResultElement.h"
#include "ui/shell/LoadingScreenUI.h"

namespace {

class ResultsScreen : public RaceScreensFixture {
protected:
    EndOfGameUI& Results() { return *Ui().EndOfGameUIInstance; }
    bool Visible() { return Results().MainBackgroundButton->Owner().ActiveSelf(); }
    // Counts rows by their own state, so those already switched on count even while the background
    // around them is still hidden.
    int HotLapRowsShown() {
        int shown = 0;
        for (const auto& row : Results().HotLapsResultElements) shown += row->Owner().ActiveSelf();
        return shown;
    }
    // Alpha is left out, so a text that is fading still matches its colour.
    static bool Same(const platform::Color& a, const platform::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

TEST_F(ResultsScreen, HotLapsListTheFastestLapsFirstOneEveryFewTenthsThenThePersonalBestAndRestart) {
    // Nine laps are more than the five completed below, so the test and not the lap limit decides
    // when the results open.
    ASSERT_TRUE(Launch(RaceType::HotLaps, Tracks::VXM, 0, 9));
    Ui().ShowUI(Screen::InGame);
    ASSERT_TRUE(RunToTheStart());
    CrossLine(1.f, 1);
    int reported = 2;
    // The crossings report 2 to 6 and complete laps 1 to 5.
    for (const float lap : {40.f, 40.2f, 39.8f, 41.f, 40.5f}) CrossLine(lap, reported++);
    // Sorting comes before the screen is shown, because its rows follow this order: 39.8, 40,
    // 40.2, 40.5, 41.
    PlayerAPI::Instance()->SortLapTimesByValue();
    Ui().ShowUI(Screen::EndOfGame);
    EndOfGameUI& results = Results();
    ASSERT_TRUE(results.IsShowing());
    EXPECT_FALSE(Visible()) << "the finish is seen first";
    EXPECT_TRUE(results.HotLapsEndOfRaceBgGo->ActiveSelf());
    EXPECT_FALSE(results.SinglePlayerEndOfRaceBgGo->ActiveSelf());
    EXPECT_EQ(HotLapRowsShown(), 1);
    // Neighbouring entries bracket an event: the second row comes between 0.4 and 0.5 seconds, the
    // personal best between 2.4 and 2.6, the background between 2.6 and 3.1 and the restart button
    // between 3.1 and 3.4.
    const struct {
        float at;
        int rows;
        bool best;
        bool restart;
        bool visible;
    } timeline[] = {{0.4f, 1, false, false, false}, {0.5f, 2, false, false, false}, {1.9f, 5, false, false, false},
                    {2.4f, 5, false, false, false}, {2.6f, 5, true, false, false},  {3.1f, 5, true, false, true},
                    {3.4f, 5, true, true, true}};
    float now = 0.f;
    for (const auto& step : timeline) {
        // Entries hold times since the screen was shown, so just the gap is run: for the third
        // entry 1.9 - 0.5 = 1.4 seconds.
        Run(step.at - now);
        now = step.at;
        EXPECT_EQ(HotLapRowsShown(), step.rows) << step.at;
        EXPECT_EQ(results.BestLapTimeEverText->Owner().ActiveSelf(), step.best) << step.at;
        EXPECT_EQ(results.RestartGameButton->Owner().ActiveSelf(), step.restart) << step.at;
        EXPECT_EQ(Visible(), step.visible) << step.at;
    }
    EXPECT_TRUE(results.BestLapTimeEverGo->ActiveSelf());
    // A result of 0 from rfind at position 0 means the text starts with the prefix; the time after
    // it is left open.
    EXPECT_EQ(results.BestLapTimeEverText->GetText().rfind("Personal Best: ", 0), 0u);

    // Fastest first: lap 3 (0.4 faster than lap 2), lap 1 (no lap before), lap 2 (0.2 slower).
    std::vector<std::string> laps, differences;
    for (int k = 0; k < 3; ++k) {
        laps.push_back(results.HotLapsResultElements[static_cast<std::size_t>(k)]->LapIndexText->GetText());
        differences.push_back(results.HotLapsResultElements[static_cast<std::size_t>(k)]->LapDifferenceText->GetText());
    }
    EXPECT_EQ(laps, (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(differences[1], "-");
    EXPECT_TRUE(Same(results.HotLapsResultElements[1]->LapDifferenceText->GetColor(), results.SameLapTimeTextColour));
    // A faster lap is printed without a minus sign, so only the colour tells it apart: 39.8 - 40.2
    // appears as about 0.4.
    EXPECT_EQ(differences[0].front(), '0') << differences[0];
    // Laps end on whole frames, so a difference can miss its nominal value slightly.
    EXPECT_NEAR(std::stof(differences[0]), 0.4f, 0.03f);
    EXPECT_TRUE(Same(results.HotLapsResultElements[0]->LapDifferenceText->GetColor(), results.FasterLapTimeTextColour));
    EXPECT_EQ(differences[2].front(), '+') << differences[2];
    EXPECT_NEAR(std::stof(differences[2].substr(1)), 0.2f, 0.03f);
    EXPECT_TRUE(Same(results.HotLapsResultElements[2]->LapDifferenceText->GetColor(), results.SlowerLapTimeTextColour));

    // Restart: the same track again behind the loading screen.
    results.RestartGameButton->onClick.Raise();
    // The button is off as soon as it is pressed, so a second press cannot start another load.
    EXPECT_FALSE(results.RestartGameButton->IsInteractable());
    Run(0.1f);
    EXPECT_FALSE(results.IsShowing());
    EXPECT_TRUE(Ui().LoadingScreenUIInstance->IsShowing());
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "VXM" && PlayerAPI::Instance(); }, 10.f));
}

TEST_F(ResultsScreen, ASingleRaceListsAFullFieldOnceEachInTheOrderItHadAtTheFinish) {
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 10));
    Ui().ShowUI(Screen::InGame);
    ASSERT_TRUE(RunToTheStart());
    Run(8.f);  // the field is under way and still sorting itself
    struct Expected {
        std::string name;
        bool dnf;
    };
    // Names and states are copied by value, since the statistics may reorder the field later.
    std::vector<Expected> order;
    int playerIndex = -1;
    for (const auto& car : KALDStatistics::Instance()->GetAllDriversList()) {
        if (car->Owner().GetComponent<PlayerAPI>()) playerIndex = static_cast<int>(order.size());
        const VOQDriver* roster = GameConstants::GetDriverData(car->GetDriverName());
        // A driver outside the roster keeps the name the car reports. A best lap of zero or less
        // means no timed lap, which the screen must show as DNF.
        order.push_back({roster ? roster->RealName : car->GetDriverName(), car->fastestLapTime <= 0.f});
    }
    ASSERT_EQ(order.size(), 11u);
    ASSERT_GE(playerIndex, 0);
    Ui().ShowUI(Screen::EndOfGame);
    EndOfGameUI& results = Results();
    EXPECT_FALSE(results.BestLapTimeEverGo->ActiveSelf()) << "no personal best in a single race";
    EXPECT_TRUE(results.SinglePlayerEndOfRaceBgGo->ActiveSelf());
    // Time for eleven rows, plus 1.5 seconds for the restart button that follows them.
    Run(11 * EndOfGameUI::ROW_INTERVAL + 1.5f);

    std::set<std::string> names;
    for (int i = 0; i < 11; ++i) {
        const SinglePlayerResultElement& row = *results.SinglePlayerResultElements[static_cast<std::size_t>(i)];
        ASSERT_TRUE(row.Owner().ActiveSelf()) << i;
        names.insert(row.DriverNameText->GetText());
        EXPECT_EQ(row.FinishPositionText->GetText(), std::to_string(i + 1));
        // Literal text shows a name exactly as typed, so tags in it are not read as markup.
        EXPECT_TRUE(row.DriverNameText->Literal());
        const bool own = i == playerIndex;
        // The player's row carries the name from the preferences instead of a roster name, and the
        // player's background.
        EXPECT_EQ(row.DriverNameText->GetText(), own ? std::string(PLAYER) : order[static_cast<std::size_t>(i)].name) << i;
        EXPECT_EQ(row.BgImage->GetSprite().texture, (own ? results.PlayerRaceResultBg : results.DefaultRaceResultBg).texture) << i;
        EXPECT_EQ(row.BestLapTimeText->GetText() == "DNF", order[static_cast<std::size_t>(i)].dnf) << i;
    }
    // The set drops duplicates, so a driver listed twice would leave fewer than eleven names.
    EXPECT_EQ(names.size(), 11u) << "every driver once";
    EXPECT_TRUE(results.RestartGameButton->Owner().ActiveSelf());

    results.CloseGameButton->onClick.Raise();
    // Closing leads to the scene named Empty, and the results must be gone once it is active.
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "Empty"; }, 2.f));
    EXPECT_FALSE(results.IsShowing());
}

}  // namespace
