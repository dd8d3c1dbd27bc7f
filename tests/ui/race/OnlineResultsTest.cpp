// The results screen's online panel over a real room service on loopback: the game's room
// manager for the local player, bare room clients for the other players, and a track whose
// AI cars stand in for their cars.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../../online/LoopbackRooms.h"
#include "../../platform/render/RenderTestSupport.h"
#include "RaceScreensFixture.h"
#include "ScreenPictures.h"
#include "core/PlayerStatisticsManager.h"
#include "online/LeaderboardManager.h"
#include "online/MultiPlayerResultElement.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/KALDStatistics.h"
#include "ui/race/EndOfGameUI.h"

namespace {

using Status = MultiPlayerResultElement::CurrentPlayerStatus;

class OnlineResults : public RaceScreensFixture {
protected:
    ~OnlineResults() override { World().Quit(); }

    bool Await(const std::function<bool()>& done) {
        return rooms.Settle([&] {
            Run(FRAME, FRAME);
            return done();
        });
    }
    void Wait(float seconds) {
        const float end = World().GetTime().time + seconds;
        Await([&] { return World().GetTime().time >= end; });
    }
    PhotonManager& Rooms() { return *PhotonManager::Instance(); }
    EndOfGameUI& Results() { return *Ui().EndOfGameUIInstance; }

    /// The room player of that nick name as the local client sees it, once `key` has arrived.
    std::optional<platform::RoomPlayer> Seen(const std::string& name, std::string_view key) {
        for (const platform::RoomPlayer& player : Rooms().PlayerList())
            if (player.nickName == name && player.properties.count(std::string(key))) return player;
        return std::nullopt;
    }
    void Register(const std::string& name) {
        std::optional<platform::RoomPlayer> player;
        ASSERT_TRUE(Await([&] { return (player = Seen(name, "TRT")).has_value(); })) << name;
        Results().AddMultiplayerRaceResult(*player);
    }
    MultiPlayerResultElement& Row(std::size_t i) { return *Results().MultiPlayerResultElements[i]; }
    std::vector<std::string> Column(std::size_t rows, platform::Handle<platform::Text> MultiPlayerResultElement::*text) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < rows; ++i) cells.push_back((Row(i).*text)->GetText());
        return cells;
    }

    LoopbackRooms rooms;
};

