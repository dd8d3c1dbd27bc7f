/*
 * Carries components through their life, from attachment through creation, enabling and first
 * frame to their steps. Attach creates a component at once or, during a build, leaves it waiting
 * until the outermost EndBuild. Enable puts it in startQueue, RunFirstFrames moves it from there
 * into the step lists, and Dispatch walks those lists for the loop in World. Flags on the
 * component record how far it has come, and its callbacks run through Guard, so an exception ends
 * that callback alone.
 */
#include "platform/scene/WorldCore.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/routines/Scheduler.h"

namespace platform {
namespace {

unsigned Bit(Phase phase) {
    return 1u << static_cast<unsigned>(phase);
}

// Falls back to the raw type name when demangling fails. __cxa_demangle allocates its result with
// malloc, so the text is copied and then freed; free accepts null.
std::string TypeName(const Component& component) {
    int status = 0;
    const char* mangled = typeid(component).name();
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

// Components of `root` and its descendants, depth first, inactive ones too.
std::vector<Component*> ComponentsBelow(const SceneObject& root) {
    std::vector<Component*> result;
    root.VisitDepthFirst(true, [&](const SceneObject& object) {
        for (const auto& component : object.Components()) result.push_back(component.get());
        return true;
    });
    return result;
}

}  // namespace

WorldCore::WorldCore(World& owner, RealClock realClock) : world(owner), clock(std::move(realClock)) {
    lastClock = clock();
}

void WorldCore::ReportFailure(const Component& component, const char* name, const char* what) {
    const std::string object = component.owner_ ? component.owner_->Name() : std::string("(no object)");
    Log::Error(std::string(name) + " of " + TypeName(component) + " on '" + object + "' failed: " + what);
}

void WorldCore::ReportFailure(const std::string& where, const char* what) {
    Log::Error(where + " failed: " + what);
}

void WorldCore::Attach(SceneObject& object, std::unique_ptr<Component> owned) {
    Component& component = *owned;
    component.owner_ = &object;
    component.sequence_ = ++nextSequence;
    component.order_ = component.ExecutionOrder();
    object.components_.push_back(std::move(owned));
    object.ComponentsChanged();
    if (component.countedInSubtree_) object.AddCountedInSubtree(1);
    component.destroyRequested_ = object.destroyRequested_;  // goes with its object, and is never found
    Index(component);
    component.skippedPhases_ = skippedByType[typeid(component)];
    if (building > 0) {
        component.pendingCreate_ = true;
        build.components.push_back(&component);
        return;
    }
    Create(component);
    UpdateEnabled(component);
}

void WorldCore::Create(Component& component) {
    component.created_ = true;
    Guard(component, "OnCreate", [&] { component.OnCreate(); });
}

// Acts only on a change: enabledCalled_ remembers the last call, so OnEnable and OnDisable
// alternate however often this runs. A component waiting for destruction can still be disabled but
// not enabled.
void WorldCore::UpdateEnabled(Component& component) {
    if (!component.created_) return;
    const bool should = component.enabled_ && component.owner_->ActiveInHierarchy();
    if (should && !component.enabledCalled_ && !component.destroyRequested_)
        Enable(component);
    else if (!should && component.enabledCalled_)
        Disable(component);
}

void WorldCore::Enable(Component& component) {
    component.enabledCalled_ = true;
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        startQueue.Add(&component, component.order_, component.sequence_);
    }
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void WorldCore::Disable(Component& component) {
    component.enabledCalled_ = false;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
    // Runs even if OnDisable throws, since Guard swallows the exception. A started component keeps
    // its place in the step lists, where Dispatch passes over it.
    component.StopAllRoutines();
}

// A component takes no step before its first frame, so it joins the step lists
// only then: the many that never start (those of hidden screens, say) cost the
// steps nothing. Lists keep class and creation order, so it takes the place it
// would have held from the start.
void WorldCore::JoinSteps(Component& component) {
    for (Phase phase : {Phase::PhysicsStep, Phase::Frame, Phase::LateFrame})
        if (!(component.skippedPhases_ & Bit(phase)))
            phases[static_cast<std::size_t>(phase)].Add(&component, component.order_, component.sequence_);
}

void WorldCore::RunFirstFrames() {
    startQueue.Walk([&](Component* component) {
        component->startQueued_ = false;
        if (component->started_ || !component->enabledCalled_ || component->destroyRequested_)
            return false;  // a disabled one queues again when it is next enabled
        component->started_ = true;
        JoinSteps(*component);
        if (!(component->skippedPhases_ & Bit(Phase::FirstFrame))) {
            Guard(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
            if (component->skippedPhases_ & Bit(Phase::FirstFrame)) skippedByType[typeid(*component)] |= Bit(Phase::FirstFrame);
        }
        return false;
    });
}

void WorldCore::Dispatch(Phase phase, void (Component::*step)(), const char* name) {
    const unsigned bit = Bit(phase);
    phases[static_cast<std::size_t>(phase)].Walk([&](Component* component) {
        // Kept in the list, since a disabled component may be enabled again, and started_ stops it
        // from queueing for the lists a second time.
        if (!component->started_ || !component->enabledCalled_ || component->destroyRequested_) return true;
        Guard(*component, name, [&] { (component->*step)(); });
        // JoinSteps admits only components with this bit clear, so a set bit here means the phase
        // has since been found to be left out. The class is recorded and this instance leaves the
        // list; Attach copies the record, so instances attached later never join it.
        if (component->skippedPhases_ & bit) {
            skippedByType[typeid(*component)] |= bit;
            return false;
        }
        return true;
    });
}

void WorldCore::NotifyAll(const std::function<void(Component&)>& notify, const char* name) {
    // Gathered before the first call, and as handles: a handler may destroy components or change
    // the trees, and the loop below passes over what is gone.
    std::vector<Handle<Component>> everyone;
    for (Scene* scene : AllScenes())
        for (SceneObject* root : scene->roots_)
            for (Component* component : ComponentsBelow(*root))
                if (component->created_ && !component->destroyRequested_) everyone.emplace_back(component);
    for (auto& component : everyone)
        if (component) Guard(*component, name, [&] { notify(*component); });
}

void WorldCore::EndBuild() {
    // Builds nest: with building at 2, the inner end only lowers it to 1, and the outer end
    // flushes the whole batch.
    if (--building == 0) FlushBuild();
}

// Creation for a whole build: every object exists, so each OnCreate can find
// the others. Depth first over the built trees, then any component added to
// an object from outside them.
void WorldCore::FlushBuild() {
    // Taken out first, so that anything built by an OnCreate below gathers in a fresh batch.
    Build batch = std::exchange(build, {});
    const std::unordered_set<SceneObject*> built(batch.objects.begin(), batch.objects.end());
    std::vector<Component*> order;
    auto take = [&](Component* component) {
        if (component->pendingCreate_) {
            component->pendingCreate_ = false;
            order.push_back(component);
        }
    };
    // Starts only from objects whose parent is not in the batch: for a new A with a new child B,
    // the walk from A reaches B too. pendingCreate_ makes take accept a component once, though it
    // may turn up again in batch.components.
    for (SceneObject* object : batch.objects)
        if (!object->parent_ || !built.contains(object->parent_))
            for (Component* component : ComponentsBelow(*object)) take(component);
    for (Component* component : batch.components) take(component);
    for (Component* component : order) Create(*component);
    // Waits until the whole batch is created, so an OnEnable called here can count on the others'
    // OnCreate having run.
    for (Component* component : order) UpdateEnabled(*component);
}

void WorldCore::EndOfFrame() {
    const double now = world.GetTime().time;
    std::vector<Handle<SceneObject>> due;
    std::erase_if(delayed, [&](DelayedDestroy& entry) {
        // Game time decides, so a time scale of 0 holds entries back: one due at 12.0 waits at
        // 11.9 and goes at 12.0. Entries whose object is already gone are dropped.
        if (entry.object && entry.due > now) return false;
        if (entry.object) due.push_back(entry.object);
        return true;
    });
    // Requested before the queues are drained, so these objects need not wait another frame, and
    // the drain comes before any load moves on.
    for (auto& object : due)
        if (object) RequestDestroy(*object);
    DrainDestroyQueues();
    AdvanceLoads();
}

std::vector<Scene*> WorldCore::AllScenes() const {
    std::vector<Scene*> result;
    for (const auto& scene : scenes) result.push_back(scene.get());
    result.push_back(&world.PersistentScene());
    return result;
}

}  // namespace platform
