/*
 * Builds the race field once, when the component is first enabled: it turns the settings record
 * into template lists and a car count, then creates the cars on the grid slots, humans first and
 * AI drivers after them. SetUp drives the work in a fixed order, because mode, templates, count
 * and slot order are kept in shared members that the placement reads. PlaceHuman and PlaceAI
 * create a car through CreateCar, equip it, enrol it with the race root and raise OnCarCreated
 * last. Unique-car settings shrink the candidate lists during placement, so earlier cars limit
 * later ones. The record is written to as well: its race mode and number of AI cars may change
 * here.
 */
#include "race/KALDPlaceCars.h"

#include <algorithm>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/log/VOQDebug.h"
#include "platform/base/Format.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "race/KALDraceLineRenderer.h"
#include "vehicle/KALDCarCamera.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarDamage.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDPlayerControls.h"

using VOQ::Log::VOQDebug;
using RaceModes = KALDManager::RaceModes;

namespace {

// Keeps duplicates and the order of both lists. The two arguments must be different lists, since
// inserting a vector's own range into itself is not allowed.
void Append(KALDPlaceCars::Templates& to, const KALDPlaceCars::Templates& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Works on its own copy, so "Cars\Red" is looked up as "Cars/Red" while the path lists keep their
// spelling. PlaceHuman relies on that when it searches aiPaths_ for a path taken from
// playerPaths_.
std::string WithSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

// Searches the world only while the cached handle is empty, so it also works before OnCreate has
// run. Returns null when there is no current world or no spawner in it; callers must check.
KALDPlaceCars* KALDPlaceCars::Instance() {
    if (!instance_)
        if (platform::World* world = platform::World::Current())
            instance_ = platform::Handle<KALDPlaceCars>(world->FindFirst<KALDPlaceCars>());
    return instance_.Get();
}

// Record() is called here for its side effect: it fills loadedSettings, which Slots, RollingStart
// and other helpers read directly without looking the record up themselves.
void KALDPlaceCars::OnCreate() {
    instance_ = platform::Handle<KALDPlaceCars>(this);
    waypoints_ = platform::Handle<KALDWPManager>(Owner().GetComponent<KALDWPManager>());
    Record();
}

void KALDPlaceCars::OnEnable() {
    if (setUpDone_) return;
    // Set before the work starts, so neither a later disable and enable nor a nested enable builds
    // a second field. A set-up that stopped for lack of a record is not tried again either.
    setUpDone_ = true;
    SetUp();
}

// The application's loader wins over the record's own instance. The result is cached, and the
// lookup is repeated only while the handle is empty.
KALDLevelLoadVariables* KALDPlaceCars::Record() {
    if (!loadedSettings) {
        const ApplicationManager* application = ApplicationManager::Instance();
        KALDLevelLoadVariables* record = application ? application->KALDLoader.Get() : nullptr;
        loadedSettings = platform::Handle<KALDLevelLoadVariables>(record ? record : KALDLevelLoadVariables::Instance());
    }
    return loadedSettings.Get();
}

// The race manager is looked for on the topmost object of this hierarchy, not on the spawner
// itself. It can be null, and the callers here go on without it.
KALDManager* KALDPlaceCars::RaceRoot() const {
    return Owner().Root()->GetComponent<KALDManager>();
}

KALDStatistics* KALDPlaceCars::Keeper() const {
    return Owner().Root()->GetComponentInChildren<KALDStatistics>(true);
}

// Entry 0 of the result is not a grid place: SetUp counts one slot fewer than there are entries,
// and CreateCar reads entry slot + 1. Five entries therefore give slots 0 to 3. A null container
// gives an empty list.
std::vector<platform::Transform*> KALDPlaceCars::SlotsOf(const platform::SceneObject* container) {
    std::vector<platform::Transform*> slots;
    if (container)
        container->VisitDepthFirst(false, [&](const platform::SceneObject& object) {
            // The visitor hands out const objects, but callers need mutable transforms, hence the
            // cast.
            slots.push_back(&const_cast<platform::SceneObject&>(object).GetTransform());
            return true;
        });
    return slots;
}

std::vector<platform::Transform*> KALDPlaceCars::Slots() const {
    const Settings* R = loadedSettings.Get();
    if (R && R->raceStartType == Settings::RaceStartType::Rolling && gridPositionsCarsRollingStart) {
        std::vector<platform::Transform*> rolling = SlotsOf(gridPositionsCarsRollingStart.Get());
        // Two entries are the least that hold one usable slot, as entry 0 is skipped. A rolling
        // grid with fewer falls back to the standing grid instead of leaving the race without
        // places.
        if (rolling.size() >= 2) return rolling;
    }
    return SlotsOf(gridPositionsCars.Get());
}

// ---- set-up ----

void KALDPlaceCars::SetUp() {
    Settings* R = Record();
    if (!R) {
        VOQDebug::LogWarning("No race settings record: the grid spawner places no car.", this);
        return;
    }
    platform::World& world = GetWorld();
    const int others = static_cast<int>(R->otherPlayers.size());

    preexisting_.clear();
    // Taken before any car is created, so the list holds just the cars that were already in the
    // scene. They join the opponents after the spawned ones, at the end of this method.
    for (KALDCarControllerAI* car : world.FindAll<KALDCarControllerAI>()) preexisting_.emplace_back(car);
    KALDCarCamera::SetInitialView(R->initialPreviewOnRace);

    KALDWPManager* waypoints = waypoints_.Get();
    if (waypoints) {
        waypoints->dnfCarsOnOtherLayer = R->dnfCarsOnOtherLayer;
        waypoints->dnfLayer = R->dnfLayer;
    }
    KALDManager* root = RaceRoot();
    if (root) {
        root->raceModes = R->raceModes;
        root->lastManStandingIsByTime = R->lastManStandingIsByTime;
        root->lastManStandingCounterTime = R->lastManStandingCounterTime;
    }
    CreateCarsList(playerPaths_, true, false, false);
    CreateCarsList(aiPaths_, false, true, false);
    if (KALDraceLineRenderer* line = Owner().Root()->GetComponentInChildren<KALDraceLineRenderer>(true))
        line->Owner().SetActive(!R->disableRacingLine);

    // Names are added to those the spawner already holds, so the name count used below covers both
    // sources.
    driverNames.insert(driverNames.end(), R->driversNames.begin(), R->driversNames.end());
    if (R->driversNames.empty() && R->numberOfAiCars > 0 && !R->assignCarsToAIDrivers) {
        VOQDebug::LogWarning(platform::Format("You are trying to spawn {0}AI cars, but the drivers names list is empty, no car would be "
                                              "spawned if the drivers names list is empty",
                                              R->numberOfAiCars),
                             this);
    }

    if (KALDStatistics* keeper = Keeper()) {
        keeper->startRaceManually = R->startRaceManually;
        // Without waypoint data the track counts as closed: the record's mode stays.
        const bool closed = !waypoints || waypoints->AutoClose;
        if (R->raceModes != RaceModes::Sprint && closed) {
            KALDStatistics::totalLaps = R->laps;
            if (R->raceModes == RaceModes::LastManStanding) {
                // Last man standing runs one lap per car that can be dropped. With 7 AI cars and 1
                // other player, 9 cars start and the race has 8 laps; if 2 cops are counted among
                // the AI cars, it has 6.
                const int cops = R->activateCopMode && R->dontAddCops ? R->numberOfCops : 0;
                KALDStatistics::totalLaps = R->numberOfAiCars + others - cops;
            }
        } else {
            // Circuit and last man standing need a closed line, so on an open one the record
            // itself is changed to Sprint. The root received the old mode above and must be given
            // the new one. Sprint also comes through here on a closed line, and the race is then a
            // single lap.
            if (R->raceModes == RaceModes::Circuit || R->raceModes == RaceModes::LastManStanding) R->raceModes = RaceModes::Sprint;
            if (root) root->raceModes = R->raceModes;
            KALDStatistics::totalLaps = 1;
        }
        keeper->dontAddCops = R->dontAddCops;
    }

    // Template lists.
    Templates carsFolder;
    // The default folder is read only when cars are neither preloaded nor placed by hand;
    // otherwise carsFolder stays empty and appending it below adds nothing.
    if (!R->instantiateCarsManually && !R->preloadCarsEnabled) {
        carsFolder = world.TemplatesIn(DEFAULT_CARS_FOLDER);
        Append(copCandidates_, carsFolder);
        Append(allTemplates_, carsFolder);
    }
    if (!R->preloadCarsEnabled && (!R->copCarsFolders.empty() || !R->copsForRace.empty())) {
        // Cop sources named in the record replace the default candidates instead of adding to
        // them. allTemplates_ is not cleared, so a default car can still be found there by name.
        copCandidates_.clear();
        for (const std::string& folder : R->copCarsFolders) {
            const Templates found = world.TemplatesIn(folder);
            Append(copCandidates_, found);
            Append(allTemplates_, found);
        }
        Append(copCandidates_, R->copsForRace);
        Append(allTemplates_, R->copsForRace);
    }
    if (!R->preloadCarsEnabled) {
        Append(carCandidates_, carsFolder);
        Append(allTemplates_, carsFolder);
    }
    if (!R->preloadCarsEnabled && (!R->carsFolders.empty() || !R->CarsForRace.empty())) {
        // Same rule as for the cops: the record's own cars replace the pool AI cars are drawn
        // from, while allTemplates_ keeps growing so that a human's choice is not limited to that
        // pool.
        carCandidates_.clear();
        for (const std::string& folder : R->carsFolders) {
            const Templates found = world.TemplatesIn(folder);
            Append(carCandidates_, found);
            Append(allTemplates_, found);
        }
        Append(carCandidates_, R->CarsForRace);
        Append(allTemplates_, R->CarsForRace);
    }
    // With empty lists the placement loop below still starts, but finds no template: human turns
    // pass without a car, and the first AI turn ends the loop.
    if (R->instantiateCarsManually) {
        allTemplates_.clear();
        carCandidates_.clear();
        copCandidates_.clear();
        playerPaths_.clear();
        aiPaths_.clear();
    }

    // Car count.
    const int slotCount = std::max(0, static_cast<int>(Slots().size()) - 1);
    const int names = static_cast<int>(driverNames.size());
    // Keeps the field to the assigned drivers plus the humans: a limit of 20 with 5 entries and 1
    // other player becomes 5 + 1 + 1 = 7.
    if (R->assignCarsToAIDrivers && maxCars > static_cast<int>(R->carsDrivers.size()))
        maxCars = static_cast<int>(R->carsDrivers.size()) + others + 1;
    if (waypoints && waypoints->pitsActive) {
        pitNumber = waypoints->initalPitNumber_;
        // Both end numbers are usable boxes, hence the + 1: boxes 3 to 10 give a difference of 7
        // and room for 8 cars. pitNumber starts at the first box and goes up by one per turn of
        // the placement loop.
        const int boxes = waypoints->finalPitNumber_ - waypoints->initalPitNumber_;
        if (maxCars > boxes + 1) maxCars = boxes + 1;
    }
    if (waypoints) waypoints->copModeActive = R->activateCopMode;
    maxCars = std::min(maxCars, slotCount);
    if (maxCars > names + 1) maxCars = names + others + 1;
    // When more AI cars are asked for than fit, the record's number is lowered. With room for 10
    // and 1 other player, 10 - 1 - 1 = 8 remain; in the AI demo the player's car is not set aside
    // and 9 remain.
    if (R->numberOfAiCars > maxCars) R->numberOfAiCars = std::max(0, R->AIcarDemo ? maxCars - others : maxCars - 1 - others);
    // A small field does not fill the grid: 3 AI cars and 1 other player with room for 12 bring
    // maxCars down to 3 + 1 + 1 = 5.
    if (R->numberOfAiCars + 1 < maxCars) maxCars = R->numberOfAiCars + others + 1;
    // This only warns. The loop below is skipped, but the cars already in the scene are still
    // enrolled and the driver list is still built.
    if (maxCars == 0) {
        VOQDebug::LogWarning(
            "Tha maximum cars is equal to 0, this means that either there is no Grid positions setup or if the pits stop is active, "
            "there is not enough pits stops defined for all the cars",
            this);
    }

    // The order is read by position: entries 0 to others belong to the humans, and the AI cars
    // start at others + 1. With 2 other players the first AI car takes entry 3.
    order_ = GetOtherPlayersPositions(R->randomGrid, others + 1, maxCars, R->randomGrid);
    // One flag per slot, rebuilt from the slot count found above; MarkSlot ignores numbers outside
    // it.
    usedGridPosition.assign(static_cast<std::size_t>(slotCount), false);
    carNumbers_ = GetRandomCarsNumbers();
    carNumberIndex_ = 0;

    // Manual mode counts as available although its lists were just emptied, and preloaded races
    // count by their player paths because allTemplates_ is not filled for them.
    const bool templatesAvailable =
        !allTemplates_.empty() || R->instantiateCarsManually || (R->preloadCarsEnabled && !playerPaths_.empty());
    if (templatesAvailable && maxCars >= 1) {
        int i = 0;
        for (int b = 0; b < maxCars; ++b) {
            // Keeps the driver index inside the name list. With no names it becomes -1, which the
            // max below turns into 0 for the slot order and which PlaceAI answers with an empty
            // name.
            if (i >= names) i = names - 1;
            // PlaceHuman raises playerCounts until it equals the number of other players. With 1
            // other player, turns 0 and 1 match and place humans; from turn 2 on b is larger and
            // AI cars follow.
            if (b == playerCounts) {
                const int h = playerCounts;
                // A missing order entry becomes -1, which MarkSlot ignores and CreateCar refuses
                // with a warning.
                const int s = static_cast<std::size_t>(h) < order_.size() ? order_[static_cast<std::size_t>(h)] : -1;
                // Leaving here also skips enrolling the earlier scene cars and building the driver
                // list.
                if (!PlaceHuman(s)) return;  // an online race: the online layer builds the field
            } else {
                const std::size_t entry = static_cast<std::size_t>(std::max(i, 0) + others + 1);
                // An AI car that cannot be placed ends the whole loop, not just its own turn.
                if (entry >= order_.size() || !PlaceAI(i, order_[entry])) break;
                ++i;
            }
            ++pitNumber;
            lastGridPosition = b;
        }
    }

    // The handles are tested again, since a car may have gone while the others were created.
    if (waypoints && waypoints->manager)
        for (const auto& car : preexisting_)
            if (car) waypoints->manager->OpponentsVar.push_back(car);
    // Comes last, so the keeper starts its driver list after the field and the earlier scene cars
    // have been enrolled.
    if (KALDStatistics* keeper = Keeper()) keeper->InitializeDriverList();
}

void KALDPlaceCars::MarkSlot(int slot, bool taken) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < usedGridPosition.size()) usedGridPosition[static_cast<std::size_t>(slot)] = taken;
}