// Five finish and one leaves early, in a ranked race: the pending texts, the points for each
// place, the vote, the places kept after the vote empties the standings, and the count-up.
TEST_F(OnlineResults, ARankedRaceShowsEachPlacesPointsOpensTheVoteAndCountsTheNewPointsUp) {
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 4));
    // The race is online from its start on, so that it counts for rank points.
    preferences.SetRaceMode(RaceType::MultiPlayer);
    application.SetCurrentRaceMode(RaceType::MultiPlayer);
    application.MultiPlayerXp = 20;
    ASSERT_TRUE(RunToTheStart());
    Run(0.1f);  // the cars hear the start at their next step
    ASSERT_TRUE(PlayerAPI::Instance()->IsCurrentRaceMpRanked());

    ASSERT_TRUE(rooms.Connect(Rooms(), PLAYER));
    Rooms().CreateRoom("", "", Tracks::VXM, GameConstants::CarTypes::WingedCar, GameConstants::DayNight::Day, 5, 15);
    ASSERT_TRUE(Await([&] { return Rooms().InRoom(); }));
    const std::string room = Rooms().CurrentRaceRoom().ID;
    // The AI cars drive for the other players: they carry their nick names.
    const std::vector<std::pair<std::string, int>> others = {{"Ada", 57}, {"Ben", 40}, {"Cy", 33}, {"<b>Dee</b>", 12}};
    int car = 0;
    for (const auto& handle : KALDStatistics::Instance()->GetAllDriversList())
        if (!handle->Owner().GetComponent<PlayerAPI>()) handle->SetDriverName(others[static_cast<std::size_t>(car++)].first);
    ASSERT_EQ(car, 4);
    float time = 100.f;
    std::map<std::string, LoopbackRooms::Peer*> peers;
    for (const auto& [name, points] : others) {
        LoopbackRooms::Peer& peer = rooms.AddPeerInRoom(name, room);
        peer.client.SetLocalProperties({{"MPXP", std::int32_t{points}}, {"TRT", time}, {"BLT", time / 5.f}, {"WTR", false}});
        peers[name] = &peer;
        time += name == "Ben" ? 2.f : 1.f;  // the local player finishes third, at 102
    }
    LoopbackRooms::Peer& eve = rooms.AddPeerInRoom("Eve", room);
    eve.client.SetLocalProperties({{"MPXP", std::int32_t{0}}});
    Rooms().SetTotalRaceTime(102.f);
    Rooms().SetBestLapTime(20.f);
    ASSERT_TRUE(Await([&] { return Seen("Eve", "MPXP").has_value(); }));

    const int lapsBefore = PlayerStatisticsManager::Instance()->GetTotalLapsDone(false, {}, false, {});
    Ui().ShowUI(Screen::EndOfGame);
    EndOfGameUI& results = Results();
    ASSERT_TRUE(results.MultiPlayerEndOfRaceBgGo->ActiveSelf());
    EXPECT_FALSE(results.RestartGameButton->IsInteractable());
    EXPECT_EQ(results.RestartGameButtonText->GetText(), "VOTE RESTART");

    // Two have finished; the others still race; one leaves before finishing.
    Register("Ada");
    Register("Ben");
    eve.client.LeaveRoom();
    ASSERT_TRUE(Await([&] { return results.MultiplayerDidNotFinishPlayers().size() == 1u; }));
    Wait(EndOfGameUI::MULTIPLAYER_REFRESH_INTERVAL + FRAME);
    // Finished first by time, then the cars still racing, then the leaver. The local
    // player's own finish may have come back from the room already.
    EXPECT_EQ(Row(0).DriverNameText->GetText(), "Ada");
    EXPECT_EQ(Row(0).RankText->GetText(), "57 ...");
    EXPECT_EQ(Row(1).RankText->GetText(), "40 ...");
    for (std::size_t i = results.MultiplayerFinishedPlayers().size(); i < 5u; ++i) {
        EXPECT_NE(Row(i).DriverNameText->GetText().find(" in race"), std::string::npos) << i;
        EXPECT_FLOAT_EQ(Row(i).GroupInstance->Alpha(), MultiPlayerResultElement::IN_RACE_ALPHA);
        EXPECT_FALSE(Row(i).StatusIcon->Owner().ActiveSelf());
        EXPECT_EQ(Row(i).RankText->GetText(), "-");
        EXPECT_EQ(Row(i).TotalRaceTimeText->GetText(), "-");
    }
    EXPECT_EQ(Row(5).DriverName(), "Eve");
    EXPECT_EQ(Row(5).FinishPositionText->GetText(), "DNF");
    EXPECT_EQ(Row(5).StatusIcon->GetSprite().texture, Row(5).DisconnectedIcon.texture);
    EXPECT_FALSE(results.RestartGameButton->IsInteractable()) << "three still race";

    // Everyone in the room has finished (the local player's own finish comes back from the room too).
    Register(PLAYER);
    Register("Cy");
    Register("<b>Dee</b>");
    Wait(EndOfGameUI::MULTIPLAYER_REFRESH_INTERVAL + FRAME);
    ASSERT_EQ(results.MultiplayerFinishedPlayers().size(), 5u);
    EXPECT_EQ(Column(6, &MultiPlayerResultElement::DriverNameText),
              (std::vector<std::string>{"Ada", "Ben", PLAYER, "Cy", "<b>Dee</b>", "Eve"}));
    EXPECT_TRUE(Row(4).DriverNameText->Literal());
    EXPECT_EQ(Column(6, &MultiPlayerResultElement::FinishPositionText), (std::vector<std::string>{"1", "2", "3", "4", "5", "DNF"}));
    EXPECT_EQ(Row(2).BgImage->GetSprite().texture, results.MPPlayerRaceResultBg.texture);
    EXPECT_EQ(Row(1).BgImage->GetSprite().texture, results.MPDefaultRaceResultBg.texture);
    EXPECT_EQ(Column(6, &MultiPlayerResultElement::RankText),
              (std::vector<std::string>{"57 +3", "40 +2", "20 +1", "33 -", "12 -1", "0 -1"}));
    EXPECT_TRUE(results.IsRestartTimerRunning());
    EXPECT_TRUE(results.RestartGameButton->IsInteractable());
    EXPECT_EQ(PlayerStatisticsManager::Instance()->GetTotalLapsDone(false, {}, false, {}), lapsBefore + application.CurrentLapCount())
        << "the race counts once in the statistics";
    ASSERT_TRUE(Await([&] { return results.MainBackgroundButton->Owner().ActiveSelf(); }));
    const platform::IVec2 size{1280, 720};
    std::string noGl;
    platform::testing::SharedGlWindow(noGl);  // pictures only where the machine can draw
    screen_pictures::SetScreen(World(), size);
    Run(FRAME, FRAME);
    platform::SceneObject& root = results.MainBackgroundButton->Owner();
    screen_pictures::ExpectReadableAndSave(World(), size, root, root, "online results", "OnlineResults");

    // The local vote takes every car out of the race; the places keep their points.
    results.RestartGameButton->onClick.Raise();
    EXPECT_FALSE(results.RestartGameButton->IsInteractable());
    EXPECT_TRUE(KALDStatistics::Instance()->GetAllDriversList().empty() ||
                std::ranges::none_of(KALDStatistics::Instance()->GetAllDriversList(), [](const auto& c) { return c.Get() != nullptr; }));
    peers["Ada"]->client.SetLocalProperties({{"WTR", true}});
    peers["Cy"]->client.LeaveRoom();
    Wait(EndOfGameUI::RANK_ANIMATION_DELAY + 6 * EndOfGameUI::TIME_TAKEN_TO_DISPLAY_NEXT_PLAYER_RANK + FRAME);
    EXPECT_EQ(Column(6, &MultiPlayerResultElement::RankText), (std::vector<std::string>{"60", "42", "21", "33", "11", "0"}))
        << "each place's points added, never below zero";
    EXPECT_EQ(results.RestartGameButtonText->GetText().rfind("VOTE RESTART - ", 0), 0u) << results.RestartGameButtonText->GetText();
    EXPECT_EQ(Row(0).StatusIcon->GetSprite().texture, Row(0).RestartingIcon.texture);
    EXPECT_EQ(Row(1).StatusIcon->GetSprite().texture, Row(1).IdleIcon.texture);
    EXPECT_EQ(Row(3).StatusIcon->GetSprite().texture, Row(3).DisconnectedIcon.texture);
    EXPECT_EQ(Row(3).FinishPositionText->GetText(), "4") << "a finisher who left keeps his place";

    // Too few voted: the notice over the results, which a tap on either button closes.
    results.ShowNotEnoughPlayers(true);
    Run(FRAME, FRAME);
    screen_pictures::ExpectReadableAndSave(World(), size, *results.NotEnoughPlayersGo, root, "not enough players",
                                           "OnlineResultsNotEnoughPlayers");
    results.NotEnoughPlayersCloseButton->onClick.Raise();
    EXPECT_FALSE(results.NotEnoughPlayersGo->ActiveSelf());
}

}  // namespace

