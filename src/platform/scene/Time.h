#pragma once

#include <cstdint>
#include <functional>

namespace platform {

/// A source of real seconds; tests inject one they step themselves.
using RealClock = std::function<double()>;

/// Game time as the frame loop advances it.
struct Time {
    static constexpr float PHYSICS_STEP = 0.02f;    ///< s of game time per physics step
    static constexpr float MAX_FRAME_TIME = 0.05f;  ///< s of game time one frame may advance at most
    /// s of real time one frame may advance at most: a stall (a debugger, a
    /// suspended process) must not pour its whole length into real-time waits.
    static constexpr float MAX_REAL_FRAME_TIME = 0.25f;

    float deltaTime = 0.f;          ///< s of scaled game time this frame (PHYSICS_STEP inside a physics step)
    float unscaledDeltaTime = 0.f;  ///< s of real time this frame, capped
    double time = 0.0;              ///< s of scaled game time since start
    double unscaledTime = 0.0;      ///< s of real time since start, as the loop saw it
    double physicsTime = 0.0;       ///< s of game time at the last physics step
    float timeScale = 1.f;
    /// 0..1: how far the frame lies between the last physics step and the next;
    /// drawing interpolates body poses by it.
    float physicsAlpha = 0.f;
    std::uint64_t frameCount = 0;        ///< frames begun since start
    std::uint64_t physicsStepCount = 0;  ///< physics steps begun since start
    bool inPhysicsStep = false;
};

}  // namespace platform
