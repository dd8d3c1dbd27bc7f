/*
 * Stores local position, rotation and scale, and derives world values from them on demand. Setters
 * for world values first convert into the parent's space, and every write ends in Changed, which
 * marks the cached values of the subtree stale and then tells its listeners. A later read rebuilds
 * a value from the parent's, climbing only as far as that value is stale. listenersBelow_ lets the
 * telling pass over branches where nobody listens.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

/// A list as it was when taken, kept on the stack while it is short: telling a whole
/// subtree of a move takes one per object, and most lists are short or empty.
template <class T>
class Snapshot {
public:
    explicit Snapshot(const std::vector<T*>& items) : size_(items.size()) {
        // Eight items still fit the array; a ninth moves the whole list to the vector.
        if (size_ <= SHORT)
            std::copy(items.begin(), items.end(), short_.begin());
        else
            long_.assign(items.begin(), items.end());
    }
    T* const* begin() const { return size_ <= SHORT ? short_.data() : long_.data(); }
    T* const* end() const { return begin() + size_; }

private:
    static constexpr std::size_t SHORT = 8;
    std::size_t size_;
    std::array<T*, SHORT> short_{};
    std::vector<T*> long_;
};

}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vec3 Transform::LocalEulerAngles() const {
    return math::EulerAngles(localRotation_);
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    Changed();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation_ = rotation;
    Changed();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    Changed();
}

void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}

Quat Transform::RebuildRotation() const {
    const Transform* parent = Parent();
    // Parent()->Rotation() rebuilds any stale rotation above first, so a clean rotation here
    // implies clean ones up the chain. MarkSubtreeDirty relies on this.
    rotation_ = parent ? parent->Rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
    return rotation_;
}

Vec3 Transform::EulerAngles() const {
    return math::EulerAngles(Rotation());
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplied axis by axis and not cached, so each read climbs to the root.
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    Changed();
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* parent = Parent();
    // Undoes the parent's turn: with the parent at 90 degrees about an axis and 120 wanted about
    // the same axis, the local turn is 30. Normalizing keeps rounding errors from building up in
    // the quaternion.
    localRotation_ = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
    Changed();
}

void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(math::Euler(degrees));
}

// Both values are stored before the single Changed, so listeners are told once and do not see the
// new position with the old rotation.
void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    localRotation_ = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
    Changed();
}

Vec3 Transform::RebuildForward() const {
    // Rotation() clears rotationDirty_ but leaves the axis flags alone, which is why each axis
    // needs its own.
    forward_ = Rotation() * math::FORWARD;
    forwardDirty_ = false;
    return forward_;
}

Vec3 Transform::Right() const {
    return Rotation() * math::RIGHT;
}

Vec3 Transform::RebuildUp() const {
    up_ = Rotation() * math::UP;
    upDirty_ = false;
    return up_;
}

void Transform::SetForward(const Vec3& forward) {
    SetRotation(math::LookRotation(forward, math::UP));
}

const Mat4& Transform::RebuildLocalToWorld() const {
    const Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    const Transform* parent = Parent();
    localToWorld_ = parent ? parent->LocalToWorld() * local : local;
    dirty_ = false;
    return localToWorld_;
}

const Mat4& Transform::RebuildWorldToLocal() const {
    // LocalToWorld() also clears dirty_, which WorldToLocal() tests besides inverseDirty_.
    worldToLocal_ = glm::inverse(LocalToWorld());
    inverseDirty_ = false;
    return worldToLocal_;
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
    return Rotation() * local;
}

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const Vec3& delta, bool inWorldSpace) {
    // A local delta is turned but not scaled, so a step of 1 covers one world unit whatever the
    // object's scale.
    SetPosition(Position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    const Quat turn = math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the object's own;
    // the latter needs no parent.
    if (inWorldSpace)
        SetRotation(turn * Rotation());
    else
        SetLocalRotation(localRotation_ * turn);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat turn = math::AngleAxis(degrees, axis);
    // The offset from the point is turned, then added back. An object at (3, 0, 0) turned 180
    // degrees about the Y axis through (1, 0, 0) has its offset of 2 become -2 and lands at (-1,
    // 0, 0).
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 direction = target - Position();
    // A target at this very position gives no direction, so the rotation is left as it is.
    if (math::SqrMagnitude(direction) > 0.f) SetRotation(math::LookRotation(direction, up));
}

void Transform::AddListener(TransformListener* listener) {
    // A listener registers once at most, which keeps listenersBelow_ in step with the list.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    AddListenersBelow(1);
}

void Transform::RemoveListener(TransformListener* listener) {
    const auto removed = std::erase(listeners_, listener);
    // Objects that are being destroyed may already have lost their parents.
    if (removed > 0 && !owner_.destroyRequested_) AddListenersBelow(-static_cast<int>(removed));
}

void Transform::AddListenersBelow(int delta) {
    if (delta == 0) return;
    for (Transform* transform = this; transform; transform = transform->Parent()) transform->listenersBelow_ += delta;
}

void Transform::Changed() {
    // The whole subtree is marked before anyone is told, so a listener reading any pose in it gets
    // the new value.
    MarkSubtreeDirty();
    NotifySubtree();
}

// The caches are dropped eagerly down the tree and rebuilt lazily on the next read.
// Below a transform whose caches are all stale there is nothing left to drop.
void Transform::MarkSubtreeDirty() {
    // All three flags must be set: reading only a child's Rotation() leaves dirty_ set but clears
    // rotationDirty_ up the chain, and that child must still be reached. The axes need no test,
    // since rebuilding one also clears rotationDirty_.
    if (dirty_ && inverseDirty_ && rotationDirty_) return;
    dirty_ = true;
    inverseDirty_ = true;
    rotationDirty_ = true;
    forwardDirty_ = true;
    upDirty_ = true;
    for (SceneObject* child : owner_.Children()) child->GetTransform().MarkSubtreeDirty();
}

void Transform::NotifySubtree() {
    if (listenersBelow_ == 0) return;
    // A listener may remove itself or another one while being told.
    if (!listeners_.empty()) {
        const Snapshot<TransformListener> listeners(listeners_);
        // Each listener is looked up in the live list before its call, so one removed by an
        // earlier call is skipped; one added meanwhile waits for the next change.
        for (TransformListener* listener : listeners)
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->OnTransformChanged();
    }
    // Copied because a listener further down may move objects to another parent, which would alter
    // the list during the loop.
    const Snapshot<SceneObject> children(owner_.Children());
    for (SceneObject* child : children) child->GetTransform().NotifySubtree();
}

}  // namespace platform
