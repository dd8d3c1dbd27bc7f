#pragma once

#include <vector>

#include "vehicle/controller/ControllerJoystick.h"

namespace platform {
class Input;
}

/// The one player who drives with a controller: every connected pad is theirs.
///
/// Actions are read by number (see `ControllerActions`) across all of the
/// player's pads: an axis reads the pad that pushes it furthest, a button is
/// held or pressed on any pad. Without pads everything reads 0 or false.
class ControllerPlayer {
public:
    explicit ControllerPlayer(platform::Input* input = nullptr) : input_(input) {}

    std::vector<ControllerJoystick> Joysticks() const;
    int JoystickCount() const;

    float GetAxis(int action) const;
    /// Held now.
    bool GetButton(int action) const;
    /// Went down this frame.
    bool GetButtonDown(int action) const;

    /// Rumbles the player's first pad: both motors at `strength` (0..1) for `seconds`.
    void Vibrate(float strength, float seconds) const;

private:
    platform::Input* input_ = nullptr;
};
