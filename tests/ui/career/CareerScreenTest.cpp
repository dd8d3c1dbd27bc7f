// The career screen driven through the real registry and taps, with the game logged in
// to a backend server on loopback: the settled screen, the results after a race, the end
// of a series (won, lost and the last), the wait for the career, and pictures at three
// screen shapes with the longest texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../platform/render/RenderTestSupport.h"
#include "../../platform/storage/TemporaryFolder.h"
#include "../shell/ShellFixture.h"
#include "CareerFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "online/PlayFabManager.h"
#include "platform/services/BackendClient.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "server/BackendServer.h"
#include "ui/career/CareerMapRaceElement.h"
#include "ui/career/CareerRankingUIElement.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/TopBarUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using Series = GameConstants::CareerSeries;
using Status = CareerModeManager::CareerStatus;
using Tracks = GameConstants::Tracks;

// Plays the career screen as a player meets it: the fixture starts a backend server, boots the
// game against it and waits for the login, then tests put a career at a chosen race, score it and
// leave it for the screen. The screen works through a sequence over many frames, so checks come
// after a number of frames or after waiting for a condition. Helpers read back the rows, map pins,
// status text and top bar. The standings know the player by a tag, while the rows show this name,
// which the fixture writes into the preferences.
const std::string PLAYER = "Maximilian Wexley";

class CareerScreen : public ShellFixture {
protected:
    // The client must have the server's address before Boot, because the login starts with the
    // game. The constructor then waits for the career and the account, and for every pending
    // request, so that no late answer of the login changes the career in the middle of a test.
    explicit CareerScreen(platform::IVec2 size = {1280, 720}) : ShellFixture(size) {
        server::BackendConfig config;
        config.dataFolder = serverFolder.Path() / "backend";
        config.log = [](std::string_view) {};
        server = server::BackendServer::Start(config);
        World().GetService<platform::BackendClient>().Configure({server->Url()});
        Boot();
        StopFilmingMenuCar();
        // Online, so that nothing covers the screen; the login loads the (empty) career.
        EXPECT_TRUE(Pump([&] {
            // Both conditions are needed, since the career and the account info are separate
            // results of the login. The manager is checked for null because this runs from the
            // first frame on.
            const PlayFabManager* backend = PlayFabManager::Instance();
            return Career().IsCareerLoaded() && backend && backend->AccountInfo();
        })) << "the game never read its career";
        EXPECT_TRUE(Pump([&] { return World().GetService<platform::BackendClient>().PendingCount() == 0; }));
        // The name is set only after the login has settled, and one frame runs before the test
        // starts.
        PlayerPreferencesManager::Instance()->Prefs.Settings.PlayerName = PLAYER;
        Frame();
    }
    // The server is stopped before the members and the base fixture are destroyed, so it ends
    // while the game's world still exists.
    ~CareerScreen() override { server->Stop(std::chrono::milliseconds(0)); }

    // Alternates one frame with a short wait on the backend. The limit adds up frame time only, so
    // the real time spent can be longer. The condition is called up to twice per round and once
    // more at the end, so it must be free of side effects.
    bool Pump(const std::function<bool()>& done, float limit = 30.f) {
        for (float passed = 0.f; passed <= limit; passed += FRAME) {
            if (done()) return true;
            Frame();
            if (!done()) World().GetService<platform::BackendClient>().WaitForActivity(0.05f);
        }
        return done();
    }

    UIManager& Ui() { return *UIManager::Instance(); }
    CareerUI& Screen_() { return *Ui().CareerUIInstance; }
    CareerModeManager& Career() { return *CareerModeManager::Instance(); }
    TopBarUI& Bar() { return *Ui().TopBarUIInstance; }

