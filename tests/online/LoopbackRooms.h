#pragma once

// A real room service on loopback for tests of the game's room manager and the screens over
// it: players the service knows by a table, bare room clients standing in for the other
// players, and a wait that services every client until a condition holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/PhotonManager.h"
#include "platform/services/RoomClient.h"
#include "protocol/BackendApi.h"
#include "server/RoomServer.h"
#include "server/Secrets.h"

class LoopbackRooms {
public:
    /// Another player: a bare room client that writes down the calls it receives.
    struct Peer : platform::RoomClient::Listener {
        platform::RoomClient client;
        std::vector<std::string> calls;  ///< names, in arrival order
        std::vector<std::vector<protocol::RoomValue>> callArguments;
        std::vector<protocol::RoomError> failures;
        int disconnects = 0;

        Peer() { client.SetListener(this); }
        int Calls(std::string_view name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
        std::int32_t Actor() const { return client.Room() ? client.Room()->localActor : 0; }
        void OnCall(std::int32_t, const std::string& name, const std::vector<protocol::RoomValue>& arguments) override {
            calls.push_back(name);
            callArguments.push_back(arguments);
        }
        void OnJoinFailed(protocol::RoomError error, bool) override { failures.push_back(error); }
        void OnDisconnected(protocol::DisconnectReason) override { ++disconnects; }
    };

    explicit LoopbackRooms(std::function<void(server::RoomConfig&)> tweak = {}) {
        server::RoomConfig config;
        // The service asks on its own thread.
        config.keyOf = [this](const std::string& id) -> std::optional<server::RoomKey> {
            const std::lock_guard lock(tokensMutex_);
            if (!tokens_.count(id)) return std::nullopt;
            return KeyFor(id);
        };
        config.isTokenOf = [this](const std::string& id, const std::string& token) {
            const std::lock_guard lock(tokensMutex_);
            const auto found = tokens_.find(id);
            return found != tokens_.end() && found->second == token;
        };
        config.isBanned = [](const std::string&) { return false; };
        config.wrongPasswordDelay = std::chrono::milliseconds(0);
        config.log = [](std::string_view) {};
        if (tweak) tweak(config);
        server_ = server::RoomServer::Start(config);
    }
    ~LoopbackRooms() {
        peers_.clear();
        if (server_) server_->Stop();
    }

    server::RoomServer& Server() { return *server_; }

    /// What the backend hands a known player with its realtime token.
    protocol::GetRealtimeTokenResult Token(const std::string& id) {
        {
            const std::lock_guard lock(tokensMutex_);
            tokens_[id] = "token-" + id;
        }
        const server::RoomKey key = KeyFor(id);
        return {"token-" + id, server::Secrets::ToBase64(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())),
                server_->Address()};
    }
    platform::RoomCredentials Credentials(const std::string& id) {
        const protocol::GetRealtimeTokenResult token = Token(id);
        return {token.roomAddress, id, token.token, token.roomKey, "Live_3"};
    }

    /// A room manager serviced by `Settle`; its world's frames service it as well.
    void Watch(PhotonManager& manager) { managers_.push_back(&manager); }
    /// Connects the manager's client at once (the manager's own connection waits for the
    /// internet first) and waits for the lobby.
    bool Connect(PhotonManager& manager, const std::string& id) {
        Watch(manager);
        manager.Client().SetNickName(id);
        manager.Client().Connect(Credentials(id));
        return Settle([&] { return manager.InLobby(); });
    }

    /// A further player, in the lobby.
    Peer& AddPeer(const std::string& id) {
        Peer& peer = *peers_.emplace_back(std::make_unique<Peer>());
        peer.client.SetNickName(id);
        peer.client.Connect(Credentials(id));
        EXPECT_TRUE(Settle([&] { return peer.client.InLobby(); })) << id;
        return peer;
    }
    /// A further player inside the room of that name.
    Peer& AddPeerInRoom(const std::string& id, const std::string& room, const std::string& password = "") {
        Peer& peer = AddPeer(id);
        peer.client.JoinRoom(room, password);
        EXPECT_TRUE(Settle([&] { return peer.client.InRoom(); })) << id;
        return peer;
    }

    /// Services every client until `done` holds; false when it does not within a few seconds.
    bool Settle(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            for (PhotonManager* manager : managers_) manager->Client().Service();
            for (auto& peer : peers_) peer->client.Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    static server::RoomKey KeyFor(const std::string& playerId) {
        server::RoomKey key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(playerId[i % playerId.size()] * 31 + i);
        return key;
    }

    std::mutex tokensMutex_;
    std::map<std::string, std::string> tokens_;
    std::unique_ptr<server::RoomServer> server_;
    std::vector<PhotonManager*> managers_;
    std::vector<std::unique_ptr<Peer>> peers_;
};
