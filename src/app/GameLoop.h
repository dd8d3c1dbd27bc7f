#pragma once

#include <functional>

namespace platform {
class Input;
class Window;
class World;
}  // namespace platform

/// Runs the game in its window until the player or the system quits: events,
/// one world step, drawing, then a wait for the frame cap.
class GameLoop {
public:
    /// Draws one frame into the window's back buffer.
    using DrawFrame = std::function<void()>;

    GameLoop(platform::World& world, platform::Window& window, platform::Input& input, DrawFrame draw);

    /// Returns when the window closes or the world asks to quit; the world has
    /// then heard of the quit and destroyed its objects.
    void Run();

private:
    void WaitForFrameCap(double frameStart) const;

    platform::World& world_;
    platform::Window& window_;
    platform::Input& input_;
    DrawFrame draw_;
};
