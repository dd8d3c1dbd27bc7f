// Where the analytics manager finds its facts when nobody gave it sources: the
// application state, the race settings record, the preferences and the statistics.

#include <stdexcept>

#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/log/VOQDebug.h"
#include "race/KALDLevelLoadVariables.h"
#include "ui/race/CareerModeManager.h"

// Returns none when there is no race to describe, and the caller then sends no event. An installed
// source replaces the whole lookup, including its none.
std::optional<RaceAnalyticsFacts> AnalyticsManager::RaceFacts() const {
    if (sources_.race) return sources_.race();
    const ApplicationManager* application = ApplicationManager::Instance();
    // A missing application and a missing record both end up as null, so one check covers them.
    const KALDLevelLoadVariables* record = application ? application->KALDLoader.Get() : nullptr;
    if (!record) return std::nullopt;
    RaceAnalyticsFacts facts;
    // The selected car can be rejected with invalid_argument; that drops the report instead of
    // sending it with a default car.
    try {
        facts.carType = application->CurrentSelectedCar();
    } catch (const std::invalid_argument& error) {
        VOQ::Log::VOQDebug::LogWarningFormat("No race to report: {0}", error);
        return std::nullopt;
    }
    facts.raceType = PlayerPreferencesManager::CurrentRaceMode();
    facts.track = record->trackToRace;
    facts.laps = record->laps;
    facts.aiCount = record->numberOfAiCars;
    // The race as launched: the career's and the room's choices are not the preferences'.
    facts.timeOfDay = application->CurrentTimeOfDay();
    const CareerModeManager* career = CareerModeManager::Instance();
    // The career's difficulty needs both a career race and a live career manager; otherwise the
    // application's applies.
    facts.aiDifficulty =
        facts.raceType == GameConstants::RaceType::Career && career ? career->GetCurrentAIDifficulty() : application->CurrentAIDifficulty();
    // Without a preferences manager the skin, camera and controls keep the defaults of
    // RaceAnalyticsFacts, and the race is still reported.
    if (const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) {
        facts.preferredSkin = preferences->Prefs.Cars.GetDriverForCarType(facts.carType);
        facts.cameraView = preferences->Prefs.Cars.CameraLocation;
        facts.controls = preferences->Prefs.Settings.PreferedControlMode;
    }
    return facts;
}

// Without a source or a statistics manager this is 0, so `PlayerStats` reports zero hours.
int AnalyticsManager::MinutesPlayed() const {
    if (sources_.minutesPlayed) return sources_.minutesPlayed();
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    return statistics ? statistics->GetTimePlayedInMinutes() : 0;
}
