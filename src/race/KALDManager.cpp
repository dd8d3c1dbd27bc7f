/*
 * Keeps one race root reachable from anywhere and trims its settings to the race mode.
 */
#include "race/KALDManager.h"

#include "platform/scene/World.h"

KALDManager* KALDManager::Instance() {
    if (!instance_)
        if (platform::World* world = platform::World::Current()) instance_ = platform::Handle<KALDManager>(world->FindFirst<KALDManager>());
    return instance_.Get();
}

void KALDManager::OnCreate() {
    instance_ = platform::Handle<KALDManager>(this);
}

void KALDManager::OnFirstFrame() {
    // `raceModes` must be set before this runs: a later switch does not restore cleared values.
    if (raceModes != RaceModes::LastManStanding) lastManStandingIsByTime = false;
    if (raceModes != RaceModes::CheckPoints) checkPointStartTime = -1.f;
}
