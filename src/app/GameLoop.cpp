/*
 * Drives the game frame by frame on one thread: input events, a world step, drawing, then a sleep
 * up to the frame cap. Minimising the window pauses the world through a handler and skips the
 * drawing, but the steps go on at a slower tick.
 */
#include "app/GameLoop.h"

#include <chrono>
#include <thread>

#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace {

double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    static const auto start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

GameLoop::GameLoop(platform::World& world, platform::Window& window, platform::Input& input, DrawFrame draw)
    : world_(world), window_(window), input_(input), draw_(std::move(draw)) {}

void GameLoop::Run() {
    // The handler captures this, so it is removed again once the loop ends.
    const auto backgroundId = window_.backgroundChanged.Add([this](bool away) { world_.SetApplicationPaused(away); });
    double last = NowSeconds();
    while (!world_.QuitRequested()) {
        const double frameStart = NowSeconds();
        input_.BeginFrame();
        if (!window_.PumpEvents(input_)) break;
        // Measured from start to start, so the step includes the last frame's wait.
        world_.Step(static_cast<float>(frameStart - last));
        last = frameStart;
        if (!window_.Backgrounded()) {
            draw_();
            window_.SwapBuffers();
        }
        WaitForFrameCap(frameStart);
    }
    window_.backgroundChanged.Remove(backgroundId);
    world_.Quit();
}

void GameLoop::WaitForFrameCap(double frameStart) const {
    // In the background nothing is drawn, so a slow tick keeps the machine idle.
    const int fps = window_.Backgrounded() ? 10 : world_.TargetFrameRate();
    // Zero or less means no cap.
    if (fps <= 0) return;
    const double wait = 1.0 / fps - (NowSeconds() - frameStart);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}
