// The leaderboards screen against a real backend on loopback: boards of other players'
// laps and points, the player's own row highlighted or pinned, the glide to it, an empty
// board, and quick tab changes that must not mix two classes in one list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../online/BackendFixture.h"
#include "../../platform/render/RenderTestSupport.h"
#include "../race/ScreenPictures.h"
#include "core/ApplicationManager.h"
#include "online/LeaderboardManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "protocol/BackendApi.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/shell/AutoScrollDown.h"
#include "ui/shell/LeaderboardEntryUI.h"
#include "ui/shell/LeaderboardsUI.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using Mode = LeaderboardsUI::LeaderboardsUIMode;

// The helpers build on each other in a fixed order. After BootAndLogIn, Rivals and Mine fill the
// boards on the server, Open shows the screen, Drawn waits for the replies and the glide, and
// Shown then gives the rows to check. Calling Shown before Drawn would look at a list still
// waiting for its data.
class LeaderboardsScreen : public BackendFixture {
protected:
    // A rival's account comes from its place in the list, not from its name: the first logs in as
    // "rival-0". A second call of Rivals in one test would therefore write to the same accounts
    // again.
    struct Rival {
        std::string name;
        std::vector<protocol::StatisticValue> statistics;
    };

    /// Other players on the same server, through one client of their own, a few at a time
    /// (the server keeps a small pool of connections): each logs in, sets its name (none
    /// when empty) and sends its statistics.
    void Rivals(const std::vector<Rival>& rivals) {
        // With 100 rivals this makes 25 rounds. With five, the first round covers indexes 0 to 3
        // and the second only index 4, because the end is cut to the list's size.
        constexpr std::size_t AT_ONCE = 4;
        platform::BackendClient other(World());
        other.Configure({server->Url()});
        for (std::size_t first = 0; first < rivals.size(); first += AT_ONCE) {
            const std::size_t last = std::min(rivals.size(), first + AT_ONCE);
            // Login replies may come in any order, so each one writes to the slot of its own
            // rival, counted from the start of the round: rival 5 of the round starting at 4 uses
            // slot 1.
            std::vector<std::string> tickets(last - first);
            // Both counters run through the logins and the writes of one round. Four rivals with a
            // name and statistics reach 4 after the logins and 12 after the writes.
            std::size_t answers = 0, expected = 0;
            for (std::size_t i = first; i < last; ++i) {
                protocol::LoginWithDeviceIdRequest login;
                login.deviceId = "rival-" + std::to_string(i);
                ++expected;
                other.Call(
                    std::string(protocol::Call::LOGIN_WITH_DEVICE_ID), login, platform::BackendCallKind::Read,
                    [&, i](const platform::BackendResult& result) {
                        // A failed assertion leaves only this callback, not Rivals. The answer
                        // then goes uncounted, so the Pump below cannot reach its condition, and
                        // its own assertion ends the helper.
                        ASSERT_TRUE(result.ok) << result.error.GenerateErrorReport();
                        tickets[i - first] = result.data.get<protocol::LoginResult>().sessionTicket;
                        ++answers;
                    },
                    false);
            }
            // Every ticket of the round must be there before the writes begin, since the next loop
            // reads them without checking.
            ASSERT_TRUE(Pump([&] { return answers == expected; }, 60.f, &other));
            for (std::size_t i = first; i < last; ++i) {
                // One client speaks for all the rivals, so the ticket is changed just before a
                // rival's own calls are made. Moving this line below them would tie the writes to
                // another account.
                other.SetSessionTicket(tickets[i - first]);
                const auto write = [&](std::string_view call, const protocol::Json& body) {
                    ++expected;
                    other.Call(std::string(call), body, platform::BackendCallKind::Write, [&](const platform::BackendResult& result) {
                        // Unlike the login, a refused write is reported but still counted, so the
                        // round goes on to its end instead of waiting for an answer that has
                        // already come.
                        EXPECT_TRUE(result.ok) << result.error.GenerateErrorReport();
                        ++answers;
                    });
                };
                // A rival with an empty name never sends a rename, which leaves the account
                // without a display name. The rank board test uses this for its nameless player.
                if (!rivals[i].name.empty()) write(protocol::Call::UPDATE_DISPLAY_NAME, protocol::UpdateDisplayNameRequest{rivals[i].name});
                if (!rivals[i].statistics.empty())
                    write(protocol::Call::UPDATE_STATISTICS, protocol::UpdateStatisticsRequest{rivals[i].statistics});
            }
            // The round ends only when the client has nothing pending. The callbacks hold
            // references to this round's local variables, so none may still be waiting when the
            // loop moves on.
            ASSERT_TRUE(Pump([&] { return answers == expected && other.PendingCount() == 0; }, 60.f, &other));
        }
    }

