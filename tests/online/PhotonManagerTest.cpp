// The room manager against a real room service on loopback: the lobby's rooms, creating
// and joining them, the players' properties and the room's events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomManagerFixture.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using DayNight = GameConstants::DayNight;
using Tracks = GameConstants::Tracks;
using protocol::RoomProperties;
using Screen = UIManager::UIScreen;

/// The room properties a listed room carries, with `changes` merged in.
RoomProperties Listed(Tracks track, CarTypes car, const RoomProperties& changes = {}) {
    // Values a game could have written: S 1 is read back as a waiting room, DT 1 as night and L 7
    // as seven laps. `changes` is merged last and so wins over these; an empty value there leaves
    // the room without that key.
    RoomProperties properties{
        {"S", 1}, {"N", std::string("Race")}, {"T", static_cast<std::int32_t>(track)}, {"C", static_cast<std::int32_t>(car)}, {"DT", 1},
        {"L", 7}, {"P", std::string()}};
    protocol::MergeProperties(properties, changes);
    return properties;
}
// The same seven keys that Listed fills. The room is created with this list so that the lobby can
// read them.
const std::vector<std::string> LISTED_KEYS{"S", "N", "T", "DT", "C", "P", "L"};

// Peers are bare clients that can write any property, while AnotherGame adds a full PhotonManager
// with its own reactions to the room's events.
class RoomManager : public RoomManagerFixture {
protected:
    /// A second game on the same service (it shares this world and its saved settings).
    PhotonManager& AnotherGame(const std::string& id) {
        // The world owns the new game. Its player name comes from the shared settings, so a test
        // that needs a different one changes PlayerName before the second game joins a room.
        PhotonManager& other = World().CreateObject("Game " + id).AddComponent<PhotonManager>();
        EXPECT_TRUE(service.Connect(other, id));
        return other;
    }
    /// A peer's room, listed in the local lobby.
    LoopbackRooms::Peer& PeerRoom(const std::string& id, const std::string& name, const RoomProperties& properties,
                                  const std::string& password = "") {
        LoopbackRooms::Peer& peer = service.AddPeer(id);
        peer.client.CreateRoom(name, password, 15, properties, LISTED_KEYS);
        // This waits for the peer to be in its room, not for the local lobby to list it; tests
        // wait for the room count themselves.
        EXPECT_TRUE(service.Settle([&] { return peer.client.InRoom(); })) << name;
        return peer;
    }
    /// The local game hosts a room on `track` with `car`.
    void HostRoom(Tracks track = Tracks::VXM, CarTypes car = CarTypes::WingedCar, const std::string& password = "") {
        // Night and seven laps are fixed here, and the checks on CurrentRaceRoom count on them.
        rooms->CreateRoom("Race", password, track, car, DayNight::Night, 7, 15);
        ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    }
};

