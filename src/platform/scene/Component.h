#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace platform {

class SceneObject;
class World;
class Transform;
struct RoutineState;
class Routine;
class RoutineHandle;

/// The steps a component can take part in, in the order of one frame.
enum class Phase : unsigned {
    FirstFrame = 0,
    PhysicsStep,
    Frame,
    LateFrame,
    Count,
};

/// Behaviour attached to a scene object.
///
/// Life: `OnCreate` runs once, as soon as the component exists (for a scene or
/// template, once all of its objects exist and are wired), even when the
/// component or its object is inactive. `OnEnable`/`OnDisable` follow the
/// enabled flag and the object's activity. `OnFirstFrame` runs once, before the
/// first `OnPhysicsStep` or `OnFrame`, when the component is first enabled and
/// active. Once `Destroy` is asked for, the component takes no more steps and
/// is no longer found; `OnDisable` and `OnDestroy` follow at the end of that
/// frame, or at quit.
///
/// Within a step, components run by `ExecutionOrder`, then in creation order.
/// A class that does not override a step costs nothing for it: the default
/// bodies take the component, and later ones of its class, out of that step's
/// list the first time they are reached (so an override must not call the
/// base body). An exception thrown by a step is logged and ends only that step.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Order of this class's components within a step: lower runs first.
    /// Read once, when the component is added.
    virtual int ExecutionOrder() const { return 0; }

    /// Starts a routine that stops when this component is disabled or destroyed
    /// (its object's own routine runner). The first step runs inside this call.
    /// Refused, with a warning, while the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// Whether its class declares `static constexpr bool COUNTED_IN_SUBTREE = true`; see
    /// `SceneObject::CountedInSubtree`.
    bool CountedInSubtree() const { return countedInSubtree_; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame();
    virtual void OnPhysicsStep();
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnDestroy() {}
    /// `paused` true when the application goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class World;
    friend struct WorldCore;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    bool pendingCreate_ = false;  ///< waits for the build it belongs to
    bool startQueued_ = false;    ///< waits for its first frame
    bool countedInSubtree_ = false;
    unsigned skippedPhases_ = 0;  ///< bit per Phase whose default body was reached
    unsigned long long sequence_ = 0;
    int order_ = 0;
    std::vector<std::weak_ptr<RoutineState>> routines_;  ///< started by StartRoutine
};

}  // namespace platform
