// Who starts on an online grid slot, read from the room's players on a real room service
// on loopback.

#include <gtest/gtest.h>

#include <string>

#include "../online/RoomManagerFixture.h"
#include "race/RaceHelpers.h"

namespace {

// Property changes by other players arrive over the network with a delay, so Seen keeps polling
// the local player list until the slot matches. It judges the first player with the nickname, so
// nicknames have to differ; an absent player counts as not yet seen.
class RaceHelpersRoomTest : public RoomManagerFixture {
protected:
    /// The player's grid slot as the local game sees it.
    bool Seen(const std::string& nickName, int slot) {
        return service.Settle([&] {
            for (const PhotonManager::Player& player : rooms->PlayerList())
                if (player.nickName == nickName) return PhotonManager::IntProperty(player.properties, "GP") == slot;
            return false;
        });
    }
};

TEST_F(RaceHelpersRoomTest, AGridSlotNamesTheFirstRoomPlayerOnItAndOtherwiseThePlayer) {
    ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
    EXPECT_EQ(RaceHelpers::GetMPDriverOnGridPos(0), "Rider7") << "outside a room";

    // Set before the room exists; the lookup of slot 2 below expects the local player to hold it
    // inside the room.
    rooms->SetLocalPlayerProperties({{"GP", 2}});
    rooms->CreateRoom("Race", "", GameConstants::Tracks::VXM, GameConstants::CarTypes::WingedCar, GameConstants::DayNight::Day, 5, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    const std::string room = rooms->CurrentRaceRoom().ID;
    LoopbackRooms::Peer& first = service.AddPeerInRoom("first", room);
    LoopbackRooms::Peer& second = service.AddPeerInRoom("second", room);
    service.AddPeerInRoom("unplaced", room);
    first.client.SetLocalProperties({{"GP", 1}});
    second.client.SetLocalProperties({{"GP", 1}});
    ASSERT_TRUE(Seen("first", 1) && Seen("second", 1));
    // Four are the local player and three peers. Waiting for all of them makes sure the unplaced
    // one is listed when slot 0 is asked for; its missing property must not be read as slot 0.
    ASSERT_TRUE(service.Settle([&] { return rooms->PlayerList().size() == 4; }));

    EXPECT_EQ(RaceHelpers::GetMPDriverOnGridPos(1), "first") << "the first of two on one slot, in the room's list order";
    EXPECT_EQ(RaceHelpers::GetMPDriverOnGridPos(2), rooms->LocalPlayer()->nickName);
    EXPECT_EQ(RaceHelpers::GetMPDriverOnGridPos(0), "Rider7") << "a player without a slot stands on none";
    EXPECT_EQ(RaceHelpers::GetMPDriverOnGridPos(9), "Rider7");
}

}  // namespace
