/*
 * Registers scenes by name and swaps the loaded ones when a load comes due. LoadScene and
 * LoadSceneAsync only record a request; AdvanceLoads acts on it and calls ReplaceScenes, which
 * unloads the old scenes, builds the new one and raises the events. The rest moves object trees
 * between scenes, always from their root, updating both ownership and root lists.
 */
#include "platform/base/Log.h"
#include "platform/scene/WorldCore.h"

namespace platform {
namespace {

// Frames an asynchronous load takes to climb to its hold point.
constexpr int LOAD_FRAMES = 3;
// Where a load waits until activation is allowed.
constexpr float LOAD_HOLD_PROGRESS = 0.9f;

}  // namespace

void World::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
    impl_->sceneTable[name] = WorldCore::SceneEntry{buildIndex, std::move(builder)};
}

bool World::HasScene(const std::string& name) const {
    return impl_->sceneTable.contains(name);
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("There is no scene named '" + name + "' to load");
        return;
    }
    // A later call overwrites the name, so the last one wins. Asynchronous loads requested up to
    // now are cancelled, while those requested afterwards stay queued.
    impl_->pendingLoad = name;
    for (auto& load : std::exchange(impl_->asyncLoads, {})) load->cancelled_ = true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("There is no scene named '" + name + "' to load");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = name;
    impl_->asyncLoads.push_back(load);
    return load;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> result;
    for (const auto& scene : impl_->scenes) result.push_back(scene.get());
    return result;
}

// At the end of a frame: a synchronous load wins; otherwise the oldest
// asynchronous one climbs a step and, once allowed, replaces the scenes.
void WorldCore::AdvanceLoads() {
    if (pendingLoad) {
        // Cleared before the swap, so a LoadScene made by a builder or handler is kept for the
        // next call.
        const std::string name = *std::exchange(pendingLoad, std::nullopt);
        ReplaceScenes(name);
        return;
    }
    if (asyncLoads.empty()) return;
    auto load = asyncLoads.front();
    // Only the front load climbs: counts of 1, 2 and 3 give progress 0.3, 0.6 and 0.9. A load held
    // at 0.9 also holds back those behind it.
    load->framesWaited_ = std::min(load->framesWaited_ + 1, LOAD_FRAMES);
    load->progress_ = load->framesWaited_ >= LOAD_FRAMES ? LOAD_HOLD_PROGRESS
                                                         : LOAD_HOLD_PROGRESS * static_cast<float>(load->framesWaited_) / LOAD_FRAMES;
    if (load->framesWaited_ < LOAD_FRAMES || !load->allowActivation_) return;
    // Removed before the swap, because a handler may call LoadScene, which cancels whatever is
    // still listed. The local shared pointer keeps the load alive.
    asyncLoads.erase(asyncLoads.begin());
    ReplaceScenes(load->sceneName_);
    load->progress_ = 1.f;
    load->done_ = true;
}

void WorldCore::UnloadScene(Scene& scene) {
    // Destruction steps may create objects in the scene being unloaded.
    while (!scene.roots_.empty()) {
        // Works on a copy, since handlers can add roots and DestroyTrees erases from roots_
        // itself.
        DestroyTrees(std::vector<SceneObject*>(scene.roots_));
        DrainDestroyQueues();
    }
    scene.loaded_ = false;
}

void WorldCore::ReplaceScenes(const std::string& name) {
    // Copied, so that a handler or builder registering scenes cannot change the entry in use. The
    // name was checked when the load was requested; at() throws on an unknown one.
    const SceneEntry entry = sceneTable.at(name);
    Scene* previous = world.active_;
    // Holding the old scenes until the function returns keeps previous valid for the handlers of
    // activeSceneChanged.
    std::vector<std::unique_ptr<Scene>> old = std::move(scenes);
    scenes.clear();
    for (auto& scene : old) UnloadScene(*scene);

    auto owned = std::make_unique<Scene>(world, name, entry.buildIndex);
    Scene& scene = *owned;
    scene.loaded_ = true;
    scenes.push_back(std::move(owned));
    // Set before the build, so objects the builder creates without naming a scene land in the new
    // one.
    world.active_ = &scene;
    BeginBuild();
    Guard("Building scene '" + name + "'", [&] { entry.builder(world, scene); });
    EndBuild();
    Guard("A handler of activeSceneChanged", [&] { world.activeSceneChanged.Raise(previous, scene); });
    Guard("A handler of sceneLoaded", [&] { world.sceneLoaded.Raise(scene); });
}

// Moves ownership and scene_ for the whole tree but leaves roots_ to the callers. The early return
// also matters because the loop appends to target while iterating over source.
void WorldCore::MoveToScene(SceneObject& root, Scene& target) {
    Scene& source = *root.scene_;
    if (&source == &target) return;
    std::unordered_set<SceneObject*> moving;
    root.VisitDepthFirst(true, [&](const SceneObject& object) {
        moving.insert(const_cast<SceneObject*>(&object));
        return true;
    });
    for (auto& owned : source.objects_)
        if (moving.contains(owned.get())) {
            owned->scene_ = &target;
            target.objects_.push_back(std::move(owned));
        }
    std::erase(source.objects_, nullptr);
}

void SceneObject::KeepAcrossLoads() {
    SceneObject& root = *Root();
    Scene& persistent = world_.PersistentScene();
    if (root.scene_ == &persistent) return;
    // Has to precede the move, which changes root.scene_ and would make this erase from the wrong
    // list.
    std::erase(root.scene_->roots_, &root);
    world_.impl_->MoveToScene(root, persistent);
    persistent.roots_.push_back(&root);
}

void SceneObject::MoveToScene(Scene& scene) {
    SceneObject& root = *Root();
    // An unloaded scene is refused, and the tree stays where it is.
    if (root.scene_ == &scene || !scene.IsLoaded()) return;
    std::erase(root.scene_->roots_, &root);
    world_.impl_->MoveToScene(root, scene);
    scene.roots_.push_back(&root);
}

}  // namespace platform