    // The board's name and the whole-number time come from the game's own LeaderboardManager, so
    // the laps land on the boards the screen reads and in the unit it expects.
    static protocol::StatisticValue Lap(Tracks track, CarTypes car, float seconds) {
        return {LeaderboardManager::GetLeaderboardName(car, track), LeaderboardManager::ConvertTimeToInt(seconds)};
    }
    static protocol::StatisticValue Points(int points) { return {std::string(protocol::RANK_STATISTIC), points}; }

    /// The player's own statistics, through the game's backend front.
    void Mine(const std::vector<protocol::StatisticValue>& statistics) {
        // This is set only on success. After an error the failure is recorded with its message,
        // and the wait below then fails as well.
        bool done = false;
        std::vector<PlayFabManager::StatisticValue> values;
        for (const protocol::StatisticValue& statistic : statistics) values.push_back({statistic.name, statistic.value});
        Backend().UpdatePlayerStatistics(
            values, [&] { done = true; }, [&](const PlayFabManager::PlayFabError& error) { ADD_FAILURE() << error.ErrorMessage; });
        ASSERT_TRUE(Pump([&] { return done; }));
    }

    // These three accessors follow the live objects on each call and check no pointer, so they may
    // be used only once the game's screens exist.
    LeaderboardsUI& Boards() { return *UIManager::Instance()->LeaderboardsUInstance; }
    AutoScrollDown& Scroller() { return *Boards().LeaderboardsAutoScrollRef; }
    platform::ScrollView& Scroll() { return *Scroller().ScrollViewRef; }

    /// Opens the board as the track screen does.
    void Open(Mode mode) {
        UIManager& ui = *UIManager::Instance();
        // The track screen is shown first so that ShowPreviousScreen has a screen to go back to.
        // The mode is set before the board is shown, because showing it already starts the
        // reading.
        ui.ShowUI(UIManager::UIScreen::TrackSelection);
        ui.TrackSelectionUIInstance->SetCurrentUIMode(TrackSelectionUI::TrackSelectionUIMode::Leaderboards);
        Boards().SetCurrentUIMode(mode);
        ui.ShowUI(UIManager::UIScreen::LeaderboardsScreen);
    }
    /// Frames until every read has been answered and the glide has ended.
    void Drawn() {
        ASSERT_TRUE(Settle());
        // Both conditions are needed. An idle client may still have a glide under way, and a
        // resting list may still be waiting for the reply that fills it.
        ASSERT_TRUE(Pump([&] { return !Boards().ScrollRoutine().IsRunning() && Client().PendingCount() == 0; }));
        Run(FRAME, FRAME);
    }

    // Rows are kept and reused between boards, so inactive ones are left out here. Sorting by
    // position makes index 0 the leader, and the player in 43rd place is found at index 42.
    std::vector<LeaderboardEntryUI*> Shown() {
        std::vector<LeaderboardEntryUI*> rows;
        for (const auto& entry : Boards().Entries())
            if (entry && entry->Owner().ActiveSelf()) rows.push_back(entry.Get());
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Position() < b->Position(); });
        return rows;
    }
    // A missing text and one whose own object is switched off both read "(hidden)". A hidden
    // parent is not noticed.
    static std::string TextOf(const platform::Handle<platform::Text>& text) {
        return text && text->Owner().ActiveSelf() ? text->GetText() : std::string("(hidden)");
    }
    // The highlight is the background image's enabled flag. The row's object stays active either
    // way.
    static bool Highlighted(const LeaderboardEntryUI& row) { return row.BackgroundImage->Enabled(); }
    // The pinned row is an object of its own and not one of Entries, so Shown never counts it.
    bool Pinned() { return Boards().PlayerStaticEntry->Owner().ActiveSelf(); }
    std::string Me() { return Preferences().Prefs.Settings.PlayerName; }
};

