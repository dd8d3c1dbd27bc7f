#pragma once

// The room service: the lobby, the rooms of up to fifteen players, their properties, calls,
// networked objects and car states, over UDP (the wire is in protocol/RoomProtocol.h).
// `vostrel-server` runs it beside the backend, which hands each player the key its packets
// are sealed under and the token it proves itself with.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The 32-byte key a player's packets are sealed under.
using RoomKey = std::array<std::uint8_t, 32>;

struct RoomConfig {
    std::string host = "127.0.0.1";
    int port = 0;  ///< 0: any free port, see `RoomServer::Port`
    /// The player's sealing key; nothing for an unknown player id.
    std::function<std::optional<RoomKey>(const std::string& playerId)> keyOf;
    /// Whether `token` is a live realtime token of the player.
    std::function<bool(const std::string& playerId, const std::string& token)> isTokenOf;
    std::function<bool(const std::string& playerId)> isBanned;
    std::size_t maxClients = 1024;
    std::size_t maxRooms = 500;
    /// A wrong password holds the client's next answers for this long, times the number of
    /// wrong tries in a row (at most five).
    std::chrono::milliseconds wrongPasswordDelay{1000};
    /// Reliable messages a client may send per second, and in one burst; beyond: disconnected.
    double messagesPerSecond = 100;
    double messageBurst = 200;
    /// Car states a client may send per second, and in one burst; beyond: dropped.
    double carStatesPerSecond = 40;
    double carStateBurst = 60;
    /// How long a silent client stays connected (a game in the background stops servicing).
    std::chrono::milliseconds silenceTimeout{20000};
    /// The clock the limits and delays run on; tests step their own.
    std::function<std::chrono::steady_clock::time_point()> now;
    /// Where the service's own lines go (never a credential); empty: standard error.
    std::function<void(std::string_view)> log;
};

class BackendServer;

/// `config` with its key, token and ban checks answered by `backend`, which must outlive
/// the room service.
RoomConfig WithBackendChecks(RoomConfig config, const BackendServer& backend);

/// One running room service, serving on a thread of its own until `Stop` or destruction.
class RoomServer {
public:
    /// Binds the address and starts serving. Throws std::runtime_error with a one-line
    /// reason (an address that cannot be bound, missing checks).
    static std::unique_ptr<RoomServer> Start(RoomConfig config);

    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    int Port() const;
    /// "host:port", as the backend hands it to the game.
    std::string Address() const;
    /// Disconnects every client (reason: the server is stopping) and stops. Idempotent.
    void Stop();

    struct Impl;

private:
    explicit RoomServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
