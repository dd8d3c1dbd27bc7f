// The game: options, data folder, window, then the frame loop.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/GameBackend.h"
#include "app/GameLoop.h"
#include "app/Options.h"
#include "content/GameWorld.h"
#include "core/GameStorage.h"
#include "platform/device/InstanceLock.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/DataFolder.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/CanvasRenderer.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "vostrel: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = ParseLaunchOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    // Checked before anything opens, so that a broken install says so in one line.
    if (const std::string missing = platform::CheckAssetFolders(platform::Assets()); !missing.empty()) return Fail(missing);

    std::string error;
    const auto dataFolder = platform::DataFolder::Open(options->dataDir, error);
    if (!dataFolder) return Fail(error);
    platform::InstanceLock lock;
    if (!lock.Acquire(dataFolder->Path(), error)) return Fail(error);

    // GL ES goes through EGL on every video driver. On X11, SDL would otherwise create a
    // GLX context first, and where no GL driver is installed Xlib's default error handler
    // ends the process with a page of X errors before the game can say why. Mesa's own
    // warnings are left to whoever asks for them: the game reports its failures itself.
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 0);
    setenv("EGL_LOG_LEVEL", "fatal", 0);
    platform::Window window;
    platform::WindowSettings settings;
    settings.size = options->size;
    settings.fullscreen = options->fullscreen;
    if (!window.Open(settings, error)) return Fail(error);

    platform::Input input;
    platform::Input::SetCurrent(&input);
    input.OpenDevices();

    platform::World world;
    // Without its credential store the game still runs; secrets then last one run only.
    if (!world.GetService<GameStorage>().Open(*dataFolder, error)) std::fprintf(stderr, "vostrel: %s\n", error.c_str());
    GameBackend backend;
    try {
        backend = GameBackend::Connect(world, dataFolder->Path(), options->serverUrl);
    } catch (const std::exception& e) {
        return Fail(std::string("the built-in game server cannot start: ") + e.what());
    }
    SetUpGameWorld(world);
    world.LoadScene("SplashScreen");
    auto& renderer = world.GetService<platform::Renderer>();
    auto& canvases = world.GetService<platform::CanvasRenderer>();
    auto& pointers = world.GetService<platform::CanvasInput>();
    pointers.SetInput(&input);
    GameLoop loop(world, window, input, [&] {
        const platform::IVec2 size = window.DrawableSize();
        pointers.SetDrawableSize(size);
        renderer.Render(size);
        canvases.Draw(world, size);
    });
    loop.Run();
    backend.Shutdown(world);
    platform::Input::SetCurrent(nullptr);
    return 0;
}
