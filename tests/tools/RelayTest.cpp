// The lossy relay: raw datagrams through it, and a room service used through a slow,
// uneven and lossy line.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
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

/// Waits until `done` holds, running `step` in between; false if it never does.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& step, std::chrono::seconds limit = 30s) {
    const auto giveUp = Clock::now() + limit;
    while (Clock::now() < giveUp) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

/// A UDP socket on loopback that sends to an address and notes what it receives, and from whom.
struct Endpoint {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    std::vector<std::pair<int, std::string>> received;  ///< source port, payload

    Endpoint() {
        const int buffer = 4 * 1024 * 1024;  // a whole burst from the relay fits
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A socket that is not bound would take a port the relay knows nothing of.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "cannot bind a loopback socket: " << std::strerror(errno);
    }
    ~Endpoint() { close(fd); }
    int Port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    void SendTo(int port, const std::string& payload) const {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    void Read() {
        char buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        for (ssize_t size; (size = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length)) >= 0;) {
            received.emplace_back(ntohs(from.sin_port), std::string(buffer, static_cast<std::size_t>(size)));
        }
    }
};

TEST(Relay, CarriesEachClientOnItsOwnLineInOrderAndLosesItsShare) {
    Endpoint service;
    auto relay = Relay::Start("127.0.0.1:" + std::to_string(service.Port()), RelaySettings{2ms, 3ms, 0.1, 7});
    Endpoint first;
    Endpoint second;
    constexpr int SENT = 1000;
    for (int i = 0; i < SENT; ++i) {
        (i % 2 ? second : first).SendTo(relay->Port(), std::to_string(i));
        if (i % 50 == 0) service.Read();
    }
    // Read while they come, so that the service's socket never overflows.
    ASSERT_TRUE(WaitFor(
        [&] {
            const Relay::Counts counts = relay->GetCounts();
            return counts.forwarded + counts.dropped == SENT && service.received.size() == counts.forwarded;
        },
        [&] { service.Read(); }));

    const Relay::Counts counts = relay->GetCounts();
    EXPECT_EQ(counts.clients, 2u);
    EXPECT_GT(counts.dropped, SENT * 5 / 100);
    EXPECT_LT(counts.dropped, SENT * 15 / 100);
    // The service sees two peers, each standing for one client, whose packets keep their order.
    std::map<int, std::set<int>> parityByPort;
    std::map<int, int> lastByPort;
    for (const auto& [port, payload] : service.received) {
        const int index = std::stoi(payload);
        parityByPort[port].insert(index % 2);
        EXPECT_GT(index, lastByPort.count(port) ? lastByPort[port] : -1) << "on the line from port " << port;
        lastByPort[port] = index;
    }
    ASSERT_EQ(parityByPort.size(), 2u);
    for (const auto& [port, parities] : parityByPort) EXPECT_EQ(parities.size(), 1u) << port;

    // Answers go back to the client whose line they came in on, past the same losses.
    relay->SetSettings(RelaySettings{});
    const int firstLine = service.received.front().first;
    const int firstParity = std::stoi(service.received.front().second) % 2;
    for (int i = 0; i < 10; ++i) service.SendTo(firstLine, "answer");
    Endpoint& asked = firstParity == 0 ? first : second;
    Endpoint& other = firstParity == 0 ? second : first;
    ASSERT_TRUE(WaitFor([&] { return asked.received.size() == 10; }, [&] { asked.Read(); }));
    other.Read();
    EXPECT_TRUE(other.received.empty());
    EXPECT_EQ(asked.received.front().first, relay->Port());

    // Asked to, jitter lets packets overtake one another.
    RelaySettings reordering{0ms, 5ms, 0, 7};
    reordering.reorder = true;
    relay->SetSettings(reordering);
    service.received.clear();
    for (int i = 0; i < 200; ++i) first.SendTo(relay->Port(), std::to_string(i));
    ASSERT_TRUE(WaitFor([&] { return service.received.size() == 200; }, [&] { service.Read(); }));
    EXPECT_FALSE(std::is_sorted(service.received.begin(), service.received.end(),
                                [](const auto& a, const auto& b) { return std::stoi(a.second) < std::stoi(b.second); }));

    EXPECT_THROW(Relay::Start("127.0.0.1:1", RelaySettings{0ms, 0ms, 1.5}), std::runtime_error);
    EXPECT_THROW(Relay::Start("no port", RelaySettings{}), std::runtime_error);
}

/// Writes down what a room client reports.
struct Player : platform::RoomClient::Listener {
    platform::RoomClient client;
    std::vector<std::string> calls;
    std::vector<std::string> events;
    int states = 0;

