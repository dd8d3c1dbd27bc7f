#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"

namespace platform {

class Scheduler;
class Random;
struct WorldCore;

/// A loaded scene: a set of top-level objects, which it owns with all their
/// descendants.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    std::vector<SceneObject*> RootObjects() const;
    World& GetWorld() const { return world_; }

private:
    friend class World;
    friend class SceneObject;
    friend struct WorldCore;
    World& world_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;  ///< owns every object of the scene
    std::vector<SceneObject*> roots_;                    ///< top-level objects in sibling order
};

/// How a scene is put together: called with the world and the new scene,
/// which is already the active one; every object it makes exists before any
/// creation step runs.
using SceneBuilder = std::function<void(World& world, Scene& scene)>;

/// A template of objects, instantiated as many times as needed.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;  ///< adds components and children to a fresh root
};

/// An asynchronous scene load. Progress climbs to 0.9 and holds there until
/// activation is allowed; then the scene replaces the loaded ones.
class SceneLoad {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    bool Cancelled() const { return cancelled_; }

private:
    friend class World;
    friend struct WorldCore;
    std::string sceneName_;
    float progress_ = 0.f;
    bool allowActivation_ = true;
    bool done_ = false;
    bool cancelled_ = false;
    int framesWaited_ = 0;
};

/// The running game: scenes, their objects and components, time, and the
/// loop that steps them. Everything runs on the thread that calls `Step`.
class World {
public:
    explicit World(RealClock clock = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- scenes ----
    /// Registers how to build a scene; `buildIndex` is its number in the scene table.
    void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// Replaces the loaded scenes at the end of this frame; cancels a held load.
    void LoadScene(const std::string& name);
    /// Starts loading over the coming frames. Null when no such scene is registered.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    Scene* ActiveScene() const { return active_; }
    /// The loaded scenes, apart from the persistent one.
    std::vector<Scene*> LoadedScenes() const;
    /// The scene of objects kept across loads.
    Scene& PersistentScene() { return *persistent_; }

    Event<Scene&> sceneLoaded;
    Event<Scene*, Scene&> activeSceneChanged;  ///< previous (may be null), new

    // ---- objects ----
    /// A new empty object at the top level of the active scene (or of `scene`).
    SceneObject& CreateObject(const std::string& name, Scene* scene = nullptr);
    SceneObject& CreateObject(const std::string& name, SceneObject& parent);
    /// Builds a template at a pose; creation steps run before this returns, with
    /// the pose already applied (called from a scene or template builder, they
    /// run with that build's). The root is named after the template plus "(Clone)".
    SceneObject& Instantiate(const Template& source, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
    void RegisterTemplate(const std::string& folderAndName, Template source);
    /// Templates by resource path ("Cars/WingedCar"), or all below a folder ("Cars"), in path order.
    const Template* FindTemplate(const std::string& path) const;
    std::vector<const Template*> TemplatesIn(const std::string& folder) const;

    /// Destroys at the end of this frame (after `delaySeconds` of game time if given).
    void Destroy(SceneObject& object, float delaySeconds = 0.f);
    void Destroy(Component& component);

    /// First active and enabled component of that type in the loaded and the
    /// persistent scenes, in creation order; one whose destruction was asked
    /// for is never found. Cheap when there is none.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Component* component : CandidatesOf(typeid(T), &CastTo<T>))
            if (auto* found = ComponentCast<T>(component);
                found && !component->destroyRequested_ && (includeInactive || component->IsActiveAndEnabled()))
                return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> result;
        for (Component* component : CandidatesOf(typeid(T), &CastTo<T>))
            if (auto* found = ComponentCast<T>(component);
                found && !component->destroyRequested_ && (includeInactive || component->IsActiveAndEnabled()))
                result.push_back(found);
        return result;
    }
    /// Active objects only, depth first through every scene.
    SceneObject* FindObject(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;

    // ---- time and the loop ----
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale);
    /// Frames per second that the loop aims for (30 or 60); 0 for no cap.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }
    /// Runs one frame: physics steps due, first frames, frame, routines, late frame,
    /// end of frame (destruction and scene changes). `realSeconds` is the real time
    /// since the last frame; without it the injected clock is read.
    void Step(float realSeconds);
    void Step();

    /// A world-wide service (physics, audio, drawing...), made on first use as
    /// `T(World&)` and destroyed after every object, in reverse order of making.
    template <class T>
    T& GetService() {
        const std::size_t slot = ServiceSlot<T>();
        if (slot < services_.size() && services_[slot]) return *static_cast<T*>(services_[slot]);
        // Made before it is filed: its constructor may ask for other services.
        auto service = std::make_shared<T>(*this);
        T& result = *service;
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = service.get();
        serviceOrder_.push_back(std::move(service));
        return result;
    }
    template <class T>
    T* FindService() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    Scheduler& GetScheduler() { return *scheduler_; }
    Random& GetRandom() { return *random_; }

    /// The application goes to the background (true) or returns (false).
    /// Components hear of it only on a real change; the world starts unpaused.
    /// Losing window focus is not a pause: the game takes a return from the
    /// background for a return from suspension.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return applicationPaused_; }
    /// Quit: every component hears of it, then every object is destroyed while
    /// the rest of the program still runs. Idempotent. Asked for during a
    /// frame, it happens at that frame's end.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    /// Called during each physics step, before components step (the physics engine).
    Event<float> beforePhysicsStep;
    /// Called after components' physics steps (the physics engine integrates here).
    Event<float> physicsSimulate;
    /// After late frame, before drawing.
    Event<> frameEnded;

    /// The world that is stepping on this thread, for code with no other path to it.
    static World* Current();

private:
    friend class SceneObject;
    friend class Component;
    friend struct WorldCore;

    /// Each service type's place in `services_`, the same in every world.
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }
    template <class T>
    static bool CastTo(Component* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }
    const std::vector<Component*>& CandidatesOf(const std::type_info& type, bool (*matches)(Component*)) const;

    void QuitNow();
    void AdvanceTime(float realSeconds);
    void RunPhysicsSteps();

    std::vector<void*> services_;                      ///< by service slot; null where none is made
    std::vector<std::shared_ptr<void>> serviceOrder_;  ///< released last to first in ~World
    std::unique_ptr<WorldCore> impl_;
    Scene* active_ = nullptr;
    std::unique_ptr<Scene> persistentOwner_;
    Scene* persistent_ = nullptr;
    Time time_;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool applicationPaused_ = false;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Random> random_;
};

}  // namespace platform
