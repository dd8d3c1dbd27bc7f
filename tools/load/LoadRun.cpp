#include "load/LoadRun.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/RoomClient.h"
#include "protocol/BackendApi.h"
#include "protocol/RoomProtocol.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// How long logging in, connecting and filling the rooms may take.
constexpr auto SETUP_LIMIT = 180s;
/// How often a client tries to make its first connection.
constexpr int MAX_CONNECT_TRIES = 3;
/// How long the clients keep listening after the last state was sent.
constexpr auto DRAIN_TIME = 1s;
/// Relay times are counted in buckets of this width up to HISTOGRAM_BUCKETS of them.
constexpr std::int64_t BUCKET_MICROSECONDS = 10;
constexpr std::size_t HISTOGRAM_BUCKETS = 200'000;
/// A client thread rests this long when nothing is due, so that it answers quickly without
/// spinning.
constexpr auto IDLE_REST = 200us;

std::int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

/// A car state that carries its send time: the monotonic clock is the same for every process
/// of this machine, so the receiver can measure. Both halves are whole numbers below 2^24,
/// which single floats hold exactly.
std::vector<std::uint8_t> StampedState(std::int64_t sentAt, float phase) {
    std::array<float, protocol::CAR_STATE_BYTES / sizeof(float)> values{};
    values[0] = static_cast<float>(sentAt >> 20);
    values[1] = static_cast<float>(sentAt & 0xFFFFF);
    for (std::size_t i = 2; i < values.size(); ++i) values[i] = std::sin(phase + static_cast<float>(i));
    std::vector<std::uint8_t> bytes(protocol::CAR_STATE_BYTES);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::int64_t StampOf(std::span<const std::uint8_t> state) {
    float values[2];
    std::memcpy(values, state.data(), sizeof values);
    return (static_cast<std::int64_t>(values[0]) << 20) | static_cast<std::int64_t>(values[1]);
}

enum class Phase { Setup, Stream, Finish };

/// What every client thread shares with the run.
struct Shared {
    const LoadOptions& options;
    std::atomic<Phase> phase{Phase::Setup};
    std::atomic<std::int64_t> streamFrom{0};  ///< µs: states stamped in [from, until) are measured
    std::atomic<std::int64_t> streamUntil{0};
    std::atomic<int> readyThreads{0};
    std::mutex failureMutex;
    std::string failure;
    std::string roomAddress;  ///< where the clients connect, once the first login has told it
    std::mutex addressMutex;

    void Fail(std::string reason) {
        std::lock_guard lock(failureMutex);
        if (failure.empty()) failure = std::move(reason);
    }
    bool Failed() {
        std::lock_guard lock(failureMutex);
        return !failure.empty();
    }
};

struct Worker;

/// One logged-in player: a real room client and what it counted.
struct Bot : platform::RoomClient::Listener {
    Worker* worker = nullptr;
    platform::RoomClient client;
    platform::RoomCredentials credentials;
    std::string nickName;
    std::optional<std::uint32_t> car;
    std::optional<protocol::RoomError> joinError;
    std::optional<protocol::DisconnectReason> lostWith;
    Clock::time_point nextSend{};
    bool connected = false;
    int connectTries = 1;

    void OnCarState(std::int32_t, std::uint32_t, std::span<const std::uint8_t> state) override;
    void OnJoinFailed(protocol::RoomError error, bool) override { joinError = error; }
    void OnDisconnected(protocol::DisconnectReason reason) override;
};

/// A client thread with the rooms it fills.
struct Worker {
    explicit Worker(Shared& shared) : shared(shared) {}

    Shared& shared;
    std::vector<int> rooms;
    std::vector<std::unique_ptr<Bot>> bots;  ///< room by room, the room's creator first
    std::thread thread;

    std::vector<std::uint64_t> histogram = std::vector<std::uint64_t>(HISTOGRAM_BUCKETS + 1);
    std::uint64_t sent = 0;
    std::uint64_t owed = 0;
    std::uint64_t delivered = 0;
    std::int64_t slowest = 0;
    int disconnects = 0;
    int players = 0;

    void Run();
    void Setup();
    void Stream();
    void ServiceAll() {
        for (auto& bot : bots) bot->client.Service();
    }
    /// Services until `done` holds; false when setup fails elsewhere or takes too long.
    bool Until(const std::function<bool()>& done, Clock::time_point giveUp) {
        while (!done()) {
            if (Clock::now() > giveUp || shared.Failed()) return false;
            for (const auto& bot : bots) {
                // A first connection that fails (a lossy relay, a busy machine) is tried again.
                if (bot->lostWith && !bot->connected && bot->connectTries < MAX_CONNECT_TRIES) {
                    bot->lostWith.reset();
                    ++bot->connectTries;
                    bot->client.Connect(bot->credentials);
                    continue;
                }
                if (bot->lostWith && shared.phase.load() == Phase::Setup) {
                    shared.Fail(bot->nickName + " lost its connection while the rooms filled (" +
                                std::string(protocol::DisconnectReasonName(*bot->lostWith)) + ")");
                    return false;
                }
            }
            ServiceAll();
            std::this_thread::sleep_for(IDLE_REST);
        }
        return true;
    }
    void Received(std::span<const std::uint8_t> state) {
        const std::int64_t stamp = StampOf(state);
        if (stamp < shared.streamFrom.load() || stamp >= shared.streamUntil.load()) return;
        const std::int64_t took = std::max<std::int64_t>(0, NowMicroseconds() - stamp);
        ++delivered;
        slowest = std::max(slowest, took);
        ++histogram[std::min<std::size_t>(static_cast<std::size_t>(took / BUCKET_MICROSECONDS), HISTOGRAM_BUCKETS)];
    }
};

void Bot::OnCarState(std::int32_t, std::uint32_t, std::span<const std::uint8_t> state) {
    worker->Received(state);
}

void Bot::OnDisconnected(protocol::DisconnectReason reason) {
    if (worker->shared.phase.load() == Phase::Finish) return;
    if (connected) ++worker->disconnects;
    connected = false;
    lostWith = reason;
}

/// Logs one player in and asks for its realtime token, as the game does after its login.
platform::RoomCredentials LogIn(httplib::Client& http, const LoadOptions& options, int number) {
    const auto call = [&](std::string_view name, const protocol::Json& body, const std::string& ticket) {
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace(std::string(protocol::TICKET_HEADER), ticket);
        const auto answer = http.Post(std::string(protocol::CALL_PREFIX) + std::string(name), headers, body.dump(), "application/json");
        if (!answer)
            throw std::runtime_error("the backend at " + options.serverUrl + " does not answer (" + httplib::to_string(answer.error()) +
                                     ")");
        if (answer->status != 200) {
            throw std::runtime_error("the backend refused " + std::string(name) + " with HTTP " + std::to_string(answer->status));
        }
        return protocol::Json::parse(answer->body).at("data");
    };
    protocol::LoginWithDeviceIdRequest request;
    request.deviceId = options.devicePrefix + std::to_string(number);
    const auto login = call(protocol::Call::LOGIN_WITH_DEVICE_ID, request, "").get<protocol::LoginResult>();
    const auto token = call(protocol::Call::GET_REALTIME_TOKEN, protocol::GetRealtimeTokenRequest{"vostrel-load"}, login.sessionTicket)
                           .get<protocol::GetRealtimeTokenResult>();
    if (token.roomAddress.empty()) throw std::runtime_error("the backend at " + options.serverUrl + " runs no room service");
    return platform::RoomCredentials{platform::RoomClient::RoomAddressFor(token.roomAddress, options.serverUrl), login.playerId,
                                     token.token, token.roomKey, options.version};
}

void Worker::Setup() {
    const LoadOptions& options = shared.options;
    const auto giveUp = Clock::now() + SETUP_LIMIT;
    httplib::Client http(options.serverUrl);
    http.set_connection_timeout(10s);
    http.set_read_timeout(30s);
    for (const int room : rooms) {
        for (int seat = 0; seat < options.playersPerRoom; ++seat) {
            auto bot = std::make_unique<Bot>();
            bot->worker = this;
            const int number = room * options.playersPerRoom + seat;
            bot->credentials = LogIn(http, options, number);
            {
                std::lock_guard lock(shared.addressMutex);
                if (!shared.roomAddress.empty()) bot->credentials.address = shared.roomAddress;  // through the relay
            }
            bot->nickName = "Load" + std::to_string(number);
            bot->client.SetListener(bot.get());
            bot->client.SetNickName(bot->nickName);
            bots.push_back(std::move(bot));
        }
    }
    for (auto& bot : bots) bot->client.Connect(bot->credentials);
    if (!Until([&] { return std::all_of(bots.begin(), bots.end(), [](const auto& b) { return b->client.InLobby(); }); }, giveUp)) {
        return shared.Fail("the room service did not let every client in (is it running, and reachable at the address the backend gives?)");
    }
    for (auto& bot : bots) bot->connected = true;

    const auto each = static_cast<std::size_t>(options.playersPerRoom);
    for (std::size_t first = 0; first < bots.size(); first += each) {
        const std::string name = "Load room " + std::to_string(rooms[first / each]);
        Bot& creator = *bots[first];
        creator.client.CreateRoom(name, "", static_cast<std::uint8_t>(options.playersPerRoom), {{"S", std::int32_t{1}}}, {"S"});
        if (!Until([&] { return creator.client.InRoom() || creator.joinError; }, giveUp) || creator.joinError) {
            return shared.Fail("could not create the room \"" + name + "\"" +
                               (creator.joinError ? ": " + std::string(protocol::RoomErrorMessage(*creator.joinError)) : std::string()));
        }
        for (std::size_t i = first + 1; i < first + each; ++i) bots[i]->client.JoinRoom(name, "");
    }
    const auto full = [&](const Bot& bot) {
        return bot.client.InRoom() && bot.client.Room()->players.size() == static_cast<std::size_t>(options.playersPerRoom);
    };
    if (!Until([&] { return std::all_of(bots.begin(), bots.end(), [&](const auto& b) { return full(*b) || b->joinError; }); }, giveUp)) {
        return shared.Fail("the rooms did not fill in time");
    }
    for (const auto& bot : bots) {
        if (bot->joinError)
            return shared.Fail("a client could not join its room: " + std::string(protocol::RoomErrorMessage(*bot->joinError)));
    }
    // Every car is known to the service before its first state, which would otherwise be dropped.
    for (auto& bot : bots) bot->car = bot->client.Instantiate("Cars/WingedCar", {0, 0, 0}, {0, 0, 0, 1});
    const auto everyCar = [&](const Bot& bot) {
        return bot.client.InRoom() && bot.client.Room()->objects.size() == static_cast<std::size_t>(options.playersPerRoom);
    };
    if (!Until([&] { return std::all_of(bots.begin(), bots.end(), [&](const auto& b) { return everyCar(*b); }); }, giveUp)) {
        return shared.Fail("the cars did not reach every room in time");
    }
    players = static_cast<int>(bots.size());
    shared.readyThreads.fetch_add(1);
}

void Worker::Stream() {
    const LoadOptions& options = shared.options;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.rate));
    const Clock::time_point from{std::chrono::microseconds(shared.streamFrom.load())};
    const Clock::time_point until{std::chrono::microseconds(shared.streamUntil.load())};
    // Spread over the period, as cars of different games would be.
    for (std::size_t i = 0; i < bots.size(); ++i) bots[i]->nextSend = from + period * static_cast<long>(i % 97) / 97;
    float phase = 0;
    while (shared.phase.load() == Phase::Stream) {
        const Clock::time_point now = Clock::now();
        bool busy = false;
        for (auto& bot : bots) {
            if (now < bot->nextSend || now >= until || !bot->client.InRoom()) continue;
            bot->client.SendCarState(*bot->car, StampedState(NowMicroseconds(), phase += 0.01f));
            bot->client.Service();  // on its way at once, as the game sends at the end of its frame
            bot->nextSend += period;
            ++sent;
            owed += bot->client.Room()->players.size() - 1;
            busy = true;
        }
        ServiceAll();
        if (!busy) std::this_thread::sleep_for(IDLE_REST);
    }
}

