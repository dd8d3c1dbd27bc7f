// Which Bullet object each collider and body stands on, and keeping those in
// step with the scene: enabling, disabling, reparenting, moving and rescaling.

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

namespace {

// A rotation alone can stir the last bits of a derived scale; only a real
// change of size rebuilds a shape.
constexpr float SCALE_TOLERANCE = 1e-5f;
// Limits the length of a difference: metres for the origin, roughly radians for a basis row.
// SamePose squares it, because it compares squared lengths.
constexpr float POSE_TOLERANCE = 1e-6f;

// Climbs from the collider's own object towards the root and takes the nearest body that is in the
// world. A body with inWorld false is passed over, so its colliders fall through to a body higher
// up, or to null and become static.
Rigidbody* FindBody(const Collider& collider) {
    for (const SceneObject* object = &collider.Owner(); object; object = object->Parent())
        if (Rigidbody* body = object->GetComponent<Rigidbody>(); body && StateOf(*body).inWorld) return body;
    return nullptr;
}

// Carries no scale: size goes into the shape through EnsureShape, so Bullet sees only a rotation
// and the transformed centre.
btTransform ColliderPose(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    return btTransform(ToBt(transform.Rotation()), ToBt(transform.TransformPoint(collider.Center())));
}

// Measured from the body's object frame, not its centre of mass. RebuildBody applies centerFrame
// afterwards, so a shift of the centre of mass leaves this value as it was.
btTransform RelativePose(const Collider& collider, const Rigidbody& body) {
    return PoseOf(body.GetTransform()).inverse() * ColliderPose(collider);
}

// The limit follows the length of `a` once that passes 1. A scale of (100, 100, 100) has length
// 173.2 and so allows about 0.0017 per axis, where a fixed 1e-5 would be near float rounding at
// that size.
bool SameScale(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    const float limit = SCALE_TOLERANCE * std::max(1.f, glm::length(a));
    return d.x <= limit && d.y <= limit && d.z <= limit;
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > POSE_TOLERANCE * POSE_TOLERANCE) return false;
    for (int row = 0; row < 3; ++row)
        if ((a.getBasis()[row] - b.getBasis()[row]).length2() > POSE_TOLERANCE * POSE_TOLERANCE) return false;
    return true;
}

// Bodies moved by forces need convex shapes, while a kinematic body may keep a triangle surface.
// Switching a body between the two changes this answer, and EnsureShape then rebuilds the shape.
bool NeedsConvex(const Collider& collider, const Rigidbody* body) {
    return body && !body->IsKinematic() && !collider.IsTrigger();
}

// The compound does not own its children, so this frees no shape; each one stays with its
// ColliderState. Removing from the end keeps the remaining indices unchanged.
void ClearCompound(btCompoundShape& compound) {
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
}

}  // namespace

// ---- colliders ----

void PhysicsCore::EnsureShape(Collider& collider, bool convexOnly) {
    ColliderState& state = StateOf(collider);
    const Vec3 scale = collider.GetTransform().LossyScale();
    // All three must hold to reuse the shape. ColliderReshaped clears shapeBuilt to force a
    // rebuild when the scale is unchanged but the collider's own sizes are not.
    if (state.shapeBuilt && state.shape.convexOnly == convexOnly && SameScale(scale, state.shapeScale)) return;
    ColliderShape shape;
    shape.convexOnly = convexOnly;
    collider.BuildShape(shape, scale);
    // ResolveCollider reads this pointer to get from a shape in a wrapper chain back to its
    // collider.
    shape.shape->setUserPointer(&collider);
    std::swap(state.shape, shape);  // the old one dies here: callers detach it first
    state.shapeScale = scale;
    state.shapeBuilt = true;
}

// A collider takes one of two forms. A solid one under a body becomes a child of that body's
// compound; a trigger, or a collider with no body, gets a collision object of its own.
void PhysicsCore::BindCollider(Collider& collider) {
    ColliderState& state = StateOf(collider);
    if (state.bound) return;
    state.core = this;
    state.bound = true;
    ++colliderCount;
    Rigidbody* body = FindBody(collider);
    state.body = body;
    if (body && !collider.IsTrigger()) {
        state.inCompound = true;
        // The list must hold the collider before RebuildBody runs, since that call builds its
        // shape and fills in `relative` and `childIndex`.
        StateOf(*body).colliders.push_back(&collider);
        RebuildBody(*body);
        return;
    }
    EnsureShape(collider, false);
    state.inCompound = false;
    // `body` is null for a static collider, and PhysicsProxy::Moves depends on that. For a trigger
    // under a body it names the body to follow, while the kind remains Collider.
    state.proxy = PhysicsProxy{PhysicsProxy::Kind::Collider, body, &collider, nextProxyId++, collider.IsTrigger()};
    state.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.object;
    object.setCollisionShape(state.shape.shape.get());
    object.setWorldTransform(ColliderPose(collider));
    object.setUserPointer(&state.proxy);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A trigger that follows a body is kinematic because its pose is set from the scene, not by
    // forces.
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // A static shape sleeps like Bullet's own static bodies: it is tested only
    // against awake bodies, and its bounds change only when it is moved.
    object.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (body) StateOf(*body).followers.push_back(&collider);
    // Both masks let everything through, which leaves the decision to PairFilter and, for layers,
    // to NearCallback.
    dynamics->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    ++broadphaseVersion;
}