namespace {

// Three drivers do not make a ranked race. The local player is a guest here, so its own
// finish comes back only when the test registers it, after a rival's.
TEST_F(OnlineResults, AnUnrankedRaceShowsPlainPointsAddsTheRaceOnceAndALeaverOpensTheVote) {
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 2));
    ASSERT_TRUE(RunToTheStart());
    Run(0.1f);
    application.SetCurrentRaceMode(RaceType::MultiPlayer);
    ASSERT_FALSE(PlayerAPI::Instance()->IsCurrentRaceMpRanked());

    ASSERT_TRUE(rooms.Connect(Rooms(), PLAYER));
    LoopbackRooms::Peer& ada = rooms.AddPeer("Ada");
    ada.client.SetLocalProperties({{"MPXP", std::int32_t{57}}, {"TRT", 100.f}, {"BLT", 20.f}});
    ada.client.CreateRoom("VXM,WingedCar,1", "", 15, {{"S", std::int32_t{1}}}, {"S"});
    ASSERT_TRUE(rooms.Settle([&] { return ada.client.InRoom(); }));
    Rooms().Client().JoinRoom("VXM,WingedCar,1", "");
    ASSERT_TRUE(Await([&] { return Rooms().InRoom(); }));
    Rooms().SetLocalPlayerProperties({{"MPXP", std::int32_t{20}}, {"TRT", 101.f}, {"BLT", 20.f}});
    LoopbackRooms::Peer& ben = rooms.AddPeerInRoom("Ben", "VXM,WingedCar,1");
    ben.client.SetLocalProperties({{"MPXP", std::int32_t{40}}, {"TRT", 102.f}, {"BLT", 20.f}});
    LoopbackRooms::Peer& eve = rooms.AddPeerInRoom("Eve", "VXM,WingedCar,1");
    eve.client.SetLocalProperties({{"MPXP", std::int32_t{9}}});
    ASSERT_TRUE(Await([&] { return Seen("Eve", "MPXP").has_value(); }));
    int car = 0;
    for (const auto& handle : KALDStatistics::Instance()->GetAllDriversList())
        if (!handle->Owner().GetComponent<PlayerAPI>()) handle->SetDriverName(car++ == 0 ? "Ada" : "Ben");

    const int lapsBefore = PlayerStatisticsManager::Instance()->GetTotalLapsDone(false, {}, false, {});
    Ui().ShowUI(Screen::EndOfGame);
    EndOfGameUI& results = Results();
    Register("Ada");
    Wait(1.f);
    EXPECT_EQ(PlayerStatisticsManager::Instance()->GetTotalLapsDone(false, {}, false, {}), lapsBefore) << "not finished yet";
    Register(PLAYER);
    Register("Ben");
    Wait(EndOfGameUI::MULTIPLAYER_REFRESH_INTERVAL + FRAME);
    EXPECT_EQ(PlayerStatisticsManager::Instance()->GetTotalLapsDone(false, {}, false, {}), lapsBefore)
        << "Eve could still finish ahead: no place is settled";
    EXPECT_EQ(Column(3, &MultiPlayerResultElement::RankText), (std::vector<std::string>{"57", "20", "40"}));
    EXPECT_FALSE(results.IsRestartTimerRunning()) << "Eve is in the room and has not finished";
    EXPECT_FALSE(results.RestartGameButton->IsInteractable());

    eve.client.LeaveRoom();
    ASSERT_TRUE(Await([&] { return results.IsRestartTimerRunning(); }));
    EXPECT_TRUE(results.RestartGameButton->IsInteractable());
    Wait(EndOfGameUI::MULTIPLAYER_REFRESH_INTERVAL + FRAME);
    EXPECT_EQ(PlayerStatisticsManager::Instance()->GetTotalLapsDone(false, {}, false, {}), lapsBefore + application.CurrentLapCount())
        << "the race counts once, when the places are settled";
    EXPECT_EQ(Row(3).DriverName(), "Eve");
    EXPECT_EQ(Row(3).FinishPositionText->GetText(), "DNF");
    EXPECT_EQ(Row(3).RankText->GetText(), "9");
}

}  // namespace