void Worker::Run() {
    try {
        Setup();
    } catch (const std::exception& error) {
        shared.Fail(error.what());
    }
    while (shared.phase.load() == Phase::Setup) {
        ServiceAll();
        std::this_thread::sleep_for(IDLE_REST);
    }
    if (shared.phase.load() == Phase::Stream && !shared.Failed()) Stream();
    for (auto& bot : bots) bot->client.Disconnect();
    ServiceAll();
}

}  // namespace

LoadReport RunLoad(const LoadOptions& options, const std::function<void(std::string_view)>& progress) {
    const auto say = [&](std::string_view line) {
        if (progress) progress(line);
    };
    Shared shared{options};
    std::unique_ptr<Relay> relay;
    if (options.relay) {
        // The first login tells where the room service is; the relay stands in front of it.
        httplib::Client http(options.serverUrl);
        http.set_connection_timeout(10s);
        const platform::RoomCredentials first = LogIn(http, options, 0);
        relay = Relay::Start(first.address, *options.relay);
        shared.roomAddress = relay->Address();
        say("relay on " + relay->Address() + " in front of " + first.address);
    }
    const int threads = std::clamp(options.threads > 0 ? options.threads : std::min(options.rooms, 8), 1, options.rooms);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(shared));
    for (int room = 0; room < options.rooms; ++room) workers[static_cast<std::size_t>(room % threads)]->rooms.push_back(room);
    say("logging in and seating " + std::to_string(options.rooms * options.playersPerRoom) + " players on " + std::to_string(threads) +
        " threads");
    for (auto& worker : workers) {
        Worker* raw = worker.get();
        worker->thread = std::thread([raw] { raw->Run(); });
    }
    const auto finish = [&] {
        for (auto& worker : workers) {
            if (worker->thread.joinable()) worker->thread.join();
        }
    };
    while (shared.readyThreads.load() < threads && !shared.Failed()) std::this_thread::sleep_for(10ms);
    if (shared.Failed()) {
        shared.phase = Phase::Finish;
        finish();
        throw std::runtime_error(shared.failure);
    }

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.seconds);
    say("every room is full; streaming for " + std::string(seconds) + " s");
    const std::int64_t from = NowMicroseconds() + 100'000;
    const auto length = static_cast<std::int64_t>(options.seconds * 1e6);
    shared.streamFrom = from;
    shared.streamUntil = from + length;
    shared.phase = Phase::Stream;
    std::this_thread::sleep_until(Clock::time_point{std::chrono::microseconds(from + length)} + DRAIN_TIME);
    shared.phase = Phase::Finish;
    finish();

    LoadReport report;
    report.rooms = options.rooms;
    report.seconds = options.seconds;
    std::vector<std::uint64_t> histogram(HISTOGRAM_BUCKETS + 1);
    std::int64_t slowest = 0;
    for (const auto& worker : workers) {
        report.players += worker->players;
        report.statesSent += worker->sent;
        report.statesOwed += worker->owed;
        report.statesDelivered += worker->delivered;
        report.disconnects += worker->disconnects;
        slowest = std::max(slowest, worker->slowest);
        for (std::size_t i = 0; i < histogram.size(); ++i) histogram[i] += worker->histogram[i];
    }
    report.deliveredRatio = report.statesOwed ? static_cast<double>(report.statesDelivered) / static_cast<double>(report.statesOwed) : 0;
    const auto percentile = [&](double fraction) {
        const auto wanted = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(report.statesDelivered)));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < histogram.size(); ++i) {
            seen += histogram[i];
            if (seen >= wanted && seen > 0) return static_cast<double>((static_cast<std::int64_t>(i) + 1) * BUCKET_MICROSECONDS) / 1000.0;
        }
        return 0.0;
    };
    report.relayP50Ms = percentile(0.5);
    report.relayP99Ms = percentile(0.99);
    report.relayMaxMs = static_cast<double>(slowest) / 1000.0;
    return report;
}