// Returns null after a warning for a slot outside the grid, including -1. The slots are collected
// anew on each call, so the car follows the grid as it stands now.
platform::SceneObject* KALDPlaceCars::CreateCar(const platform::Template& source, int slot) {
    const std::vector<platform::Transform*> slots = Slots();
    if (slot < 0 || static_cast<std::size_t>(slot) + 1 >= slots.size()) {
        VOQDebug::LogWarning(platform::Format("Grid slot {0} does not exist: no car is placed there.", slot), this);
        return nullptr;
    }
    const platform::Transform& at = *slots[static_cast<std::size_t>(slot) + 1];
    return &GetWorld().Instantiate(source, at.Position(), at.Rotation());
}

// The car must already stand on its slot, because the speed is applied along its own forward axis.
// A standing start clears the flag and leaves speedOverride alone.
void KALDPlaceCars::RollingStart(KALDCarControllerAI& car) const {
    const Settings* R = loadedSettings.Get();
    if (!R || R->raceStartType != Settings::RaceStartType::Rolling) {
        car.rollingStart = false;
        return;
    }
    car.rollingStart = true;
    if (platform::Rigidbody* body = car.Owner().GetComponent<platform::Rigidbody>())
        body->SetVelocity(car.GetTransform().Forward() * R->rollingStartInitialSpeed);
    car.speedOverride = R->rollingStartSpeedRestriction;
}

