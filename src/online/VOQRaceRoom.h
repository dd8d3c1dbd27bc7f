#pragma once

#include "core/GameConstants.h"

/// What a joined room says about its race.
struct VOQRaceRoom {
    GameConstants::Tracks Track = GameConstants::Tracks::CushinPushin;
    GameConstants::CarTypes Car = GameConstants::CarTypes::WingedCar;
    int Laps = GameConstants::MIN_LAP_VALUE;
    GameConstants::DayNight Time = GameConstants::DayNight::Day;
};