TEST_F(LeaderboardsScreen, AHundredRowsWithThePlayerPinnedBelowThenGlidingToThePlayersRowOnceInTheTopHundred) {
    std::vector<Rival> rivals;
    // The laps run from 20.00 to 20.99 in steps of a hundredth, so each rival's index is also its
    // place less one. The player's 40 seconds then come 101st, just outside the list.
    for (int i = 0; i < 100; ++i)
        rivals.push_back({"Rival " + std::to_string(i), {Lap(Tracks::CushinPushin, CarTypes::WingedCar, 20.f + 0.01f * i)}});
    BootAndLogIn();
    Rivals(rivals);
    Mine({Lap(Tracks::CushinPushin, CarTypes::WingedCar, 40.f)});

    Open(Mode::BestTimes);
    EXPECT_TRUE(Boards().WingedLeaderboardsTab->IsOn()) << "showing switches the winged tab on, which reads its board";
    EXPECT_TRUE(Boards().LeaderboardsStatusBg->ActiveSelf()) << "the status shows while the board is read";
    Drawn();
    EXPECT_FALSE(Boards().LeaderboardsStatusBg->ActiveSelf());
    std::vector<LeaderboardEntryUI*> rows = Shown();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(TextOf(rows[0]->PositionText), "1");
    EXPECT_EQ(TextOf(rows[0]->NameText), "Rival 0");
    EXPECT_EQ(TextOf(rows[0]->TimeText), "20.000");
    EXPECT_EQ(TextOf(rows[0]->TimeDifferenceText), "-") << "the first row has no gap";
    EXPECT_EQ(TextOf(rows[1]->TimeDifferenceText), "+0.010");
    EXPECT_EQ(TextOf(rows[99]->PositionText), "100");
    EXPECT_EQ(TextOf(rows[5]->RankText), "(hidden)") << "a lap row shows no rank column";
    // The player's own lap is not among these hundred, so no row in the list may carry the
    // highlight.
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](auto* row) { return Highlighted(*row); }));
    // The text colours alternate by row: odd indexes take the alternate colour and even ones the
    // default.
    EXPECT_EQ(rows[1]->NameText->GetColor(), GameConstants::LIST_RESULTS_ALTERNATE_TEXT_COLOUR);
    EXPECT_EQ(rows[2]->NameText->GetColor(), GameConstants::LIST_RESULTS_DEFAULT_TEXT_COLOUR);

    // The 101st lap: the pinned row below the list, and the list left at its top.
    ASSERT_TRUE(Pinned());
    const LeaderboardEntryUI& pinned = *Boards().PlayerStaticEntry;
    EXPECT_EQ(TextOf(pinned.PositionText), "101");
    EXPECT_EQ(TextOf(pinned.NameText), Me());
    EXPECT_EQ(TextOf(pinned.TimeText), "40.000");
    // The gap is measured to the leader, 40.000 - 20.000. Measured to the last listed lap of 20.99
    // it would read 19.010.
    EXPECT_EQ(TextOf(pinned.TimeDifferenceText), "+20.000");
    EXPECT_TRUE(Highlighted(pinned));
    EXPECT_FLOAT_EQ(Scroll().VerticalNormalizedPosition(), 1.f);
    EXPECT_TRUE(Scroll().Enabled()) << "the player scrolls again once the glide is over";
    EXPECT_GT(Scroll().Range(), 100.f * 40.f) << "the content holds all hundred rows";

    // A faster lap puts the player 43rd: highlighted in the list, nothing pinned, and the
    // list glides there a little further every frame instead of jumping.
    Mine({Lap(Tracks::CushinPushin, CarTypes::WingedCar, 20.415f)});
    // The number of row objects is noted before the second read, to show later that no new ones
    // were made.
    const std::size_t made = Boards().Entries().size();
    // The winged tab is already on, so going through another tab makes the next line a real
    // change, which reads the winged board again with the new lap.
    Boards().NonWingedLeaderboardsTab->SetIsOn(true);
    Boards().WingedLeaderboardsTab->SetIsOn(true);
    ASSERT_TRUE(Pump([&] { return Boards().ScrollRoutine().IsRunning(); })) << "the winged board arrives";
    EXPECT_FALSE(Scroll().Enabled()) << "the player cannot scroll while the list glides";
    std::vector<float> glide;
    ASSERT_TRUE(Pump([&] {
        // One sample is taken each time Pump asks its condition, the last of them when the glide
        // has just ended.
        glide.push_back(Scroll().VerticalNormalizedPosition());
        return !Boards().ScrollRoutine().IsRunning();
    }));
    EXPECT_TRUE(Scroll().Enabled());
    // 1 is the top of the list and 0 the bottom. The lap of 20.415 falls between rivals 41 (20.41)
    // and 42 (20.42), so 42 players are ahead and the target is 1 - 0.43 = 0.57.
    const float target = 1.f - 43.f / 100.f;  // row 43 of 100
    EXPECT_NEAR(Scroll().VerticalNormalizedPosition(), target, 1e-4f);
    // Read backwards, the samples must rise or stay equal, which means that no frame moved the
    // list back up.
    EXPECT_TRUE(std::is_sorted(glide.rbegin(), glide.rend())) << "the glide only ever moves down";
    // Only samples strictly between 0.58 and 0.999 count, so frames spent at the start or the end
    // do not. A jump would give none.
    const auto between = std::count_if(glide.begin(), glide.end(), [&](float at) { return at < 0.999f && at > target + 0.01f; });
    EXPECT_GE(between, 5) << "the glide passes through several frames on its way";

    rows = Shown();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(Boards().Entries().size(), made) << "the second board reuses the rows of the first";
    EXPECT_FALSE(Pinned());
    EXPECT_EQ(TextOf(rows[42]->NameText), Me());
    EXPECT_EQ(TextOf(rows[42]->PositionText), "43");
    EXPECT_TRUE(Highlighted(*rows[42]));
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto* row) { return Highlighted(*row); }), 1);

    // And the player drags the list as any list.
    const float before = Scroll().Offset();
    Scroll().OnBeginDrag({});
    platform::PointerEvent drag;
    drag.delta = {0.f, 300.f};
    Scroll().OnDrag(drag);
    Scroll().OnEndDrag({});
    EXPECT_GT(Scroll().Offset(), before);

    // A phone, a wide phone and a tablet.
    if (std::string why; platform::testing::SharedGlWindow(why))
        for (const platform::IVec2 size : {platform::IVec2{1280, 720}, platform::IVec2{2400, 1080}, platform::IVec2{1024, 768}}) {
            screen_pictures::SetScreen(World(), size);
            // The list goes back to the top for each size because rows 0 and 5 are measured below
            // and must be inside the viewport. The frame after it runs before anything is
            // measured.
            Scroll().SetVerticalNormalizedPosition(1.f);
            Run(FRAME, FRAME);
            platform::SceneObject& root = Boards().MainBackgroundButton->Owner();
            const platform::Vec2 canvas = screen_pictures::CanvasSizeOf(root);
            const std::string where = "board at " + std::to_string(size.x) + "x" + std::to_string(size.y);
            // The list's rows out of sight lie beyond the screen by design: only those in the viewport are checked.
            for (platform::SceneObject* part : {&Boards().LeaderboardTitleText->Owner(), Boards().LeaderboardTabs.Get(),
                                                Boards().LeaderboardBestTimesHeader.Get(), &rows[0]->Owner(), &rows[5]->Owner()})
                screen_pictures::ExpectReadable(*part, canvas, where);
            screen_pictures::Save(screen_pictures::Render(World(), size), size, "leaderboards-best-laps");
        }
}