void KALDPlaceCars::SetUpTracker(KALDCarControllerAI& car) {
    KALDNavigateTWaypoints* tracker = car.Owner().GetComponent<KALDNavigateTWaypoints>();
    // A car template without a tracker gets one: every car of the race is tracked.
    if (!tracker) tracker = &car.Owner().AddComponent<KALDNavigateTWaypoints>();
    tracker->SetEnabled(true);
    tracker->SetManager(RaceRoot());
    // Without a record the tracker keeps its own default half-width; a width of 0 switches off the
    // lap gate's side test.
    if (const Settings* R = loadedSettings.Get()) tracker->lapCounterWidth = R->lapCounterWidth;
}

// Drivetrain and player controls are optional, and a missing one is skipped. The key mapping is
// copied only when one is given and it does not ask to keep the car's own input controls.
void KALDPlaceCars::SetHumanCarParts(KALDCarControllerAI& car, bool automaticGearShifting, bool automaticClutch,
                                     const std::optional<KALDControlAsigment>& mapping) {
    KALDCarControllInput* hub = car.GetCarInputs();
    if (!hub) return;
    // The game's own cars carry neither: their gearbox and controls are the car kit's.
    if (KALDDrivetrain* drivetrain = car.isExternalCarPhysics ? nullptr : hub->GetDrivetrain()) {
        drivetrain->automatic = automaticGearShifting;
        drivetrain->automaticClucth = automaticClutch;
    }
    if (KALDPlayerControls* controls = hub->GetPlayerControls(); controls && mapping && !mapping->useCarInputControls)
        PlayerControlsAsigment(*controls, *mapping);
}

