// Race launch: filling the race settings record and the held load of the track scene.

#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/PhotonManager.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "race/KALDLevelLoadVariables.h"
#include "ui/race/CareerModeManager.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;
using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using AIDifficulty = GameConstants::AIDifficulty;

// The steps build on each other. `SetAIValues` comes before the driver names, because each AI
// entry takes its settings from the record; the AI count comes before both the names and
// `SetKALDProperties`, which size the field and place the player by it. With 5 AI cars the record
// gets slots 0 to 4, six names, and the player on slot 5.
void ApplicationManager::LoadSceneToStartRace() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (!preferences || !KALDLoader) {
        VOQDebug::LogError("No race can start without the preferences and the race settings record.");
        return;
    }
    // Set only after the checks, so a refused launch leaves the flag as it was.
    isInRace_ = true;
    const int laps = preferences->GetNumberOfLaps();
    const Tracks track = preferences->GetLastPlayedTrack();
    const CarTypes car = preferences->GetPreferredCar();
    const AIDifficulty level = preferences->Prefs.Tracks.AIDifficultyLevel;
    currentTimeOfDay_ = preferences->GetTimeOfDay();
    currentAIDifficulty_ = level;

    SetAIValues(track, car, level);
    KALDLoader->startRaceManually = false;
    KALDLoader->numberOfAiCars = preferences->GetAIQuantity();
    SetDriverNamesToKALD(GameConstants::GetDriverNamesForCarType(car), car);
    SetKALDProperties(laps, track, car);
    // `back()` is valid even with no AI cars, since `SetDriverNamesToKALD` makes one entry more
    // than there are cars. `playerName` is fresh only after `SetKALDProperties`.
    KALDLoader->driversNames.back() = KALDLoader->playerName;  // the player starts behind the AI cars
    ShowLoadingScreen();
    LoadTrackScene();
}

// Follows the same order as `LoadSceneToStartRace`, but the career supplies car, track, level and
// driver names. `currentAIDifficulty_` is left alone, as it belongs to single races.
void ApplicationManager::LoadNextCareerTrackScene() {
    const CareerModeManager* career = CareerModeManager::Instance();
    if (!career || !KALDLoader) {
        VOQDebug::LogError("No career race can start without the career and the race settings record.");
        return;
    }
    isInRace_ = true;
    const CarTypes car = career->GetCurrentCarType();
    const Tracks track = career->GetCurrentRaceTrack();
    const AIDifficulty level = career->GetCurrentAIDifficulty();
    currentTimeOfDay_ = career->LastTimeOfDay();
    // Reports a series without a lap count; every career race runs CAREER_LAPS.
    career->GetCurrentNumberOfLapsForCareerSeries();
    VOQDebug::LogWarningFormat("Loading next career race. {0} Track: {1} - Car: {2} - AI Level: {3} - AI Qty: {4}.", currentRaceMode_,
                               track, car, level, CAREER_AI_CARS);

    KALDLoader->numberOfAiCars = CAREER_AI_CARS;
    SetAIValues(track, car, level);
    KALDLoader->startRaceManually = false;
    SetDriverNamesToKALD(career->GetDriverRefsForCurrentSeries(), car);
    SetKALDProperties(CAREER_LAPS, track, car);
    KALDLoader->driversNames.back() = KALDLoader->playerName;
    ShowLoadingScreen();
    LoadTrackScene();
}

// Does not write track, laps or player name: `LoadTrackScene` loads whatever `trackToRace` already
// holds. The current race mode must also be `MultiPlayer` beforehand, or `SetAIValues` keeps the
// AI distances.
void ApplicationManager::LoadSceneToMultiplayer() {
    const PhotonManager* rooms = PhotonManager::Instance();
    if (!rooms || !rooms->InRoom() || !KALDLoader) {
        VOQDebug::LogError("No online race can start outside a room.");
        return;
    }
    isInRace_ = true;
    const VOQRaceRoom& room = rooms->CurrentRaceRoom();
    SetAIValues(room.Track, room.Car, AIDifficulty::Easy);
    KALDLoader->numberOfAiCars = 0;
    KALDLoader->carsDrivers.clear();
    KALDLoader->startRaceManually = true;  // the room's start call releases the countdown
    // The list is left fully empty here, without the player's entry that the offline launches keep
    // at its end.
    KALDLoader->driversNames.clear();
    ShowLoadingScreen();
    LoadTrackScene();
}

