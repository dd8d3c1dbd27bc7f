/*
 * Takes objects and components out of the world in two stages. A request only sets
 * destroyRequested_ and queues a handle. DrainDestroyQueues later runs the destruction steps,
 * drops the leaving components from the index, phase lists and start queue, unlinks what leaves
 * from its parent, owner and scene, and frees the memory last. The order matters because handlers
 * and destructors can run game code that uses those same lists.
 */
#include <unordered_set>

#include "platform/scene/WorldCore.h"

namespace platform {
namespace {

// Popping one by one fixes the order, which the vector's own destructor leaves unspecified.
template <class T>
void FreeFromTheBack(std::vector<std::unique_ptr<T>>& dead) {
    // Later ones (children, later components) go first.
    while (!dead.empty()) dead.pop_back();
}

}  // namespace

void WorldCore::RequestDestroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    object.VisitDepthFirst(true, [&](const SceneObject& below) {
        const_cast<SceneObject&>(below).destroyRequested_ = true;
        for (const auto& component : below.components_) component->destroyRequested_ = true;
        return true;
    });
    // Only the top is queued, as DestroyTrees takes the subtree along. A child requested earlier
    // keeps its own entry as well.
    destroyQueue.emplace_back(&object);
}

void WorldCore::RequestDestroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    componentDestroyQueue.emplace_back(&component);
}

void WorldCore::DrainDestroyQueues() {
    // Destruction steps may ask for more destruction; it all happens now.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<SceneObject*> objects;
        // Taking the queue leaves an empty one for requests made by handlers; the outer loop picks
        // those up in its next round.
        for (auto& object : std::exchange(destroyQueue, {}))
            if (object) objects.push_back(object.Get());
        DestroyTrees(objects);
        // Resolved only after the trees are gone, so a component that left with its object is
        // dropped here by its empty handle.
        std::vector<Component*> components;
        for (auto& component : std::exchange(componentDestroyQueue, {}))
            if (component) components.push_back(component.Get());
        DestroyComponents(components);
    }
}

void WorldCore::DestroyTrees(const std::vector<SceneObject*>& roots) {
    std::unordered_set<const Component*> leaving;
    std::unordered_set<const SceneObject*> doomed;
    std::vector<SceneObject*> tops;
    for (SceneObject* root : roots) {
        // Skips duplicates and descendants of an earlier root. In the other order, child C before
        // its parent P, both become tops, but only P is unlinked below, because C's parent is
        // doomed too.
        if (doomed.contains(root)) continue;
        RunDestructionSteps(*root, leaving);
        tops.push_back(root);
        // Collected after the steps have run, so objects that a handler created in this tree are
        // included.
        root->VisitDepthFirst(true, [&](const SceneObject& below) {
            doomed.insert(&below);
            return true;
        });
    }
    if (tops.empty()) return;
    // Has to happen while the components are alive: UnindexAll reads their typeid, and the lists
    // hold raw pointers to them.
    Forget(leaving);
    std::unordered_set<std::vector<SceneObject*>*> siblingLists;
    std::unordered_set<Scene*> scenes;
    for (SceneObject* top : tops) {
        if (!top->parent_ || !doomed.contains(top->parent_)) siblingLists.insert(&top->Siblings());
        if (top->parent_ && !doomed.contains(top->parent_)) {
            // A surviving parent's totals include this subtree, so they shrink by the top's own
            // totals.
            top->parent_->AddCountedInSubtree(-top->countedInSubtree_);
            top->parent_->transform_.AddListenersBelow(-top->transform_.listenersBelow_);
        }
        scenes.insert(top->scene_);
    }
    for (auto* siblings : siblingLists) std::erase_if(*siblings, [&](const SceneObject* object) { return doomed.contains(object); });
    // Memory goes only once the scenes' own lists are consistent again, as destructors may make objects.
    std::vector<std::unique_ptr<SceneObject>> dead;
    for (Scene* scene : scenes) {
        for (auto& owned : scene->objects_)
            if (doomed.contains(owned.get())) dead.push_back(std::move(owned));
        std::erase(scene->objects_, nullptr);
    }
    FreeFromTheBack(dead);
}

// OnDisable then OnDestroy over the tree; repeated while those steps add
// components to it, so that nothing leaves without its destruction steps.
void WorldCore::RunDestructionSteps(SceneObject& root, std::unordered_set<const Component*>& handled) {
    for (;;) {
        // Gathered first and handled after the walk, because handlers may add components and so
        // change the vectors being visited.
        std::vector<Component*> fresh;
        root.VisitDepthFirst(true, [&](const SceneObject& object) {
            const_cast<SceneObject&>(object).destroyRequested_ = true;
            for (const auto& component : object.components_)
                if (handled.insert(component.get()).second) fresh.push_back(component.get());
            return true;
        });
        if (fresh.empty()) return;
        // The whole pass is disabled before its first OnDestroy. If an OnDestroy adds one
        // component, the next pass handles just that one, and the pass after it finds nothing and
        // returns.
        for (Component* component : fresh) {
            component->destroyRequested_ = true;
            if (component->enabledCalled_) Disable(*component);
        }
        for (Component* component : fresh)
            if (component->created_) Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
    }
}

// Here each component gets its disable and OnDestroy together before the next one's turn. The
// owners stay, so their lists are compacted and ComponentsChanged runs once per owner, before any
// memory is freed.
void WorldCore::DestroyComponents(const std::vector<Component*>& components) {
    std::unordered_set<const Component*> leaving;
    for (Component* component : components) {
        if (!leaving.insert(component).second) continue;
        if (component->enabledCalled_) Disable(*component);
        if (component->created_) Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
    }
    if (leaving.empty()) return;
    Forget(leaving);
    std::unordered_set<SceneObject*> owners;
    for (Component* component : components) owners.insert(component->owner_);
    std::vector<std::unique_ptr<Component>> dead;
    for (SceneObject* owner : owners) {
        for (auto& slot : owner->components_)
            if (leaving.contains(slot.get())) {
                if (slot->countedInSubtree_) owner->AddCountedInSubtree(-1);
                dead.push_back(std::move(slot));
            }
        std::erase(owner->components_, nullptr);
        owner->ComponentsChanged();
    }
    FreeFromTheBack(dead);
}

void WorldCore::Forget(const std::unordered_set<const Component*>& leaving) {
    UnindexAll(leaving);
    for (auto& list : phases) list.RemoveAll(leaving);
    startQueue.RemoveAll(leaving);
}

}  // namespace platform
