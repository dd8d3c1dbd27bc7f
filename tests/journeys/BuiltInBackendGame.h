#pragma once
// The game as `vostrel` runs it without `--server`: the shell without a window and the
// backend started inside the process, on a data folder of the test's own.

#include <filesystem>
#include <functional>
#include <memory>

#include "app/GameBackend.h"
#include "harness/ShellRun.h"
#include "platform/services/BackendClient.h"
#include "ui/shell/UIManager.h"

namespace journeys {

/// Starts the game on `data`, waits for the home screen and then for `ready`.
struct BuiltInBackendGame {
    std::unique_ptr<ShellRun> run;
    GameBackend backend;

    BuiltInBackendGame(const std::filesystem::path& data, const std::function<bool()>& ready) {
        ShellRun::Options options;
        options.dataFolder = data;
        options.window = false;
        run = std::make_unique<ShellRun>(options);
        backend = GameBackend::Connect(run->GetWorld(), data, "");
        run->RunUntil([&] { return run->Screen() == UIManager::UIScreen::HomeScreen; }, 60.f);
        Wait(ready);
    }
    /// Quits as the game does: the world first, then the calls still out, then the server.
    ~BuiltInBackendGame() {
        run->GetWorld().Quit();
        backend.Shutdown(run->GetWorld());
        run.reset();
    }
    BuiltInBackendGame(const BuiltInBackendGame&) = delete;
    BuiltInBackendGame& operator=(const BuiltInBackendGame&) = delete;

    /// Frames until `done` or `seconds` of game time, giving the backend real time to
    /// answer between them: without a window a frame takes far less real time than the
    /// server needs for a reply.
    bool Wait(const std::function<bool()>& done, float seconds = 60.f) {
        platform::BackendClient& client = run->GetWorld().GetService<platform::BackendClient>();
        const double end = run->Now() + seconds;
        while (!done()) {
            if (run->Now() >= end) return false;
            run->Frame();
            if (!done()) client.WaitForActivity(0.02f);
        }
        return true;
    }
};

}  // namespace journeys
