/*
 * Checks the window's life outside of drawing (opening without a display, background and quit
 * events) and then that a camera without a target really draws into it. Events are pushed into
 * SDL's own queue and reach the window through PumpEvents. The event and drawing tests use the one
 * shared window, so what they attach to it must be taken off again.
 */
#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>

#include "RenderTestSupport.h"
#include "platform/input/Input.h"
#include "platform/render/Screenshot.h"

namespace platform {
namespace {

using testing::Colored;

/// Sets or removes an environment variable for the life of the guard.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        // Copied into a string at once, because the pointer from getenv need not stay valid after
        // unsetenv.
        if (const char* value = std::getenv(name)) saved_ = value;
        unsetenv(name);
    }
    ~EnvironmentGuard() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

// Queues one event; SDL_PushEvent copies it, so the local may go. The second argument matters only
// for SDL_WINDOWEVENT.
void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

TEST(WindowTest, WithoutADisplayOpenFailsWithOneClearLine) {
    EnvironmentGuard driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    Window window;
    WindowSettings settings;
    settings.size = {32, 32};
    std::string error;
    EXPECT_FALSE(window.Open(settings, error));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(error, "No display available: set DISPLAY or run under Xvfb");
}

TEST(WindowTest, BackgroundAndQuitComeThroughButLosingFocusIsNotAPause) {
    std::string why;
    Window* window = testing::SharedGlWindow(why);
    if (!window) GTEST_SKIP() << "No GL context on this machine: " << why;
    Input input;
    std::vector<bool> changes;
    const auto id = window->backgroundChanged.Add([&changes](bool background) { changes.push_back(background); });

    // Must raise no notification; the exact list compared below, one true and one false, would
    // show an extra entry.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window->PumpEvents(input));
    EXPECT_FALSE(window->Backgrounded());
    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(window->PumpEvents(input));
    EXPECT_TRUE(window->Backgrounded());
    Push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(window->PumpEvents(input));
    EXPECT_FALSE(window->Backgrounded());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    Push(SDL_QUIT);
    EXPECT_FALSE(window->PumpEvents(input));
    EXPECT_TRUE(window->QuitRequested());
    // The handler refers to the local `changes` while the window outlives this test, so leaving it
    // attached would let a later event write to a dead vector.
    window->backgroundChanged.Remove(id);
}

TEST(WindowTest, CamerasWithoutTargetDrawIntoTheWindowReadBackTopRowFirst) {
    // Has to come before the shared window is dereferenced, which would be null without GL.
    REQUIRE_GL();
    std::string why;
    Window& window = *testing::SharedGlWindow(why);
    testing::RenderScene scene;
    scene.camera->SetTargetTexture(nullptr);
    scene.camera->SetClearColor(Color{0.f, 0.f, 1.f, 1.f});
    scene.AddMesh("High", Mesh::Cube(), {0.f, 1.2f, 4.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
    scene.GetRenderer().Render(window.DrawableSize());
    std::vector<unsigned char> rgba;
    IVec2 size;
    ASSERT_TRUE(window.ReadPixels(rgba, size));
    ASSERT_EQ(size, IVec2(64, 64));
    const Vec3 cube = scene.camera->WorldToScreenPoint({0.f, 1.2f, 3.5f});
    // Keeps the check below meaningful: with y above 40 the cube's row from the top is under 23
    // and the mirrored row is over 40, so the two cannot be the same.
    ASSERT_GT(cube.y, 40.f);
    // Reads the red byte only, which is enough to tell the red cube (255) from the blue background
    // (0).
    const auto at = [&](int x, int rowFromTop) {
        return rgba[(static_cast<std::size_t>(rowFromTop) * 64 + static_cast<std::size_t>(x)) * 4];
    };
    EXPECT_EQ(at(static_cast<int>(cube.x), 63 - static_cast<int>(cube.y)), 255);
    EXPECT_EQ(at(static_cast<int>(cube.x), static_cast<int>(cube.y)), 0) << "the mirrored row is background";

    // GL's own order is the same picture with its rows the other way up.
    std::vector<unsigned char> raw;
    ASSERT_TRUE(window.ReadPixels(raw, size, Window::Rows::BottomFirst));
    FlipRowsInPlace(raw, size);
    EXPECT_EQ(raw, rgba);
}

}  // namespace
}  // namespace platform
