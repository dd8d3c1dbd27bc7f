/*
 * Builds the Bullet world and supplies the rules that Bullet calls back for. A pair meets
 * PairFilter when the broadphase finds it, NearCallback on each collision pass, and ContactAdded
 * for its contact points. All three get from a Bullet object to the scene through the PhysicsProxy
 * in its user pointer, which therefore has to outlive the object's time in the world. The
 * physicsSimulate event drives Step from construction until the destructor removes the handler.
 * The helpers at the end turn Bullet's hits, shapes and indices back into colliders and poses.
 */
#include "platform/physics/PhysicsCore.h"

#include "platform/physics/BoxMeshContact.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GriddedMeshShape.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

namespace {

// Layers are read live in the narrow phase, so a change of layer or of the
// matrix takes effect on the next step even for pairs already found. A pair
// that may not collide loses its algorithm, and with it any stale contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // The cast holds because this callback is installed only on the CollisionDispatcher made in
    // the constructor. A plain function pointer carries no context, so the core travels in the
    // dispatcher.
    const PhysicsCore& core = static_cast<CollisionDispatcher&>(dispatcher).core;
    const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (a && b && !core.LayersAllow(*a, *b)) {
        // The algorithm lives in the dispatcher's own memory, hence the explicit destructor call
        // and the return to the dispatcher. With the pointer null, defaultNearCallback makes a new
        // algorithm once the layers allow the pair again.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Stands in a default for a null collider as well as for one with no material, so callers need no
// check. The default is static, which keeps the returned reference valid.
const PhysicsMaterial& MaterialOf(const Collider* collider) {
    static const PhysicsMaterial DEFAULT_MATERIAL;
    return collider && collider->Material() ? *collider->Material() : DEFAULT_MATERIAL;
}

// Every new or refreshed contact point passes here: it gets the combined
// material of the two colliders, and mesh contacts lose the bumps that
// internal triangle edges would give.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int partId0, int index0,
                  const btCollisionObjectWrapper* wrap1, int partId1, int index1) {
    (void)partId0;
    (void)index0;
    // Bullet makes this call only if one of the objects has CF_CUSTOM_MATERIAL_CALLBACK, which the
    // binding code sets on bodies and separate colliders alike.
    const PhysicsMaterial& a = MaterialOf(ResolveCollider(wrap0));
    const PhysicsMaterial& b = MaterialOf(ResolveCollider(wrap1));
    point.m_combinedFriction = PhysicsMaterial::Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
    point.m_combinedRestitution = PhysicsMaterial::Combine(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
    // Edges are only smoothed for a triangle of a mesh that is its object's whole shape.
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
        wrap1->getCollisionObject()->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        auto* mesh = static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(wrap1->getCollisionObject()->getCollisionShape()));
        // Edge data is prepared at a mesh's first contact, so meshes that are never touched do not
        // pay for it. Without a map, the adjustment below leaves the point as it is.
        if (!mesh->getTriangleInfoMap())
            if (auto* gridded = dynamic_cast<GriddedMeshShape*>(mesh)) gridded->PrepareEdgeInfo();
    }
    // The triangle side goes first, so the wrappers are swapped and the part and index of the
    // second object are passed. Bullet returns at once if that side is not a triangle.
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, partId1, index1);
    return true;
}

// A trigger following a dynamic body answers false: its proxy has a body, but its kind is
// Collider.
bool MovesByForces(const PhysicsProxy& proxy) {
    return proxy.kind == PhysicsProxy::Kind::Body && !proxy.body->IsKinematic();
}

}  // namespace

bool PhysicsProxy::Moves() const {
    return body != nullptr;
}

CollisionDispatcher::CollisionDispatcher(btCollisionConfiguration* configuration, PhysicsCore& owner)
    : btCollisionDispatcher(configuration), core(owner) {}

// Bullet keeps the answer for as long as the pair overlaps. Only lasting facts are tested here;
// layers, which may change meanwhile, are left to NearCallback.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    if (a->trigger && b->trigger) return false;
    // The null test matters: two static colliders both have a null body and would otherwise count
    // as belonging to the same one.
    if (a->body && a->body == b->body) return false;  // a body's own trigger
    // A dynamic body pairs with floors, kinematic bodies and triggers alike. Past this line
    // neither side moves by forces, so a kinematic body still meets a static trigger, but a static
    // wall does not.
    if (MovesByForces(*a) || MovesByForces(*b)) return true;
    // Kinematic and static shapes never push each other; only a trigger notices them.
    return (a->trigger || b->trigger) && (a->Moves() || b->Moves());
}

bool QueryFilter::Accepts(const Collider& collider) const {
    return (mask & LayerBit(collider.Owner().Layer())) != 0 && (triggers || !collider.IsTrigger());
}

