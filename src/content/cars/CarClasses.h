#pragma once

#include <array>

#include "core/GameConstants.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/car_kit/CarKitSettings.h"
#include "platform/math/Math.h"

/// The four car classes as their models are made, for the race cars and the menu preview
/// alike: the kit preset that sizes them and the paint under their skin.
struct CarClass {
    GameConstants::CarTypes type;
    const char* name;  ///< as in `GameConstants::CarTypes`
    platform::CarKitSettings (*preset)();
    platform::Color colour;
    bool wing;  ///< carries a top wing
};

inline const std::array<CarClass, 4> CAR_CLASSES{{
    {GameConstants::CarTypes::WingedCar, "WingedCar", &platform::CarKitPresets::WingedSprint, platform::Color(0.85f, 0.12f, 0.1f, 1.f),
     true},
    {GameConstants::CarTypes::NonWingedCar, "NonWingedCar", &platform::CarKitPresets::NonWingedSprint,
     platform::Color(0.1f, 0.35f, 0.85f, 1.f), false},
    {GameConstants::CarTypes::MidgetCar, "MidgetCar", &platform::CarKitPresets::Midget, platform::Color(0.95f, 0.75f, 0.1f, 1.f), false},
    {GameConstants::CarTypes::BBModifiedCar, "BBModifiedCar", &platform::CarKitPresets::BigBlockModified,
     platform::Color(0.15f, 0.7f, 0.25f, 1.f), false},
}};
