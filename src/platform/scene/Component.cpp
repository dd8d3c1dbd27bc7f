/*
 * Forwards a component's calls to its owner, its world and the world's scheduler, and keeps weak
 * references to the routines it started so that they can be stopped together. The default step
 * bodies only record, as a bit per phase, that they were reached.
 */
#include "platform/scene/Component.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/routines/RoutineState.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/WorldCore.h"

namespace platform {
namespace {

unsigned Bit(Phase phase) {
    return 1u << static_cast<unsigned>(phase);
}

}  // namespace

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

World& Component::GetWorld() const {
    return owner_->GetWorld();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) GetWorld().impl_->UpdateEnabled(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled() || destroyRequested_) {
        Log::Warning("A routine cannot start on '" + (owner_ ? Name() : std::string("?")) + "' while it is inactive or disabled");
        return {};
    }
    // Finished routines are dropped here, so the list does not grow with every start.
    std::erase_if(routines_, [](const auto& state) { return state.expired(); });
    RoutineHandle handle = GetWorld().GetScheduler().Run(*this, std::move(routine));
    // Null when the routine ended within its first step and was swept already.
    if (auto state = handle.State()) routines_.push_back(state);
    return handle;
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (owner_) GetWorld().GetScheduler().Kill(handle);
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (!owner_) return;
    // The list is emptied first, because destroying a routine's frame can run code that starts or
    // stops routines here and would change it under the loop. An expired entry gives an empty
    // handle, which Kill ignores.
    for (const auto& state : std::exchange(routines_, {})) GetWorld().GetScheduler().Kill(RoutineHandle(state.lock()));
}

// The default steps take the component out of their lists (see the class contract).
void Component::OnFirstFrame() {
    skippedPhases_ |= Bit(Phase::FirstFrame);
}

void Component::OnPhysicsStep() {
    skippedPhases_ |= Bit(Phase::PhysicsStep);
}

void Component::OnFrame() {
    skippedPhases_ |= Bit(Phase::Frame);
}

void Component::OnLateFrame() {
    skippedPhases_ |= Bit(Phase::LateFrame);
}

}  // namespace platform
