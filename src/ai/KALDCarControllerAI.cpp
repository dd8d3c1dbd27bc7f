/*
 * Answers questions about a driver from its sibling components and its per-opponent flags, and
 * ends a pit stop. The links are handles resolved anew on each call, and where one is empty the
 * getter returns a neutral value or null, so callers need no check before asking for a number. The
 * overtaking, avoiding and braking queries keep no state of their own: they reduce the flag arrays
 * that the opponent tracking fills.
 */
#include "ai/KALDCarControllerAI.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "race/KALDNavigateTWaypoints.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"

// The bodies of this class are spread by concern: set-up and the frame step, race state,
// recovery and route choice live in src/ai/driver/, with the driving beside them.

namespace {
// One raised byte is enough; an empty array, as in a race without opponents, gives false.
bool Any(const KALDCarControllerAI::OpponentFlags& flags) {
    return std::any_of(flags.begin(), flags.end(), [](std::uint8_t flag) { return flag != 0; });
}
}  // namespace

std::string KALDCarControllerAI::GetCarName() const {
    static const std::string CLONE = "(Clone)";
    std::string name = Owner().Name();
    // The search resumes at the erase position, so adjacent suffixes go too: "Kart(Clone)(Clone)"
    // is cut at 4 twice and leaves "Kart".
    for (std::size_t at = name.find(CLONE); at != std::string::npos; at = name.find(CLONE, at)) name.erase(at, CLONE.size());
    return name;
}

platform::Transform* KALDCarControllerAI::GetCenter() const {
    platform::SceneObject* object = center.Get();
    return object ? &object->GetTransform() : nullptr;
}

float KALDCarControllerAI::GetCarSpeed() const {
    const KALDCarControllInput* hub = carInputs.Get();
    return hub ? hub->GetCarSpeed() : 0.f;
}

float KALDCarControllerAI::GetTopSpeed() const {
    const KALDCarControllInput* hub = carInputs.Get();
    return hub ? hub->GetTopSpeed() : 0.f;
}

float KALDCarControllerAI::GetMaxRpms() const {
    // A kit car's engine is the kit's, with no range to report.
    const KALDDrivetrain* engine = drivetrain.Get();
    // The fallback is 1, not 0, so an rpm share divided by it stays finite.
    return engine ? engine->maxRPM : 1.f;
}

KALDCarControllInput* KALDCarControllerAI::GetCarInputs() const {
    return carInputs.Get();
}

KALDNavigateTWaypoints* KALDCarControllerAI::GetNavigateTWaypoints() const {
    return navigateToWaypoints.Get();
}

KALDManager* KALDCarControllerAI::GetManager() const {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    return tracker ? tracker->GetManager() : nullptr;
}

int KALDCarControllerAI::GetCurrentWaypoint() const {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    // Without a tracker the 0 looks the same as the line's first waypoint, so GetMaxSpeed() then
    // reads entry 0 of the speed table.
    return tracker ? tracker->currentWaypoint : 0;
}

int KALDCarControllerAI::GetCurrentWaypointS() const {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    return tracker ? tracker->currentWaypointS : 0;
}

bool KALDCarControllerAI::GetIsOvertaking() const {
    return Any(overTakeOP);
}

bool KALDCarControllerAI::GetIsAvoidingOpponentSideways() const {
    return Any(opponentInLeft) || Any(opponentInRight);
}

bool KALDCarControllerAI::GetIsBrakingOnOpponent() const {
    return Any(opponentColl);
}

void KALDCarControllerAI::FinishPitting() {
    // Outside a stop nothing may change: the lines below would mark the stop as done and lift
    // every freeze on the body.
    if (!isPitting) return;
    alreadyPit = true;
    if (platform::Rigidbody* body = myBody.Get()) body->SetConstraints(platform::FreezeAxes::None);
}
