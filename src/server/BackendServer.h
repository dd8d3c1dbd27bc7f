#pragma once

// The game backend over HTTP: accounts, title data, user data, statistics and boards,
// realtime tokens, the AI settings sheet and log submission (the wire is in
// protocol/BackendApi.h). The game starts one inside its own process when no server is
// configured; `vostrel-server` runs one for whoever hosts.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// How a backend starts. Everything a start changes (title data, bans) is stored, so it
/// holds for later starts too.
struct BackendConfig {
    /// Created on first start (with its database, secret and seed data) if missing.
    std::filesystem::path dataFolder;
    /// Address to listen on. Anything but loopback (127.0.0.1, ::1, localhost) needs a
    /// certificate and key, or `allowPlainHttp`.
    std::string host = "127.0.0.1";
    int port = 0;                                          ///< 0: any free port, see `BackendServer::Port`
    std::optional<std::filesystem::path> certificateFile;  ///< PEM; with `keyFile`, serves HTTPS only
    std::optional<std::filesystem::path> keyFile;          ///< PEM
    bool allowPlainHttp = false;                           ///< accept plain HTTP on an address other than loopback
    /// Title data to store at start, over what is stored (the seed on first start holds
    /// the three keys the game needs).
    std::map<std::string, std::string> titleData;
    std::vector<std::string> bans;    ///< player ids to ban at start; their tickets end
    std::vector<std::string> unbans;  ///< player ids to unban at start
    /// CSV text file served as the AI settings sheet; copied into the data folder, where a
    /// copy from an earlier start keeps being served when this is empty. No sheet: 404.
    std::optional<std::filesystem::path> aiSettingsSheet;
    std::size_t maxLogBytesPerAccount = 4u * 1024u * 1024u;  ///< bytes of stored logs per account
    std::size_t maxLogBytesTotal = 256u * 1024u * 1024u;     ///< bytes of stored logs on this server
    int threads = 8;                                         ///< request threads
    /// The social network that checks social sign-ins and account links (see
    /// `SocialVerifier`); empty refuses them.
    std::string socialProvider;
    /// Where the server's own lines go (never a credential); empty: standard error.
    std::function<void(std::string_view)> log;
};

/// One running backend. Requests are served on threads of its own until `Stop` or
/// destruction; every acknowledged write is on disk before its answer is sent.
class BackendServer {
public:
    /// Opens (or creates and seeds) the data folder, applies the config and starts
    /// listening. Throws std::runtime_error with a one-line reason: a data folder that
    /// cannot be opened, a refused address, an unreadable certificate, a port in use.
    static std::unique_ptr<BackendServer> Start(const BackendConfig& config);
    /// Stores the config's title data, bans and sheet in its data folder without serving;
    /// safe beside a server running on the same folder, which sees them at its next
    /// request. Throws as Start does.
    static void Configure(const BackendConfig& config);

    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    /// The port it listens on, also when the config asked for any free one.
    int Port() const;
    /// "http://127.0.0.1:port" or "https://host:port".
    std::string Url() const;
    /// Stops taking connections, lets requests already received finish for up to `grace`
    /// (later ones are answered ServiceUnavailable), then closes the database. Idempotent.
    void Stop(std::chrono::milliseconds grace);

    /// Whether `token` is a live realtime token of `playerId`: how the room service checks
    /// the two values a joining client presents.
    bool IsRealtimeTokenOf(const std::string& playerId, const std::string& token) const;
    /// The 32-byte key a player's room packets are sealed under (it goes out with each
    /// realtime token); nothing for an unknown player.
    std::optional<std::string> RoomKeyOf(const std::string& playerId) const;
    bool IsBanned(const std::string& playerId) const;
    /// "host:port" of the room service beside this backend, handed out with every
    /// realtime token; empty (the default) when there is none.
    void SetRoomsAddress(std::string address);

    struct Impl;

private:
    explicit BackendServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