// The built shape stays in the state, so binding again at the same scale can reuse it.
void PhysicsCore::UnbindCollider(Collider& collider) {
    ColliderState& state = StateOf(collider);
    if (!state.bound) return;
    state.bound = false;
    --colliderCount;
    Rigidbody* body = state.body;
    state.body = nullptr;
    if (state.inCompound) {
        state.inCompound = false;
        state.childIndex = -1;
        if (body) {
            // Leaves the list before the rebuild, so that the new compound, mass and centre of
            // mass no longer include this collider.
            std::erase(StateOf(*body).colliders, &collider);
            RebuildBody(*body);
        }
        return;
    }
    if (body) std::erase(StateOf(*body).followers, &collider);
    if (state.object) {
        // Contacts are dropped while the proxy and its object still exist; the object is destroyed
        // just below.
        contacts.Forget(state.proxy);
        dynamics->removeCollisionObject(state.object.get());
        ++broadphaseVersion;
        state.object.reset();
    }
}

void PhysicsCore::RebindCollider(Collider& collider) {
    if (!StateOf(collider).bound) return;
    UnbindCollider(collider);
    BindCollider(collider);
}

// Checks run from the widest change to the narrowest: another body, another scale, then another
// pose. Each of the first two handlers also refreshes the pose, so the function can return after
// it.
void PhysicsCore::ColliderMoved(Collider& collider) {
    ColliderState& state = StateOf(collider);
    if (!state.bound) return;
    // While the body writes its own pose to the scene, its compound children are carried along and
    // need no work here.
    if (state.inCompound && StateOf(*state.body).writingPose) return;
    if (FindBody(collider) != state.body) {
        RebindCollider(collider);  // moved to another parent
        return;
    }
    if (!SameScale(collider.GetTransform().LossyScale(), state.shapeScale)) {
        ColliderReshaped(collider);
        return;
    }
    if (state.inCompound) {
        // A collider carried along by its body keeps the same relative pose, which spares the
        // compound a rebuild on ordinary movement.
        if (!SamePose(RelativePose(collider, *state.body), state.relative)) RebuildBody(*state.body);
        return;
    }
    state.object->setWorldTransform(ColliderPose(collider));
    // Sleeping static objects are left out of Bullet's per-step bounds update, so without this
    // call the broadphase would keep the old place.
    dynamics->updateSingleAabb(state.object.get());
    ++broadphaseVersion;
}

void PhysicsCore::ColliderReshaped(Collider& collider) {
    ColliderState& state = StateOf(collider);
    // For an unbound collider this mark is enough: the shape is built again when it is next bound.
    state.shapeBuilt = false;
    if (!state.bound) return;
    if (state.inCompound) {
        // RebuildBody empties the compound before EnsureShape replaces the shape, so Bullet has
        // let go of the old one when it dies.
        RebuildBody(*state.body);
        return;
    }
    ColliderShape old = std::move(state.shape);  // alive until Bullet lets go of it
    EnsureShape(collider, false);
    state.object->setCollisionShape(state.shape.shape.get());
    state.object->setWorldTransform(ColliderPose(collider));
    // Must run before `old` goes out of scope, since it clears the pair algorithms made for the
    // previous shape.
    ShapeReplaced(*state.object);
}

// ---- bodies ----

void PhysicsCore::ApplyBodySettings(Rigidbody& body) {
    btRigidBody& bt = *StateOf(body).body;
    bt.setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
    if (body.UseGravity()) {
        // Bullet gives its world gravity to a joining dynamic body unless this flag is set. The
        // flag and the body's own gravity therefore change together.
        bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        bt.setGravity(ToBt(settings.gravity));
    } else {
        bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bt.setGravity(btVector3(0, 0, 0));
    }
    int flags = bt.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.IsKinematic()) {
        bt.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bt.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        bt.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Undoes only the state a kinematic body was given, so reapplying settings does not wake a
        // sleeping body. It has to be forced, as setActivationState will not leave
        // DISABLE_DEACTIVATION.
        if (bt.getActivationState() == DISABLE_DEACTIVATION) bt.forceActivationState(ACTIVE_TAG);
    }
}

