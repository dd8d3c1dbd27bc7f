#include "platform/car_kit/GroundQuery.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace platform {

bool GroundQuery::Cast(World& world, const Vec3& origin, const Vec3& down, float length, Hit& hit, const Rigidbody* ignore) const {
    return Cast(world.GetService<PhysicsWorld>(), origin, down, length, hit, ignore);
}

bool GroundQuery::Cast(const PhysicsWorld& physics, const Vec3& origin, const Vec3& down, float length, Hit& hit,
                       const Rigidbody* ignore) const {
    const Vec3 direction = math::Normalize(down);
    if (length <= 0.f || math::SqrMagnitude(direction) == 0.f) return false;
    // A sphere starts one radius back so that it still sweeps the whole
    // length; unlike a ray it would meet the car's own body, so every cast
    // passes by that body's hits.
    RaycastHit ray;
    const RaycastHit* nearest = nullptr;
    if (radius_ > 0.f) {
        physics.SphereCastAll(origin - direction * radius_, radius_, direction, length + radius_, hits_, layers_, TriggerQuery::Ignore);
        for (const RaycastHit& found : hits_) {
            if (ignore && found.rigidbody == ignore) continue;
            if (!nearest || found.distance < nearest->distance) nearest = &found;
        }
    } else if (physics.RaycastIgnoring(origin, direction, length, ray, ignore, layers_, TriggerQuery::Ignore, false)) {
        nearest = &ray;
    }
    if (!nearest) return false;
    hit.point = nearest->point;
    hit.normal = math::SqrMagnitude(nearest->normal) > 0.f ? math::Normalize(nearest->normal) : -direction;
    // A sphere's contact may lie off the axis: measure the depth along it.
    hit.distance = radius_ > 0.f ? math::Dot(nearest->point - origin, direction) : nearest->distance;
    hit.collider = nearest->collider;
    hit.friction = 1.f;
    if (nearest->collider && nearest->collider->Material()) hit.friction = nearest->collider->Material()->friction;
    return true;
}

}  // namespace platform
