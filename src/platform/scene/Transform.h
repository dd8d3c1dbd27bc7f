#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace platform {

class SceneObject;

/// Told when a transform or one of its ancestors moves, so that colliders and
/// bounds follow a write at once.
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformListener() = default;
};

/// Position, rotation and scale of a scene object, relative to its parent.
/// World values are derived through the parent chain and kept until this
/// transform or an ancestor changes, so reading them is cheap.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Owner() const { return owner_; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const;
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    void SetLocalEulerAngles(const Vec3& degrees);

    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    Quat Rotation() const { return rotationDirty_ ? RebuildRotation() : rotation_; }
    Vec3 EulerAngles() const;
    /// Scale of the whole chain, ignoring any skew.
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 Forward() const { return forwardDirty_ || rotationDirty_ ? RebuildForward() : forward_; }
    Vec3 Right() const;
    Vec3 Up() const { return upDirty_ || rotationDirty_ ? RebuildUp() : up_; }
    void SetForward(const Vec3& forward);

    /// The cached matrices, valid until the transform or one above it next changes.
    /// (The readers are inline: a world value is read far more often than rebuilt.)
    const Mat4& LocalToWorld() const { return dirty_ ? RebuildLocalToWorld() : localToWorld_; }
    const Mat4& WorldToLocal() const { return inverseDirty_ || dirty_ ? RebuildWorldToLocal() : worldToLocal_; }
    Vec3 TransformPoint(const Vec3& local) const { return math::TransformPoint(LocalToWorld(), local); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return math::TransformPoint(WorldToLocal(), world); }
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    Vec3 TransformVector(const Vec3& local) const { return math::TransformDirection(LocalToWorld(), local); }
    Vec3 InverseTransformVector(const Vec3& world) const { return math::TransformDirection(WorldToLocal(), world); }

    void Translate(const Vec3& delta, bool inWorldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = math::UP);

    void AddListener(TransformListener* listener);
    void RemoveListener(TransformListener* listener);

private:
    friend class SceneObject;
    friend struct WorldCore;
    /// Drops cached world values below here, then tells the listeners.
    void Changed();
    // Each rebuilds a stale world value from the parent's and returns it.
    const Mat4& RebuildLocalToWorld() const;
    const Mat4& RebuildWorldToLocal() const;
    Quat RebuildRotation() const;
    Vec3 RebuildForward() const;
    Vec3 RebuildUp() const;
    void MarkSubtreeDirty();
    void NotifySubtree();
    /// Adds `delta` to the listener counts of this transform and those above it.
    void AddListenersBelow(int delta);

    SceneObject& owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    // World values, each rebuilt on its first read after a change. A value is only
    // rebuilt from its parent's, so where one is stale it is stale in the whole
    // subtree below; the inverse is stale wherever the matrix is, and the axes
    // wherever the rotation is.
    mutable Mat4 localToWorld_{1.f};
    mutable Mat4 worldToLocal_{1.f};
    mutable Quat rotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 forward_{0.f, 0.f, 1.f};
    mutable Vec3 up_{0.f, 1.f, 0.f};
    mutable bool dirty_ = true;  ///< localToWorld_ is stale
    mutable bool inverseDirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool forwardDirty_ = true;
    mutable bool upDirty_ = true;
    std::vector<TransformListener*> listeners_;
    /// Listeners here and below, or more: an object on its way out stops counting
    /// down, since what lies above it may already be gone. Telling a subtree of a
    /// move stops where this is 0.
    int listenersBelow_ = 0;
};

}  // namespace platform
