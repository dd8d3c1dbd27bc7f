/*
 * Looks up and sets the skin of a car class, and builds the lists a new record starts with.
 */
#include "core/PlayerPreferences.h"

#include "core/log/VOQDebug.h"

using CarTypes = GameConstants::CarTypes;
using ControlMode = GameConstants::ControlMode;
using VOQ::Log::VOQDebug;

GameConstants::Driver PlayerPreferences::CarData::GetDriverForCarType(CarTypes type) const {
    // The first match wins; SetSkin writes every match, so duplicate entries cannot hide a new
    // choice from this lookup.
    for (const SkinData& skin : CarTypeSkin)
        if (skin.CarType == type) return skin.Driver;
    VOQDebug::LogErrorFormat("No driver data found for type: {0}.", type);
    return GameConstants::HOUSE_DRIVER;
}

void PlayerPreferences::CarData::SetSkin(CarTypes type, GameConstants::Driver driver) {
    for (SkinData& skin : CarTypeSkin)
        if (skin.CarType == type) skin.Driver = driver;
}

std::vector<PlayerPreferences::SkinData> PlayerPreferences::CarData::DefaultSkins() {
    // A class missing here would stay missing, as SetSkin adds no entry, and each lookup would log
    // an error and give the house driver.
    return {{CarTypes::MidgetCar, GameConstants::HOUSE_DRIVER},
            {CarTypes::WingedCar, GameConstants::HOUSE_DRIVER},
            {CarTypes::NonWingedCar, GameConstants::HOUSE_DRIVER},
            {CarTypes::BBModifiedCar, GameConstants::HOUSE_DRIVER}};
}

PlayerPreferences::ControlSensitivity PlayerPreferences::SettingsData::DefaultSensitivity(ControlMode mode) {
    // A controller's stick needs no dead zone of ours, and reads best a little damped.
    if (mode == ControlMode::ExternalController) return {mode, -0.5f, 0.f};
    // This constructor keeps the member defaults: sensitivity 1 and dead zone 0.05.
    return ControlSensitivity(mode);
}

std::vector<PlayerPreferences::ControlSensitivity> PlayerPreferences::SettingsData::DefaultSensitivities() {
    // Entries are addressed by position, so this order must follow the enum's values.
    return {DefaultSensitivity(ControlMode::DirectionalArrows), DefaultSensitivity(ControlMode::VirtualWheel),
            DefaultSensitivity(ControlMode::TiltSteering), DefaultSensitivity(ControlMode::ExternalController)};
}
