#pragma once

#include <vector>

#include "core/GameConstants.h"
#include "core/VOQDriver.h"
#include "core/VOQSingleton.h"
#include "platform/base/Object.h"

class KALDLevelLoadVariables;

/// The application's state for the whole run, on the persistent "Bootstrap" scene: the
/// registered driver profiles, the race settings record it owns and the current race's
/// car class and track read from that record.
class ApplicationManager : public VOQSingleton<ApplicationManager> {
public:
    /// The driver profiles; the shipped profiles unless the scene gives others.
    std::vector<VOQDriver> RegisteredDrivers = GameConstants::DriverProfiles();
    /// The race settings record; it outlives the scene loads it configures.
    platform::Handle<KALDLevelLoadVariables> KALDLoader;

    /// Whether the screen has a notch that the static interface must keep clear of.
    bool IsIphoneXPlusSeries() const { return isIphoneXPlusSeries_; }

    /// The record's `selectedCar` as an exact `CarTypes` name. Throws std::invalid_argument
    /// when it is not one, or when there is no record.
    GameConstants::CarTypes CurrentSelectedCar() const;
    /// The record's `trackToRace` as an exact `Tracks` name; throws like `CurrentSelectedCar`.
    GameConstants::Tracks CurrentSelectedTrack() const;

private:
    bool isIphoneXPlusSeries_ = false;
};
