/*
 * A single routine suspends for the delay, then starts the load and holds its activation in one
 * step.
 */
#include "core/WaitThenLoad.h"

#include "platform/scene/World.h"

void WaitThenLoad::OnFirstFrame() {
    StartRoutine(WaitAndLoad());
}

platform::Routine WaitThenLoad::WaitAndLoad() {
    co_await platform::Seconds(TimeToWait);
    LoadBootStrapOperation = GetWorld().LoadSceneAsync(SceneConstants::Name(SceneToLoad));
    if (LoadBootStrapOperation) LoadBootStrapOperation->SetAllowActivation(false);
}