    /// A career at race `race` of `series` whose standings have the player at `place`.
    void LoadAt(Series series, int race) {
        // Only the progress record is passed, with no standings, so everyone starts on 0 points
        // whatever the race index is. A career put at index 15 therefore ends its series with 10
        // points for the winner. The data goes straight to the manager and is not written to the
        // server.
        Career().ParseCareerPlayerData(
            {{std::string(CareerModeManager::CareerStatusDataKey), "{\"SeriesId\":\"" + VOQ::Util::Helpers::EnumHelpers::Name(series) +
                                                                       "\",\"RaceSeriesIndex\":\"" + std::to_string(race) + "\"}"}});
    }
    std::vector<std::string> Rivals() { return CareerRivals(Career()); }
    std::vector<std::string> OrderWithPlayerAt(int place) { return CareerOrderWithPlayerAt(Career(), place); }
    /// Leaves a career race for the screen.
    void ExitRace(bool animate) { Ui().OnExitingCareerRace(animate); }
    /// Scores a race and leaves it for the animated results, as the player facade does:
    /// the menus are blanked at the finish.
    void FinishRace(const std::vector<std::string>& order) {
        Ui().ShowUI(Screen::None);
        // The race is scored before the screen opens, because the results it animates come from
        // the scored career.
        Career().ScoreRace(order);
        ExitRace(true);
    }
    bool RunFor(float seconds, const std::function<bool()>& done) { return RunUntil(done, seconds); }

    // The elements keep their place in the screen's list when the table is reordered; their
    // sibling index gives the order on screen. Inactive rows are left out, so the result is empty
    // before a career is loaded.
    std::vector<CareerRankingUIElement*> ShownRowsInOrder() {
        std::vector<CareerRankingUIElement*> rows;
        for (const auto& row : Screen_().CareerPositionElements)
            if (row->Owner().ActiveSelf()) rows.push_back(row.Get());
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Owner().SiblingIndex() < b->Owner().SiblingIndex(); });
        return rows;
    }
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (CareerRankingUIElement* row : ShownRowsInOrder()) names.push_back(row->DriverNameText->GetText());
        return names;
    }
    std::vector<Tracks> LitPins() {
        std::vector<Tracks> lit;
        for (const auto& pin : Screen_().CareerMapRaceElements) {
            // The glow and the unlocked marker of a pin must switch together; reading the pins
            // checks this as well.
            EXPECT_EQ(pin->GlowImage->Owner().ActiveSelf(), pin->TrackerUnlockedImage->Owner().ActiveSelf());
            if (pin->GlowImage->Owner().ActiveSelf()) lit.push_back(pin->CareerTrack);
        }
        return lit;
    }
    std::string Status_() { return Screen_().RaceStatusText->GetText(); }
    // True only if all three buttons can be used. This is not the opposite of BarLocked: a bar
    // with some buttons locked and others free fails both, so a half-finished change of the lock
    // is noticed.
    bool BarUnlocked() {
        return Bar().HomeButton->IsInteractable() && Bar().BackButton->IsInteractable() && Bar().PlayerStatisticsButton->IsInteractable();
    }
    bool BarLocked() {
        return !Bar().HomeButton->IsInteractable() && !Bar().BackButton->IsInteractable() &&
               !Bar().PlayerStatisticsButton->IsInteractable();
    }

    // The folder is declared before the server, so it is destroyed after it and the server's data
    // stays in place until the server is gone.
    platform::testing::TemporaryFolder serverFolder;
    std::unique_ptr<server::BackendServer> server;
};

