#pragma once

// Which backend the game talks to. Header-only, so that the journeys start the game's
// backend exactly as the game does.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/GameConfiguration.h"
#include "core/GameConstants.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/PersistentData.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "server/RoomServer.h"

/// The backend of one run: the server that `--server` names, or, without one, the same
/// server started inside this process on a free loopback port with its database in the
/// data folder, so that a new player has a career, best laps and a name with no network
/// and no set-up. The built-in server has its room service beside it, on loopback too,
/// and hands out its address with every realtime token.
class GameBackend {
public:
    /// The built-in server's folder inside the game's data folder.
    static constexpr const char* FOLDER_NAME = "backend";
    /// Real time that calls already sent get to finish when the game quits.
    static constexpr std::chrono::milliseconds QUIT_GRACE{3000};

    /// Points the world's backend client at `serverUrl`, or at a built-in server it
    /// starts first. The built-in server checks social sign-ins and account links with
    /// the social network at `socialNetworkUrl` (https, or http on loopback), and refuses
    /// them without one; a server that `serverUrl` names has its own. Throws
    /// std::runtime_error with a one-line reason when the built-in server cannot start.
    static GameBackend Connect(platform::World& world, const std::filesystem::path& dataFolder, const std::string& serverUrl,
                               const std::string& socialNetworkUrl = {}) {
        GameBackend backend;
        std::string url = serverUrl;
        if (url.empty()) {
            server::BackendConfig config;
            config.dataFolder = dataFolder / FOLDER_NAME;
            config.host = "127.0.0.1";
            config.port = 0;
            // The built-in server hands out the sheet that ships with the game.
            const std::filesystem::path sheet =
                ImportSpreadSheetDataManager::DefaultResourceFolder() / ImportSpreadSheetDataManager::DRIVER_SETTINGS_FALLBACK_RESOURCE;
            if (std::filesystem::exists(sheet)) config.aiSettingsSheet = sheet;
            config.socialProvider = socialNetworkUrl;
            backend.server_ = server::BackendServer::Start(config);
            server::RoomConfig rooms;
            rooms.host = "127.0.0.1";
            rooms.port = 0;
            backend.rooms_ = server::RoomServer::Start(server::WithBackendChecks(rooms, *backend.server_));
            backend.server_->SetRoomsAddress(backend.rooms_->Address());
            url = backend.server_->Url();
        }
        platform::BackendSettings settings;
        settings.baseUrl = url;
        world.GetService<platform::BackendClient>().Configure(settings);
        PointServicesAt(world, url);
        return backend;
    }

    /// Whether the backend runs inside this process.
    bool BuiltIn() const { return server_ != nullptr; }
    server::BackendServer* Server() const { return server_.get(); }
    /// The built-in server's room service; none with `--server`.
    server::RoomServer* Rooms() const { return rooms_.get(); }

    /// Lets calls already sent finish for `grace`, then stops a built-in server, which
    /// lets the requests it has received finish too.
    void Shutdown(platform::World& world, std::chrono::milliseconds grace = QUIT_GRACE) {
        if (platform::BackendClient* client = world.FindService<platform::BackendClient>()) client->Drain(grace);
        // The room service asks the backend about its players, so it stops first.
        if (rooms_) rooms_->Stop();
        rooms_.reset();
        if (server_) server_->Stop(grace);
        server_.reset();
    }

private:
    /// The AI settings sheet and the log submission go to the same backend unless the
    /// configuration file names their own addresses.
    static void PointServicesAt(platform::World& world, const std::string& url) {
        PersistentData& data = world.GetService<PersistentData>();
        GameConfiguration configuration = data.Configuration();
        if (configuration.aiSheetHost.empty()) {
            configuration.aiSheetHost = url + std::string(protocol::AI_SETTINGS_PATH);
            configuration.aiSheetDocument = "driver-settings";
            configuration.aiSheetTab = "0";
        }
        if (configuration.logSubmissionHost.empty()) configuration.logSubmissionHost = url;
        data.SetConfiguration(std::move(configuration));
    }

    // Declared after the backend: the room service is destroyed before the backend it asks.
    std::unique_ptr<server::BackendServer> server_;
    std::unique_ptr<server::RoomServer> rooms_;
};
