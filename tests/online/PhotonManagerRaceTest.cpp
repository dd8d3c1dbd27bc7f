// The room manager's race calls and its connection against a real room service on loopback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomManagerFixture.h"
#include "core/util/SerializationHelpers.h"
#include "ui/race/EndOfGameUI.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using DayNight = GameConstants::DayNight;
using Tracks = GameConstants::Tracks;
using protocol::RoomValue;
using VOQ::Util::Helpers::SerializationHelpers;

// Drives the race calls, the restart vote and the connection of PhotonManager, with bare peers
// that record the calls they receive. HostWith makes the local game the master and JoinPeerRoom
// makes it a guest; the tests then send calls or properties and wait with Settle for the service,
// or with Run and RunOnline for countdowns that need game time. Actor lists travel packed as
// bytes, and IntListOf unpacks them, giving an empty list when the first argument is absent or is
// not bytes.
std::vector<std::int32_t> IntListOf(const std::vector<RoomValue>& arguments) {
    const auto* bytes = arguments.empty() ? nullptr : std::get_if<std::vector<std::uint8_t>>(&arguments.front());
    if (!bytes) return {};
    int index = 0;
    return SerializationHelpers::BytesToIntList(*bytes, index);
}

// In both set-ups `rooms` is the local game; what differs is who enters the room first and so is
// its master.
class RoomRace : public RoomManagerFixture {
protected:
    /// The local game hosts a room; `guests` bare players join it.
    void HostWith(const std::vector<std::string>& guests) {
        ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
        rooms->CreateRoom("Race", "", Tracks::VXM, CarTypes::MidgetCar, DayNight::Day, 5, 15);
        ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
        // The guests join one by one after the host is in, so the host stays master and the player
        // list keeps the order of `guests`.
        for (const std::string& id : guests) peers.push_back(&service.AddPeerInRoom(id, rooms->CurrentRaceRoom().ID));
        ASSERT_TRUE(service.Settle([&] { return rooms->PlayerList().size() == guests.size() + 1; }));
    }
    /// A bare player hosts; the local game joins.
    void JoinPeerRoom() {
        ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
        LoopbackRooms::Peer& host = service.AddPeer("host");
        // A bare client has no PhotonManager to fill in the room, so all seven properties are
        // written by hand, and the second list names the same seven keys for the lobby.
        host.client.CreateRoom("VXM,MidgetCar,1", "", 15,
                               {{"S", 1}, {"N", std::string("Race")}, {"T", 1}, {"C", 2}, {"DT", 0}, {"L", 5}, {"P", std::string()}},
                               {"S", "N", "T", "DT", "C", "P", "L"});
        ASSERT_TRUE(service.Settle([&] { return host.client.InRoom(); }));
        peers.push_back(&host);
        VOQRaceRoom room;
        room.ID = "VXM,MidgetCar,1";
        rooms->JoinRoom(room);
        // Both sides must see the join: a call the host sends to the others before it has two
        // players could miss the local game.
        ASSERT_TRUE(service.Settle([&] { return rooms->InRoom() && host.client.Room()->players.size() == 2; }));
    }
    /// Runs the game's frames until `done`, the service answering between them as if at once.
    bool RunOnline(const std::function<bool()>& done, float seconds) {
        // `seconds` is game time, not waiting time. `done` is asked after each frame and not
        // before the first, so a condition that already holds still costs one frame.
        for (float t = 0.f; t < seconds; t += FRAME) {
            EXPECT_TRUE(service.Sync());
            Run(FRAME, FRAME);
            if (done()) return true;
        }
        return false;
    }
    /// Everything `from` sent so far has reached the local game.
    void FlushFrom(LoopbackRooms::Peer& from) {
        // A new number each time keeps an earlier flush from ending the wait: the first call
        // writes 1, the second 2. The property follows everything the peer sent before it, so once
        // it is seen the earlier calls have arrived too.
        ++flushes;
        from.client.SetLocalProperties({{"flush", flushes}});
        ASSERT_TRUE(service.Settle([&] {
            const auto players = rooms->PlayerList();
            const auto found = std::ranges::find(players, from.Actor(), &PhotonManager::Player::actor);
            return found != players.end() && PhotonManager::IntProperty(found->properties, "flush") == flushes;
        }));
    }