void KALDPlaceCars::SetDamage(KALDCarControllerAI& car) const {
    // The game's own cars carry neither part; a package car's gearbox is a human's choice
    // (`SetHumanCarParts`).
    if (car.isExternalCarPhysics) return;
    const KALDCarControllInput* hub = car.GetCarInputs();
    const Settings* R = loadedSettings.Get();
    if (!hub || !R) return;
    if (KALDDrivetrain* drivetrain = hub->GetDrivetrain()) drivetrain->fuelConsumptionMultiplier = float(R->fuelComsumptionMultiplier);
    if (KALDCarDamage* damage = hub->GetCarDamage()) damage->disableDamage = R->disableDamage;
}

/// A human's own settings: the record's for the player, an entry of `otherPlayers` for the others.
struct KALDPlaceCars::Human {
    // The same body serves the settings record and an entry of otherPlayers, so both types must
    // offer the field names used here. A setting added for humans has to exist in both.
    template <class S>
    static void Configure(KALDPlaceCars& spawner, KALDCarControllerAI& car, const S& human, bool other) {
        const Settings& R = *spawner.loadedSettings;
        if (KALDCarControllInput* hub = car.GetCarInputs()) {
            hub->controllerInputDigital = human.controlDigital;
            hub->absEnable = human.enableABS;
            hub->ABSSlip = human.abs;
            hub->tclEnable = human.enableTCL;
            hub->TCLSlip = human.tcl;
            hub->TCLminSPD = human.tclMinSpd;
            hub->escEnable = human.enableESC;
            hub->escFactor = human.esc;
            hub->steerHelpEnable = human.enableSteerHelp;
            hub->steerHelp = human.steerHelp;
        }
        car.driverName = human.playerName;
        spawner.AssignCarNumber(R.playerRandomCarNumber, car, spawner.carNumberIndex_, spawner.carNumbers_, human.carNumber);
        car.pitsAutopilot = human.pitsAutoPilot;
        car.autoBrake = human.autoBrake;
        car.autoSteering = human.autoSteering;
        car.autoThrottle = human.autoThrottle;
        // The player's own cop flag was already set from the record in PlaceHuman. Another human
        // must replace that value with their own.
        if (other) car.copMode = human.imACop;
        spawner.SetDamage(car);
        if (KALDCarControllInput* hub = car.GetCarInputs()) hub->startEngine = human.startEngineOnStart;
        SetHumanCarParts(car, human.automaticGearShifting, human.automaticClutch, human.controlAsigments);
        spawner.loadAI(car, human.playerName, R.driverSettings);
    }
};

