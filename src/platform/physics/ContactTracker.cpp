/*
 * Pairs up the bodies and colliders whose Bullet manifolds touch in a step, compares them with the
 * pairs known from earlier steps, and reports the differences to the listeners on both sides. Each
 * update gathers the touching manifolds under one key per pair, queues two events for every change
 * or lasting contact, one per side, and only then makes the calls. The pair map carries state from
 * step to step, while the queue's entries are reused. A proxy has to be forgotten before it goes
 * away, because pairs hold plain pointers to it.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// A resting contact wobbles by a few millimetres from step to step; within
// this gap two solids still count as touching, so that it does not flicker.
constexpr float CONTACT_DISTANCE = 0.01f;

// A solid 0.004 m away still counts as touching, while a trigger needs a distance of zero or less.
float TouchLimit(bool trigger) {
    return trigger ? 0.f : CONTACT_DISTANCE;
}

// A manifold can exist with no points, or with points that are still apart, so its presence alone
// proves no touch.
bool Touches(const btPersistentManifold& manifold, float limit) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= limit) return true;
    return false;
}

// Ids 3 and 7 give 0x0000000300000007. The lower id has to come first, or one pair would get two
// keys.
std::uint64_t KeyOf(const PhysicsProxy& a, const PhysicsProxy& b) {
    return (std::uint64_t(a.id) << 32) | b.id;
}

// A body can carry several colliders, so the part and index that Bullet stored for that side of
// the point select the one hit. `body0` must match the side `proxy` has in this manifold, or the
// other side's indices would be used.
Collider* SideCollider(const PhysicsProxy& proxy, const btManifoldPoint& point, bool body0) {
    if (proxy.kind == PhysicsProxy::Kind::Collider) return proxy.collider;
    const btCollisionObject* object = &*StateOf(*proxy.body).body;
    return ResolveCollider(object, body0 ? point.m_partId0 : point.m_partId1, body0 ? point.m_index0 : point.m_index1);
}

// Adds the spin's share to the linear velocity: 2 rad/s about z, at 1 m along x from the centre,
// adds 2 m/s along y. A side without a body counts as still.
Vec3 PointVelocity(const Rigidbody* body, const Vec3& point) {
    if (!body) return Vec3(0.f);
    const BodyState& state = StateOf(*body);
    const Vec3 center = bullet::ToVec(state.body->getCenterOfMassPosition());
    return state.stepStartVelocity + math::Cross(state.stepStartAngularVelocity, point - center);
}

// Catching here lets the remaining listeners and events go on after one throws.
void CallListener(Component& component, const char* what, const std::function<void(ContactListener&)>& call) {
    try {
        call(dynamic_cast<ContactListener&>(component));
    } catch (const std::exception& error) {
        Log::Write(LogLevel::Exception, std::string(what) + ": " + error.what(), &component);
    } catch (...) {
        Log::Write(LogLevel::Exception, std::string(what) + ": unknown exception", &component);
    }
}

}  // namespace

// Calls wait until the end because a listener may cause pairs to be forgotten, which would
// invalidate the references and iteration used here.
void ContactTracker::Update(PhysicsCore& core) {
    Collect(core);
    for (std::uint64_t key : touched_) {
        Pair& pair = pairs_.at(key);
        const bool fresh = pair.fresh;
        pair.fresh = false;
        // A touched pair has at least one manifold, since collecting adds the key and the manifold
        // together.
        const btPersistentManifold& first = *pair.manifolds.front();
        const float limit = TouchLimit(pair.trigger);
        for (int i = 0; i < first.getNumContacts(); ++i) {
            const btManifoldPoint& point = first.getContactPoint(i);
            if (point.getDistance() > limit) continue;
            // Pairs are ordered by id and manifolds by Bullet, so which side is body 0 has to be
            // looked up.
            const bool aIsBody0 = ProxyOf(first.getBody0()) == pair.a;
            pair.colliderA = SideCollider(*pair.a, point, aIsBody0);
            pair.colliderB = SideCollider(*pair.b, point, !aIsBody0);
            break;
        }
        // A trigger that goes on overlapping queues nothing.
        if (fresh)
            Queue(pair.trigger ? Kind::TriggerEnter : Kind::Enter, pair);
        else if (!pair.trigger)
            Queue(Kind::Stay, pair);
    }
    // Keys are gathered first, as erasing inside the loop would invalidate its iterator.
    std::vector<std::uint64_t> ended;
    for (const auto& [key, pair] : pairs_)
        if (pair.seenInStep != step_) ended.push_back(key);
    std::sort(ended.begin(), ended.end());  // a hash map's order is no order to rely on
    for (std::uint64_t key : ended) {
        Pair& pair = pairs_.at(key);
        // These pointers date from an earlier step and Bullet may have released them since.
        // Clearing them also leaves an exit's points empty.
        pair.manifolds.clear();
        Queue(pair.trigger ? Kind::TriggerExit : Kind::Exit, pair);
        pairs_.erase(key);
    }
    Dispatch();
}

// With the pair gone from the map, the next update cannot find it as ended, so no exit is queued.
void ContactTracker::Forget(const PhysicsProxy& proxy) {
    std::erase_if(pairs_, [&](const auto& entry) { return entry.second.a == &proxy || entry.second.b == &proxy; });
}

void ContactTracker::Collect(PhysicsCore& core) {
    // Counting up first makes the first step 1, so a new pair, whose `seenInStep` is 0, is never
    // mistaken for one already seen.
    ++step_;
    touched_.clear();
    btDispatcher& dispatcher = *core.dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        PhysicsProxy* a = ProxyOf(manifold->getBody0());
        PhysicsProxy* b = ProxyOf(manifold->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->trigger || b->trigger;
        if (!Touches(*manifold, TouchLimit(trigger))) continue;
        if (a->id > b->id) std::swap(a, b);
        const std::uint64_t key = KeyOf(*a, *b);
        Pair& pair = pairs_[key];
        // One pair may own several manifolds. The first of the step resets the pair and lists its
        // key once; later ones are only appended.
        if (pair.seenInStep != step_) {
            pair.a = a;
            pair.b = b;
            pair.trigger = trigger;
            pair.seenInStep = step_;
            pair.manifolds.clear();
            touched_.push_back(key);
        }
        pair.manifolds.push_back(manifold);
    }
}

void ContactTracker::Queue(Kind kind, Pair& pair) {
    for (bool sideA : {true, false}) {
        if (pair.trigger)
            QueueTrigger(kind, pair, sideA);
        else
            QueueContact(kind, pair, sideA);
    }
}

void ContactTracker::QueueContact(Kind kind, Pair& pair, bool sideA) {
    const PhysicsProxy& self = sideA ? *pair.a : *pair.b;
    const PhysicsProxy& other = sideA ? *pair.b : *pair.a;
    // The entry may hold a previous step's contact, so every field is written again below. The
    // reference lasts only until the next entry is requested, which may move the vector.
    Pending& pending = QueueTrigger(kind, pair, sideA);
    Contact& contact = pending.contact;
    contact.thisCollider = pending.collider.Get();
    contact.otherCollider = pending.other.Get();
    contact.thisRigidbody = self.body;
    contact.otherRigidbody = other.body;
    contact.impulse = Vec3(0.f);
    contact.points.clear();
    for (const btPersistentManifold* manifold : pair.manifolds) {
        const bool selfIsBody0 = ProxyOf(manifold->getBody0()) == &self;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Bullet keeps points that have drifted slightly apart; those beyond the limit add
            // neither a point nor an impulse.
            if (point.getDistance() > CONTACT_DISTANCE) continue;
            // Bullet's normal points from body 1 towards body 0.
            const Vec3 normal = bullet::ToVec(point.m_normalWorldOnB) * (selfIsBody0 ? 1.f : -1.f);
            ContactPoint& out = contact.points.emplace_back();
            out.point = bullet::ToVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
            out.normal = normal;
            out.separation = point.getDistance();
            out.thisCollider = SideCollider(self, point, selfIsBody0);
            out.otherCollider = SideCollider(other, point, !selfIsBody0);
            // Summed along each point's own normal, so two points pushing up with 5 N·s each give
            // 10 upwards.
            contact.impulse += normal * point.getAppliedImpulse();
        }
    }
    // An exit has no points left, so the velocity is taken at this side's centre of mass, or at
    // the origin without a body.
    const Vec3 at = contact.points.empty() ? (self.body ? bullet::ToVec(StateOf(*self.body).body->getCenterOfMassPosition()) : Vec3(0.f))
                                           : contact.points.front().point;
    // Falling at 3 m/s onto a still floor gives 0 - (-3) = 3 upwards; dotted with the upward
    // normal, that is a closing speed of 3.
    contact.relativeVelocity = PointVelocity(other.body, at) - PointVelocity(self.body, at);
}

ContactTracker::Pending& ContactTracker::QueueTrigger(Kind kind, const Pair& pair, bool sideA) {
    const PhysicsProxy& self = sideA ? *pair.a : *pair.b;
    const PhysicsProxy& other = sideA ? *pair.b : *pair.a;
    Pending& pending = NextPending();
    pending.kind = kind;
    pending.body = self.body;
    pending.otherBody = other.body;
    pending.collider = sideA ? pair.colliderA : pair.colliderB;
    pending.other = sideA ? pair.colliderB : pair.colliderA;
    return pending;
}

// Grows only when every entry is in use, so old entries keep the memory of their point lists.
ContactTracker::Pending& ContactTracker::NextPending() {
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    return pending_[pendingCount_++];
}

void ContactTracker::Dispatch() {
    const std::size_t count = pendingCount_;
    pendingCount_ = 0;
    for (std::size_t i = 0; i < count; ++i) Deliver(pending_[i]);
}

void ContactTracker::Deliver(const Pending& pending) {
    const bool trigger = pending.kind == Kind::TriggerEnter || pending.kind == Kind::TriggerExit;
    Collider* other = pending.other.Get();
    // The trigger calls take a reference, so the event is dropped once the other collider is gone.
    if (trigger && !other) return;
    SceneObject* objects[2] = {};
    int count = 0;
    if (Rigidbody* body = pending.body.Get()) objects[count++] = &body->Owner();
    // The collider often sits on the body's own object; adding that object twice would call its
    // listeners twice.
    if (Collider* collider = pending.collider.Get(); collider && (count == 0 || &collider->Owner() != objects[0]))
        objects[count++] = &collider->Owner();
    for (int o = 0; o < count; ++o) {
        const auto& components = objects[o]->Components();
        // Indexing and reading the size anew each time keeps the loop valid if a listener adds a
        // component to this object.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i].get();
            // Checked right before each call, so a listener disabled by an earlier one is skipped.
            if (!ComponentCast<ContactListener>(component) || !component->IsActiveAndEnabled()) continue;
            switch (pending.kind) {
                case Kind::Enter:
                    CallListener(*component, "OnContactEnter", [&](ContactListener& l) { l.OnContactEnter(pending.contact); });
                    break;
                case Kind::Stay:
                    CallListener(*component, "OnContactStay", [&](ContactListener& l) { l.OnContactStay(pending.contact); });
                    break;
                case Kind::Exit:
                    CallListener(*component, "OnContactExit", [&](ContactListener& l) { l.OnContactExit(pending.contact); });
                    break;
                case Kind::TriggerEnter:
                    CallListener(*component, "OnTriggerEnter", [&](ContactListener& l) { l.OnTriggerEnter(*other); });
                    break;
                case Kind::TriggerExit:
                    CallListener(*component, "OnTriggerExit", [&](ContactListener& l) { l.OnTriggerExit(*other); });
                    break;
            }
        }
    }
}

}  // namespace platform
