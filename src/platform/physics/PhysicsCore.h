#pragma once

// The simulation's inner state, for this module's .cpp files only.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "platform/physics/BulletPrivate.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Collider;
struct CollisionMesh;
class World;

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull, TriangleMesh, Empty };

/// A collider's shape at one scale, in the collider's own frame. The plain
/// sizes let casts solve boxes, balls and capsules exactly.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.f};                      ///< m, box
    float radius = 0.f;                         ///< m, sphere and capsule
    float halfLength = 0.f;                     ///< m, capsule: half the straight part
    int axis = 1;                               ///< capsule: 0, 1, 2 for x, y, z
    float volume = 0.f;                         ///< m³, weights the collider in its body's mass
    bool convexOnly = false;                    ///< asked for by the caller: a body that moves by forces cannot use a triangle surface
    std::shared_ptr<const CollisionMesh> mesh;  ///< kept alive while Bullet points into it
    Vec3 meshScale{1.f};                        ///< applied to the mesh's vertices
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionShape> shape;
};

/// What a Bullet collision object stands for; its user pointer.
struct PhysicsProxy {
    enum class Kind { Body, Collider };
    Kind kind = Kind::Collider;
    Rigidbody* body = nullptr;     ///< the body itself, or the body a trigger follows
    Collider* collider = nullptr;  ///< for Kind::Collider
    std::uint32_t id = 0;
    bool trigger = false;
    bool Moves() const;  ///< has a body, dynamic or kinematic
};

struct ColliderState {
    PhysicsCore* core = nullptr;
    bool bound = false;
    ColliderShape shape;
    bool shapeBuilt = false;
    Vec3 shapeScale{1.f};
    Rigidbody* body = nullptr;  ///< owner of the compound it is part of, or followed as a trigger
    bool inCompound = false;
    int childIndex = -1;                                ///< in the body's compound
    btTransform relative = btTransform::getIdentity();  ///< pose in the body's object frame, unscaled
    std::unique_ptr<btCollisionObject> object;          ///< when not part of a compound
    PhysicsProxy proxy;
};

struct BodyState {
    PhysicsCore* core = nullptr;
    bool inWorld = false;
    bool writingPose = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;                      ///< compound children, in child order
    std::vector<Collider*> followers;                      ///< triggers that move with the body
    btTransform centerFrame = btTransform::getIdentity();  ///< centre-of-mass frame in the object frame
    bool autoCenter = true;
    bool autoInertia = true;
    Vec3 center{0.f};
    Vec3 inertia{1.f};
    Quat inertiaRotation{1.f, 0.f, 0.f, 0.f};
    BodyPose previous;
    BodyPose current;
    Vec3 stepStartVelocity{0.f};
    Vec3 stepStartAngularVelocity{0.f};
    PhysicsProxy proxy;
};

class CollisionDispatcher : public btCollisionDispatcher {
public:
    CollisionDispatcher(btCollisionConfiguration* configuration, PhysicsCore& core);
    PhysicsCore& core;
};

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

/// One query's filter: layers and triggers.
struct QueryFilter {
    LayerMask mask = ALL_LAYERS;
    bool triggers = true;
    bool Accepts(const Collider& collider) const;
};

struct PhysicsCore {
    PhysicsCore(World& world, PhysicsWorld& owner);
    ~PhysicsCore();

    World& world;
    PhysicsWorld& owner;
    PhysicsSettings settings;
    std::array<LayerMask, 32> layerMasks;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<CollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    PairFilter pairFilter;
    ContactTracker contacts;
    std::vector<Rigidbody*> bodies;  ///< in the simulation, in the order they joined
    /// Counts every change to what the broadphase holds or to its bounds.
    std::uint64_t broadphaseVersion = 0;
    /// The broadphase entries whose bounds reach a box, gathered for one ray and kept
    /// for the rays after it that lie inside the same box (a car's other wheels).
    struct RayArea {
        btVector3 low{0, 0, 0}, high{0, 0, 0};
        std::uint64_t version = ~std::uint64_t(0);
        std::vector<const btDbvtProxy*> proxies;
    };
    RayArea rayArea;
    int colliderCount = 0;
    std::uint32_t nextProxyId = 1;
    Event<float>::Id simulateHandler = 0;

    // ---- membership (PhysicsBinding.cpp) ----
    void BindCollider(Collider& collider);
    void UnbindCollider(Collider& collider);
    void RebindCollider(Collider& collider);
    void ColliderMoved(Collider& collider);
    void ColliderReshaped(Collider& collider);
    void BindBody(Rigidbody& body);
    /// `rebindMembers` false only while the body itself is being destroyed.
    void UnbindBody(Rigidbody& body, bool rebindMembers = true);
    void BodyMoved(Rigidbody& body);
    void RebindSubtree(Rigidbody& body);
    /// Rebuilds the body's compound from its colliders and refreshes mass and inertia.
    void RebuildBody(Rigidbody& body);
    void RefreshMass(Rigidbody& body);
    void ReaddBody(Rigidbody& body);
    void ApplyBodySettings(Rigidbody& body);
    void EnsureShape(Collider& collider, bool convexOnly);
    void ShapeReplaced(btCollisionObject& object);

    // ---- stepping (PhysicsStep.cpp) ----
    void Step(float seconds);
    void BeforeStep(Rigidbody& body, float seconds);
    void AfterStep(Rigidbody& body);

    // ---- queries (RayQueries.cpp, SphereQueries.cpp) ----
    QueryFilter MakeFilter(LayerMask mask, TriggerQuery triggers) const;
    bool LayersAllow(const PhysicsProxy& a, const PhysicsProxy& b) const;
};

// ---- helpers shared by the module's files ----

ColliderState& StateOf(const Collider& collider);
BodyState& StateOf(const Rigidbody& body);
PhysicsProxy* ProxyOf(const btCollisionObject* object);
/// The collider behind a hit on `object`; `partId`/`index` as Bullet reports
/// them (a compound's child index when partId is -1).
Collider* ResolveCollider(const btCollisionObject* object, int partId, int index);
/// The collider whose shape a wrapper chain stands on.
Collider* ResolveCollider(const btCollisionObjectWrapper* wrapper);
/// World transform of a collider's shape as the simulation holds it.
btTransform ShapeWorldTransform(const Collider& collider);
/// Pose of a transform as a Bullet transform (no scale).
btTransform PoseOf(const Transform& transform);
int LayerOf(const PhysicsProxy& proxy);

}  // namespace platform