// Returns false only for an online race. A missing template or driver component still gives true,
// so the loop moves on to the next car.
bool KALDPlaceCars::PlaceHuman(int s) {
    Settings& R = *loadedSettings;
    const int h = playerCounts;
    const int others = static_cast<int>(R.otherPlayers.size());
    // Human 0 is the player, set up from the record itself; human h above 0 is entry h - 1 of
    // otherPlayers.
    const KALDOtherPlayers* other = h > 0 && h - 1 < others ? &R.otherPlayers[static_cast<std::size_t>(h - 1)] : nullptr;
    // Done before the online check, so the slot is reserved even when no car is created here.
    MarkSlot(s, true);
    if (const ApplicationManager* application = ApplicationManager::Instance();
        application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer)
        return false;

    const std::string& name = other ? other->selectedCar : R.selectedCar;
    const platform::Template* source = nullptr;
    if (R.preloadCarsEnabled) {
        source = GetCar(name, playerPaths_);
        if (R.uniquePlayersCars) {
            // GetCarItem falls back to the first path just as GetCar does, so the path taken from
            // the AI pool is the one loaded for this human. The player list is left whole, and two
            // humans may still choose the same car.
            const std::string item = GetCarItem(name, playerPaths_);
            if (auto found = std::find(aiPaths_.begin(), aiPaths_.end(), item); found != aiPaths_.end()) aiPaths_.erase(found);
        }
    } else {
        source = GetCar(name, allTemplates_);
        if (R.uniquePlayersCars) {
            const auto found = std::find_if(carCandidates_.begin(), carCandidates_.end(),
                                            [&](const platform::Template* candidate) { return candidate && candidate->name == name; });
            if (found != carCandidates_.end()) carCandidates_.erase(found);
        }
    }
    platform::SceneObject* object = source ? CreateCar(*source, s) : nullptr;
    KALDCarControllerAI* car = object ? object->GetComponent<KALDCarControllerAI>() : nullptr;
    if (!car) {
        if (object) VOQDebug::LogWarning(platform::Format("Car template {0} has no driver component.", source->name), this);
    } else {
        object->SetActive(true);
        AddDriverNameLabel(*object);
        RollingStart(*car);
        if (KALDManager* root = RaceRoot()) root->OpponentsVar.emplace_back(car);
        SetUpTracker(*car);
        KALDCarControllInput* hub = car->GetCarInputs();
        if (hub) hub->carPilot = true;
        car->SetIsPlayer(true);
        car->pitNumber = pitNumber;
        car->respawnHeight = R.respawnHeight;
        car->respawnOutOfLimitMaxDistance = R.respawnOutOfLimitMaxDistance;
        car->myGridPosition = s;
        car->playerNumber = h;
        car->SetEnabled(true);
        car->captureTheFlagHitStrength = R.captureTheFlagHitStrength;
        car->copMode = R.imACop;
        car->SetRespawnTimer(R.respawnTime);
        car->SetUnstuckTime(R.unstuckTime);
        car->respawnAtWP = R.respawnAtWP;
        car->respawn = R.respwanActive;
        // Must come after the pilot flags above, which it reverses: in the demo the human's car
        // keeps its place and settings but is not marked as a player's.
        if (R.AIcarDemo) {
            if (hub) hub->carPilot = false;
            car->SetIsPlayer(false);
        }
        car->alwaysRespawn = R.alwaysRespawnPlayers;
        car->respawnSpeed = R.respawnSpeed;
        if (other)
            Human::Configure(*this, *car, *other, true);
        else
            Human::Configure(*this, *car, R, false);
        createDepthPointForCamera(*object);
    }
    // Stops growing at the last human, which ends the human turns in SetUp.
    if (h < others) playerCounts = h + 1;
    // Raised after the car is configured and enrolled, so listeners receive a finished car; true
    // marks a human's car, false an AI one.
    if (car) OnCarCreated.Raise(*object, true);
    return true;
}

