#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/storage/TemporaryFolder.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"

namespace server::testing {

/// What came back from one call: the HTTP status and the JSON body (null when the body
/// was no JSON).
struct Reply {
    int status = 0;
    protocol::Json body;

    const protocol::Json& Data() const { return body.at("data"); }
    std::string ErrorName() const { return body.value("error", std::string()); }
    int ErrorCode() const { return body.value("errorCode", 0); }
};

/// A signed-in test player.
struct Player {
    std::string playerId;
    std::string ticket;
};

/// Talks to a backend over loopback HTTP as the game does.
class BackendClient {
public:
    explicit BackendClient(int port) : http_("127.0.0.1", port) {
        http_.set_connection_timeout(5);
        http_.set_read_timeout(10);
    }

    Reply Raw(const std::string& path, const std::string& body, const std::optional<std::string>& ticket = std::nullopt,
              const std::string& contentType = "application/json") {
        httplib::Headers headers;
        if (ticket) headers.emplace(std::string(protocol::TICKET_HEADER), *ticket);
        const httplib::Result result = http_.Post(path.c_str(), headers, body, contentType.c_str());
        if (!result) return Reply{0, nullptr};
        return Reply{result->status, protocol::Json::parse(result->body, nullptr, false)};
    }
    Reply Call(std::string_view call, const protocol::Json& request, const std::optional<std::string>& ticket = std::nullopt) {
        return Raw(std::string(protocol::CALL_PREFIX) + std::string(call), request.dump(), ticket);
    }
    Reply Call(std::string_view call, const protocol::Json& request, const Player& player) { return Call(call, request, player.ticket); }

    Player Login(const std::string& deviceId) {
        const Reply reply = Call(protocol::Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", deviceId}});
        if (reply.status != 200) throw std::runtime_error("login failed: " + reply.body.dump());
        return Player{reply.Data().at("playerId"), reply.Data().at("sessionTicket")};
    }

    httplib::Client& Http() { return http_; }

private:
    httplib::Client http_;
};

/// A backend on a fresh data folder and a free loopback port.
class BackendFixture {
public:
    explicit BackendFixture(server::BackendConfig config = {}) {
        config.dataFolder = folder.Path() / "backend";
        config.log = [](std::string_view) {};
        config_ = config;
        Restart();
    }

    /// Stops the backend and starts it again on the same data folder.
    void Restart(std::optional<server::BackendConfig> changed = std::nullopt) {
        server.reset();
        if (changed) {
            changed->dataFolder = config_.dataFolder;
            changed->log = config_.log;
            config_ = *changed;
        }
        server = server::BackendServer::Start(config_);
        client = std::make_unique<BackendClient>(server->Port());
    }

    const server::BackendConfig& Config() const { return config_; }

    platform::testing::TemporaryFolder folder;
    std::unique_ptr<server::BackendServer> server;
    std::unique_ptr<BackendClient> client;

private:
    server::BackendConfig config_;
};

}  // namespace server::testing