// inWorld is set early because FindBody ignores the body until then. Colliders join last, through
// RebindSubtree, once the body is in Bullet's world.
void PhysicsCore::BindBody(Rigidbody& body) {
    BodyState& state = StateOf(body);
    if (state.inWorld) return;
    state.core = this;
    state.inWorld = true;
    state.proxy = PhysicsProxy{PhysicsProxy::Kind::Body, &body, nullptr, nextProxyId++, false};
    state.body->setUserPointer(&state.proxy);
    bodies.push_back(&body);
    ApplyBodySettings(body);
    // Bullet places a rigid body at its centre of mass, so the object's pose is multiplied by
    // centerFrame.
    const btTransform pose = PoseOf(body.GetTransform()) * state.centerFrame;
    state.body->setWorldTransform(pose);
    state.body->setInterpolationWorldTransform(pose);
    state.current = BodyPose{body.GetTransform().Position(), body.GetTransform().Rotation()};
    state.previous = state.current;
    // ShapeReplaced does nothing during this call, because the body has no broadphase handle until
    // it is added below.
    RebuildBody(body);
    dynamics->addRigidBody(state.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    ++broadphaseVersion;
    ApplyBodySettings(body);  // joining the world resets gravity
    state.body->activate(true);
    RebindSubtree(body);
}

// Moves over colliders that were static or belonged to a body further up. Those under a nested
// body still find that nearer body and are left alone.
void PhysicsCore::RebindSubtree(Rigidbody& body) {
    for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>()) {
        const ColliderState& state = StateOf(*collider);
        if (state.bound && FindBody(*collider) != state.body) RebindCollider(*collider);
    }
}

void PhysicsCore::UnbindBody(Rigidbody& body, bool rebindMembers) {
    BodyState& state = StateOf(body);
    if (!state.inWorld) return;
    contacts.Forget(state.proxy);
    dynamics->removeRigidBody(state.body.get());
    ++broadphaseVersion;
    // Cleared before the members are bound again, so that FindBody skips this body and they go to
    // an outer body or become static.
    state.inWorld = false;
    std::erase(bodies, &body);
    // A copy is needed because UnbindCollider erases from both lists.
    std::vector<Collider*> members = state.colliders;
    members.insert(members.end(), state.followers.begin(), state.followers.end());
    for (Collider* collider : members) UnbindCollider(*collider);
    ClearCompound(*state.compound);
    if (!rebindMembers) return;
    for (Collider* collider : members) BindCollider(*collider);
}

