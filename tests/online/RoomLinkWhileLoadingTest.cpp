// The room link while the game's thread is held up: a track that takes seconds of real time
// to build must not cost the player its room.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RoomManagerFixture.h"

namespace {

using namespace std::chrono_literals;

class RoomLinkWhileLoading : public RoomManagerFixture {
protected:
    /// The service lets a client fall silent for half a second only (the real one allows
    /// twenty), so that a build of a few seconds outlasts that many times over.
    LoopbackRooms strict{[](server::RoomConfig& config) { config.silenceTimeout = 500ms; }};
};

TEST_F(RoomLinkWhileLoading, ATrackThatTakesSecondsToBuildKeepsThePlayerInItsRoom) {
    ASSERT_TRUE(strict.Connect(*rooms, "RIDER7"));
    rooms->CreateRoom("Race", "", GameConstants::Tracks::VXM, GameConstants::CarTypes::WingedCar, GameConstants::DayNight::Night, 7, 15);
    ASSERT_TRUE(strict.Settle([&] { return rooms->InRoom(); }));
    LoopbackRooms::Peer& other = strict.AddPeerInRoom("other", "VXM,WingedCar,1");
    ASSERT_TRUE(strict.Settle([&] { return rooms->PlayerList().size() == 2; }));
    const std::int32_t actor = rooms->LocalActorNumber();

    // The managers live across loads, as in the game; the other player's game goes on,
    // writing its properties, while this one builds.
    rooms->Owner().KeepAcrossLoads();
    constexpr std::int32_t WRITES = 5;
    World().RegisterScene("SlowTrack", 9, [](platform::World&, platform::Scene&) { std::this_thread::sleep_for(4s); });
    std::atomic<bool> building{true};
    std::thread otherGame([&] {
        for (std::int32_t written = 0; building.load();) {
            other.client.Service();
            if (written < WRITES) other.client.SetLocalProperties({{"W", ++written}});
            std::this_thread::sleep_for(20ms);
        }
    });
    World().LoadScene("SlowTrack");
    Run(FRAME, FRAME);
    building.store(false);
    otherGame.join();

    // Nobody saw this player go; it is heard again, and what came meanwhile arrived in order.
    rooms->SetBestLapTime(8.5f);
    ASSERT_TRUE(strict.Settle([&] {
        const platform::RoomPlayer* self = other.client.Room() ? other.client.Room()->Find(actor) : nullptr;
        return self && self->properties.contains("BLT");
    })) << "the service dropped the player while its track was being built";
    EXPECT_EQ(other.client.Room()->players.size(), 2u);
    const auto written = [&] {
        for (const auto& player : rooms->PlayerList())
            if (player.actor == other.Actor()) return PhotonManager::IntProperty(player.properties, "W");
        return std::optional<int>();
    };
    EXPECT_TRUE(strict.Settle([&] { return written() == WRITES; })) << written().value_or(0);
    EXPECT_TRUE(rooms->InRoom());
    EXPECT_EQ(other.disconnects, 0);
}

}  // namespace