    // In join order, so peers[0] is the first guest given to HostWith, or the host after
    // JoinPeerRoom. The service owns the peers.
    std::vector<LoopbackRooms::Peer*> peers;
    int flushes = 0;
};

TEST_F(RoomRace, TheHostsStartCarriesTheGridAndEachPlayerTakesItsSlotAndDriver) {
    HostWith({"b", "c"});
    std::vector<std::int32_t> grid;
    for (const auto& player : rooms->PlayerList()) grid.push_back(player.actor);
    grid = PhotonManager::ShuffleGrid(grid);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(PhotonManager::ShuffleGrid({7}), std::vector<std::int32_t>{7});
    rooms->SendStartRaceRPC(grid);

    // A player's slot is the index of its actor number in the shuffled grid: with grid {3, 1, 2},
    // actor 1 gets slot 1. The shuffle is random, so the expected slot is looked up, not fixed.
    const auto slot = std::ranges::find(grid, rooms->LocalActorNumber()) - grid.begin();
    // There is no wait between the send and this check, so the master has to apply its own start
    // without a round trip through the service.
    EXPECT_EQ(PhotonManager::IntProperty(rooms->LocalPlayer()->properties, "GP"), slot) << "written at once";
    EXPECT_EQ(PhotonManager::IntProperty(rooms->LocalPlayer()->properties, "D"),
              static_cast<int>(preferences->Prefs.Cars.GetDriverForCarType(CarTypes::MidgetCar)));
    EXPECT_EQ(application->CurrentTimeOfDay(), DayNight::Day);
    for (LoopbackRooms::Peer* peer : peers) {
        ASSERT_TRUE(service.Settle([&] { return peer->Calls("StartRace_RPC") == 1; }));
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&peer->callArguments.front().front());
        ASSERT_NE(bytes, nullptr);
        // Four bytes for the count and four for each actor: 4 + 3 * 4 = 16.
        EXPECT_EQ(bytes->size(), 16u) << "the count and three actor numbers";
        EXPECT_EQ(IntListOf(peer->callArguments.front()), grid);
    }
}

TEST_F(RoomRace, TheMasterKeepsTheFinishOrderWithRepeatsAndEveryGameMirrorsIt) {
    HostWith({"b", "c"});
    LoopbackRooms::Peer& b = *peers[0];
    LoopbackRooms::Peer& c = *peers[1];
    // One after another, so that the service's order is the test's.
    std::size_t finished = 0;
    // c finishes twice on purpose: the list is a record of messages, not a set of players, so the
    // repeat has to stay.
    for (LoopbackRooms::Peer* finisher : {&c, &b, &c}) {
        finisher->client.SendCall("EndOfGameMessage_RPC", protocol::CallTarget::All, {});
        ASSERT_TRUE(service.Settle([&] { return rooms->PlayerIdsFinishedRace().size() == finished + 1; }));
        ++finished;
    }
    rooms->SendEndOfGameMessageRPC();
    const std::vector<std::int32_t> order{c.Actor(), b.Actor(), c.Actor(), rooms->LocalActorNumber()};
    ASSERT_TRUE(service.Settle([&] { return rooms->PlayerIdsFinishedRace() == order; }));
    // Four finish messages, the host's own included, give four broadcasts, and the last one holds
    // all four entries.
    ASSERT_TRUE(service.Settle([&] { return b.Calls("BroadcastEndOfGameMessageResult_RPC") == 4; }));
    EXPECT_EQ(IntListOf(b.callArguments.back()), order) << "the whole list each time";
}