TEST_F(RoomManager, TheLobbyListsOnlyWellFormedRoomsAndNumbersNewOnesPerTrackAndClass) {
    ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
    PeerRoom("a", "VXM,WingedCar,1", Listed(Tracks::VXM, CarTypes::WingedCar));
    PeerRoom("b", "VXM,WingedCar,4", Listed(Tracks::VXM, CarTypes::WingedCar, {{"N", std::string("<i>Fast</i>")}}), "8080");
    PeerRoom("c", "VXM,MidgetCar,9", Listed(Tracks::VXM, CarTypes::MidgetCar));
    // Each of these lacks something or carries a value the game never writes.
    const struct {
        const char* name;
        RoomProperties changes;
    } broken[] = {
        {"VXM,WingedCar,20", {{"L", protocol::RoomValue{}}}},
        {"VXM,WingedCar,21", {{"L", std::string("7")}}},
        {"VXM,WingedCar,22", {{"T", 99}}},
        {"VXM,WingedCar,23", {{"S", 7}}},
        {"VXM,WingedCar,24", {{"N", 3}}},
        {"VXM,WingedCar", {}},
        {"VXM,WingedCar,x", {}},
    };
    int id = 0;
    // Each broken room needs a peer of its own, broken0 to broken6, because a client is in one
    // room at a time and the room closes when its last player leaves.
    for (const auto& room : broken)
        PeerRoom("broken" + std::to_string(id++), room.name, Listed(Tracks::VXM, CarTypes::WingedCar, room.changes));
    // RoomsCount takes in everything the service lists, 3 good rooms + 7 broken ones = 10. Waiting
    // for all ten first makes the 3 from GetRooms a result of filtering and not of rooms still on
    // their way.
    ASSERT_TRUE(service.Settle([&] { return rooms->RoomsCount() == 10; }));

    const std::vector<VOQRaceRoom> listed = rooms->GetRooms();
    ASSERT_EQ(listed.size(), 3u);
    const auto found = std::ranges::find(listed, "VXM,WingedCar,4", &VOQRaceRoom::ID);
    ASSERT_NE(found, listed.end());
    const VOQRaceRoom& privateRoom = *found;
    EXPECT_EQ(privateRoom.Name, "<i>Fast</i>");
    EXPECT_EQ(privateRoom.Track, Tracks::VXM);
    EXPECT_EQ(privateRoom.Car, CarTypes::WingedCar);
    // The room carries DT 1, which reads back as night.
    EXPECT_EQ(privateRoom.Time, DayNight::Night);
    EXPECT_EQ(privateRoom.Laps, 7);
    EXPECT_EQ(privateRoom.Status, VOQRaceRoom::State::WaitingRoom);
    EXPECT_EQ(privateRoom.PlayersInRoom, 1);
    EXPECT_EQ(privateRoom.MaxPlayersInRoom, 15);
    // The number is the third part of the ID: "VXM,WingedCar,4" gives 4.
    EXPECT_EQ(privateRoom.ServerID(), 4);
    EXPECT_TRUE(privateRoom.IsPrivate());
    EXPECT_NE(privateRoom.Password, "8080") << "the password never reaches the lobby";

    // The highest well-formed room of this track and class is 4, so the new one gets 5. Numbers 20
    // to 24 belong to broken rooms and 9 to another class, so none of them counts.
    rooms->CreateRoom("Mine", "", Tracks::VXM, CarTypes::WingedCar, DayNight::Day, 3, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    EXPECT_EQ(rooms->CurrentRaceRoom().ID, "VXM,WingedCar,5") << "one above the highest listed of that track and class";
    rooms->LeaveRoom();
    // A new room can be created only from the lobby, so the return there has to be complete first.
    ASSERT_TRUE(service.Settle([&] { return rooms->InLobby(); }));
    rooms->CreateRoom("Mine", "", Tracks::ElbowsUp, CarTypes::MidgetCar, DayNight::Day, 3, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    // No room of this track and class is listed, so the numbering starts at 1.
    EXPECT_EQ(rooms->CurrentRaceRoom().ID, "ElbowsUp,MidgetCar,1");
}

TEST_F(RoomManager, AJoinEndsInTheWaitingRoomOrBackWhereItBelongsWithNoWaitingRoomLeftBehind) {
    ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
    PeerRoom("host", "VXM,WingedCar,1", Listed(Tracks::VXM, CarTypes::WingedCar), "1234");
    // S 2 marks a race under way, against the S 1 of a waiting room.
    PeerRoom("racer", "VXM,WingedCar,2", Listed(Tracks::VXM, CarTypes::WingedCar, {{"S", 2}}));
    ASSERT_TRUE(service.Settle([&] { return rooms->GetRooms().size() == 2; }));
    std::vector<protocol::RoomError> failures;
    int refreshes = 0;
    // Both handlers refer to locals of this test and the events are static, so they are removed at
    // the end.
    const auto failed = PhotonManager::OnJoinFailedEvent.Add([&](protocol::RoomError error) { failures.push_back(error); });
    const auto refreshed = PhotonManager::OnLobbyRefreshNeededEvent.Add([&] { ++refreshes; });
    const auto inHistory = [&](Screen screen) { return std::ranges::count(ui->NavigationHistory(), screen) > 0; };
    // The menu goes under the lobby in the navigation history, which gives a failed join a screen
    // to fall back to.
    ui->ShowUI(Screen::MultiplayerMenu);
    ui->ShowUI(Screen::MultiPlayerLobby);

    const std::vector<VOQRaceRoom> listed = rooms->GetRooms();
    // A copy, so the password can be changed between tries. The wait above saw both rooms listed,
    // so the search finds it.
    VOQRaceRoom privateRoom = *std::ranges::find(listed, "VXM,WingedCar,1", &VOQRaceRoom::ID);
    privateRoom.Password = "4321";
    rooms->JoinRoom(privateRoom);
    ASSERT_TRUE(service.Settle([&] { return !failures.empty(); }));
    EXPECT_EQ(failures.back(), protocol::RoomError::WrongPassword);
    EXPECT_EQ(ui->CurrentUIScreen(), Screen::MultiPlayerLobby) << "the password popup stays to say so";
    EXPECT_FALSE(inHistory(Screen::MultiPlayerWaitingRoom));

    const VOQRaceRoom racing = *std::ranges::find(listed, "VXM,WingedCar,2", &VOQRaceRoom::ID);
    // The listed state is enough to refuse this join. The refresh is raised inside the call, so
    // the checks below need no wait.
    rooms->JoinRoom(racing);
    EXPECT_EQ(refreshes, 1) << "a race under way is not joined";
    EXPECT_EQ(ui->CurrentUIScreen(), Screen::MultiPlayerLobby);

    // The same room with the right password: the earlier failure must not keep the player out.
    privateRoom.Password = "1234";
    rooms->JoinRoom(privateRoom);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    EXPECT_EQ(ui->CurrentUIScreen(), Screen::MultiPlayerWaitingRoom);
    rooms->LeaveRoom();
    ASSERT_TRUE(service.Settle([&] { return rooms->InLobby(); }));
    ui->ShowUI(Screen::MultiPlayerLobby);

    // No room has number 77, so the service refuses the join after the waiting room is already on
    // screen.
    rooms->JoinRoom(RoomNamed("VXM,WingedCar,77"));
    EXPECT_EQ(ui->CurrentUIScreen(), Screen::MultiPlayerWaitingRoom) << "a public room's waiting room shows at once";
    // The first failure was the wrong password, so a second entry means this join has been
    // answered.
    ASSERT_TRUE(service.Settle([&] { return failures.size() == 2; }));
    EXPECT_EQ(failures.back(), protocol::RoomError::RoomGone);
    EXPECT_EQ(ui->CurrentUIScreen(), Screen::FailedJoinRoomWarning) << "the player is told, over the menu";
    // The warning lies directly over the menu: the waiting room is gone from the history, and the
    // lobby is not what lies beneath.
    EXPECT_EQ(ui->PreviousUIScreen(), Screen::MultiplayerMenu);
    EXPECT_FALSE(inHistory(Screen::MultiPlayerWaitingRoom)) << "Back never returns to a room that was not joined";
    PhotonManager::OnJoinFailedEvent.Remove(failed);
    PhotonManager::OnLobbyRefreshNeededEvent.Remove(refreshed);
}

TEST_F(RoomManager, ThePlayersPropertiesAreTypedReadableAtOnceAndTravelWithTheJoin) {
    ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
    application->MultiPlayerXp = 42;
    // Both are set before there is a room. Entering one writes the defaults, which clear TRT but
    // leave GP alone, so the two show both outcomes.
    rooms->SetLocalPlayerProperties({{"TRT", 12.5f}, {"GP", 3}});
    HostRoom();
    const PhotonManager::Player local = *rooms->LocalPlayer();
    EXPECT_EQ(local.nickName, "Rider7");
    EXPECT_EQ(PhotonManager::BoolProperty(local.properties, "RC"), false);
    EXPECT_EQ(PhotonManager::BoolProperty(local.properties, "WTR"), false);
    EXPECT_EQ(PhotonManager::IntProperty(local.properties, "LR"), 0);
    EXPECT_EQ(PhotonManager::StringProperty(local.properties, "PID"), "RIDER7");
    EXPECT_FALSE(local.properties.contains("TRT")) << "the defaults remove the last race's time";
    EXPECT_EQ(PhotonManager::GetPlayerXP(local), 42);
    EXPECT_EQ(PhotonManager::IntProperty(local.properties, "GP"), 3) << "kept from before the room";
    // GP holds the integer 3. Reading it as a float gives no value instead of 3.0, so callers have
    // to ask for the type that was written.
    EXPECT_EQ(PhotonManager::FloatProperty(local.properties, "GP"), std::nullopt) << "a mistyped read is none";
    // A player with no properties has 0 points, not an error.
    EXPECT_EQ(PhotonManager::GetPlayerXP(PhotonManager::Player{}), 0);

    // The guest arrives after the properties were written, so it can know them only from the
    // room's state, not from a change sent while it was there.
    LoopbackRooms::Peer& guest = service.AddPeerInRoom("guest", rooms->CurrentRaceRoom().ID);
    const platform::RoomPlayer* seen = guest.client.Room()->Find(rooms->LocalActorNumber());
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(PhotonManager::GetPlayerXP(*seen), 42) << "what was written before the guest came is there";
    rooms->SetBestLapTime(9.75f);
    // The local copy changes inside the call; the wait that follows is for the guest's copy.
    EXPECT_EQ(PhotonManager::FloatProperty(rooms->LocalPlayer()->properties, "BLT"), 9.75f) << "readable at once";
    ASSERT_TRUE(service.Settle(
        [&] { return PhotonManager::FloatProperty(guest.client.Room()->Find(rooms->LocalActorNumber())->properties, "BLT") == 9.75f; }));
    EXPECT_TRUE(rooms->IsPlayerOnline("guest"));
    EXPECT_FALSE(rooms->IsPlayerOnline("nobody"));
}

TEST_F(RoomManager, JoinsLeavesAndAMasterSwitchReachEveryGame) {
    ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
    std::vector<std::string> joined;
    std::vector<PhotonManager::Player> leavers;
    // These events are shared by all games in the process, so one handler hears both the host and
    // the second game.
    const auto onJoined =
        PhotonManager::OnOtherPlayerJoinedEvent.Add([&](const PhotonManager::Player& p) { joined.push_back(p.nickName); });
    const auto onLeft = PhotonManager::OnOtherPlayerLeftEvent.Add([&](const PhotonManager::Player& p) { leavers.push_back(p); });
    std::vector<std::string> roomsJoined;
    const auto onRoom = PhotonManager::OnJoinedRoomEvent.Add([&](const VOQRaceRoom& room) { roomsJoined.push_back(room.ID); });

    HostRoom();
    // HostRoom has waited for the room, so the event has been raised by now, and exactly once.
    ASSERT_EQ(roomsJoined, std::vector<std::string>{"VXM,WingedCar,1"}) << "joined, never inside the create call";
    EXPECT_EQ(rooms->CurrentRaceRoom().Name, "Race");
    EXPECT_EQ(rooms->CurrentRaceRoom().Time, DayNight::Night);
    EXPECT_EQ(rooms->CurrentRaceRoom().Laps, 7);
    EXPECT_TRUE(rooms->IsMasterClient());
    PhotonManager& second = AnotherGame("SECOND");
    preferences->Prefs.Settings.PlayerName = "Pat";  // the second game's player
    second.JoinRoom(RoomNamed("VXM,WingedCar,1"));
    // The second game must be in before the watcher joins, or only the host would report the
    // newcomer.
    ASSERT_TRUE(service.Settle([&] { return second.InRoom() && rooms->PlayerList().size() == 2; }));
    LoopbackRooms::Peer& watcher = service.AddPeerInRoom("watcher", "VXM,WingedCar,1");
    ASSERT_TRUE(service.Settle([&] { return rooms->PlayerList().size() == 3 && second.PlayerList().size() == 3; }));
    // One report from each of the two games; the bare watcher raises none of these events.
    EXPECT_EQ(std::ranges::count(joined, "watcher"), 2) << "both games hear of the newcomer";

    rooms->SetBestLapTime(8.5f);
    // The time has to reach the service before the host leaves, or the others could not see it on
    // the leaver.
    ASSERT_TRUE(service.Settle([&] { return watcher.client.Room()->Find(rooms->LocalActorNumber())->properties.contains("BLT"); }));
    const std::int32_t hostActor = rooms->LocalActorNumber();
    rooms->LeaveRoom();
    // Leaving moves the master role to the second game, which had joined before the watcher.
    ASSERT_TRUE(service.Settle([&] { return second.IsMasterClient() && !leavers.empty(); }));
    EXPECT_EQ(leavers.front().actor, hostActor);
    EXPECT_EQ(PhotonManager::FloatProperty(leavers.front().properties, "BLT"), 8.5f) << "the leaver keeps its last properties";
    EXPECT_EQ(second.PlayerList().size(), 2u) << "and is no longer listed";
    // The new master names the race after its own player.
    ASSERT_TRUE(
        service.Settle([&] { return PhotonManager::StringProperty(watcher.client.Room()->properties, "N") == std::string("Pat's Race"); }));
    EXPECT_EQ(second.CurrentRaceRoom().Name, "Pat's Race");

    // The last player out closes the room, and the lobby forgets it.
    watcher.client.LeaveRoom();
    ASSERT_TRUE(service.Settle([&] { return second.PlayerList().size() == 1 && rooms->InLobby(); }));
    second.LeaveRoom();
    // No wait here: the second game counts as out of the room as soon as it asks to leave.
    EXPECT_FALSE(second.InRoom());
    second.LeaveRoom();  // outside a room: nothing
    ASSERT_TRUE(service.Settle([&] { return rooms->GetRooms().empty() && second.InLobby(); }));
    PhotonManager::OnOtherPlayerJoinedEvent.Remove(onJoined);
    PhotonManager::OnOtherPlayerLeftEvent.Remove(onLeft);
    PhotonManager::OnJoinedRoomEvent.Remove(onRoom);
}

TEST_F(RoomManager, NamesAndPasswordsFollowTheSavedSettings) {
    EXPECT_EQ(rooms->DefaultMultiplayerRaceName(), "Rider7's Race");
    // A preferred name in the settings replaces the one built from the player's name.
    preferences->Prefs.Settings.PreferredMPRaceName = "Dirt Night";
    EXPECT_EQ(rooms->DefaultMultiplayerRaceName(), "Dirt Night");
    bool leadingZero = false;
    // If the nine digits are equally likely, 200 passwords without one leading zero have a chance
    // of (8/9)^200, about 6 in 100 billion, so the check on leadingZero does not fail by luck.
    for (int i = 0; i < 200; ++i) {
        const std::string password = rooms->GenerateRandomPassword();
        ASSERT_EQ(password.size(), 4u);
        // Digits run from 0 to 8, and a 9 fails the test.
        EXPECT_EQ(password.find_first_not_of("012345678"), std::string::npos) << password;
        leadingZero = leadingZero || password.front() == '0';
    }
    EXPECT_TRUE(leadingZero) << "leading zeros are kept";
    EXPECT_EQ(RoomNamed("VXM,WingedCar,12").ServerID(), 12);
    // An ID without a third part has no number, and 0 stands for that.
    EXPECT_EQ(RoomNamed("VXM,WingedCar").ServerID(), 0);
}

}  // namespace
