/*
 * Answers ray, sphere and overlap queries by looking up the world's PhysicsWorld on each call and
 * handing the work to it. When the world has none, the answer is false, zero or an empty list. The
 * shorter Raycast forms, Linecast and the RaycastAll that returns a vector go through the fuller
 * overloads, so they share one lookup and one rule for a missing service.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

namespace platform {

// A world that never made its physics has nothing to hit; a query does not make it.

bool Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                      TriggerQuery triggers) {
    // Without the service the && stops early and `hit` keeps what the caller had in it, so read it
    // only after a true result.
    const PhysicsWorld* physics = world.FindService<PhysicsWorld>();
    return physics && physics->Raycast(origin, direction, maxDistance, hit, mask, triggers);
}

bool Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, TriggerQuery triggers) {
    // The nearest hit is still worked out in full and then dropped, so this form saves the caller
    // a variable, not time.
    RaycastHit hit;
    return Raycast(world, origin, direction, maxDistance, hit, mask, triggers);
}

bool Physics::Raycast(World& world, const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask, TriggerQuery triggers) {
    return Raycast(world, ray.origin, ray.direction, maxDistance, hit, mask, triggers);
}

bool Physics::Linecast(World& world, const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask, TriggerQuery triggers) {
    // The direction is not unit length, so the reach is passed separately: from (0,0,0) to (3,0,4)
    // the cast runs along (3,0,4) for 5 m. Equal points give a zero direction, which finds
    // nothing.
    return Raycast(world, start, end - start, glm::length(end - start), hit, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                            TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(world, origin, direction, maxDistance, hits, mask, triggers);
    return hits;
}

int Physics::RaycastAll(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                        LayerMask mask, TriggerQuery triggers) {
    // Cleared before the lookup, so a reused buffer never shows an earlier cast's hits when there
    // is no physics. Clearing keeps the capacity, which spares later casts the allocation.
    hits.clear();
    const PhysicsWorld* physics = world.FindService<PhysicsWorld>();
    return physics ? physics->RaycastAll(origin, direction, maxDistance, hits, mask, triggers) : 0;
}

bool Physics::SphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                         LayerMask mask, TriggerQuery triggers) {
    const PhysicsWorld* physics = world.FindService<PhysicsWorld>();
    return physics && physics->SphereCast(origin, radius, direction, maxDistance, hit, mask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(World& world, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                               LayerMask mask, TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    // This local list starts empty, so it needs no clearing and is returned as it is when the
    // service is missing.
    if (const PhysicsWorld* physics = world.FindService<PhysicsWorld>())
        physics->SphereCastAll(origin, radius, direction, maxDistance, hits, mask, triggers);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(World& world, const Vec3& center, float radius, LayerMask mask, TriggerQuery triggers) {
    std::vector<Collider*> colliders;
    // The list holds plain pointers that own nothing, so use them before any of the colliders can
    // be destroyed.
    if (const PhysicsWorld* physics = world.FindService<PhysicsWorld>()) physics->OverlapSphere(center, radius, colliders, mask, triggers);
    return colliders;
}

bool Physics::CheckSphere(World& world, const Vec3& center, float radius, LayerMask mask, TriggerQuery triggers) {
    // Takes the same arguments as OverlapSphere but builds no list, for callers that need only a
    // yes or no.
    const PhysicsWorld* physics = world.FindService<PhysicsWorld>();
    return physics && physics->CheckSphere(center, radius, mask, triggers);
}

}  // namespace platform
