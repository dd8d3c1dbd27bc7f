#pragma once

// An online race's track on a clock the test steps: the managers a race needs, the game's car
// templates and a built track scene whose grid spawner places no car (the online layer builds
// the field). Optionally a real room service on loopback, with players whose room clients
// hand their objects to a `RoomObjects` on this world and report leavers, as the room manager does.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "online/PhotonManager.h"
#include "online/RoomObjects.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "platform/services/RoomClient.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDStatistics.h"
#include "server/RoomServer.h"
#include "server/Secrets.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

class OnlineTrackFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.02f;  ///< s

    /// One player of the room: its client, and the room's objects as it sees them.
    struct Peer : platform::RoomClient::Listener {
        explicit Peer(platform::World& world) : objects(client, &world) { client.SetListener(this); }
        void OnJoinedLobby() override { inLobby = true; }
        void OnLeftRoom() override { objects.Clear(); }
        void OnPlayerLeft(const platform::RoomPlayer& player) override { PhotonManager::OnOtherPlayerLeftEvent.Raise(player); }
        void OnObjectCreated(const protocol::NetObjectInfo& object) override { objects.OnObjectCreated(object); }
        void OnObjectDestroyed(std::int32_t owner, std::uint32_t id) override { objects.OnObjectDestroyed(owner, id); }
        void OnCarState(std::int32_t owner, std::uint32_t id, std::span<const std::uint8_t> state) override {
            ++states;
            objects.OnCarState(owner, id, state);
        }
        std::int32_t Actor() const { return client.Room() ? client.Room()->localActor : 0; }

        platform::RoomClient client;
        RoomObjects objects;
        bool inLobby = false;
        int states = 0;
    };

    OnlineTrackFixture() {
        platform::Log::SetEcho(false);
        KALDStatistics::SetCanRace(false);
        RegisterCarTemplates(world);
        platform::SceneObject& managers = world.CreateObject("Managers");
        managers.KeepAcrossLoads();
        application = &managers.AddComponent<ApplicationManager>();
        application->SetCurrentRaceMode(GameConstants::RaceType::MultiPlayer);
        KALDLevelLoadVariables* record = application->KALDLoader.Get();
        record->selectedCar = "WingedCar";
        record->playerName = "Tester";
        record->laps = 3;
        record->numberOfAiCars = 0;
        record->initialPreviewOnRace = false;
        auto& ui = managers.AddComponent<UIManager>();
        platform::SceneObject& display = world.CreateObject("InGame", managers);
        ui.InGameScreenUIInstance = &display.AddComponent<InGameScreenUI>();
        tags = &world.CreateObject("NameTags", display).AddComponent<TrackerManager>();
        ui.InGameScreenUIInstance->TrackerManagerInstance = tags;

        world.RegisterScene("Track", 1, [this](platform::World& w, platform::Scene& scene) {
            track = TrackBuilder::BuildTrackScene(w, scene, GameConstants::Tracks::CushinPushin);
        });
        world.RegisterScene("Empty", 2, [](platform::World&, platform::Scene&) {});
        GameConstants::SetTextureFinder([this](const std::string& path) {
            skins.push_back(path);
            return std::shared_ptr<platform::Texture>();
        });
    }
    ~OnlineTrackFixture() override {
        peers_.clear();
        if (server_) server_->Stop();
        GameConstants::SetTextureFinder(nullptr);
        world.Quit();
        KALDStatistics::SetCanRace(false);
        KALDCarCamera::SetInitialView(true);
        platform::Log::SetEcho(true);
    }

    void LoadTrack() {
        world.LoadScene("Track");
        Run(FRAME);
    }
    /// Steps the world (servicing every player's client first and stepping its objects after)
    /// for `seconds` of game time.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += FRAME) Frame();
    }
    void Frame() {
        for (auto& peer : peers_) peer->client.Service();
        now += FRAME;
        gameMs_ = static_cast<std::int64_t>(now * 1000.0);
        world.Step(FRAME);
        for (auto& peer : peers_) peer->objects.Step(FRAME);
    }
    /// Frames until `done` holds, the network given a moment between them; false if it never does.
    bool RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // ---- the room service ----
    void StartServer() {
        server::RoomConfig config;
        config.keyOf = [](const std::string& id) -> std::optional<server::RoomKey> { return KeyFor(id); };
        config.isTokenOf = [](const std::string& id, const std::string& token) { return token == "token-" + id; };
        config.isBanned = [](const std::string&) { return false; };
        config.log = [](std::string_view) {};
        // The server's limits run on game time, so a test that runs faster than real time
        // streams no faster than the game does.
        config.now = [this] { return base_ + std::chrono::milliseconds(gameMs_.load()); };
        server_ = server::RoomServer::Start(config);
    }
    /// A player connected and in room "R" (the first one creates it), named after its id.
    Peer& Join(const std::string& id) {
        Peer& peer = *peers_.emplace_back(std::make_unique<Peer>(world));
        const server::RoomKey key = KeyFor(id);
        peer.client.SetNickName(id);
        peer.client.Connect({server_->Address(), id, "token-" + id,
                             server::Secrets::ToBase64(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())), "Live_3"});
        EXPECT_TRUE(RunUntil([&] { return peer.inLobby; })) << id;
        if (peers_.size() == 1) {
            peer.client.CreateRoom("R", "", 15, {{"S", std::int32_t{1}}}, {"S"});
        } else {
            peer.client.JoinRoom("R", "");
        }
        EXPECT_TRUE(RunUntil([&] { return peer.client.InRoom(); })) << id;
        return peer;
    }
    static server::RoomKey KeyFor(const std::string& playerId) {
        server::RoomKey key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(playerId[i % playerId.size()] * 31 + i);
        return key;
    }

    double now = 0.0;
    platform::World world{[this] { return now; }};
    ApplicationManager* application = nullptr;
    TrackerManager* tags = nullptr;
    TrackBuilder::Built track;
    std::vector<std::string> skins;

private:
    const std::chrono::steady_clock::time_point base_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> gameMs_{0};
    std::vector<std::unique_ptr<Peer>> peers_;
    std::unique_ptr<server::RoomServer> server_;
};
