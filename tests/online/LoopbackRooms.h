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
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "online/PhotonManager.h"
#include "platform/services/RoomClient.h"
#include "protocol/BackendApi.h"
#include "server/RoomServer.h"
#include "server/Secrets.h"

class LoopbackRooms {
public:
    /// The markers of `Sync` that a client has heard: the newest round from each sender.
    struct SyncsHeard {
        static constexpr const char* CALL = "loopback-sync";
        std::map<std::int32_t, std::int32_t> newest;
        bool Heard(std::int32_t sender, const std::string& name, const std::vector<protocol::RoomValue>& arguments) {
            if (name != CALL) return false;
            const auto* round = arguments.empty() ? nullptr : std::get_if<std::int32_t>(&arguments.front());
            if (round) newest[sender] = std::max(newest[sender], *round);
            return true;
        }
    };

    /// Stands in front of a watched manager's listener and keeps the markers of `Sync` from it.
    struct SyncFilter : platform::RoomClient::Listener {
        platform::RoomClient::Listener* game = nullptr;
        SyncsHeard syncs;

        void OnJoinedLobby() override { game->OnJoinedLobby(); }
        void OnLobbyChanged() override { game->OnLobbyChanged(); }
        void OnCreatedRoom() override { game->OnCreatedRoom(); }
        void OnJoinedRoom() override { game->OnJoinedRoom(); }
        void OnJoinFailed(protocol::RoomError error, bool create) override { game->OnJoinFailed(error, create); }
        void OnLeftRoom() override { game->OnLeftRoom(); }
        void OnPlayerJoined(const platform::RoomPlayer& player) override { game->OnPlayerJoined(player); }
        void OnPlayerLeft(const platform::RoomPlayer& player) override { game->OnPlayerLeft(player); }
        void OnPlayerPropertiesChanged(const platform::RoomPlayer& player, const protocol::RoomProperties& changes) override {
            game->OnPlayerPropertiesChanged(player, changes);
        }
        void OnRoomPropertiesChanged(const protocol::RoomProperties& changes) override { game->OnRoomPropertiesChanged(changes); }
        void OnMasterSwitched(const platform::RoomPlayer& master) override { game->OnMasterSwitched(master); }
        void OnCall(std::int32_t sender, const std::string& name, const std::vector<protocol::RoomValue>& arguments) override {
            if (!syncs.Heard(sender, name, arguments)) game->OnCall(sender, name, arguments);
        }
        void OnObjectCreated(const protocol::NetObjectInfo& object) override { game->OnObjectCreated(object); }
        void OnObjectDestroyed(std::int32_t owner, std::uint32_t id) override { game->OnObjectDestroyed(owner, id); }
        void OnCarState(std::int32_t owner, std::uint32_t id, std::span<const std::uint8_t> state) override {
            game->OnCarState(owner, id, state);
        }
        void OnDisconnected(protocol::DisconnectReason reason) override { game->OnDisconnected(reason); }
    };

    /// Another player: a bare room client that writes down the calls it receives.
    struct Peer : platform::RoomClient::Listener {
        platform::RoomClient client;
        std::vector<std::string> calls;  ///< names, in arrival order
        std::vector<std::vector<protocol::RoomValue>> callArguments;
        std::vector<protocol::RoomError> failures;
        int disconnects = 0;
        SyncsHeard syncs;

        Peer() { client.SetListener(this); }
        int Calls(std::string_view name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
        std::int32_t Actor() const { return client.Room() ? client.Room()->localActor : 0; }
        void OnCall(std::int32_t sender, const std::string& name, const std::vector<protocol::RoomValue>& arguments) override {
            if (syncs.Heard(sender, name, arguments)) return;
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
        // `Sync` calls markers every frame, far more often than a game does.
        config.messagesPerSecond = 1e6;
        config.messageBurst = 1e6;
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
    void Watch(PhotonManager& manager) {
        auto filter = std::make_unique<SyncFilter>();
        filter->game = manager.Client().GetListener();
        manager.Client().SetListener(filter.get());
        managers_.push_back({&manager, std::move(filter)});
    }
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
            for (auto& watched : managers_) watched.manager->Client().Service();
            for (auto& peer : peers_) peer->client.Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    /// Services every client until all that each one sent so far has reached every player
    /// of its room, itself included for its calls to everyone: the game's frames then see
    /// the service as if it answered at once. Two rounds in which every room member calls
    /// everyone with a marker and hears everyone's: a second-round marker was sent after its
    /// sender heard the first-round ones, so the service handled it after everything that
    /// was sent before them, and passes it on after that.
    bool Sync() {
        struct Member {
            platform::RoomClient* client;
            SyncsHeard* heard;
        };
        std::vector<Member> members;
        for (auto& watched : managers_)
            if (watched.manager->Client().InRoom() && watched.manager->Client().GetListener() == watched.filter.get())
                members.push_back({&watched.manager->Client(), &watched.filter->syncs});
        for (auto& peer : peers_)
            if (peer->client.InRoom()) members.push_back({&peer->client, &peer->syncs});
        for (int round = 0; round < 2; ++round) {
            ++syncs_;
            for (const Member& member : members) member.client->SendCall(SyncsHeard::CALL, protocol::CallTarget::All, {syncs_});
            const bool synced = Settle([&] {
                for (const Member& reader : members)
                    for (const Member& sender : members) {
                        if (!reader.client->Room() || !sender.client->Room() || reader.client->Room()->name != sender.client->Room()->name)
                            continue;
                        const auto heard = reader.heard->newest.find(sender.client->Room()->localActor);
                        if (heard == reader.heard->newest.end() || heard->second < syncs_) return false;
                    }
                return true;
            });
            if (!synced) return false;
        }
        return true;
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
    struct Watched {
        PhotonManager* manager;
        std::unique_ptr<SyncFilter> filter;
    };
    std::vector<Watched> managers_;
    std::vector<std::unique_ptr<Peer>> peers_;
    std::int32_t syncs_ = 0;
};