TEST_F(CareerScreen, ShownWithoutResultsItSettlesAtOnceInPointsOrderAndOffersTheRaceAfterHalfASecond) {
    LoadAt(Series::WingedCarMedium, 3);
    Career().ScoreRace(OrderWithPlayerAt(2));  // the fourth race: the player third
    ExitRace(false);
    ASSERT_TRUE(Screen_().IsShowing());
    Frames(6);  // a few frames: each step of the sequence is a frame
    // The expected names come from the ranking, with the player's tag replaced by the name that
    // the row displays.
    const std::vector<std::string> expected = [&] {
        std::vector<std::string> names;
        for (const auto& [key, points] : Career().CurrentStageData()->CareerSeriesDriversAndScore.Ranked())
            names.push_back(key == CareerModeManager::PlayerTag ? PLAYER : key);
        return names;
    }();
    EXPECT_EQ(ShownNames(), expected);
    EXPECT_EQ(ShownRowsInOrder()[2]->RankingPositionText->GetText(), "3");
    // Third place is worth 7 points and the standings started from 0. A settled row shows the bare
    // number; the size tags appear only after an animated count.
    EXPECT_EQ(ShownRowsInOrder()[2]->FinishPositionText->GetText(), "7");
    // The career was loaded at index 3 and one race was scored, so the pin for index 4 is lit and
    // the status text below counts it as race 5.
    EXPECT_EQ(LitPins(), std::vector<Tracks>{GameConstants::CareerStage[4]});
    EXPECT_FLOAT_EQ(Screen_().DotsFillImage->FillAmount(), CareerUI::THE_CLIP_DOTTED_LINE_FILL_VALUE);
    EXPECT_EQ(Status_(),
              "USA - <color=#FFFFFF>410 Wing Medium</color>     RACE <size=32><color=#FFFFFF>5</color> / <color=#FFFFFF>16</color></size>");
    EXPECT_EQ(Screen_().RaceNameText->GetText(), "410 Wing Medium");
    EXPECT_EQ(Screen_().TimesCompletedCareerText->GetText(), "Career completed 0 times.");
    // The button must still be locked here, or the wait that follows would prove nothing about the
    // delay.
    EXPECT_FALSE(Screen_().NextCareerRaceButton->IsInteractable());
    EXPECT_TRUE(RunFor(0.7f, [&] { return Screen_().NextCareerRaceButton->IsInteractable(); }));
    EXPECT_FALSE(Screen_().IsSequenceRunning());

    // Showing it again while shown changes nothing.
    Ui().CareerUIInstance->Show(true);
    EXPECT_FALSE(Screen_().IsSequenceRunning());
}

TEST_F(CareerScreen, AfterARaceThePointsCountUpTheRowsReorderAndTheFlagCrossesToTheNextCountry) {
    LoadAt(Series::MidgetCarEasy, 0);
    ExitRace(false);
    Frames(40);  // the rows show the standings before the race
    // Six races with the player last, then the seventh won: the player climbs, and the
    // next race is the first in the southern country.
    for (int race = 0; race < 6; ++race) Career().ScoreRace(OrderWithPlayerAt(8));
    // The career screen ignores a call to show it while it is already shown, so it is left for the
    // home screen first. Otherwise the rows would keep the standings from before the six races.
    Ui().ShowUI(Screen::HomeScreen);
    ExitRace(false);
    Frames(40);
    ASSERT_EQ(ShownNames().back(), PLAYER);
    // Six last places give 1 point each, so the old total is 6 and the row has to count up to 16.
    const int before = Career().CurrentStageData()->CareerSeriesDriversAndScore.PointsOf("(Player)");
    const std::vector<std::string> won = OrderWithPlayerAt(0);
    // The text for a change that is not animated contains the text for one that is, so the first
    // count includes both kinds. Subtracting the second leaves the animated changes.
    const auto flagChanges = [&] { return CountLines("Animating flag change") - CountLines("NOT Animating flag change"); };
    const int changesBefore = flagChanges();

    FinishRace(won);
    // Seven races are scored by now, so the next one is at index 7, the track in the southern
    // country.
    ASSERT_EQ(Career().GetCurrentRaceTrack(), Tracks::DownUnderSpeedway);
    EXPECT_TRUE(BarLocked()) << "the sequence locks the top bar while it plays";
    EXPECT_FALSE(Screen_().TopAreaGo->ActiveSelf());
    // The player's row counts up from its old total and shows the gain.
    CareerRankingUIElement* player = nullptr;
    // The row is looked up by name once and then kept, because its position on screen changes
    // while the sequence runs.
    for (const auto& row : Screen_().CareerPositionElements)
        if (row->DriverNameText->GetText() == PLAYER) player = row.Get();
    ASSERT_NE(player, nullptr);
    // The count has to be seen starting before its end is awaited; a row that has not begun yet
    // would pass the second wait at once.
    ASSERT_TRUE(RunFor(12.f, [&] { return player->IsAnimatingPoints(); }));
    EXPECT_EQ(player->PointDeltaText->GetText(), "<size=22>+</size>10");
    ASSERT_TRUE(RunFor(1.f, [&] { return !player->IsAnimatingPoints(); }));
    EXPECT_EQ(player->FinishPositionText->GetText(), "<size=24>" + std::to_string(before + 10) + "</size>");

    ASSERT_TRUE(RunFor(30.f, [&] { return !Screen_().IsSequenceRunning(); }));
    EXPECT_EQ(flagChanges() - changesBefore, 1);
    EXPECT_FLOAT_EQ(Screen_().AustraliaFlagGroup->Alpha(), 1.f);
    EXPECT_FLOAT_EQ(Screen_().USAFlagGroup->Alpha(), 0.f);
    EXPECT_EQ(LitPins(), std::vector<Tracks>{Tracks::DownUnderSpeedway});
    EXPECT_TRUE(Status_().starts_with("Australia - "));
    EXPECT_TRUE(BarUnlocked());
    EXPECT_TRUE(Screen_().NextCareerRaceButton->IsInteractable());
    EXPECT_FALSE(Screen_().CanAnimateResults);
    const std::vector<std::string> names = ShownNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 9u) << "every driver once";
    for (std::size_t place = 0; place < ShownRowsInOrder().size(); ++place)
        EXPECT_EQ(ShownRowsInOrder()[place]->RankingPositionText->GetText(), std::to_string(place + 1));
    // The rival's row, met first, slides below the player's, which takes the freed place.
    EXPECT_TRUE(AnyLineHas("did worse. Position changed from 8 to 9"));
    // The last rival had 12 points from six eighth places and gets 1 for coming last, which makes
    // 13. The player goes from 6 to 16 and passes only this rival, since the next one above has
    // 20, so the player's row is the eighth, at index 7.
    EXPECT_EQ(ShownNames()[7], PLAYER);
}

