#pragma once

#include <optional>
#include <vector>

#include "platform/input/Input.h"

/// The game's controller actions by number, and where each sits on a standard pad.
///
/// Axes read 0..1 for the triggers and -1..1 for steering (positive right);
/// the d-pad steers fully either way too, and a button action may also be
/// read as an axis (0 or 1).
struct ControllerActions {
    static constexpr int THROTTLE = 0;       ///< axis: right trigger
    static constexpr int BRAKE = 1;          ///< axis: left trigger
    static constexpr int CHANGE_CAMERA = 2;  ///< button: north (Y)
    static constexpr int STEERING = 3;       ///< axis: left stick across, d-pad left and right
    static constexpr int CLEAN_VISOR = 4;    ///< button: east (B)
    static constexpr int FULL_THROTTLE = 5;  ///< button: south (A)
    static constexpr int FULL_BRAKE = 6;     ///< button: west (X)
    static constexpr int MENU = 7;           ///< button: start
    static constexpr int BACK = 8;           ///< button: back
    static constexpr int COUNT = 9;

    /// The axis an action reads, if it is an axis action.
    static std::optional<platform::PadAxis> AxisOf(int action);
    /// The buttons an action reads: held means any of them is held. For the
    /// steering axis, the first pushes left and the second right.
    static std::vector<platform::PadButton> ButtonsOf(int action);
};