TEST_F(RoomRace, AClientHoldsTheSpawnUntilItsTrackIsActiveAndTheStartUntilItsCarExists) {
    JoinPeerRoom();
    LoopbackRooms::Peer& host = *peers[0];
    // The host is entry 0 and the local game entry 1, which is why the wait below looks for GP 1.
    host.client.SendCall("StartRace_RPC", protocol::CallTarget::Others,
                         {SerializationHelpers::IntListToBytes({host.Actor(), rooms->LocalActorNumber()})});
    ASSERT_TRUE(service.Settle([&] { return PhotonManager::IntProperty(rooms->LocalPlayer()->properties, "GP") == 1; }));
    rooms->SetLocalPlayerProperties({{"LR", 2}});
    // Spawn and start are sent while LR is 2, before the track counts as active, so both have to
    // be held.
    host.client.SendCall("SpawnCar_RPC", protocol::CallTarget::All, {});
    host.client.SendCall("KALDStartRace_RPC", protocol::CallTarget::All, {});
    // Without the flush the checks below could pass merely because the two calls had not arrived
    // yet.
    FlushFrom(host);
    // The condition never holds, so this plays out the full half second, and the false it returns
    // is expected.
    RunOnline([] { return false; }, 0.5f);
    EXPECT_TRUE(rooms->InRoom()) << "the spawn waits for the track";
    EXPECT_FALSE(AnyLineHas("Will not start race")) << "and the start for the car";

    // The track is active: the held spawn runs. This world has no grid, so it fails and
    // takes the player out; the held start is refused.
    rooms->SetLocalPlayerProperties({{"LR", 3}});
    EXPECT_TRUE(RunOnline([&] { return !rooms->InRoom(); }, 1.f));
    EXPECT_TRUE(AnyLineHas("Grid positions is null - Leaving race."));
    EXPECT_TRUE(AnyLineHas("Will not start race as I failed to join room!"));
}

TEST_F(RoomRace, OnlyTheMastersRaceCallsReachAnyone) {
    HostWith({"b", "c"});
    LoopbackRooms::Peer& b = *peers[0];
    LoopbackRooms::Peer& c = *peers[1];
    for (const char* call :
         {"StartRace_RPC", "SpawnCar_RPC", "KALDStartRace_RPC", "BroadcastEndOfGameMessageResult_RPC", "RestartGameFlowTrigger_RPC"})
        b.client.SendCall(call, protocol::CallTarget::All, {SerializationHelpers::IntListToBytes({b.Actor()})});
    // Sent last as a marker: once c has this call, the race calls b sent before it would have
    // arrived as well, so a count of 0 means they were held back.
    b.client.SendCall("EndOfGameMessage_RPC", protocol::CallTarget::All, {});
    ASSERT_TRUE(service.Settle([&] { return c.Calls("EndOfGameMessage_RPC") == 1 && rooms->PlayerIdsFinishedRace().size() == 1; }));
    // BroadcastEndOfGameMessageResult_RPC is left out here because the master itself sends one in
    // answer to b's finish message, so c may rightly have received it.
    for (const char* call : {"StartRace_RPC", "SpawnCar_RPC", "KALDStartRace_RPC", "RestartGameFlowTrigger_RPC"})
        EXPECT_EQ(c.Calls(call), 0) << call;
    EXPECT_EQ(rooms->PlayerIdsFinishedRace(), std::vector<std::int32_t>{b.Actor()}) << "the finish message is everyone's to send";
    EXPECT_EQ(PhotonManager::IntProperty(rooms->LocalPlayer()->properties, "GP"), std::nullopt) << "no start from a guest";
}

