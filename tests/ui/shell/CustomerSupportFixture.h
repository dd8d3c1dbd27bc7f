#pragma once

// The game's menus, driven by taps and keys, logged in to a backend server on loopback,
// with a log service of the test's own beside it whose answer the test chooses.

#include <httplib.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/log/VOQDebugManager.h"
#include "online/PlayFabManager.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectTransform.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "ui/shell/UIManager.h"

/// A log service on 127.0.0.1 that answers every post with the reply it is given.
class ChosenLogService {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };

    explicit ChosenLogService(Reply reply) : reply_(std::move(reply)) {
        server_.Post(std::string(protocol::LOG_SUBMISSION_PATH), [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            posts_.push_back(request.body);
            response.status = reply_.status;
            response.set_content(reply_.body, "application/json");
            response.set_header("Connection", "close");
        });
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ChosenLogService() {
        for (int i = 0; i < 10'000 && !server_.is_running(); ++i) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::size_t PostCount() {
        std::lock_guard lock(mutex_);
        return posts_.size();
    }

private:
    httplib::Server server_;
    Reply reply_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> posts_;
};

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
