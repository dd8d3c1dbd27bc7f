// What the driver does when its car touches or passes something: the flag changes hands
// in a capture-the-flag race, a human car takes a sub-track entrance, checkpoint and
// speed-trap gates count, and obstacles leaving the car's sensor are forgotten.
#include <algorithm>
#include <charconv>
#include <string>

#include "ai/KALDCarControllerAI.h"
#include "ai/KALDObstacle.h"
#include "ai/KALDObstacleSensor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDCheckPoints.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {
using platform::Vec3;
using RaceModes = KALDManager::RaceModes;

bool NameHas(const platform::SceneObject& object, const char* text) {
    return object.Name().find(text) != std::string::npos;
}

/// Puts the flag on a car: on its roof, at the back, level with it.
void Mount(platform::SceneObject& flag, platform::SceneObject& car, float height, float back) {
    // The parent is set first because the position and rotation that follow are in the car's own
    // space. A height of 1.4 and a back of 2 put the flag at (0, 0.7, -2).
    flag.SetParent(&car, false);
    flag.GetTransform().SetLocalPosition(Vec3(0.f, 0.5f * height, -back));
    flag.GetTransform().SetLocalRotation(platform::math::Identity());
}

/// The number after the prefix of an entrance parent's name; none when it holds no number.
bool SubTrackNumber(const std::string& name, int& number) {
    if (name.size() <= KALDCarControllerAI::SUB_TRACK_NUMBER_AT) return false;
    const char* first = name.data() + KALDCarControllerAI::SUB_TRACK_NUMBER_AT;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // Both tests are needed: from_chars stops at the first character that is not a digit without
    // reporting an error, so "12b" after the prefix is caught only by the end pointer. `number`
    // already holds 12 by then, so a caller must look at the result first.
    return error == std::errc() && end == last;
}
}  // namespace

// Runs for the driver that carries the flag and hands it to the car that hit it; a car without the
// flag leaves at the first line. Both drivers' flag state is changed here together, so they must
// stay in step.
void KALDCarControllerAI::OnContactEnter(const platform::Contact& contact) {
    if (endRace || !haveTheFlag || contact.points.empty() || !contact.points.front().otherCollider) return;
    platform::SceneObject* otherRoot = contact.points.front().otherCollider->Owner().Root();
    if (!otherRoot || !otherRoot->CompareTag(CAR_TAG)) return;
    const platform::Rigidbody* otherBody = otherRoot->GetComponent<platform::Rigidbody>();
    KALDCarControllerAI* other = otherRoot->GetComponent<KALDCarControllerAI>();
    const platform::Rigidbody* ownBody = myBody.Get();
    if (!otherBody || !other || other == this) return;
    const float ownSqr = ownBody ? platform::math::SqrMagnitude(ownBody->Velocity()) : 0.f;
    // The speeds are squared, so the strength is a factor on the square: at 4 the other car must
    // be more than twice as fast. Against a standing carrier any movement is enough.
    if (!(platform::math::SqrMagnitude(otherBody->Velocity()) > ownSqr * captureTheFlagHitStrength)) return;
    const float now = float(GetWorld().GetTime().time);
    // The wait is that of the car about to receive the flag, counted from the stamp it got at the
    // end of this method when it last lost one. It keeps two cars in contact from swapping the
    // flag back and forth.
    if (!(now - other->lastTimeWithFlag > FLAG_RETAKE_DELAY)) return;
    haveTheFlag = false;
    other->copMode = false;
    other->haveTheFlag = true;
    other->flag = flag;
    copMode = true;
    // The flag is moved while this driver's handle still points to it, so the reset has to come
    // after.
    if (platform::SceneObject* carried = flag.Get()) Mount(*carried, *otherRoot, other->carHeight, 0.5f * other->carDepth);
    flag.Reset();
    lastTimeWithFlag = now;
}