// False means no car could be made, and SetUp then stops placing. That is also how a race with
// unique AI cars ends its field: with 5 candidates and no assigned drivers, the sixth call finds
// the pool empty.
bool KALDPlaceCars::PlaceAI(int i, int s) {
    Settings& R = *loadedSettings;
    platform::Random& random = GetWorld().GetRandom();
    // Drawn even when an assigned driver names the car and r goes unused. Moving or skipping the
    // draw would change the later results of the world's shared generator.
    const int r = R.preloadCarsEnabled ? random.Range(0, static_cast<int>(aiPaths_.size()))
                                       : random.Range(0, static_cast<int>(carCandidates_.size()));
    if (!R.spawnCopsAtRandomPos) MarkSlot(s, true);
    const AICarsDrivers* entry = R.assignCarsToAIDrivers && i >= 0 && static_cast<std::size_t>(i) < R.carsDrivers.size()
                                     ? &R.carsDrivers[static_cast<std::size_t>(i)]
                                     : nullptr;
    const platform::Template* source = nullptr;
    if (entry) {
        source = R.preloadCarsEnabled ? GetCar(entry->car, aiPaths_) : GetCar(entry->car, carCandidates_);
    } else {
        // Must precede the indexing below, which has no check of its own for carCandidates_. A
        // preloaded race may go on with that list empty, as it draws from aiPaths_.
        if (carCandidates_.empty() && (!R.preloadCarsEnabled || aiPaths_.empty())) return false;
        if (R.preloadCarsEnabled) {
            if (static_cast<std::size_t>(r) < aiPaths_.size()) {
                source = LoadPath(aiPaths_[static_cast<std::size_t>(r)]);
                if (R.uniqueAICars) aiPaths_.erase(aiPaths_.begin() + r);
            }
        } else {
            source = carCandidates_[static_cast<std::size_t>(r)];
            // The template pointer was copied out first, so erasing the entry does not affect the
            // car about to be created.
            if (R.uniqueAICars) carCandidates_.erase(carCandidates_.begin() + r);
        }
    }
    platform::SceneObject* object = source ? CreateCar(*source, s) : nullptr;
    KALDCarControllerAI* car = object ? object->GetComponent<KALDCarControllerAI>() : nullptr;
    if (!car) return false;

    object->SetActive(true);
    car->copMode = false;
    RollingStart(*car);
    AddDriverNameLabel(*object);
    object->SetActive(true);
    SetUpTracker(*car);
    KALDCarControllInput* hub = car->GetCarInputs();
    if (hub) hub->carPilot = false;
    car->SetIsPlayer(false);
    car->respawnHeight = R.respawnHeight;
    car->respawnOutOfLimitMaxDistance = R.respawnOutOfLimitMaxDistance;
    car->SetEnabled(true);
    car->pitNumber = pitNumber;
    car->myGridPosition = s;
    car->threeWideStyle = R.threeWideStyle;
    car->captureTheFlagHitStrength = R.captureTheFlagHitStrength;
    car->pitsAutopilot = false;
    if (hub) hub->controllerInputDigital = false;
    SetDamage(*car);
    car->SetRespawnTimer(R.respawnTime);
    car->SetUnstuckTime(R.unstuckTime);
    car->alwaysRespawn = R.alwaysRespawnAI;
    car->respawnSpeed = R.respawnSpeed;
    if (KALDManager* root = RaceRoot()) root->OpponentsVar.emplace_back(car);
    car->respawnAtWP = R.respawnAtWP;
    car->respawn = R.respwanActive;
    if (entry) {
        // An assigned driver may bring separate driver settings; otherwise the record's common
        // ones apply, as they do for unassigned cars.
        if (entry->useOwnSettings)
            loadAI(*car, entry->driverName, entry->driverSettings);
        else
            loadAI(*car, entry->driverName, R.driverSettings);
        AssignCarNumber(entry->randomCarNumber, *car, carNumberIndex_, carNumbers_, entry->carNumber);
    } else {
        const std::string name =
            i >= 0 && static_cast<std::size_t>(i) < driverNames.size() ? driverNames[static_cast<std::size_t>(i)] : std::string();
        loadAI(*car, name, R.driverSettings);
        AssignCarNumber(true, *car, carNumberIndex_, carNumbers_, std::string());
    }
    createDepthPointForCamera(*object);
    OnCarCreated.Raise(*object, false);
    return true;
}

