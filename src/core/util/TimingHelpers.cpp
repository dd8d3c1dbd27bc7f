/*
 * Stops routines through a scheduler and empties the caller's handle, so a repeated call with that
 * handle returns at once.
 */
#include "core/util/TimingHelpers.h"

#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"

void TimingHelpers::CleanlyKillCoroutine(platform::RoutineHandle& coroutine) {
    if (coroutine.Empty()) return;
    if (platform::World* world = platform::World::Current())
        CleanlyKillCoroutine(world->GetScheduler(), coroutine);
    else
        coroutine.Reset();  // no world steps it any more
}

void TimingHelpers::CleanlyKillCoroutine(platform::Scheduler& scheduler, platform::RoutineHandle& coroutine) {
    if (coroutine.Empty()) return;
    // Kill needs the handle still filled, so the reset follows it.
    scheduler.Kill(coroutine);
    coroutine.Reset();
}
