#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A ball centred on `Center()`. A non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }  ///< m, before the object's scale
    void SetRadius(float radius);

protected:
    void BuildShape(ColliderShape& shape, const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
