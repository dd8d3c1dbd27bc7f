#include "ui/race/CareerModeManager.h"

#include <array>

#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"

using AIDifficulty = GameConstants::AIDifficulty;
using CarTypes = GameConstants::CarTypes;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// In `CareerSeries` order: class blocks of four levels.
const std::array<const std::array<GameConstants::Driver, 8>*, CareerModeManager::SERIES_COUNT> SERIES_FIELDS = {
    &GameConstants::MidgetEasyDrivers,           &GameConstants::MidgetMediumDrivers,
    &GameConstants::MidgetHardDrivers,           &GameConstants::MidgetInsaneDrivers,
    &GameConstants::NonWingedEasyDrivers,        &GameConstants::NonWingedMediumDrivers,
    &GameConstants::NonWingedHardDrivers,        &GameConstants::NonWingedInsaneDrivers,
    &GameConstants::WingedEasyDrivers,           &GameConstants::WingedMediumDrivers,
    &GameConstants::WingedHardDrivers,           &GameConstants::WingedInsaneDrivers,
    &GameConstants::BigBlockModifiedEasyDrivers, &GameConstants::BigBlockModifiedMediumDrivers,
    &GameConstants::BigBlockModifiedHardDrivers, &GameConstants::BigBlockModifiedInsaneDrivers,
};

}  // namespace

CarTypes CareerModeManager::GetCurrentCarType() const {
    constexpr std::array<CarTypes, 4> CLASSES = {CarTypes::MidgetCar, CarTypes::NonWingedCar, CarTypes::WingedCar, CarTypes::BBModifiedCar};
    if (seriesId_ < 0 || seriesId_ >= SERIES_COUNT) {
        VOQDebug::LogErrorFormat("No Car type found for series id {0}. Returning SS.", seriesId_);
        return CarTypes::MidgetCar;
    }
    return CLASSES[static_cast<std::size_t>(seriesId_ / 4)];
}

GameConstants::Tracks CareerModeManager::GetCurrentRaceTrack() const {
    const int stages = static_cast<int>(GameConstants::CareerStage.size());
    const int stage = ((raceIndex_ % stages) + stages) % stages;
    return GameConstants::CareerStage[static_cast<std::size_t>(stage)];
}

AIDifficulty CareerModeManager::GetCurrentAIDifficulty() const {
    if (seriesId_ < 0 || seriesId_ >= SERIES_COUNT) {
        VOQDebug::LogErrorFormat("No AI difficulty type found for series id {0}. Returning Easy.", seriesId_);
        return AIDifficulty::Easy;
    }
    return static_cast<AIDifficulty>(seriesId_ % 4);
}

std::vector<std::string> CareerModeManager::GetDriverRefsForCurrentSeries() const {
    std::vector<std::string> names;
    if (seriesId_ < 0 || seriesId_ >= SERIES_COUNT) return names;
    for (GameConstants::Driver driver : *SERIES_FIELDS[static_cast<std::size_t>(seriesId_)]) {
        const VOQDriver* profile = GameConstants::GetDriverData(driver);
        const VOQDriver* found = profile ? GameConstants::GetDriverDataFromRealName(profile->RealName) : nullptr;
        if (!found) {
            VOQDebug::LogWarningFormat("= > Cannot add driver {0}", profile ? profile->RealName : EnumHelpers::Name(driver));
            continue;
        }
        names.push_back(EnumHelpers::Name(found->DriverRef));
    }
    return names;
}

int CareerModeManager::GetCurrentNumberOfLapsForCareerSeries() const {
    if (seriesId_ >= SERIES_COUNT) VOQDebug::LogErrorFormat("No lap count found for series id {0}. Returning Midget lap count.", seriesId_);
    return LAPS_PER_RACE;
}
