#pragma once

#include <string>

#include "core/GameConstants.h"

/// What the race events report about the race in hand, gathered from the application
/// state, the race settings record and the preferences when an event is sent.
struct RaceAnalyticsFacts {
    GameConstants::RaceType raceType = GameConstants::RaceType::HotLaps;
    GameConstants::CarTypes carType = GameConstants::CarTypes::WingedCar;
    std::string track;                      ///< the race settings record's track name
    GameConstants::Driver preferredSkin{};  ///< the driver skin chosen for `carType`
    GameConstants::DayNight timeOfDay = GameConstants::DayNight::Day;
    int laps = 0;
    GameConstants::CarCameraTypes cameraView = GameConstants::CarCameraTypes::ExteriorNear;
    GameConstants::ControlMode controls = GameConstants::ControlMode::DirectionalArrows;
    GameConstants::AIDifficulty aiDifficulty = GameConstants::AIDifficulty::Easy;  ///< in a career, the career's level
    int aiCount = 0;
};
