// The grid spawner's cars brought into a running race, or taken out of it.

#include <algorithm>

#include "ai/KALDCarControllerAI.h"
#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarDamage.h"
#include "vehicle/KALDDrivetrain.h"

using VOQ::Log::VOQDebug;

namespace {

using CarHandle = platform::Handle<KALDCarControllerAI>;

bool Contains(const std::vector<CarHandle>& list, const KALDCarControllerAI* car) {
    return std::any_of(list.begin(), list.end(), [&](const CarHandle& entry) { return entry.Get() == car; });
}

// Removes the first match and keeps the order of the rest. The result tells RemoveCar whether the
// car was listed at all.
bool Erase(std::vector<CarHandle>& list, const KALDCarControllerAI* car) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const CarHandle& entry) { return entry.Get() == car; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

/// Gear index of first in the package gearbox (0 reverse, 1 neutral).
constexpr int FIRST_GEAR = KALDDrivetrain::NEUTRAL + 1;

/// A package car added at run time leaves in first gear; the game's own cars have no gearbox here.
void InFirstGear(KALDCarControllerAI& car) {
    // Cars with external physics are left alone, and so is a car without an input hub or
    // drivetrain.
    if (car.isExternalCarPhysics) return;
    if (const KALDCarControllInput* hub = car.GetCarInputs())
        if (KALDDrivetrain* drivetrain = hub->GetDrivetrain()) {
            drivetrain->SetGear(FIRST_GEAR);
            // Set together with the gear, so that the wanted gear does not stay at an older value
            // and disagree with the one engaged.
            drivetrain->gearWanted = FIRST_GEAR;
        }
}

}  // namespace

// Makes a car known to the race in three places: the race root's list, the list of each car
// already there, and the standings keeper. Slot, pit box and driver settings are left to the
// callers.
void KALDPlaceCars::Register(KALDCarControllerAI& car) {
    KALDManager* root = RaceRoot();
    if (root) {
        // A copy from before the addition, so the loop visits the cars that were there first and
        // does not depend on the root's list staying unchanged during the calls.
        const std::vector<CarHandle> before = root->OpponentsVar;
        // The Contains tests here and below keep a car that is registered twice from being entered
        // twice in these lists.
        if (!Contains(root->OpponentsVar, &car)) root->OpponentsVar.emplace_back(&car);
        for (const CarHandle& entry : before) {
            KALDCarControllerAI* other = entry.Get();
            if (!other || other == &car) continue;
            if (!Contains(other->OpponentsVar, &car)) other->OpponentsVar.emplace_back(&car);
            // Comes after the new entry is in place, so the update works on the longer list.
            other->UpdateOppQuantity();
        }
    }
    // Stands outside the root's block: the keeper hears of the car even when there is no race
    // root.
    if (KALDStatistics* keeper = Keeper()) keeper->AddOpponent(&car);
}

bool KALDPlaceCars::RegisterNewCar(KALDCarControllerAI* car, bool isNetworkCar) {
    if (!car) {
        VOQDebug::LogWarning("Early exit, the KALDCarControllerAI reference is null", this);
        return false;
    }
    // Set before Register, so the flag is already right when the keeper receives the car.
    car->isNetworkCar = isNetworkCar;
    Register(*car);
    return true;
}

// The car is already in the scene, so no grid slot is searched or marked for it. It still takes a
// pit number and a player number, and then shares StartPlayerCar with the overload that creates
// its car from a template.
KALDCarControllerAI* KALDPlaceCars::AddNewPlayerCar(KALDCarControllerAI* player, const KALDOtherPlayers& controls,
                                                    const std::string& driverName) {
    if (!player) return nullptr;
    const Settings* R = Record();
    Register(*player);
    KALDCarControllInput* hub = player->GetCarInputs();
    if (hub) hub->carPilot = true;
    player->SetIsPlayer(true);
    if (R) {
        player->respawnHeight = R->respawnHeight;
        player->respawnOutOfLimitMaxDistance = R->respawnOutOfLimitMaxDistance;
    }
    player->pitNumber = pitNumber;
    RollingStart(*player);
    ++pitNumber;
    // The start time is that of the race and not the moment of joining, so a late car is timed
    // from the same start as the others.
    player->SetStartTime(KALDStatistics::raceStartTime);
    player->playerNumber = playerCounts++;
    StartPlayerCar(*player, controls, driverName);
    return player;
}

