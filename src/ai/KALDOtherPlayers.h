#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/Color32.h"
#include "vehicle/KALDControlAsigment.h"

/// A further human or networked player's car (players after the first) with its driving
/// aids. Entry k of the race settings' list describes player k + 1.
struct KALDOtherPlayers {
    std::string playerName;                 ///< becomes the car's driver name
    std::vector<Color32> selectedCarColor;  ///< the player's colours; the spawner does not read them
    std::string selectedCar;                ///< name of the car template to spawn
    std::string carNumber;                  ///< car number text (drawn instead when the race asks for random player numbers)
    bool controlDigital = false;            ///< the input hub treats the controls as digital
    bool automaticGearShifting = false;     ///< automatic gearbox (cars without the kit only)
    bool automaticClutch = true;            ///< automatic clutch (cars without the kit only)
    bool startEngineOnStart = true;         ///< the input hub starts the engine by itself
    bool pitsAutoPilot = false;             ///< the car drives itself through the pits
    bool autoSteering = false;
    bool autoBrake = false;
    bool autoThrottle = false;
    std::string preferredCameraView;  ///< not read by the spawner
    std::int32_t gridPosNumber = 0;   ///< not read by the spawner
    bool imACop = false;              ///< the car is a cop
    bool enableTCL = true;            ///< traction control
    float tcl = 0.45f;                ///< traction control slip limit
    float tclMinSpd = 1.f;            ///< m/s, least speed for traction control
    bool enableABS = true;            ///< anti-lock brakes
    float abs = 0.4f;                 ///< anti-lock slip limit
    bool enableESC = true;            ///< stability control
    float esc = 1.f;                  ///< stability control factor
    bool enableSteerHelp = true;      ///< steering help
    float steerHelp = 0.01f;          ///< steering help factor
    /// The player's controls; applied unless absent or its `useCarInputControls` is set.
    std::optional<KALDControlAsigment> controlAsigments;
};
BOOST_DESCRIBE_STRUCT(KALDOtherPlayers, (),
                      (playerName, selectedCarColor, selectedCar, carNumber, controlDigital, automaticGearShifting, automaticClutch,
                       startEngineOnStart, pitsAutoPilot, autoSteering, autoBrake, autoThrottle, preferredCameraView, gridPosNumber, imACop,
                       enableTCL, tcl, tclMinSpd, enableABS, abs, enableESC, esc, enableSteerHelp, steerHelp, controlAsigments))
