#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace platform {

class World;
struct PhysicsCore;

/// Settings of a world's physics. Space is the world's.
struct PhysicsSettings {
    Vec3 gravity{0.f, -9.81f, 0.f};  ///< m/s²
    int solverIterations = 10;       ///< contact solver passes a step
    /// m/s and rad/s: a body slower than both for two seconds falls asleep
    /// until something touches or moves it.
    float sleepLinearSpeed = 0.05f;
    float sleepAngularSpeed = 0.05f;
    float bounceThreshold = 1.f;       ///< m/s: slower impacts do not bounce
    bool queriesHitTriggers = true;    ///< what `TriggerQuery::UseGlobal` means
    bool queriesHitBackfaces = false;  ///< whether casts hit triangle meshes from behind
    float maxRayLength = 100'000.f;    ///< m: where an endless ray stops looking
};

/// The rigid-body simulation of one world, made on first use as a world
/// service. It steps once per physics step of the world (after components'
/// own physics steps), writes each moving body's pose to its transform, then
/// tells contact listeners what touched.
///
/// Layers: each pair of the 32 object layers either collides or not; all do
/// at first. A body collides by the layer of its own object; queries filter
/// each collider by the layer of the collider's object.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& GetWorld() const;

    const PhysicsSettings& Settings() const;
    void SetSettings(const PhysicsSettings& settings);
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);

    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    /// The layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, LayerMask mask = ALL_LAYERS,
                 TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    /// Every hit on the ray, nearest first, into `hits` (cleared first). Returns the count.
    int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits, LayerMask mask = ALL_LAYERS,
                   TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    /// The first of RaycastAll's hits that is not on a collider of `ignore`
    /// (which may be null), found without gathering the others. Without
    /// `barycentric` a mesh hit's `barycentricCoordinate` is left at zero, for a
    /// caller that reads only where the ray hit and which way the surface faces.
    bool RaycastIgnoring(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, const Rigidbody* ignore,
                         LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal, bool barycentric = true) const;
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                    LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    int SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                      LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders, LayerMask mask = ALL_LAYERS,
                      TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask = ALL_LAYERS, TriggerQuery triggers = TriggerQuery::UseGlobal) const;

    /// Advances the simulation by `seconds`. The world's physics step calls
    /// this; a test or tool may call it directly.
    void Simulate(float seconds);

    int BodyCount() const;
    int ColliderCount() const;

    PhysicsCore& Core() const { return *core_; }

private:
    std::unique_ptr<PhysicsCore> core_;
};

}  // namespace platform