KALDCarControllerAI* KALDPlaceCars::AddNewPlayerCar(const platform::Template& car, const KALDOtherPlayers& controls,
                                                    const std::string& driverName) {
    // AddNewCar has already found the slot, registered the car and set its pit number and start
    // time, so none of that is repeated here. When it fails, the player count does not move.
    KALDCarControllerAI* player = AddNewCar(car, false);
    if (!player) return nullptr;
    const Settings* R = Record();
    if (R) {
        player->respawnHeight = R->respawnHeight;
        player->respawnOutOfLimitMaxDistance = R->respawnOutOfLimitMaxDistance;
    }
    RollingStart(*player);
    // Takes the number and then counts on: with playerCounts at 1 this car is number 1 and the
    // next human gets 2.
    player->playerNumber = playerCounts++;
    StartPlayerCar(*player, controls, driverName);
    return player;
}

// The caller must have registered the car and given it its numbers. The record and the input hub
// may both be absent; the settings that depend on them are then skipped and the rest still
// applies.
void KALDPlaceCars::StartPlayerCar(KALDCarControllerAI& player, const KALDOtherPlayers& controls, const std::string& driverName) {
    const Settings* R = Record();
    KALDCarControllInput* hub = player.GetCarInputs();
    player.SetEnabled(true);
    SetDamage(player);
    if (R) {
        player.SetRespawnTimer(R->respawnTime);
        player.SetUnstuckTime(R->unstuckTime);
        player.respawnAtWP = R->respawnAtWP;
        player.respawn = R->respwanActive;
    }
    if (hub) hub->controllerInputDigital = controls.controlDigital;
    player.driverName = controls.playerName;
    player.pitsAutopilot = controls.pitsAutoPilot;
    player.autoBrake = controls.autoBrake;
    player.autoSteering = controls.autoSteering;
    player.autoThrottle = controls.autoThrottle;
    if (R) player.overrideNitroInput = R->overrideNitroInputPlayer;
    if (hub) hub->startEngine = controls.startEngineOnStart;
    SetHumanCarParts(player, controls.automaticGearShifting, controls.automaticClutch, controls.controlAsigments);
    // A human's car gets its tuning from the same rows and level range as an AI car. Without a
    // record loadAI sets the name and returns, so the empty list is never read.
    loadAI(player, driverName, R ? R->driverSettings : std::vector<DriversSettings>{});
    SetUpTracker(player);
}

bool KALDPlaceCars::RemoveCar(KALDCarControllerAI* car) {
    return RemoveCar(car, true);
}

// Taking the car off the root's list and out of the standings happens in any case. The counters,
// the slot and the object are touched only if another car had it as an opponent, so a false result
// does not mean that nothing changed.
bool KALDPlaceCars::RemoveCar(KALDCarControllerAI* car, bool destroy) {
    bool listed = false;
    if (KALDManager* root = RaceRoot()) {
        Erase(root->OpponentsVar, car);
        // Copied after the erase, so the loop runs over the shortened list and is not tied to the
        // live one.
        const std::vector<CarHandle> left = root->OpponentsVar;
        for (const CarHandle& entry : left) {
            KALDCarControllerAI* other = entry.Get();
            if (!other || other == car) continue;
            if (Erase(other->OpponentsVar, car)) listed = true;
            other->UpdateOppQuantity();
        }
    }
    if (car)
        if (KALDStatistics* keeper = Keeper()) keeper->RemoveOpponent(car);
    // A null car gets this far without harm, but the lines below read its members.
    if (!listed || !car) return false;
    --pitNumber;
    --lastGridPosition;
    // The slot of a remote car comes unchecked from its peer: only a slot of the grid is freed.
    MarkSlot(car->myGridPosition, false);
    // Has to come last, since the slot is read from the car above. With `destroy` false the object
    // stays in the scene, off the lists and with its slot free for another car.
    if (destroy) GetWorld().Destroy(car->Owner());
    return true;
}

