// The testers' panel names the room service's state: out of it, in its lobby, and in a
// room that this game hosts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../online/RoomManagerFixture.h"
#include "ui/debug/DebugUIManager.h"

using ::testing::EndsWith;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

namespace {

class DebugNetworkText : public RoomManagerFixture {
protected:
    // The initialiser runs once the base fixture has been built, so World() is ready, and each
    // test gets a panel of its own.
    DebugUIManager& panel = World().CreateObject("Debug").AddComponent<DebugUIManager>();
};

TEST_F(DebugNetworkText, ItFollowsTheGameFromOutsideTheServiceToHostingARoom) {
    EXPECT_EQ(panel.NetworkText(), "Not Connected To Network\nEnvironment: Live");

    // The connection completes over time, so each step waits for its state before the text is
    // read.
    ASSERT_TRUE(service.Connect(*rooms, "RIDER7"));
    ASSERT_TRUE(service.Settle([&] { return rooms->InLobby(); }));
    // MatchesRegex has to match the whole text. The player count and ping vary, so only their
    // digits are checked.
    EXPECT_THAT(panel.NetworkText(), MatchesRegex("Network Lobby: 0 rooms\nPlayers online: [0-9]+\nPing: [0-9]+\nRegion: none\n"
                                                  "Environment: Live"));

    rooms->CreateRoom("Mine", "", GameConstants::Tracks::VXM, GameConstants::CarTypes::WingedCar, GameConstants::DayNight::Day, 3, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    // The ping changes from run to run, so the text is checked on either side of it.
    EXPECT_THAT(panel.NetworkText(), StartsWith("Network Room: VXM,WingedCar,1\nMaster Client\nPing: "));
    EXPECT_THAT(panel.NetworkText(), EndsWith("\nEnvironment: Live"));
}

}  // namespace