// Three winged laps against two midget laps let the row count alone tell what was drawn: 3 for the
// first class, 2 for the second and 5 if they were mixed.
TEST_F(LeaderboardsScreen, QuickTabChangesDrawOnlyTheLastClassAndNamesLiterally) {
    BootAndLogIn();
    Rivals({{"Wing One", {Lap(Tracks::CushinPushin, CarTypes::WingedCar, 15.f)}},
            {"Wing Two", {Lap(Tracks::CushinPushin, CarTypes::WingedCar, 15.5f)}},
            {"Wing Three", {Lap(Tracks::CushinPushin, CarTypes::WingedCar, 16.f)}},
            {"<b>Midge</b>", {Lap(Tracks::CushinPushin, CarTypes::MidgetCar, 18.f)}},
            {"Midge Two", {Lap(Tracks::CushinPushin, CarTypes::MidgetCar, 18.5f)}}});
    Open(Mode::BestTimes);
    // Before the winged reply is in, the player taps the midget tab.
    Boards().MidgetLeaderboardsTab->SetIsOn(true);
    EXPECT_FALSE(Boards().WingedLeaderboardsTab->IsOn()) << "the tabs are one group";
    Drawn();
    const std::vector<LeaderboardEntryUI*> rows = Shown();
    ASSERT_EQ(rows.size(), 2u) << "the superseded winged reply draws nothing";
    EXPECT_EQ(TextOf(rows[0]->NameText), "<b>Midge</b>");
    EXPECT_TRUE(rows[0]->NameText->Literal()) << "another player's name is drawn as typed";
    EXPECT_EQ(TextOf(rows[1]->NameText), "Midge Two");
    EXPECT_EQ(TextOf(rows[1]->TimeDifferenceText), "+0.500");

    // The tabs may all be off, and hiding turns the winged one off so the next visit reads again.
    Boards().MidgetLeaderboardsTab->SetIsOn(false);
    EXPECT_EQ(Shown().size(), 2u) << "switching a tab off reads nothing";
    // Leaving works as a player's way back, to the track screen that Open showed first.
    UIManager::Instance()->ShowPreviousScreen();
    EXPECT_FALSE(Boards().WingedLeaderboardsTab->IsOn());
    UIManager::Instance()->ShowUI(UIManager::UIScreen::LeaderboardsScreen);
    Drawn();
    // Three rows show that the winged board was read anew on the second visit and that the two
    // midget rows are gone.
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_EQ(TextOf(Shown()[0]->NameText), "Wing One");
}

