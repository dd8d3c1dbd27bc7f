#pragma once

// The game's own scenes against a real backend server on loopback in this process.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../core/GameFlowFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "platform/services/BackendClient.h"
#include "server/BackendServer.h"
#include "ui/shell/UIManager.h"

class BackendFixture : public GameFlowFixture {
protected:
    BackendFixture() { StartServer(); }
    ~BackendFixture() override {
        if (server) server->Stop(std::chrono::milliseconds(0));
    }

    /// (Re)starts the server on its folder with `change` applied to the config, and
    /// points the game at it.
    void StartServer(const std::function<void(server::BackendConfig&)>& change = {}) {
        if (server) server->Stop(std::chrono::milliseconds(0));
        server::BackendConfig config;
        config.dataFolder = serverFolder.Path() / "backend";
        config.log = [](std::string_view) {};
        if (change) change(config);
        server = server::BackendServer::Start(config);
        Client().Configure({server->Url()});
    }

    /// Closes the game and opens it again on the same data folder and server.
    void RestartGame() {
        Restart();
        RegisterGameScenes(World());
        Client().Configure({server->Url()});
    }

    platform::BackendClient& Client() { return World().GetService<platform::BackendClient>(); }
    PlayFabManager& Backend() { return *PlayFabManager::Instance(); }
    LeaderboardManager& Boards() { return *LeaderboardManager::Instance(); }
    PlayerPreferencesManager& Preferences() { return *PlayerPreferencesManager::Instance(); }
    UIManager::UIScreen Screen() { return UIManager::Instance() ? UIManager::Instance()->CurrentUIScreen() : UIManager::UIScreen{}; }

    /// Frames until `done` holds, waiting on the game's backend client (or `waitOn`)
    /// between frames; false when `limit` s of game time pass first.
    bool Pump(const std::function<bool()>& done, float limit = 30.f, platform::BackendClient* waitOn = nullptr) {
        for (float passed = 0.f; passed <= limit; passed += FRAME) {
            if (done()) return true;
            Run(FRAME, FRAME);
            if (!done()) (waitOn ? *waitOn : Client()).WaitForActivity(0.05f);
        }
        return done();
    }
    /// Frames until every call made so far has been answered.
    bool Settle(float limit = 30.f) {
        return Pump([this] { return Client().PendingCount() == 0; }, limit);
    }

    /// Loads the game and waits for its login to have read the account.
    void BootAndLogIn() {
        Boot();
        ASSERT_TRUE(Pump([this] { return PlayFabManager::Instance() && Backend().IsClientLoggedIn() && Backend().AccountInfo(); }))
            << "the game never logged in";
        ASSERT_TRUE(Settle());
    }

    platform::testing::TemporaryFolder serverFolder;
    std::unique_ptr<server::BackendServer> server;
};
