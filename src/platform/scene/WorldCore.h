#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/scene/PhaseList.h"
#include "platform/scene/World.h"

namespace platform {

/// The running state behind a `World`: the scene table, the component index,
/// the step lists and the queues of pending creation and destruction.
struct WorldCore {
    explicit WorldCore(World& world, RealClock realClock);

    World& world;

    // ---- scenes ----
    struct SceneEntry {
        int buildIndex;
        SceneBuilder builder;
    };
    std::unordered_map<std::string, SceneEntry> sceneTable;
    std::vector<std::unique_ptr<Scene>> scenes;  ///< loaded, apart from the persistent one
    std::map<std::string, Template> templates;
    std::vector<std::shared_ptr<SceneLoad>> asyncLoads;
    std::optional<std::string> pendingLoad;

    void AdvanceLoads();
    void ReplaceScenes(const std::string& name);
    void UnloadScene(Scene& scene);
    void MoveToScene(SceneObject& root, Scene& target);

    // ---- component index: by concrete type, with per-query caches ----
    struct TypeQuery {
        bool (*matches)(Component*) = nullptr;
        std::unordered_set<std::type_index> tested;  ///< concrete types already tried
        std::vector<std::type_index> types;          ///< concrete types that match
        std::vector<Component*> found;               ///< in creation order
        bool dirty = true;
    };
    std::unordered_map<std::type_index, std::vector<Component*>> byType;
    std::unordered_map<std::type_index, TypeQuery> queries;
    std::unordered_map<std::type_index, std::vector<TypeQuery*>> queriesByType;
    /// `queries` by the address of the queried type's info, which hashes without reading its name.
    std::unordered_map<const std::type_info*, TypeQuery*> queriesByInfo;

    void Index(Component& component);
    void UnindexAll(const std::unordered_set<const Component*>& components);
    const std::vector<Component*>& Candidates(const std::type_info& type, bool (*matches)(Component*));
    TypeQuery& Query(const std::type_info& type, bool (*matches)(Component*));

    // ---- steps ----
    std::uint64_t nextSequence = 0;
    std::unordered_map<std::type_index, unsigned> skippedByType;           ///< steps a class leaves out
    std::array<PhaseList, static_cast<std::size_t>(Phase::Count)> phases;  ///< the FirstFrame list is unused
    PhaseList startQueue;                                                  ///< enabled, waiting for their first frame

    void Attach(SceneObject& object, std::unique_ptr<Component> component);
    void Create(Component& component);
    void UpdateEnabled(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void RunFirstFrames();
    /// Enters a component that has just started into the lists of the steps it takes.
    void JoinSteps(Component& component);
    void Dispatch(Phase phase, void (Component::*step)(), const char* name);
    void NotifyAll(const std::function<void(Component&)>& notify, const char* name);
    /// Runs `step` and logs whatever it throws, naming the component: a
    /// failing step ends only itself.
    template <class F>
    static void Guard(const Component& component, const char* name, F&& step) {
        try {
            step();
        } catch (const std::exception& error) {
            ReportFailure(component, name, error.what());
        } catch (...) {
            ReportFailure(component, name, "unknown exception");
        }
    }
    static void ReportFailure(const Component& component, const char* name, const char* what);
    /// Logs a failure outside any component (an event handler, a scene builder).
    static void ReportFailure(const std::string& where, const char* what);
    template <class F>
    static void Guard(const std::string& where, F&& step) {
        try {
            step();
        } catch (const std::exception& error) {
            ReportFailure(where, error.what());
        } catch (...) {
            ReportFailure(where, "unknown exception");
        }
    }

    // ---- building: creation waits until every object of a scene or template exists ----
    struct Build {
        std::vector<SceneObject*> objects;
        std::vector<Component*> components;
    };
    int building = 0;
    Build build;

    void BeginBuild() { ++building; }
    void EndBuild();
    void FlushBuild();

    // ---- destruction ----
    struct DelayedDestroy {
        Handle<SceneObject> object;
        double due;  ///< s of game time
    };
    std::vector<Handle<SceneObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayed;

    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    void DrainDestroyQueues();
    /// Destroys these trees together, so that a whole scene goes in one pass.
    void DestroyTrees(const std::vector<SceneObject*>& roots);
    void DestroyComponents(const std::vector<Component*>& components);
    void RunDestructionSteps(SceneObject& root, std::unordered_set<const Component*>& handled);
    /// Takes leaving components out of the index and the step lists.
    void Forget(const std::unordered_set<const Component*>& leaving);
    void EndOfFrame();

    // ---- the loop ----
    RealClock clock;
    double lastClock = 0.0;
    double accumulator = 0.0;  ///< s of game time not yet stepped by physics
    bool stepping = false;
    bool quitDeferred = false;

    std::vector<Scene*> AllScenes() const;  ///< loaded ones, then the persistent one
};

}  // namespace platform
