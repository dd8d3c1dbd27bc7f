// Car states of several cars through a line that lets packets overtake each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

#include "harness/Relay.h"
#include "platform/services/RoomClient.h"
#include "protocol/RoomProtocol.h"
#include "server/RoomServer.h"
#include "server/Secrets.h"

namespace {

using namespace protocol;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Notes, per car owner, the stamp of every state the client reports.
struct Watcher : platform::RoomClient::Listener {
    platform::RoomClient client;
    bool inLobby = false;
    std::map<std::int32_t, std::vector<float>> stamps;
    int joins = 0;

    Watcher() { client.SetListener(this); }
    void OnJoinedLobby() override { inLobby = true; }
    void OnPlayerJoined(const platform::RoomPlayer&) override { ++joins; }
    void OnCarState(std::int32_t owner, std::uint32_t, std::span<const std::uint8_t> state) override {
        float stamp = 0;
        std::memcpy(&stamp, state.data(), sizeof stamp);
        stamps[owner].push_back(stamp);
    }
};

std::vector<std::uint8_t> Stamped(float stamp) {
    std::vector<std::uint8_t> state(CAR_STATE_BYTES, 0);
    std::memcpy(state.data(), &stamp, sizeof stamp);
    return state;
}

TEST(CarStates, EachCarKeepsItsNewestStateWhenPacketsOvertake) {
    server::RoomConfig config;
    const auto keyOf = [](const std::string& id) {
        server::RoomKey key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(id[i % id.size()] + 5 * i);
        return key;
    };
    config.keyOf = [&](const std::string& id) -> std::optional<server::RoomKey> { return keyOf(id); };
    config.isTokenOf = [](const std::string& id, const std::string& token) { return token == "token-" + id; };
    config.carStatesPerSecond = 10000;  // this test is about order, not the rate limit
    config.carStateBurst = 10000;
    config.log = [](std::string_view) {};
    auto service = server::RoomServer::Start(config);
    // No loss, so every car's last state must arrive; the jitter lets packets overtake.
    RelaySettings settings{5ms, 30ms, 0, 11};
    settings.reorder = true;
    auto relay = Relay::Start(service->Address(), settings);

    const auto credentials = [&](const std::string& id) {
        const server::RoomKey key = keyOf(id);
        return platform::RoomCredentials{relay->Address(), id, "token-" + id,
                                         server::Secrets::ToBase64(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())),
                                         "Live_3"};
    };
    Watcher drivers[3];
    const auto serviceAll = [&] {
        for (Watcher& w : drivers) w.client.Service();
    };
    const auto waitFor = [&](const std::function<bool()>& done) {
        const auto giveUp = Clock::now() + 20s;
        while (Clock::now() < giveUp) {
            serviceAll();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        drivers[i].client.SetNickName("Driver" + std::to_string(i));
        drivers[i].client.Connect(credentials("Driver" + std::to_string(i)));
    }
    ASSERT_TRUE(waitFor([&] { return drivers[0].inLobby && drivers[1].inLobby && drivers[2].inLobby; }));
    drivers[0].client.CreateRoom("Overtaking", "", 4, {}, {});
    ASSERT_TRUE(waitFor([&] { return drivers[0].client.InRoom(); }));
    for (int i = 1; i < 3; ++i) {
        drivers[i].client.JoinRoom("Overtaking", "");
        ASSERT_TRUE(waitFor([&] { return drivers[i].client.InRoom(); }));
    }
    ASSERT_TRUE(waitFor([&] { return drivers[0].joins == 2; }));
    const auto carA = drivers[1].client.Instantiate("Cars/MidgetCar", {0, 0, 0}, {0, 0, 0, 1});
    const auto carB = drivers[2].client.Instantiate("Cars/WingedCar", {0, 0, 0}, {0, 0, 0, 1});
    ASSERT_TRUE(carA && carB);
    const std::int32_t ownerA = drivers[1].client.Room()->localActor;
    const std::int32_t ownerB = drivers[2].client.Room()->localActor;
    ASSERT_TRUE(waitFor([&] { return drivers[0].client.Room()->objects.size() == 2; }));

    // Bursts of interleaved states, each ending on a known last one per car: a line shared
    // by both cars must not let a late state of one throw away the newest of the other.
    constexpr int BURSTS = 6;
    constexpr int PER_BURST = 20;
    float stamp = 0;
    for (int burst = 0; burst < BURSTS; ++burst) {
        for (int i = 0; i < PER_BURST; ++i) {
            stamp += 1;
            drivers[1].client.SendCarState(*carA, Stamped(stamp));
            drivers[2].client.SendCarState(*carB, Stamped(stamp));
            serviceAll();  // each state its own datagram
        }
        const float last = stamp;
        ASSERT_TRUE(waitFor([&] {
            auto& seen = drivers[0].stamps;
            return !seen[ownerA].empty() && seen[ownerA].back() == last && !seen[ownerB].empty() && seen[ownerB].back() == last;
        })) << "burst "
            << burst << ": a car's newest state was lost";
    }

    for (const std::int32_t owner : {ownerA, ownerB}) {
        const std::vector<float>& seen = drivers[0].stamps[owner];
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), std::less_equal<>())) << "an older state was reported after a newer one";
    }
}

}  // namespace
