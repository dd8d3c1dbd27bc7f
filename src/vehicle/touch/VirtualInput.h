#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/Input.h"
#include "vehicle/touch/VirtualAxis.h"

namespace platform {
class World;
}

/// The named axes that the player's controls read, with the keyboard folded in.
///
/// A world service. The touch rigs press and set its axes as pointer events
/// arrive; at the end of each frame, after the widgets have heard of the
/// frame's pointers, every axis moves by the frame's game time, so the physics
/// steps of the next frame read a settled value. The arrow keys feed
/// `HORIZONTAL` (left and right) and `VERTICAL` (up throttle, down brake) in
/// every control mode, with the same ramps as the touch presses, and the space
/// bar feeds `JUMP`. Unknown axes
/// read 0. Main thread only.
class VirtualInput {
public:
    static constexpr std::string_view HORIZONTAL = "Horizontal";
    static constexpr std::string_view VERTICAL = "Vertical";
    static constexpr std::string_view JUMP = "Jump";  ///< the handbrake, on the space bar

    explicit VirtualInput(platform::World& world);
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    /// The axis of that name, made at rest on first use.
    VirtualAxis& Axis(std::string_view name);
    const VirtualAxis* FindAxis(std::string_view name) const;
    float GetAxis(std::string_view name) const;

    /// Keys pass through to the input the service reads.
    bool GetKey(platform::Key key) const;
    bool GetKeyDown(platform::Key key) const;

    /// The input to read; the running game's by default.
    void SetInput(platform::Input* input) { input_ = input; }
    platform::Input* GetInput() const;

    /// Moves every axis by `seconds` (run at each frame's end).
    void Update(float seconds);

private:
    int KeyDirection(std::string_view axis) const;

    platform::World& world_;
    platform::Input* input_ = nullptr;
    std::map<std::string, std::unique_ptr<VirtualAxis>, std::less<>> axes_;
    std::uint64_t frameEndedId_ = 0;
};