TEST_F(CareerScreen, AFailedSeriesShowsItsFinalTableThenThePopupAndTheSequenceStillRunsToItsEnd) {
    LoadAt(Series::NonWingedCarHard, 15);
    ExitRace(false);  // the table as it stood before the last race
    Frames(40);
    // The order is kept from before the race, because failing the series rewrites the standings
    // and their stored order.
    const std::vector<std::string> order = OrderWithPlayerAt(3);
    FinishRace(order);
    // The player came fourth with 5 points, behind rivals with 10, 8 and 7, so the series is lost.
    ASSERT_EQ(Career().CurrentCareerStatus(), Status::FailedSeries);
    ASSERT_TRUE(RunFor(30.f, [&] { return Ui().CurrentUIScreen() == Screen::FailedCareerSeriesWarningScreen; }));
    EXPECT_FALSE(Screen_().IsShowing());
    // The popup appears before the sequence is over. Its last steps, which clear the results flag
    // and put the status back to InRaces, must run although the career screen is hidden.
    ASSERT_TRUE(RunFor(1.f, [&] { return !Screen_().IsSequenceRunning(); }));
    EXPECT_FALSE(Screen_().CanAnimateResults) << "the sequence ended although its screen was hidden";
    EXPECT_FALSE(Bar().HomeButton->IsInteractable()) << "the popup keeps the bar locked";
    EXPECT_EQ(Career().CurrentCareerStatus(), Status::InRaces);

    // The rows showed the ended series' final table, led by its winner.
    EXPECT_EQ(ShownNames().front(), order.front());
    // The manager already holds the repeated series with everyone on 0, so the 10 shows that the
    // rows still carry the final table of the ended one.
    EXPECT_EQ(ShownRowsInOrder().front()->FinishPositionText->GetText(), "<size=24>10</size>");

    // Closing the popup shows the repeated series at its first race, settled.
    TapAt({20.f, 200.f});
    ASSERT_TRUE(Screen_().IsShowing());
    Frames(40);
    EXPECT_TRUE(Status_().find("RACE <size=32><color=#FFFFFF>1</color>") != std::string::npos) << Status_();
    for (CareerRankingUIElement* row : ShownRowsInOrder()) EXPECT_EQ(row->FinishPositionText->GetText(), "0");
    // Everyone is on 0, so the stored order decides. A fresh series would list the player first;
    // here the winner of the last race leads.
    EXPECT_EQ(ShownNames().front(), order.front()) << "the repeat keeps the last race's order";
}

