// The game with its built-in backend also runs the room service beside it: the login's
// realtime token points the game there and the game reaches the lobby.

#include <gtest/gtest.h>

#include "app/GameBackend.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/storage/TemporaryFolder.h"
#include "server/RoomServer.h"

namespace {

TEST(RoomServiceJourney, TheBuiltInBackendHandsOutItsRoomServiceAndTheGameReachesTheLobby) {
    platform::Log::SetEcho(false);
    platform::testing::TemporaryFolder data;
    {
        journeys::BuiltInBackendGame game(data.Path(), [] {
            const PlayFabManager* front = PlayFabManager::Instance();
            return front && front->IsClientLoggedIn();
        });
        ASSERT_NE(game.backend.Rooms(), nullptr) << "the built-in backend starts its room service";
        PhotonManager* rooms = PhotonManager::Instance();
        ASSERT_NE(rooms, nullptr);
        EXPECT_TRUE(game.Wait([&] { return rooms->InLobby(); }, 30.f)) << "the token's address leads to the lobby";
        EXPECT_EQ(game.run->Errors(), std::vector<std::string>{});
    }
    platform::Log::SetEcho(true);
}

}  // namespace
