#pragma once

#include "platform/physics/Collider.h"

namespace platform {

/// A box centred on `Center()`, aligned with its object's axes.
class BoxCollider : public Collider {
public:
    Vec3 Size() const { return size_; }  ///< m along each local axis, before the object's scale
    void SetSize(const Vec3& size);

protected:
    void BuildShape(ColliderShape& shape, const Vec3& scale) const override;

private:
    Vec3 size_{1.f};
};

}  // namespace platform
