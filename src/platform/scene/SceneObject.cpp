/*
 * Maintains the object tree: parent and child links, sibling order, activity, and the subtree
 * counts that let walks skip branches. An object is listed in its parent's children_, or in its
 * scene's roots_ when it has no parent. SetActive and SetParent both note the effective activity
 * before their change, and PropagateActivity then updates components only if it differs
 * afterwards. Attaching and enabling components is passed on through world_.impl_.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/WorldCore.h"

namespace platform {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Last added goes first, while the object itself is still whole; a component that looks
    // up its siblings as it goes finds only those still here.
    while (!components_.empty()) {
        // Raised before each pop, so a GetComponent call made while a component goes cannot return
        // a remembered one that was freed in an earlier round.
        ComponentsChanged();
        components_.pop_back();
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
        return;
    }
    layer_ = layer;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (SceneObject* child : children_) child->SetLayerRecursively(layer);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the write. Under an inactive parent it is false both before and after,
    // so no component is updated.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    PropagateActivity(wasActive);
}

void SceneObject::PropagateActivity(bool wasActive) {
    if (ActiveInHierarchy() == wasActive) return;
    std::vector<Handle<Component>> affected;
    // Inactive objects are included because, after a deactivation, this object is itself inactive
    // and the walk would otherwise end at once. Components are gathered before any is updated,
    // since an update may change the tree being walked.
    VisitDepthFirst(true, [&](const SceneObject& object) {
        for (const auto& component : object.components_) affected.emplace_back(component.get());
        return true;
    });
    // Steps run by these changes may change activity again; each component
    // follows the state it finds when its turn comes.
    for (auto& component : affected)
        if (component) world_.impl_->UpdateEnabled(*component);
}

std::vector<SceneObject*>& SceneObject::Siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Starting at `parent` itself also catches an object being made its own parent. A cycle would
    // make every upward walk endless.
    for (const SceneObject* above = parent; above; above = above->parent_)
        if (above == this) {
            Log::Error("'" + name_ + "' cannot be moved below itself");
            return;
        }
    // World values are read while the old parent is still linked; later they would derive from the
    // new one.
    const Vec3 position = transform_.Position();
    const Quat rotation = transform_.Rotation();
    const Vec3 scale = transform_.LossyScale();
    const bool wasActive = ActiveInHierarchy();

    std::erase(Siblings(), this);
    // Both counts leave the old chain before parent_ changes and join the new one after. If this
    // subtree counts 3, the old ancestors lose 3 and the new ones gain 3, so an ancestor common to
    // both ends up unchanged.
    if (parent_) {
        parent_->AddCountedInSubtree(-countedInSubtree_);
        parent_->transform_.AddListenersBelow(-transform_.listenersBelow_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->AddCountedInSubtree(countedInSubtree_);
        parent_->transform_.AddListenersBelow(transform_.listenersBelow_);
    }
    if (parent && parent->scene_ != scene_) world_.impl_->MoveToScene(*this, *parent->scene_);
    Siblings().push_back(this);

    if (keepWorldPose) {
        transform_.localPosition_ = parent ? parent->transform_.InverseTransformPoint(position) : position;
        transform_.localRotation_ = parent ? glm::normalize(glm::inverse(parent->transform_.Rotation()) * rotation) : rotation;
        const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3(1.f);
        // A world scale of 6 below a parent scale of 2 gives a local 3. Where the parent's scale
        // is 0 no quotient exists, and the world value is taken as the local one.
        for (int axis = 0; axis < 3; ++axis)
            transform_.localScale_[axis] = parentScale[axis] != 0.f ? scale[axis] / parentScale[axis] : scale[axis];
    }
    // Needed even when the local values stay the same, because the world pose now derives from
    // another parent. Activity follows last, so that component updates find the object at its new
    // place.
    transform_.Changed();
    PropagateActivity(wasActive);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = const_cast<SceneObject*>(this)->Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    std::erase(siblings, this);
    // The range is clamped after the erase, so the index counts only the other siblings. In A, B,
    // C, moving A to 2 gives B, C, A; SetAsLastSibling passes 3, which is clamped to 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

SceneObject* SceneObject::FindChild(const std::string& nameOrPath) const {
    const SceneObject* at = this;
    std::size_t start = 0;
    // "A/B" is read as "A" from 0 to 1, then "B" from 2 to 3; start becomes 4 and the loop ends.
    // The first match on each level is final: if two children are called A and only the second
    // holds B, the result is null.
    while (at && start <= nameOrPath.size()) {
        const std::size_t end = std::min(nameOrPath.find('/', start), nameOrPath.size());
        const std::string_view part(nameOrPath.data() + start, end - start);
        auto it = std::find_if(at->children_.begin(), at->children_.end(), [&](const SceneObject* child) { return child->name_ == part; });
        at = it == at->children_.end() ? nullptr : *it;
        start = end + 1;
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject* SceneObject::FindDescendant(const std::string& name) const {
    // A match deep below the first child is found before a direct child that comes later.
    for (SceneObject* child : children_) {
        if (child->name_ == name) return child;
        if (SceneObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::Root() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    return root;
}

void SceneObject::AddCountedInSubtree(int delta) {
    if (delta == 0) return;
    for (SceneObject* object = this; object; object = object->parent_) object->countedInSubtree_ += delta;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    world_.impl_->Attach(*this, std::move(component));
}

}  // namespace platform
