#pragma once

#include "core/GameConstants.h"
#include "platform/scene/Component.h"

/// Marks a scene object with a time of day.
class TimeTag : public platform::Component {
public:
    GameConstants::DayNight Time = GameConstants::DayNight::Day;
};