void KALDCarControllerAI::OnTriggerEnter(platform::Collider& other) {
    platform::SceneObject& object = other.Owner();
    const KALDCarControllInput* hub = carInputs.Get();
    const bool human = hub && hub->carPilot;
    const KALDManager* root = GetManager();
    const RaceModes mode = root ? root->raceModes : RaceModes::Circuit;
    if ((human || mode == RaceModes::SpeedTrap) && !autoSteering) {
        KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
        if (human && tracker && root && NameHas(object, SUB_TRACK_ENTRANCE_NAME)) {
            int number = 0;
            const platform::SceneObject* parent = object.Parent();
            // Entrance numbers start at 1, so number 3 reads entry 2 of `mainManager`. Testing for
            // at least 1 comes before the cast, which would turn a negative number into a huge
            // one.
            if (parent && SubTrackNumber(parent->Name(), number) && number != tracker->currentTrack && number >= 1 &&
                std::size_t(number) <= root->mainManager.size())
                tracker->SwitchTrack(number, false, root->mainManager[std::size_t(number - 1)].myEntranceWP);
        }
        const bool gates = mode == RaceModes::CheckPoints || mode == RaceModes::SpeedTrap;
        if (gates && !endRace && NameHas(object, CHECK_POINT_NAME)) {
            // Gates count only in order: at a count of 2 just the gate numbered 2 scores and
            // raises it to 3, so crossing that gate again adds nothing.
            if (const KALDCheckPoints* gate = object.GetComponent<KALDCheckPoints>();
                gate && currentCheckPoint == gate->myCheckPointNumber) {
                ++currentCheckPoint;
                if (mode == RaceModes::CheckPoints)
                    checkPointTimer += gate->checkPointExtraTime;
                else
                    speedTrapPoints += GetCarSpeed();
            }
            const KALDWPManager* track = waypointscharged.Get();
            // With 5 gates numbered 0 to 4, the last one raises the count to 5 and it starts again
            // at 0, though not while the tracker is on a sub-track.
            if (track && tracker && tracker->currentTrack == 0 && currentCheckPoint >= int(track->checkPoints.size()))
                currentCheckPoint = 0;
        }
    }
    if (object.CompareTag(FLAG_TAG)) {
        // Entering a trigger is not enough: the flag must also lie within one car width of the
        // car's position, compared as squares.
        const float reach = carWidth * carWidth;
        if (!(platform::math::SqrMagnitude(object.GetTransform().Position() - GetTransform().Position()) < reach)) return;
        if (const KALDCarControllerAI* flagDriver = object.GetComponent<KALDCarControllerAI>()) {
            const auto drop = [flagDriver](std::vector<platform::Handle<KALDCarControllerAI>>& list) {
                list.erase(std::remove_if(list.begin(), list.end(), [flagDriver](const auto& car) { return car.Get() == flagDriver; }),
                           list.end());
            };
            // This car is skipped because its list is the one being walked, and erasing from it
            // would invalidate the loop. It is trimmed afterwards.
            for (const platform::Handle<KALDCarControllerAI>& car : OpponentsVar)
                if (KALDCarControllerAI* opponent = car.Get(); opponent && opponent != this) drop(opponent->OpponentsVar);
            drop(OpponentsVar);
        }
        other.SetEnabled(false);
        Mount(object, Owner(), carHeight, halfCarDepth);
        flag = platform::Handle<platform::SceneObject>(&object);
        copMode = false;
        haveTheFlag = true;
        UpdateOppVarsQty();
    }
}

void KALDCarControllerAI::OnTriggerExit(platform::Collider& other) {
    platform::SceneObject& object = other.Owner();
    if (object.CompareTag(OBSTACLE_TAG) || object.CompareTag(FLAG_TAG)) {
        // The same order as the sensor's own lookup, so that leaving finds the entry that entering
        // added.
        KALDObstacle* obstacle = object.GetComponent<KALDObstacle>();
        if (!obstacle)
            if (platform::SceneObject* root = object.Root()) obstacle = root->GetComponent<KALDObstacle>();
        // Contact reports can end and start again while an obstacle stays deep inside a
        // sensor's volume; only one that has left every sensor is forgotten.
        bool sensed = false;
        if (obstacle)
            for (const KALDObstacleSensor* sensor : Owner().GetComponentsInChildren<KALDObstacleSensor>())
                sensed = sensed || sensor->Holds(*obstacle);
        const auto it = std::find_if(obstacleVars.begin(), obstacleVars.end(), [obstacle](const auto& o) { return o.Get() == obstacle; });
        // A null obstacle could match an entry whose object is gone, hence the test before
        // erasing. Erasing shifts later entries; `CheckObstacleState` rebuilds its records from
        // this list, so indices agree again after it.
        if (obstacle && !sensed && it != obstacleVars.end()) obstacleVars.erase(it);
    }
    const KALDWPManager* track = waypointscharged.Get();
    const KALDCarControllInput* hub = carInputs.Get();
    if (track && track->pitsActive && hub && hub->carPilot && !autoSteering && !autoThrottle) {
        const KALDWPManager::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
        if (pits && myPit >= 0 && std::size_t(myPit) < pits->size())
            if (const platform::SceneObject* box = (*pits)[std::size_t(myPit)].Get(); box && box->Name() == object.Name())
                timerTyreChange = 0.f;
    }
}
