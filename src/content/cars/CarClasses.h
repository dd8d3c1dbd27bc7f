#pragma once

#include <array>

#include "core/GameConstants.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/car_kit/CarKitSettings.h"
#include "platform/math/Math.h"

/// The four car classes as their models are made, for the race cars and the menu preview
/// alike: the kit preset that sizes them, and whether they carry a top wing.
struct CarClass {
    GameConstants::CarTypes type;
    const char* name;  ///< as in `GameConstants::CarTypes`
    platform::CarKitSettings (*preset)();
    bool wing;  ///< carries a top wing
};

inline const std::array<CarClass, 4> CAR_CLASSES{{
    {GameConstants::CarTypes::WingedCar, "WingedCar", &platform::CarKitPresets::WingedSprint, true},
    {GameConstants::CarTypes::NonWingedCar, "NonWingedCar", &platform::CarKitPresets::NonWingedSprint, false},
    {GameConstants::CarTypes::MidgetCar, "MidgetCar", &platform::CarKitPresets::Midget, false},
    {GameConstants::CarTypes::BBModifiedCar, "BBModifiedCar", &platform::CarKitPresets::BigBlockModified, false},
}};