// Nobody here sends a lap, so the best times board is empty while the rank board holds four
// players: 620, 500, 480 and the local player's 450.
TEST_F(LeaderboardsScreen, AnEmptyBoardSaysSoAndTheRankBoardSetsTheLocalPoints) {
    BootAndLogIn();
    Rivals({{"Top Gun", {Points(620)}}, {"Middle", {Points(500)}}, {"", {Points(480)}}});
    Mine({Points(450)});

    Open(Mode::BestTimes);
    Drawn();
    EXPECT_TRUE(Boards().NoLeaderboardsAvailableText->Owner().ActiveSelf()) << "nobody has a lap on this board";
    EXPECT_FALSE(Boards().LeaderboardsStatusBg->ActiveSelf());
    EXPECT_FALSE(Boards().LeaderboardBestTimesHeader->ActiveSelf());
    EXPECT_FALSE(Boards().LeaderboardTitleText->Owner().ActiveSelf());
    EXPECT_FALSE(Boards().TrackIconImage->Owner().ActiveSelf());
    EXPECT_FALSE(Scroller().ContentArea->ActiveSelf());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Pinned());

    UIManager::Instance()->ShowPreviousScreen();
    // The local points are cleared first, so the 450 checked at the end must have been set after
    // this line.
    ApplicationManager::Instance()->MultiPlayerXp = 0;
    Open(Mode::PlayerMPRank);
    EXPECT_FALSE(Boards().LeaderboardTabs->ActiveSelf()) << "the rank board has no class tabs";
    Drawn();
    EXPECT_FALSE(Boards().NoLeaderboardsAvailableText->Owner().ActiveSelf());
    EXPECT_TRUE(Boards().LeaderboardPlayerRankHeader->ActiveSelf());
    EXPECT_EQ(Boards().LeaderboardTitleText->GetText(), "Player Rank");
    const std::vector<LeaderboardEntryUI*> rows = Shown();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(TextOf(rows[0]->RankText), "620");
    EXPECT_EQ(TextOf(rows[0]->RankDifferenceText), "-");
    // The rank gap is the row's points less the leader's, 500 - 620 = -120, so it is negative
    // where a lap's gap is positive.
    EXPECT_EQ(TextOf(rows[1]->RankDifferenceText), "-120");
    EXPECT_EQ(TextOf(rows[2]->NameText), " - ") << "a player without a name";
    EXPECT_EQ(TextOf(rows[3]->NameText), Me());
    EXPECT_TRUE(Highlighted(*rows[3]));
    // This is the reverse of a lap row: here the time column is hidden and the rank column filled.
    EXPECT_EQ(TextOf(rows[3]->TimeText), "(hidden)");
    EXPECT_FALSE(Pinned());
    EXPECT_EQ(ApplicationManager::Instance()->MultiPlayerXp, 450) << "the own rank row sets the local points";
}

}  // namespace