TEST_F(CareerScreen, AWonSeriesShowsTheBannerUntilClosedAndThenTheNextSeries) {
    // The banner can be left by its own button or by the home button of the top bar. Both ways
    // must hide it with its fireworks and put the status back to InRaces, but only the first stays
    // on the career screen.
    for (bool closeWithButton : {true, false}) {
        LoadAt(Series::MidgetCarHard, 15);
        ExitRace(false);
        Frames(40);
        FinishRace(OrderWithPlayerAt(0));
        ASSERT_EQ(Career().CurrentCareerStatus(), Status::CompletedSeries);
        ASSERT_TRUE(RunFor(30.f, [&] { return Screen_().CompletedCareerSeriesGo->ActiveSelf(); }));
        EXPECT_TRUE(Screen_().FireworksParentGo->ActiveSelf());
        // The close button comes later than the banner, so it must be hidden at first and appear
        // within the wait below.
        EXPECT_FALSE(Screen_().CompletedCareerCloseButton->Owner().ActiveSelf());
        ASSERT_TRUE(RunFor(3.5f, [&] { return Screen_().CompletedCareerCloseButton->Owner().ActiveInHierarchy(); }));
        if (closeWithButton) {
            Frames(2);
            Tap(Screen_().CompletedCareerCloseButton->Owner());
            EXPECT_TRUE(Screen_().IsShowing());
        } else {
            Tap(Bar().HomeButton->Owner());
            EXPECT_FALSE(Screen_().IsShowing());
        }
        EXPECT_FALSE(Screen_().CompletedCareerSeriesGo->ActiveSelf()) << closeWithButton;
        EXPECT_FALSE(Screen_().FireworksParentGo->ActiveSelf());
        EXPECT_EQ(Career().CurrentCareerStatus(), Status::InRaces) << closeWithButton;
        if (closeWithButton) {
            Frames(40);
            // Winning MidgetCarHard leads to the Insane series of the same class, starting at its
            // first race.
            EXPECT_EQ(Screen_().RaceNameText->GetText(), "Midgets Insane");
            EXPECT_TRUE(Status_().find("RACE <size=32><color=#FFFFFF>1</color>") != std::string::npos) << Status_();
        }
        // Leaving the career screen makes the second pass show it anew; while it stays shown,
        // another call to show it does nothing.
        Ui().ShowUI(Screen::HomeScreen);
    }
}

TEST_F(CareerScreen, ACompletedCareerOffersOnlyTheRestartWhichStartsTheInsaneSeries) {
    // Races have the indices 0 to 15, so a stored index of 16 in the last series stands for a
    // finished career with no race left to offer. The separate count gives the number of completed
    // careers.
    Career().ParseCareerPlayerData(
        {{std::string(CareerModeManager::CompletedCareerModeKey), "1"},
         {std::string(CareerModeManager::CareerStatusDataKey), R"j({"SeriesId":"BBModifiedCarInsane","RaceSeriesIndex":"16"})j"}});
    ExitRace(false);
    Frames(5);
    EXPECT_EQ(Status_(), "You've completed career mode!");
    EXPECT_TRUE(LitPins().empty());
    EXPECT_FALSE(Screen_().NextCareerRaceButton->Owner().ActiveSelf());
    ASSERT_TRUE(Screen_().RestartCareerButton->Owner().ActiveSelf());
    EXPECT_EQ(Screen_().TimesCompletedCareerText->GetText(), "Career completed 1 time.");

    Tap(Screen_().RestartCareerButton->Owner());
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::RestartCareerModeScreen);
    // The restart button only opens a question; the career is reset when it is answered with yes.
    Tap(Ui().GenericWarningUIInstance->YesButton->Owner());
    ASSERT_EQ(Ui().CurrentUIScreen(), Screen::CareerScreen);
    Frames(40);
    EXPECT_TRUE(Screen_().NextCareerRaceButton->Owner().ActiveSelf());
    EXPECT_FALSE(Screen_().RestartCareerButton->Owner().ActiveSelf());
    // With one completed career on record, the restart begins at the Insane series and not at
    // MidgetCarEasy.
    EXPECT_EQ(Screen_().RaceNameText->GetText(), "Midgets Insane");
    EXPECT_EQ(LitPins(), std::vector<Tracks>{Tracks::CushinPushin});
}

