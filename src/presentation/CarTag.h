#pragma once

#include "core/GameConstants.h"
#include "platform/scene/Component.h"

/// Marks a scene object with a car class.
class CarTag : public platform::Component {
public:
    GameConstants::CarTypes Car = GameConstants::CarTypes::WingedCar;
};
