#pragma once

// The game's menus, driven by taps and keys, logged in to a backend server on loopback,
// with a log service of the test's own beside it whose answer the test chooses.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ShellFixture.h"
#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/log/LocalLogService.h"
#include "core/log/VOQDebugManager.h"
#include "online/PlayFabManager.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "ui/shell/UIManager.h"

using ChosenLogService = log_testing::LocalLogService;

class CustomerSupportFixture : public ShellFixture {
protected:
    CustomerSupportFixture() {
        server::BackendConfig config;
        config.dataFolder = serverFolder.Path() / "backend";
        config.log = [](std::string_view) {};
        server = server::BackendServer::Start(config);
        World().GetService<platform::BackendClient>().Configure({server->Url()});
        SetLogHost(server->Url());
        Boot();
        EXPECT_TRUE(Pump([] {
            const PlayFabManager* front = PlayFabManager::Instance();
            return front && front->IsClientLoggedIn() && front->AccountInfo();
        })) << "the game never logged in";
    }
    ~CustomerSupportFixture() override {
        World().Quit();
        if (server) server->Stop(std::chrono::milliseconds(0));
    }

    /// Where the game sends its log from now on.
    void SetLogHost(const std::string& host) {
        PersistentData& data = World().GetService<PersistentData>();
        GameConfiguration configuration = data.Configuration();
        configuration.logSubmissionHost = host;
        data.SetConfiguration(configuration);
    }

    /// Frames until `done`, letting the backend and the log service answer between them;
    /// false when `limit` s of game time pass first.
    bool Pump(const std::function<bool()>& done, float limit = 30.f) {
        for (float passed = 0.f; passed <= limit; passed += FRAME) {
            if (done()) return true;
            Frame();
            if (done()) break;
            if (VOQ::Log::VOQDebugManager* logs = VOQ::Log::VOQDebugManager::Instance(); logs && logs->IsSending())
                logs->Http().Wait(0.02f);
            else
                World().GetService<platform::BackendClient>().WaitForActivity(0.02f);
        }
        return done();
    }

    /// Taps the field, types `text` and ends the edit with Return, as a player does.
    void Type(platform::InputField& field, const std::string& text) {
        Tap(field.Owner());
        input.InjectText(text);
        Frame();
        input.InjectKey(platform::Key::Return, true);
        Frame();
        input.InjectKey(platform::Key::Return, false);
        Frame();
    }
    /// Saves the screen as `name` (see `Save`), where this machine can draw.
    void Picture(const std::string& name) {
        std::string why;
        if (platform::testing::SharedGlWindow(why)) Save(Render(), name);
    }
    void PressKey(platform::Key key) {
        input.InjectKey(key, true);
        Frame();
        input.InjectKey(key, false);
        Frame();
    }

    platform::testing::TemporaryFolder serverFolder;
    std::unique_ptr<server::BackendServer> server;
};
