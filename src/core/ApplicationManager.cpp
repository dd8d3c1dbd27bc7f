#include "core/ApplicationManager.h"

#include "core/util/EnumHelpers.h"
#include "race/KALDLevelLoadVariables.h"

using VOQ::Util::Helpers::EnumHelpers;

GameConstants::CarTypes ApplicationManager::CurrentSelectedCar() const {
    return EnumHelpers::FromString<GameConstants::CarTypes>(KALDLoader ? KALDLoader->selectedCar : std::string());
}

GameConstants::Tracks ApplicationManager::CurrentSelectedTrack() const {
    return EnumHelpers::FromString<GameConstants::Tracks>(KALDLoader ? KALDLoader->trackToRace : std::string());
}
