#pragma once

#include <vector>

#include "platform/car_kit/CarKitSettings.h"
#include "platform/physics/Physics.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
class World;

/// Finds the ground below a wheel: a ray, or a short sphere cast, down the
/// suspension axis. It touches nothing and needs no body, so it answers for a
/// car that is disabled or moved from elsewhere.
class GroundQuery {
public:
    struct Hit {
        Vec3 point{0.f};             ///< m, world: the contact under the wheel
        Vec3 normal{0.f, 1.f, 0.f};  ///< world unit vector
        float distance = 0.f;        ///< m from the cast's origin along its direction
        Collider* collider = nullptr;
        float friction = 1.f;  ///< the surface's friction; 1 without a material
    };

    GroundQuery() = default;
    GroundQuery(LayerMask layers, float radius) : layers_(layers), radius_(radius) {}

    /// Casts from `origin` along `down` (need not be unit) for `length` m,
    /// passing through the colliders of `ignore` (the car's own body).
    bool Cast(World& world, const Vec3& origin, const Vec3& down, float length, Hit& hit, const Rigidbody* ignore = nullptr) const;
    /// The same in a world's physics that the caller already holds.
    bool Cast(const PhysicsWorld& physics, const Vec3& origin, const Vec3& down, float length, Hit& hit,
              const Rigidbody* ignore = nullptr) const;

    LayerMask Layers() const { return layers_; }
    void SetLayers(LayerMask layers) { layers_ = layers; }
    float Radius() const { return radius_; }  ///< m; 0 casts a ray
    void SetRadius(float radius) { radius_ = radius; }

private:
    LayerMask layers_ = ALL_LAYERS;
    float radius_ = 0.f;
    mutable std::vector<RaycastHit> hits_;  ///< kept so that a cast every step allocates nothing
};

}  // namespace platform