// Gives a car what humans and AI cars have in common: a slot, a place in the race lists, a pit
// number and a start time. The callers add the driver settings. The lowest free slot wins: with 0,
// 1 and 3 taken, the car goes to 2.
KALDCarControllerAI* KALDPlaceCars::AddNewCar(const platform::Template& car, bool isAI) {
    const auto free = std::find(usedGridPosition.begin(), usedGridPosition.end(), false);
    if (free == usedGridPosition.end()) return nullptr;
    const int slot = static_cast<int>(free - usedGridPosition.begin());
    lastGridPosition = slot;
    *free = true;
    // Entry 0 is the container itself, so a container with 20 slots gives 21 entries and slot 19
    // is the last that passes the test below. Pit numbers up to and including finalPitNumber_ are
    // accepted, and they are checked only while the pits are active.
    const std::vector<platform::Transform*> slots = SlotsOf(gridPositionsCars.Get());
    const KALDWPManager* waypoints = waypoints_.Get();
    if (static_cast<std::size_t>(lastGridPosition) + 1 >= slots.size() ||
        (waypoints && waypoints->pitsActive && pitNumber > waypoints->finalPitNumber_))
        return nullptr;
    const platform::Transform& at = *slots[static_cast<std::size_t>(slot) + 1];
    platform::SceneObject& object = GetWorld().Instantiate(car, at.Position(), at.Rotation());
    object.SetActive(true);
    KALDCarControllerAI* driver = object.GetComponent<KALDCarControllerAI>();
    // Without a driver component the car cannot be registered or returned, so the new object is
    // destroyed at once.
    if (!driver) {
        GetWorld().Destroy(object);
        return nullptr;
    }
    Register(*driver);
    if (KALDCarControllInput* hub = driver->GetCarInputs()) hub->carPilot = !isAI;
    driver->SetIsPlayer(!isAI);
    driver->pitNumber = pitNumber;
    // RemoveCar reads this to know which slot to free.
    driver->myGridPosition = slot;
    ++pitNumber;
    ++lastGridPosition;
    driver->SetStartTime(KALDStatistics::raceStartTime);
    return driver;
}

// Returns null whenever AddNewCar does. What follows makes the new car an AI car: no human input,
// first gear, the record's respawn and nitro rules, then tuning and tracker.
KALDCarControllerAI* KALDPlaceCars::AddNewAICar(const platform::Template& car, const platform::Color&, const std::string& driverName,
                                                const DriversSettings* specificDriverSetting) {
    KALDCarControllerAI* ai = AddNewCar(car, true);
    if (!ai) return nullptr;
    const Settings* R = Record();
    RollingStart(*ai);
    if (KALDCarControllInput* hub = ai->GetCarInputs()) {
        hub->carPilot = false;
        hub->controllerInputDigital = false;
    }
    ai->SetIsPlayer(false);
    InFirstGear(*ai);
    SetDamage(*ai);
    ai->SetEnabled(true);
    ai->pitsAutopilot = false;
    if (R) {
        ai->threeWideStyle = R->threeWideStyle;
        ai->respawnHeight = R->respawnHeight;
        ai->respawnOutOfLimitMaxDistance = R->respawnOutOfLimitMaxDistance;
        ai->SetRespawnTimer(R->respawnTime);
        ai->SetUnstuckTime(R->unstuckTime);
        ai->overrideNitroInput = R->overrideNitroInputAI;
        ai->respawnAtWP = R->respawnAtWP;
        ai->respawn = R->respwanActive;
    }
    // A specific setting is still a row of ranges, so the values are drawn within it; what it does
    // away with is the choice of row. Without one, loadAI picks a row from the record.
    if (specificDriverSetting)
        loadAI(*ai, driverName, *specificDriverSetting);
    else
        loadAI(*ai, driverName, R ? R->driverSettings : std::vector<DriversSettings>{});
    createDepthPointForCamera(ai->Owner());
    // Comes last, as in the other ways of adding a car, when respawn rules and tuning are already
    // set.
    SetUpTracker(*ai);
    return ai;
}