// ---- templates ----

void KALDPlaceCars::CreateCarsList(std::vector<std::string>& list, bool isForPlayer, bool isForAI, bool isForCops) const {
    list.clear();
    const Settings* R = loadedSettings.Get();
    if (!R) return;
    for (const Settings::KALDCarsPaths& group : R->preloadedCarsPath) {
        if (!group.enabled) continue;
        if (isForCops || (isForPlayer && group.enabledForPlayers) || (isForAI && group.enabledForAI))
            list.insert(list.end(), group.preloadedCarsPath.begin(), group.preloadedCarsPath.end());
    }
}

// The name may appear anywhere in the path and the first match in list order wins, so the order of
// the paths matters. An empty or unknown name gives the first path, and an empty list gives an
// empty string.
std::string KALDPlaceCars::GetCarItem(const std::string& carName, const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (path.find(carName) != std::string::npos) return path;
    return paths.empty() ? std::string() : paths.front();
}

const platform::Template* KALDPlaceCars::LoadPath(const std::string& path) const {
    return GetWorld().FindTemplate(WithSlashes(path));
}

const platform::Template* KALDPlaceCars::GetCar(const std::string& carName, const std::vector<std::string>& paths) const {
    if (paths.empty()) return nullptr;
    return LoadPath(GetCarItem(carName, paths));
}