    Player() { client.SetListener(this); }
    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    void OnJoinedLobby() override { events.push_back("lobby"); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnPlayerJoined(const platform::RoomPlayer&) override { events.push_back("pjoin"); }
    void OnPlayerLeft(const platform::RoomPlayer&) override { events.push_back("pleft"); }
    void OnPlayerPropertiesChanged(const platform::RoomPlayer&, const RoomProperties& changes) override {
        events.push_back("prop:" + changes.begin()->first);
    }
    void OnRoomPropertiesChanged(const RoomProperties& changes) override { events.push_back("room:" + changes.begin()->first); }
    void OnCall(std::int32_t, const std::string& name, const std::vector<RoomValue>&) override { calls.push_back(name); }
    void OnObjectCreated(const NetObjectInfo& object) override { events.push_back("obj:" + object.path); }
    void OnCarState(std::int32_t, std::uint32_t, std::span<const std::uint8_t>) override { ++states; }
    void OnDisconnected(DisconnectReason reason) override { events.push_back("disc:" + std::string(DisconnectReasonName(reason))); }
};

TEST(Relay, ARoomWorksThroughASlowUnevenLossyLine) {
    server::RoomConfig config;
    const auto keyOf = [](const std::string& id) {
        server::RoomKey key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(id[i % id.size()] + 3 * i);
        return key;
    };
    config.keyOf = [&](const std::string& id) -> std::optional<server::RoomKey> { return keyOf(id); };
    config.isTokenOf = [](const std::string& id, const std::string& token) { return token == "token-" + id; };
    config.log = [](std::string_view) {};
    auto service = server::RoomServer::Start(config);
    auto relay = Relay::Start(service->Address(), RelaySettings{100ms, 40ms, 0.1, 3});

    const auto credentials = [&](const std::string& id) {
        const server::RoomKey key = keyOf(id);
        return platform::RoomCredentials{relay->Address(), id, "token-" + id,
                                         server::Secrets::ToBase64(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())),
                                         "Live_3"};
    };
    Player host;
    Player guest;
    const auto service_ = [&] {
        host.client.Service();
        guest.client.Service();
    };
    host.client.SetNickName("Host");
    guest.client.SetNickName("Guest");
    host.client.Connect(credentials("Host"));
    guest.client.Connect(credentials("Guest"));
    ASSERT_TRUE(WaitFor([&] { return host.Has("lobby") && guest.Has("lobby"); }, service_));

    host.client.CreateRoom("Slow line", "", 4, {{"S", std::int32_t{1}}}, {"S"});
    ASSERT_TRUE(WaitFor([&] { return host.client.InRoom(); }, service_));
    guest.client.JoinRoom("Slow line", "");
    ASSERT_TRUE(WaitFor([&] { return guest.client.InRoom() && host.Has("pjoin"); }, service_));

    // The reliable channel delivers everything, once and in order, whatever the line loses.
    std::vector<std::string> sent;
    for (int i = 0; i < 40; ++i) {
        sent.push_back("Call" + std::to_string(i));
        host.client.SendCall(sent.back(), CallTarget::Others, {std::int32_t{i}});
    }
    host.client.SetRoomProperties({{"T", std::string("Track")}});
    guest.client.SetLocalProperties({{"GP", std::int32_t{3}}});
    const auto car = guest.client.Instantiate("Cars/MidgetCar", {0, 0, 0}, {0, 0, 0, 1});
    ASSERT_TRUE(car);
    ASSERT_TRUE(WaitFor(
        [&] { return guest.calls.size() == sent.size() && guest.Has("room:T") && host.Has("prop:GP") && host.Has("obj:Cars/MidgetCar"); },
        service_));
    EXPECT_EQ(guest.calls, sent);

    // Car states are unreliable: some are lost or overtaken, the rest arrive.
    const std::vector<std::uint8_t> state(CAR_STATE_BYTES, 0);
    for (int i = 0; i < 30; ++i) {
        guest.client.SendCarState(*car, state);
        service_();  // each its own datagram, as one a frame would be
    }
    EXPECT_TRUE(WaitFor([&] { return host.states > 0; }, service_));
    EXPECT_LE(host.states, 30);

    guest.client.LeaveRoom();
    ASSERT_TRUE(WaitFor([&] { return host.Has("pleft") && guest.client.InLobby(); }, service_));
    EXPECT_GT(relay->GetCounts().dropped, 0u);
    for (const Player* player : {&host, &guest}) {
        for (const std::string& event : player->events) EXPECT_NE(event.rfind("disc:", 0), 0u) << event;
    }
}

}  // namespace