TEST_F(RoomRace, TooFewVotesEndTheRoomForEveryoneWhenTheMastersCountdownRunsOut) {
    HostWith({"b"});
    LoopbackRooms::Peer& b = *peers[0];
    rooms->StartRestartTimer();
    // Read before any frame has run: starting the timer already takes one second off.
    EXPECT_EQ(rooms->RemainingTimeToRestart(), PhotonManager::RESTART_VOTE_SECONDS - 1.f) << "the first step comes at once";
    rooms->RegisterMeToRestart();
    EXPECT_EQ(PhotonManager::BoolProperty(rooms->LocalPlayer()->properties, "WTR"), true);
    EXPECT_TRUE(rooms->HasVotedToRestart(*rooms->LocalPlayer()));
    ASSERT_TRUE(RunOnline([&] { return rooms->RemainingTimeToRestart() < 50.f; }, 11.f));
    EXPECT_TRUE(rooms->InRoom()) << "one vote of two does not end the countdown";
    // Nobody else votes, so the countdown has to run to its end; 55 more seconds cover the less
    // than 50 that remain.
    ASSERT_TRUE(RunOnline([&] { return !rooms->InRoom(); }, 55.f));
    EXPECT_TRUE(AnyLineHas("Not Enough Players To Restart."));
    ASSERT_TRUE(service.Settle([&] { return b.Calls("RestartGameFlowTrigger_RPC") == 1; }));
}

TEST_F(RoomRace, EveryVoteInTheFirstSecondBringsTheRestartAtTheNextStep) {
    HostWith({"b"});
    LoopbackRooms::Peer& b = *peers[0];
    rooms->StartRestartTimer();
    rooms->RegisterMeToRestart();
    // The vote is just the WTR property, so a bare peer can vote by setting it.
    b.client.SetLocalProperties({{"WTR", true}});
    ASSERT_TRUE(service.Settle([&] { return rooms->HasVotedToRestart(rooms->PlayerList()[1]); }));
    // Slightly over one second lets one countdown step run. That step sees two votes of two and
    // sets the remaining time to 0, but the restart call waits for the step after it.
    Run(1.1f, FRAME);
    EXPECT_EQ(b.Calls("RestartGameFlowTrigger_RPC"), 0);
    EXPECT_EQ(rooms->RemainingTimeToRestart(), 0.f) << "the step after the votes ends the countdown";
    Run(1.1f, FRAME);
    ASSERT_TRUE(service.Settle([&] { return b.Calls("RestartGameFlowTrigger_RPC") == 1; })) << "the next step restarts";
    EXPECT_TRUE(AnyLineHas("_wantsToRestart true - restarting game here..."));
    EXPECT_EQ(PhotonManager::BoolProperty(rooms->LocalPlayer()->properties, "WTR"), false) << "the vote is over";
    EXPECT_TRUE(rooms->InRoom());
}

TEST_F(RoomRace, TwoVotersRestartTogetherAndAPlayerWhoDidNotVoteLeaves) {
    HostWith({"b"});
    PhotonManager& third = World().CreateObject("Third game").AddComponent<PhotonManager>();
    ASSERT_TRUE(service.Connect(third, "THIRD"));
    // Both games in this world read the same saved settings, so the name is changed before the
    // third game joins, after the host has entered with its own.
    preferences->Prefs.Settings.PlayerName = "Third";
    third.JoinRoom(RoomNamed(rooms->CurrentRaceRoom().ID));
    ASSERT_TRUE(service.Settle([&] { return third.InRoom() && rooms->PlayerList().size() == 3; }));
    rooms->StartRestartTimer();
    third.StartRestartTimer();
    rooms->RegisterMeToRestart();
    // List entry 1 is b, which joined before the third game. With the host that makes two votes of
    // three: enough for a restart, but not enough to cut the countdown short.
    peers[0]->client.SetLocalProperties({{"WTR", true}});
    ASSERT_TRUE(service.Settle([&] { return rooms->HasVotedToRestart(rooms->PlayerList()[1]); }));
    // One player has not voted, so the whole countdown passes first, and 62 seconds leave room for
    // its last step.
    ASSERT_TRUE(RunOnline([&] { return AnyLineHas("_wantsToRestart true - restarting game here..."); }, 62.f));
    ASSERT_TRUE(service.Settle([&] { return !third.InRoom(); })) << "the master's call ends the room for the one who did not vote";
    EXPECT_TRUE(rooms->InRoom());
    EXPECT_TRUE(AnyLineHas("Does not want to restart so exiting race"));
    EXPECT_FALSE(AnyLineHas("Not Enough Players To Restart."));
}

