#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A cylinder with half-ball ends, centred on `Center()`, along one local axis.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float Radius() const { return radius_; }  ///< m, before the object's scale
    void SetRadius(float radius);
    /// m from end to end, caps included, before the object's scale; never less than twice the radius.
    float Height() const { return height_; }
    void SetHeight(float height);
    Axis Direction() const { return direction_; }
    void SetDirection(Axis direction);

protected:
    void BuildShape(ColliderShape& shape, const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis direction_ = Axis::Y;
};

}  // namespace platform
