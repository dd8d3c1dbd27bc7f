#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class World;

/// A set of the 32 object layers (`SceneObject::Layer()`), one bit each.
using LayerMask = std::uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

/// Whether a query reports trigger colliders.
enum class TriggerQuery {
    UseGlobal,  ///< as `PhysicsSettings::queriesHitTriggers` says
    Ignore,
    Collide,
};

/// One place where a cast met a collider.
struct RaycastHit {
    Vec3 point{0.f};       ///< m, world: where the ray (or the swept sphere) touched the surface
    Vec3 normal{0.f};      ///< world unit vector: the surface's normal there, facing the cast
    float distance = 0.f;  ///< m the origin travelled along the direction; 0 for a sphere that started overlapping
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   ///< the body the collider belongs to, if any
    int triangleIndex = -1;           ///< for a triangle mesh, the triangle hit; else -1
    Vec3 barycentricCoordinate{0.f};  ///< for a triangle mesh, the weights of its three corners
};

/// Queries against the physics of a world. Directions need not be unit length;
/// a zero direction finds nothing. Layers are those of each collider's own
/// object.
///
/// A ray that starts inside a collider passes through it without a hit; a
/// sphere that starts overlapping a collider hits it at distance 0. Triangle
/// meshes are hit from their front side only, unless the settings say otherwise.
struct Physics {
    static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, float maxDistance = math::INFINITY_F,
                        LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Raycast(World& world, const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask = ALL_LAYERS,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Linecast(World& world, const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask = ALL_LAYERS,
                         TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// Every collider on the ray, nearest first, one hit each.
    static std::vector<RaycastHit> RaycastAll(World& world, const Vec3& origin, const Vec3& direction, float maxDistance = math::INFINITY_F,
                                              LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// As above into a buffer the caller keeps, so that a cast every step allocates nothing. Returns the count.
    static int RaycastAll(World& world, const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                          LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);

    static bool SphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(World& world, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                                 LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// Colliders that a sphere overlaps or touches.
    static std::vector<Collider*> OverlapSphere(World& world, const Vec3& center, float radius, LayerMask mask = ALL_LAYERS,
                                                TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool CheckSphere(World& world, const Vec3& center, float radius, LayerMask mask = ALL_LAYERS,
                            TriggerQuery triggers = TriggerQuery::UseGlobal);
};

}  // namespace platform