// Bullet asks PairFilter only when a pair is found. Removing and adding the body finds its pairs
// afresh, judged by its current kinematic state.
void PhysicsCore::ReaddBody(Rigidbody& body) {
    BodyState& state = StateOf(body);
    if (!state.inWorld) {
        ApplyBodySettings(body);
        return;
    }
    dynamics->removeRigidBody(state.body.get());
    ++broadphaseVersion;
    ApplyBodySettings(body);
    RebuildBody(body);
    dynamics->addRigidBody(state.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    ++broadphaseVersion;
    ApplyBodySettings(body);
    state.body->activate(true);
}

void PhysicsCore::BodyMoved(Rigidbody& body) {
    BodyState& state = StateOf(body);
    if (!state.inWorld || state.writingPose) return;
    const Transform& transform = body.GetTransform();
    const btTransform pose = PoseOf(transform) * state.centerFrame;
    state.body->setWorldTransform(pose);
    // A kinematic body keeps its old interpolation transform, from which Bullet works out the
    // velocity it passes on to what it touches.
    if (!body.IsKinematic()) {
        // A teleport: no sweep from the old place, and nothing to draw in between.
        state.body->setInterpolationWorldTransform(pose);
        state.current = BodyPose{transform.Position(), transform.Rotation()};
        state.previous = state.current;
    }
    state.body->activate(true);
    dynamics->updateSingleAabb(state.body.get());
    ++broadphaseVersion;
}

void PhysicsCore::RebuildBody(Rigidbody& body) {
    BodyState& state = StateOf(body);
    // Must come first: EnsureShape may destroy shapes that the compound still points to.
    ClearCompound(*state.compound);
    for (std::size_t i = 0; i < state.colliders.size(); ++i) {
        Collider& collider = *state.colliders[i];
        ColliderState& child = StateOf(collider);
        EnsureShape(collider, NeedsConvex(collider, &body));
        child.relative = RelativePose(collider, body);
        // Must equal the order of the addChildShape loop below, as ResolveCollider and
        // ShapeWorldTransform index by it.
        child.childIndex = int(i);
    }
    const btTransform oldFrame = state.centerFrame;
    // Needs each child's shape and relative pose, and sets the centerFrame that the next loop uses
    // to place children around the centre of mass.
    RefreshMass(body);
    for (Collider* collider : state.colliders) {
        ColliderState& child = StateOf(*collider);
        state.compound->addChildShape(state.centerFrame.inverse() * child.relative, child.shape.shape.get());
    }
    state.compound->recalculateLocalAabb();

    // The object stays where it is; the centre of mass moves within it.
    btRigidBody& bt = *state.body;
    const btVector3 oldCenter = bt.getWorldTransform().getOrigin();
    // Going back through the old frame gives the object's pose, and the new frame then leads to
    // the new centre. An unrotated body at y = 2 whose centre moves from 0 to 0.5 goes to y = 2.5,
    // and its object stays at 2.
    bt.setWorldTransform(bt.getWorldTransform() * oldFrame.inverse() * state.centerFrame);
    bt.setInterpolationWorldTransform(bt.getInterpolationWorldTransform() * oldFrame.inverse() * state.centerFrame);
    // Gives the new centre the velocity that point already had. Spinning at (0, 0, 2) with the
    // centre moved by (1, 0, 0) adds (0, 2, 0).
    bt.setLinearVelocity(bt.getLinearVelocity() + bt.getAngularVelocity().cross(bt.getWorldTransform().getOrigin() - oldCenter));

    btVector3 aabbMin, aabbMax;
    state.compound->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    const btVector3 extent = state.colliders.empty() ? btVector3(0, 0, 0) : (aabbMax - aabbMin) * btScalar(0.5);
    // The smallest half extent decides: 0.5, 0.25 and 1 give 0.2. Bullet sweeps the body only when
    // one step moves it further than the threshold, and a threshold of zero turns sweeping off.
    const float sweptRadius = 0.8f * std::min({extent.x(), extent.y(), extent.z()});
    const bool continuous = body.CollisionDetectionMode() == CollisionDetection::Continuous && sweptRadius > 0.f;
    bt.setCcdMotionThreshold(continuous ? sweptRadius : 0.f);
    bt.setCcdSweptSphereRadius(continuous ? sweptRadius : 0.f);
    if (state.inWorld) ShapeReplaced(bt);
}

void PhysicsCore::RefreshMass(Rigidbody& body) {
    BodyState& state = StateOf(body);
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia = btVector3(1, 1, 1) * (body.Mass() / 6.f);  // a metre cube's, when there is no shape
    if (!state.colliders.empty()) {
        // A temporary compound in the object frame, since the real one is laid out around the
        // centre being computed here. It borrows the shapes and does not free them.
        btCompoundShape local(false, int(state.colliders.size()));
        std::vector<btScalar> masses;
        float volume = 0.f;
        for (const Collider* collider : state.colliders) volume += StateOf(*collider).shape.volume;
        for (const Collider* collider : state.colliders) {
            const ColliderState& child = StateOf(*collider);
            local.addChildShape(child.relative, child.shape.shape.get());
            // Mass is shared by volume: 8 kg over volumes 3 and 1 gives 6 and 2. If the volumes
            // add up to zero, the colliders share equally, which avoids a division by zero.
            const float share = volume > 0.f ? child.shape.volume / volume : 1.f / float(state.colliders.size());
            masses.push_back(body.Mass() * share);
        }
        local.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    }
    // With autoCenter or autoInertia off, the values already in the state are kept and only the
    // other half is taken from the shapes.
    if (state.autoCenter) state.center = ToVec(principal.getOrigin());
    if (state.autoInertia) {
        state.inertia = ToVec(inertia);
        state.inertiaRotation = bullet::ToQuat(principal.getRotation());
    }
    state.centerFrame = btTransform(ToBt(state.inertiaRotation), ToBt(state.center));
    btRigidBody& bt = *state.body;
    // Zero mass means zero inverse mass to Bullet, so no force or impulse moves the body.
    if (body.IsKinematic())
        bt.setMassProps(0.f, btVector3(0, 0, 0));
    else
        bt.setMassProps(body.Mass(), ToBt(state.inertia));
    bt.updateInertiaTensor();
}

}  // namespace platform
