#include "platform/car_kit/GroundQuery.h"

#include "platform/physics/Collider.h"

namespace platform {

bool GroundQuery::Cast(World& world, const Vec3& origin, const Vec3& down, float length, Hit& hit) const {
    const Vec3 direction = math::Normalize(down);
    if (length <= 0.f || math::SqrMagnitude(direction) == 0.f) return false;
    RaycastHit found;
    bool touched = false;
    if (radius_ > 0.f) {
        // The sphere starts one radius back so that it still sweeps the whole length.
        touched = Physics::SphereCast(world, origin - direction * radius_, radius_, direction, length + radius_, found, layers_,
                                      TriggerQuery::Ignore);
    } else {
        touched = Physics::Raycast(world, origin, direction, length, found, layers_, TriggerQuery::Ignore);
    }
    if (!touched) return false;
    hit.point = found.point;
    hit.normal = math::SqrMagnitude(found.normal) > 0.f ? math::Normalize(found.normal) : -direction;
    // A sphere's contact may lie off the axis: measure the depth along it.
    hit.distance = radius_ > 0.f ? math::Dot(found.point - origin, direction) : found.distance;
    hit.collider = found.collider;
    hit.friction = 1.f;
    if (found.collider && found.collider->Material()) hit.friction = found.collider->Material()->friction;
    return true;
}

}  // namespace platform