// For a car that is already in the scene: no slot is searched or marked, myGridPosition stays as
// the car brought it, and the slot and pit box limits of AddNewCar do not apply. The rest follows
// the template overload.
KALDCarControllerAI* KALDPlaceCars::AddNewAICar(KALDCarControllerAI* AI, const platform::Color&, const std::string& driverName,
                                                const DriversSettings* specificDriverSetting) {
    if (!AI) return nullptr;
    const Settings* R = Record();
    // Register skips lists that already hold the car, so one that the race root knows is not
    // entered there again.
    Register(*AI);
    KALDCarControllInput* hub = AI->GetCarInputs();
    if (hub) hub->carPilot = false;
    AI->SetIsPlayer(false);
    AI->pitNumber = pitNumber++;
    AI->SetStartTime(KALDStatistics::raceStartTime);
    RollingStart(*AI);
    InFirstGear(*AI);
    SetDamage(*AI);
    AI->SetEnabled(true);
    AI->pitsAutopilot = false;
    if (hub) hub->controllerInputDigital = false;
    if (R) {
        AI->respawnHeight = R->respawnHeight;
        AI->respawnOutOfLimitMaxDistance = R->respawnOutOfLimitMaxDistance;
        AI->overrideNitroInput = R->overrideNitroInputAI;
        AI->threeWideStyle = R->threeWideStyle;
        AI->SetRespawnTimer(R->respawnTime);
        AI->SetUnstuckTime(R->unstuckTime);
        AI->respawnAtWP = R->respawnAtWP;
        AI->respawn = R->respwanActive;
    }
    if (specificDriverSetting)
        loadAI(*AI, driverName, *specificDriverSetting);
    else
        loadAI(*AI, driverName, R ? R->driverSettings : std::vector<DriversSettings>{});
    createDepthPointForCamera(AI->Owner());
    SetUpTracker(*AI);
    return AI;
}

KALDCarControllerAI* KALDPlaceCars::AddNewObstacle(const platform::Template& car, bool hitMe, const platform::Vec3& position,
                                                   const platform::Quat& rotation) {
    // The angles are turned back into a rotation in AddObstacle, so both overloads end in the same
    // place.
    return AddNewObstacle(car, hitMe, position, platform::math::EulerAngles(rotation));
}

// An obstacle takes no grid slot and no pit number, and it is neither passed to the standings
// keeper nor tuned by loadAI, so it keeps the tuning of its template.
KALDCarControllerAI* KALDPlaceCars::AddNewObstacle(const platform::Template& car, bool, const platform::Vec3& position,
                                                   const platform::Vec3& eulerAngles) {
    KALDCarControllerAI* obstacle = AddObstacle(car, position, eulerAngles);
    if (!obstacle) return nullptr;
    KALDNavigateTWaypoints* tracker = obstacle->Owner().GetComponent<KALDNavigateTWaypoints>();
    // The template need not bring a tracker; one is added when it is missing, so the lines below
    // can rely on it.
    if (!tracker) tracker = &obstacle->Owner().AddComponent<KALDNavigateTWaypoints>();
    tracker->SetEnabled(true);
    if (KALDCarControllInput* hub = obstacle->GetCarInputs()) hub->carPilot = false;
    obstacle->SetIsPlayer(false);
    obstacle->SetEnabled(true);
    if (KALDManager* root = RaceRoot()) root->OpponentsVar.emplace_back(obstacle);
    tracker->SetEnabled(true);
    // The tracker gets the same race root that the other methods here use, or null when there is
    // none.
    tracker->SetManager(RaceRoot());
    return obstacle;
}

KALDCarControllerAI* KALDPlaceCars::AddObstacle(const platform::Template& car, const platform::Vec3& position,
                                                const platform::Vec3& eulerAngles) {
    platform::SceneObject& object = GetWorld().Instantiate(car, position, platform::math::Euler(eulerAngles));
    object.SetActive(true);
    KALDCarControllerAI* obstacle = object.GetComponent<KALDCarControllerAI>();
    // Unlike AddNewCar, which gives up on a template without a driver component, this adds one, so
    // any template can serve as an obstacle.
    if (!obstacle) obstacle = &object.AddComponent<KALDCarControllerAI>();
    const KALDWPManager* waypoints = waypoints_.Get();
    KALDManager* root = waypoints ? waypoints->manager.Get() : nullptr;
    // The root is reached through the waypoint manager here. Without either, the obstacle still
    // stands in the scene and is returned, but is not listed.
    if (!root) return obstacle;
    // Copied before the obstacle goes in, so the cars already listed are asked to update and the
    // obstacle itself is not. Empty handles are skipped.
    const std::vector<CarHandle> before = root->OpponentsVar;
    root->OpponentsVar.emplace_back(obstacle);
    for (const CarHandle& entry : before)
        if (entry) entry->UpdateOppQuantity();
    return obstacle;
}
