// The load run against a backend and room service in this process.

#include <gtest/gtest.h>

#include "../platform/storage/TemporaryFolder.h"
#include "load/LoadRun.h"
#include "server/BackendServer.h"
#include "server/RoomServer.h"

namespace {

using namespace std::chrono_literals;

class LoadRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        server::BackendConfig config;
        config.dataFolder = folder_.Path() / "backend";
        config.log = [](std::string_view) {};
        backend_ = server::BackendServer::Start(config);
        server::RoomConfig rooms;
        rooms.log = [](std::string_view) {};
        rooms_ = server::RoomServer::Start(server::WithBackendChecks(rooms, *backend_));
        backend_->SetRoomsAddress(rooms_->Address());
    }
    void TearDown() override {
        rooms_->Stop();
        backend_->Stop(1s);
    }
    LoadOptions Options() const {
        LoadOptions options;
        options.serverUrl = backend_->Url();
        options.rooms = 2;
        options.playersPerRoom = 3;
        options.seconds = 1;
        return options;
    }

    platform::testing::TemporaryFolder folder_;
    std::unique_ptr<server::BackendServer> backend_;
    std::unique_ptr<server::RoomServer> rooms_;
};

TEST_F(LoadRunTest, EveryStateIsOwedToTheOthersOfItsRoomAndTimedOnArrival) {
    const LoadReport report = RunLoad(Options());
    EXPECT_EQ(report.players, 6);
    EXPECT_EQ(report.disconnects, 0);
    // 20 states a second from each client, each owed to the two others in its room.
    EXPECT_GT(report.statesSent, 6u * 16u);
    EXPECT_LE(report.statesSent, 6u * 21u);
    EXPECT_EQ(report.statesOwed, report.statesSent * 2);
    EXPECT_GT(report.deliveredRatio, 0.95);
    EXPECT_LE(report.deliveredRatio, 1.0);
    EXPECT_GT(report.relayP99Ms, 0);
    EXPECT_LE(report.relayP50Ms, report.relayP99Ms);
    EXPECT_LE(report.relayP99Ms, report.relayMaxMs + 0.01);
}

TEST_F(LoadRunTest, ARelayInBetweenShowsInWhatArrivesAndWhen) {
    LoadOptions options = Options();
    options.relay = RelaySettings{30ms, 10ms, 0.1, 5};
    const LoadReport report = RunLoad(options);
    EXPECT_EQ(report.players, 6);
    // Each state crosses the relay twice, into the service and out to its receiver, so
    // about 0.9 * 0.9 of them arrive.
    EXPECT_GT(report.deliveredRatio, 0.7);
    EXPECT_LT(report.deliveredRatio, 0.9);
    EXPECT_GE(report.relayP50Ms, 60);
}

TEST_F(LoadRunTest, ABackendThatIsNotThereIsOneClearError) {
    LoadOptions options = Options();
    options.serverUrl = "http://127.0.0.1:1";
    try {
        RunLoad(options);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("does not answer"), std::string::npos) << error.what();
    }
}

}  // namespace