PhysicsCore::PhysicsCore(World& w, PhysicsWorld& o) : world(w), owner(o) {
    layerMasks.fill(ALL_LAYERS);
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<CollisionDispatcher>(configuration.get(), *this);
    dispatcher->setNearCallback(&NearCallback);
    // The makers are static because the dispatcher stores plain pointers to them. They are built
    // once and shared by each core created later.
    static BoxMeshContact::Maker boxFirst(false);
    static BoxMeshContact::Maker meshFirst(true);
    BoxMeshContact::Register(*dispatcher, boxFirst, meshFirst);
    static CompoundMeshContact::Maker compoundFirst(false);
    static CompoundMeshContact::Maker compoundLast(true);
    CompoundMeshContact::Register(*dispatcher, compoundFirst, compoundLast);
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    // Bounds of resting shapes are refreshed where they move (see PhysicsBinding.cpp), not every step.
    dynamics->setForceUpdateAllAabbs(false);
    // A single global in Bullet, shared by all worlds in the process. ContactAdded uses nothing
    // but its arguments and their colliders, so several cores can set it.
    gContactAddedCallback = &ContactAdded;
    simulateHandler = world.physicsSimulate.Add([this](float seconds) { Step(seconds); });
}

PhysicsCore::~PhysicsCore() {
    // Comes first, so that no step can start while the world is being taken apart.
    world.physicsSimulate.Remove(simulateHandler);
    // Components normally leave before the service goes; any still here lose their world.
    while (!bodies.empty()) UnbindBody(*bodies.back(), false);
    // What remains are separate collision objects, such as static colliders. They are only taken
    // out of the world here, as their ColliderState owns them.
    btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
    while (objects.size() > 0) dynamics->removeCollisionObject(objects[objects.size() - 1]);
}

QueryFilter PhysicsCore::MakeFilter(LayerMask mask, TriggerQuery triggers) const {
    // UseGlobal is settled when the filter is made, so a later change of settings does not affect
    // a query already under way.
    const bool hitTriggers = triggers == TriggerQuery::UseGlobal ? settings.queriesHitTriggers : triggers == TriggerQuery::Collide;
    return QueryFilter{mask, hitTriggers};
}

// Reads only the row of `a`, so layerMasks must hold each rule in both directions for the answer
// not to depend on pair order.
bool PhysicsCore::LayersAllow(const PhysicsProxy& a, const PhysicsProxy& b) const {
    return (layerMasks[LayerOf(a)] & LayerBit(LayerOf(b))) != 0;
}

void PhysicsCore::ShapeReplaced(btCollisionObject& object) {
    // An object that has not joined the world has no pairs or bounds to refresh.
    if (!object.getBroadphaseHandle()) return;
    // Frees the algorithms cached for this object's pairs, which may refer to the old shape. The
    // pairs themselves stay, and new algorithms are made at the next collision pass.
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(), dispatcher.get());
    dynamics->updateSingleAabb(&object);
    ++broadphaseVersion;
}

// ---- helpers ----

ColliderState& StateOf(const Collider& collider) {
    // The state is reached through a pointer, so even a const component gives a state that can be
    // changed.
    return *collider.state_;
}

BodyState& StateOf(const Rigidbody& body) {
    return *body.state_;
}

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

Collider* ResolveCollider(const btCollisionObject* object, int partId, int index) {
    const PhysicsProxy* proxy = ProxyOf(object);
    if (!proxy) return nullptr;
    if (proxy->kind == PhysicsProxy::Kind::Collider) return proxy->collider;
    const std::vector<Collider*>& children = StateOf(*proxy->body).colliders;
    // RebuildBody adds children in list order, so child index 2 is colliders[2]. The range check
    // guards against an index that is not a child's.
    if (partId == -1 && index >= 0 && index < int(children.size())) return children[std::size_t(index)];
    // A mesh inside a compound reports its triangle instead of its child index.
    for (Collider* child : children)
        if (StateOf(*child).shape.kind == ShapeKind::TriangleMesh) return child;
    // With no usable index and no mesh, the first collider speaks for the body; a body without
    // colliders gives null.
    return children.empty() ? nullptr : children.front();
}

Collider* ResolveCollider(const btCollisionObjectWrapper* wrapper) {
    // Starts at the innermost shape. A mesh triangle carries no collider of its own, so the walk
    // goes up to the mesh, where EnsureShape stored the pointer.
    for (const btCollisionObjectWrapper* at = wrapper; at; at = at->m_parent)
        if (auto* collider = static_cast<Collider*>(at->getCollisionShape()->getUserPointer())) return collider;
    const PhysicsProxy* proxy = wrapper ? ProxyOf(wrapper->getCollisionObject()) : nullptr;
    // Null for a body's proxy, which names no single collider.
    return proxy ? proxy->collider : nullptr;
}

btTransform ShapeWorldTransform(const Collider& collider) {
    const ColliderState& state = StateOf(collider);
    if (state.inCompound) {
        const BodyState& body = StateOf(*state.body);
        // Both factors are relative to the centre of mass, so centerFrame cancels out and the
        // collider's own pose remains.
        return body.body->getWorldTransform() * body.compound->getChildTransform(state.childIndex);
    }
    // An unbound collider has no object and gets the identity, not its scene pose.
    return state.object ? state.object->getWorldTransform() : btTransform::getIdentity();
}

btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBt(transform.Rotation()), ToBt(transform.Position()));
}

int LayerOf(const PhysicsProxy& proxy) {
    const SceneObject& object = proxy.kind == PhysicsProxy::Kind::Body ? proxy.body->Owner() : proxy.collider->Owner();
    // Keeps the index within the 32 entries of layerMasks; a layer of 33 would be read as 1.
    return object.Layer() & 31;
}

}  // namespace platform