TEST_F(CareerScreen, UntilTheCareerIsLoadedItShowsTheSpinnerAndOffersNoRace) {
    Career().SetCareerLoaded(false);  // as before the login has read it
    ExitRace(false);
    Frames(30);
    EXPECT_TRUE(Screen_().TimerBgImage->Owner().ActiveSelf());
    EXPECT_FALSE(Screen_().NextCareerRaceButton->IsInteractable());
    EXPECT_TRUE(ShownRowsInOrder().empty());
    // The career arrives while the screen is already open. The screen has to notice this by
    // itself, as it is not shown a second time.
    LoadAt(Series::MidgetCarEasy, 0);
    ASSERT_TRUE(RunFor(1.f, [&] { return Screen_().NextCareerRaceButton->IsInteractable(); }));
    EXPECT_FALSE(Screen_().TimerBgImage->Owner().ActiveSelf());
    // All are on 0 in a fresh series, and the player is stored first, so the player's row leads.
    EXPECT_EQ(ShownNames().front(), PLAYER);
}

class CareerScreenPictures : public CareerScreen, public ::testing::WithParamInterface<platform::IVec2> {
protected:
    // The screen size comes from the test parameter and must reach the base fixture before the
    // game boots.
    CareerScreenPictures() : CareerScreen(GetParam()) {}
};

TEST_P(CareerScreenPictures, TheLongestTextsFitAndNothingLeavesTheScreen) {
    REQUIRE_GL();
    // The longest series name, in the southern country, with the longest drivers.
    LoadAt(Series::BBModifiedCarInsane, 6);
    // Scoring the race at index 6 moves the career to index 7, the southern track, and the win
    // puts the player in the first row.
    Career().ScoreRace(OrderWithPlayerAt(0));
    ExitRace(false);
    Frames(40);
    ExpectReadable(RootOf(Screen_()));
    const std::vector<unsigned char> rgba = Render();
    Save(rgba, "career");
    // Without pixels the test ends here, so neither the rows' positions nor the banner are
    // checked.
    if (rgba.empty()) return;
    // The rows sit inside the standings panel, the player's on its yellow plate.
    const platform::CanvasRect panel = platform::RectOf(Get(RootOf(Screen_()), "Content/Holder/Frame/Standings"))->Rect();
    for (CareerRankingUIElement* row : ShownRowsInOrder()) {
        const platform::CanvasRect box = platform::RectOf(row->Owner())->Rect();
        EXPECT_GE(box.min.y, panel.min.y);
        EXPECT_LE(box.max.x, panel.max.x);
    }
    CareerRankingUIElement* first = ShownRowsInOrder().front();
    const platform::CanvasRect plate = platform::RectOf(first->Owner())->Rect();
    // The sample is taken halfway across the row and 3 units in from its edge, where the plate
    // should show.
    const std::array<int, 3> yellow = At(rgba, {plate.min.x + plate.Width() * 0.5f, plate.min.y + 3.f});
    EXPECT_GT(yellow[0], 200);
    EXPECT_GT(yellow[1], 170);
    // A white plate would pass the red and green limits, so the low blue value is what tells
    // yellow apart.
    EXPECT_LT(yellow[2], 120);

    // The banner and its button over the same screen.
    Screen_().CompletedCareerSeriesGo->SetActive(true);
    Screen_().CompletedCareerCloseButton->Owner().SetActive(true);
    Screen_().FireworksParentGo->SetActive(true);
    Frames(20);
    ExpectReadable(RootOf(Screen_()));
    Save(Render(), "career-banner");
}

// The three sizes cover width to height ratios of about 1.78, 2.17 and 1.33, so the layout is
// tested on a wide, a very wide and a nearly square screen.
INSTANTIATE_TEST_SUITE_P(Shapes, CareerScreenPictures,
                         ::testing::Values(platform::IVec2{1280, 720}, platform::IVec2{2436, 1125}, platform::IVec2{1024, 768}));

}  // namespace