void ApplicationManager::SetAIValues(Tracks track, CarTypes car, AIDifficulty level) {
    KALDLoader->levelOfAICarsMin = 0;
    KALDLoader->levelOfAICarsMax = 0;
    ImportSpreadSheetDataManager* sheet = ImportSpreadSheetDataManager::Instance();
    if (!sheet) VOQDebug::LogError("No AI settings import: the AI takes the default tuning.");
    // A copy: the sheet's set serves every later race of its kind.
    DriversSettings settings = sheet ? sheet->GetDriverSettings(track, car, level) : DriversSettings{};
    // Reads the current race mode, not an argument, so the mode has to be chosen before a launch.
    if (currentRaceMode_ == GameConstants::RaceType::MultiPlayer) {
        // Online cars are other players, whom the AI must not keep its distance from.
        settings.LENGTH_MARGINMin = settings.LENGTH_MARGINMax = 0.f;
        settings.frontCollDistMin = settings.frontCollDistMax = 0.f;
        settings.backCollDistMin = settings.backCollDistMax = 0.f;
    }
    // The list is replaced by this single set, which `SetDriverNamesToKALD` then hands to every AI
    // car.
    KALDLoader->driverSettings = {settings};
}

// Names are drawn without repeats: from A, B and C a draw of 1 takes B and leaves A and C for the
// next slot. Once the list is used up, the remaining cars get the house driver's name. The list is
// taken by value because drawing consumes it.
void ApplicationManager::SetDriverNamesToKALD(std::vector<std::string> names, CarTypes car) {
    KALDLevelLoadVariables& record = *KALDLoader;
    // A negative count is treated as no AI cars; the cast below would otherwise turn it into a
    // huge size.
    const int aiCars = std::max(record.numberOfAiCars, 0);
    record.carsDrivers.clear();
    // The extra last entry is the player's and stays empty until the caller fills it.
    record.driversNames.assign(static_cast<std::size_t>(aiCars) + 1, std::string());
    platform::Random& random = GetWorld().GetRandom();
    for (int slot = 0; slot < aiCars; ++slot) {
        std::string name = EnumHelpers::Name(GameConstants::HOUSE_DRIVER);
        if (!names.empty()) {
            // The upper bound is excluded, so the draw is a valid index; the list must not be
            // empty here.
            const auto drawn = static_cast<std::size_t>(random.Range(0, static_cast<int>(names.size())));
            name = names[drawn];
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(drawn));
        }
        AICarsDrivers entry;
        entry.car = EnumHelpers::Name(car) + std::string(GameConstants::AI_ABBREVIATION);
        if (static_cast<std::size_t>(slot) < record.carAiColors.size()) {
            entry.carColor = record.carAiColors[static_cast<std::size_t>(slot)].ToColor();
        } else {
            VOQDebug::LogErrorFormat("No AI colour for grid slot {0}; the car stays white.", slot);
        }
        entry.driverName = name;
        entry.randomCarNumber = true;
        if (!record.driverSettings.empty()) entry.driverSettings = record.driverSettings.front();
        entry.gridPosNumber = slot;
        record.carsDrivers.push_back(entry);
        record.driversNames[static_cast<std::size_t>(slot)] = name;
    }
}

// Car and track are stored as enum names, which `CurrentSelectedCar` and `CurrentSelectedTrack`
// parse back exactly.
void ApplicationManager::SetKALDProperties(int laps, Tracks track, CarTypes car) {
    if (!KALDLoader) return;
    KALDLoader->laps = laps;
    KALDLoader->selectedCar = EnumHelpers::Name(car);
    KALDLoader->trackToRace = EnumHelpers::Name(track);
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    KALDLoader->playerName = preferences ? preferences->Prefs.Settings.PlayerName : std::string();
    // Grid slots count from 0, so the number of AI cars is the first free slot: 8 AI cars fill 0
    // to 7 and the player takes 8. `numberOfAiCars` must therefore be set first.
    KALDLoader->gridPosNumber = KALDLoader->numberOfAiCars;
}

// Shared by the launches and by `Restart`. It needs the record, and refreshes only the camera view
// in it, so a camera changed during the race applies after a restart.
void ApplicationManager::LoadTrackScene() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendRaceAnalytics(false, false);
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    KALDLoader->preferredCameraView =
        EnumHelpers::Name(preferences ? preferences->Prefs.Cars.CameraLocation : PlayerPreferences{}.Cars.CameraLocation);
    // The track's enum name doubles as the scene's name, so renaming one means renaming the other.
    sceneLoadingRoutine_ = GetWorld().LoadSceneAsync(KALDLoader->trackToRace);
    // Held at once, so the track cannot replace the current scene before `ActivateSceneNow`. The
    // load can be null, and then nothing is pending.
    if (sceneLoadingRoutine_) sceneLoadingRoutine_->SetAllowActivation(false);
}

void ApplicationManager::ShowLoadingScreen() const {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIManager::UIScreen::LoadingScreen);
}

void ApplicationManager::ActivateSceneNow() {
    if (sceneLoadingRoutine_) sceneLoadingRoutine_->SetAllowActivation(true);
}

// The load is looked up when the delay ends, not when it is scheduled: one dropped meanwhile is
// ignored, and a newer one is released in its place.
void ApplicationManager::ActivateSceneIn(float delay) {
    GetWorld().GetScheduler().CallDelayed(*this, delay, [this] { ActivateSceneNow(); });
}