// Unlike the path search, this compares the whole name. An unknown name falls back to the first
// template, which may be null, so the caller still checks the result.
const platform::Template* KALDPlaceCars::GetCar(const std::string& carName, const Templates& templates) {
    for (const platform::Template* source : templates)
        if (source && source->name == carName) return source;
    return templates.empty() ? nullptr : templates.front();
}

// ---- marks on the car ----

void KALDPlaceCars::AddDriverNameLabel(platform::SceneObject& tempObj) {
    platform::Transform& transform = tempObj.GetTransform();
    // The pose is saved because ObjectSize moves the car to the world origin; without the restore
    // at the end, a labelled car would stay there instead of on its slot.
    const platform::Vec3 position = transform.Position();
    const platform::Quat rotation = transform.Rotation();
    const Settings* R = loadedSettings.Get();
    if (R && R->addDriverNamesOnTopOfCars && R->driverNameslabel) {
        platform::SceneObject& label = GetWorld().Instantiate(*R->driverNameslabel, platform::Vec3(0.f), rotation);
        // Measured before the label becomes a child, so the label's own meshes do not add to the
        // height.
        const platform::Vec3 size = ObjectSize(tempObj);
        label.SetParent(&tempObj, false);
        // The car's height plus the record's offset, in the car's local axes: a height of 1.4 and
        // an offset of 0.3 upwards put the label at 1.7.
        label.GetTransform().SetLocalPosition(platform::Vec3(0.f, size.y, 0.f) + R->labelOffset);
        label.GetTransform().SetLocalRotation(platform::math::Identity());
    }
    transform.SetPositionAndRotation(position, rotation);
}

// Leaves the car at the origin without rotation, and the caller must put it back. World boxes
// follow the world axes, so a turned car would measure too large: one 2 wide and 4 long at 45
// degrees would come out about 4.2 both ways.
platform::Vec3 KALDPlaceCars::ObjectSize(platform::SceneObject& car) const {
    car.GetTransform().SetPositionAndRotation(platform::Vec3(0.f), platform::math::Identity());
    platform::Bounds box;
    for (const platform::MeshRenderer* renderer : car.GetComponentsInChildren<platform::MeshRenderer>())
        box.Encapsulate(renderer->WorldBounds());
    return box.Size();
}

// Adds a child object 2 up and 25 ahead in the car's own axes, so it moves and turns with the car.
void KALDPlaceCars::createDepthPointForCamera(platform::SceneObject& car) {
    platform::SceneObject& depth = GetWorld().CreateObject(DEPTH_POINT_NAME, car);
    depth.GetTransform().SetLocalPosition(platform::Vec3(0.f, 2.f, 25.f));
    depth.GetTransform().SetLocalRotation(platform::math::Identity());
}
