/*
 * Holds the cars of a race root to a speed limit over a range of waypoints and lets them go again.
 * Each frame the restriction stored on a car is compared with the zone's fields, and the car is
 * rewritten only when they differ, so a changed range or limit reaches the cars on the next frame.
 * Disabling the zone releases every car whose yellow flag is set and clears its speed plan.
 */
#include "race/KALDSpeedZone.h"

#include <algorithm>

#include "ai/KALDCarControllerAI.h"
#include "race/KALDManager.h"

KALDManager* KALDSpeedZone::Root() const {
    KALDManager* root = raceRoot.Get();
    return root ? root : KALDManager::Instance();
}

void KALDSpeedZone::OnFrame() {
    KALDManager* root = Root();
    if (!root) return;
    for (const platform::Handle<KALDCarControllerAI>& handle : root->OpponentsVar) {
        KALDCarControllerAI* car = handle.Get();
        if (!car) continue;
        const bool current = car->yellowFlag && car->firstWaypointSpdRest == firstWaypoint && car->lastWaypointSpdRest == lastWaypoint &&
                             car->spdLimit == speedLimit;
        if (current) continue;
        car->EnableSpeedRestriction(firstWaypoint, lastWaypoint, true, speedLimit);
        // Entries already planned inside the zone take the limit now, not as the planner
        // comes round to them.
        for (int i = 0; i < int(car->maxSpeed.size()); ++i) {
            // A range of 90 to 5 wraps, so entries from 90 up and entries 0 to 5 are inside.
            const bool inside =
                firstWaypoint <= lastWaypoint ? (i >= firstWaypoint && i <= lastWaypoint) : (i >= firstWaypoint || i <= lastWaypoint);
            if (inside) car->maxSpeed[std::size_t(i)] = speedLimit;
        }
    }
}

void KALDSpeedZone::OnDisable() {
    KALDManager* root = Root();
    if (!root) return;
    for (const platform::Handle<KALDCarControllerAI>& handle : root->OpponentsVar)
        if (KALDCarControllerAI* car = handle.Get(); car && car->yellowFlag) {
            car->DisableSpeedRestriction();
            // Zero entries are planned again from the corners when next read.
            std::fill(car->maxSpeed.begin(), car->maxSpeed.end(), 0.f);
        }
}