namespace {

/// A backend front that is logged in and keeps the rank points it is sent.
class RankRecordingBackend : public PlayFabManager {
public:
    std::vector<int> rankChanges;

    bool IsClientLoggedIn() const override { return true; }
    void UpdatePlayerStatistics(const std::vector<StatisticValue>& statistics, Success, ErrorCallback) override {
        for (const StatisticValue& value : statistics) rankChanges.push_back(value.Value);
    }
};

/// Whether the local player stays on the results until everyone has finished.
class OnlineResultsWithStartsApart : public OnlineResults, public testing::WithParamInterface<bool> {};

// Each rider's race is timed from its own start. Ada's began two seconds after the local
// player's, so she reaches the line after him with the shorter time. The panel places her
// first, and the rank points and the place counted in the statistics follow the panel, not
// the order in which the two reached the line: the local player is second and gets +2,
// whether he waits for the others or leaves the results while they still race.
TEST_P(OnlineResultsWithStartsApart, ThePointsFollowThePlacesByRaceTimeNotTheOrderOfCrossingTheLine) {
    const bool leavesEarly = GetParam();
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 4));
    preferences.SetRaceMode(RaceType::MultiPlayer);
    application.SetCurrentRaceMode(RaceType::MultiPlayer);
    application.MultiPlayerXp = 20;
    ASSERT_TRUE(RunToTheStart());
    Run(0.1f);
    ASSERT_TRUE(PlayerAPI::Instance()->IsCurrentRaceMpRanked());
    // Kept across the race exit, as the game's own managers are.
    platform::SceneObject& backendObject = World().CreateObject("Backend", &World().PersistentScene());
    RankRecordingBackend& backend = backendObject.AddComponent<RankRecordingBackend>();
    backendObject.AddComponent<LeaderboardManager>();

    ASSERT_TRUE(rooms.Connect(Rooms(), PLAYER));
    Rooms().CreateRoom("", "", Tracks::VXM, GameConstants::CarTypes::WingedCar, GameConstants::DayNight::Day, 5, 15);
    ASSERT_TRUE(Await([&] { return Rooms().InRoom(); }));
    const std::string room = Rooms().CurrentRaceRoom().ID;
    const std::vector<std::tuple<std::string, int, float>> others = {
        {"Ada", 57, 101.f}, {"Ben", 40, 105.f}, {"Cy", 33, 106.f}, {"Dee", 12, 107.f}};
    std::size_t car = 0;
    for (const auto& handle : KALDStatistics::Instance()->GetAllDriversList())
        if (!handle->Owner().GetComponent<PlayerAPI>()) handle->SetDriverName(std::get<0>(others[car++]));
    ASSERT_EQ(car, others.size());
    for (const auto& [name, points, time] : others)
        rooms.AddPeerInRoom(name, room).client.SetLocalProperties({{"MPXP", std::int32_t{points}}, {"TRT", time}, {"BLT", time / 5.f}});
    Rooms().SetTotalRaceTime(102.f);
    Rooms().SetBestLapTime(20.f);
    ASSERT_TRUE(Await([&] { return Seen("Dee", "TRT").has_value(); }));

    const auto places = [] {
        return PlayerStatisticsManager::Instance()->GetDetailsFor(GameConstants::CarTypes::WingedCar, Tracks::VXM).MultiPlayer;
    };
    const PlayerStatistics::PlacementChunk placesBefore = places();
    Ui().ShowUI(Screen::EndOfGame);
    EndOfGameUI& results = Results();
    // First over the line: the local player's own finish comes back from the room first.
    ASSERT_TRUE(Await([&] { return results.MultiplayerFinishedPlayers().size() == 1u; }));
    Wait(2.f);
    Register("Ada");
    Wait(EndOfGameUI::MULTIPLAYER_REFRESH_INTERVAL + FRAME);
    EXPECT_EQ(Column(2, &MultiPlayerResultElement::DriverNameText), (std::vector<std::string>{"Ada", PLAYER}));
    EXPECT_TRUE(backend.rankChanges.empty()) << "three still race";

    if (leavesEarly) {
        results.CloseGameButton->onClick.Raise();
        Run(FRAME, FRAME);
    } else {
        Register("Ben");
        Register("Cy");
        Register("Dee");
        ASSERT_TRUE(Await([&] { return results.IsRestartTimerRunning(); }));
        EXPECT_EQ(Column(5, &MultiPlayerResultElement::DriverNameText), (std::vector<std::string>{"Ada", PLAYER, "Ben", "Cy", "Dee"}));
        EXPECT_EQ(Column(5, &MultiPlayerResultElement::FinishPositionText), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(Column(5, &MultiPlayerResultElement::RankText), (std::vector<std::string>{"57 +3", "20 +2", "40 +1", "33 -", "12 -1"}));
        Wait(EndOfGameUI::RANK_ANIMATION_DELAY + 5 * EndOfGameUI::TIME_TAKEN_TO_DISPLAY_NEXT_PLAYER_RANK + FRAME);
        EXPECT_EQ(Row(1).RankText->GetText(), "22") << "the count-up ends on the points sent";
    }
    EXPECT_EQ(backend.rankChanges, std::vector<int>{2});
    EXPECT_EQ(application.MultiPlayerXp, 22);
    EXPECT_EQ(places().SecondPlacements, placesBefore.SecondPlacements + 1);
    EXPECT_EQ(places().FirstPlacements, placesBefore.FirstPlacements);
}

INSTANTIATE_TEST_SUITE_P(OnlineResults, OnlineResultsWithStartsApart, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "LeavingEarly" : "StayingToTheEnd"; });

}  // namespace