TEST_F(RoomRace, TheConnectionWaitsThenJoinsTheLobbyAndADeliberateDisconnectStaysDown) {
    int lobbies = 0;
    const auto onLobby = PhotonManager::OnJoinedLobbyEvent.Add([&] { ++lobbies; });
    // Watch and ConnectToPhoton replace the fixture's Connect here, so that the wait before the
    // first attempt is part of the test.
    service.Watch(*rooms);
    rooms->ConnectToPhoton(service.Token("RIDER7"));
    Run(1.9f, FRAME);
    EXPECT_FALSE(rooms->Client().IsConnecting() || rooms->IsConnected()) << "two seconds first";
    // 1.9 + 0.2 = 2.1 seconds, just past the two-second wait. Loopback can answer quickly, so
    // being connected already counts as well as connecting.
    Run(0.2f, FRAME);
    EXPECT_TRUE(rooms->Client().IsConnecting() || rooms->IsConnected());
    ASSERT_TRUE(service.Settle([&] { return rooms->InLobby(); }));
    EXPECT_EQ(lobbies, 1);
    EXPECT_EQ(rooms->Client().NickName(), "Rider7");

    rooms->DisconnectFromPhoton();
    ASSERT_TRUE(service.Settle([&] { return !rooms->IsConnected(); }));
    // Eight seconds is several times the two-second wait, so a scheduled retry would have shown
    // itself by now.
    Run(8.f, FRAME);
    EXPECT_FALSE(rooms->Client().IsConnecting() || rooms->IsConnected()) << "no reconnection";

    rooms->ConnectToPhoton(service.Token("RIDER7"));
    Run(2.1f, FRAME);
    ASSERT_TRUE(service.Settle([&] { return rooms->InLobby(); }));
    EXPECT_EQ(lobbies, 2);
    // The event outlives the test while the handler refers to its local counter, so it has to be
    // removed before returning.
    PhotonManager::OnJoinedLobbyEvent.Remove(onLobby);
}

TEST_F(RoomRace, AServiceThatDiesEndsTheOnlineRaceOnTheWarningAndTheGameTriesAgain) {
    service.Watch(*rooms);
    rooms->ConnectToPhoton(service.Token("RIDER7"));
    Run(2.1f, FRAME);
    ASSERT_TRUE(service.Settle([&] { return rooms->InLobby(); }));
    rooms->CreateRoom("Race", "", Tracks::VXM, CarTypes::MidgetCar, DayNight::Day, 5, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    // Multiplayer mode and the in-game screen make this a loss in the middle of a race, which is
    // what brings up the warning.
    application->SetCurrentRaceMode(GameConstants::RaceType::MultiPlayer);
    ui->ShowUI(UIManager::UIScreen::InGame);
    service.Server().Stop();
    ASSERT_TRUE(service.Settle([&] { return !rooms->IsConnected(); }));
    EXPECT_FALSE(rooms->InRoom());
    EXPECT_EQ(ui->CurrentUIScreen(), UIManager::UIScreen::GenericWarning);
    EXPECT_EQ(CountLines("retrying the connection"), 1);
    // The server stays stopped, so the retry can only be seen as an attempt in progress, not as a
    // connection.
    Run(2.1f, FRAME);
    EXPECT_TRUE(rooms->Client().IsConnecting()) << "a new attempt follows";
}

}  // namespace
