#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;
class World;

/// A node of a scene: a name, a transform, child objects and components.
/// Created and destroyed through its `World`.
class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return world_; }
    Scene* GetScene() const { return scene_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }  ///< 0..31
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    /// Moves this object below `parent` (null: to its scene's top level).
    /// With `keepWorldPose` the world position and rotation stay as they were.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// First direct child of that name, or a path "A/B/C" below this object.
    SceneObject* FindChild(const std::string& nameOrPath) const;
    SceneObject* FindDescendant(const std::string& name) const;
    SceneObject* Root();

    /// Survives scene loads, together with its children: the whole tree this
    /// object belongs to moves to the persistent scene.
    void KeepAcrossLoads();
    /// Moves the whole tree this object belongs to into `scene` (a loaded one), where it is
    /// unloaded with that scene from now on.
    void MoveToScene(Scene& scene);

    /// Adds a component; its creation step runs before this returns (or, while
    /// a scene or template is being built, once all of its objects exist).
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        if constexpr (requires { T::COUNTED_IN_SUBTREE; }) component->countedInSubtree_ = T::COUNTED_IN_SUBTREE;
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        // The last answer for each class is kept until a component joins or leaves, or the
        // one found is marked for destruction: per-frame look-ups, and those that find
        // nothing, then cost no walk.
        Lookup& memo = LookupFor(typeid(T));
        if (memo.type == &typeid(T) && memo.version == componentsVersion_ && (!memo.component || !memo.component->destroyRequested_))
            return static_cast<T*>(memo.found);
        T* result = nullptr;
        Component* owner = nullptr;
        for (const auto& component : components_)
            if (auto* found = ComponentCast<T>(component.get()); found && !component->destroyRequested_) {
                result = found;
                owner = component.get();
                break;
            }
        memo = {&typeid(T), owner, result, componentsVersion_};
        return result;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_)
            if (auto* found = ComponentCast<T>(component.get()); found && !component->destroyRequested_) result.push_back(found);
        return result;
    }
    /// Self first, then children depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const SceneObject& object) {
            if (!found) found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitDepthFirst(includeInactive, [&](const SceneObject& object) {
            for (T* component : object.GetComponents<T>()) result.push_back(component);
            return true;
        });
        return result;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* object = this; object; object = object->parent_)
            if (T* found = object->GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// How many components on this object and below are counted in subtrees: those whose
    /// class declares `static constexpr bool COUNTED_IN_SUBTREE = true`, from when they are
    /// added until they are freed. A walk that looks only for such components can skip
    /// every subtree that counts none.
    int CountedInSubtree() const { return countedInSubtree_; }

    /// Calls `visit` on this object and its descendants, depth first, self
    /// first; inactive ones (and what lies below them) only on request.
    /// `visit` returns false to stop the walk.
    template <class F>
    bool VisitDepthFirst(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeSelf_) return true;
        if (!visit(*this)) return false;
        for (const SceneObject* child : children_)
            if (!child->VisitDepthFirst(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend struct WorldCore;

    void Attach(std::unique_ptr<Component> component);
    /// Adds `delta` to the subtree counts of this object and its ancestors.
    void AddCountedInSubtree(int delta);
    void PropagateActivity(bool wasActive);
    std::vector<SceneObject*>& Siblings();

    /// One remembered `GetComponent` answer: valid while `version` is the object's.
    struct Lookup {
        const std::type_info* type = nullptr;
        Component* component = nullptr;  ///< the one found, or null when none was
        void* found = nullptr;           ///< `component` as the class asked for
        std::uint64_t version = 0;
    };
    // A car's root is asked for some ten classes each step: too few slots would have
    // them push one another out and walk the components again.
    static constexpr std::size_t LOOKUP_SLOTS = 16;
    /// The slot that remembers `type`, else a free one, else the one its address hashes to.
    Lookup& LookupFor(const std::type_info& type) const {
        const std::size_t home = std::size_t((reinterpret_cast<std::uintptr_t>(&type) >> 3) * 0x9E3779B97F4A7C15ull >> 32) % LOOKUP_SLOTS;
        for (std::size_t probe = 0; probe < LOOKUP_SLOTS; ++probe) {
            Lookup& memo = lookups_[(home + probe) % LOOKUP_SLOTS];
            if (memo.type == &type || !memo.type) return memo;
        }
        return lookups_[home];
    }
    /// Marks every remembered look-up out of date: a component has joined or left.
    void ComponentsChanged() { ++componentsVersion_; }

    World& world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    int countedInSubtree_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t componentsVersion_ = 1;
    mutable std::array<Lookup, LOOKUP_SLOTS> lookups_{};
    Transform transform_{*this};
};

}  // namespace platform
