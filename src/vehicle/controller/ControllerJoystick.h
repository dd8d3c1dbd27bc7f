#pragma once

#include <string>

/// One connected game controller as the controller layer reports it.
struct ControllerJoystick {
    /// Every pad reaches the game through SDL's controller mappings, which give
    /// it the standard layout; this is the hardware name of such a pad.
    static constexpr const char* STANDARD_HARDWARE_NAME = "Standard Controller";

    int id = -1;               ///< the platform's controller id, stable while connected
    std::string name;          ///< the device's own name, as its maker gives it
    std::string hardwareName;  ///< the layout it is read through: STANDARD_HARDWARE_NAME
};
