#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Collider;
class Rigidbody;

/// One point where two colliders touch, seen from one of them ("this").
struct ContactPoint {
    Vec3 point{0.f};         ///< m, world: midway between the two surfaces
    Vec3 normal{0.f};        ///< world unit vector from the other collider towards this one
    float separation = 0.f;  ///< m between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Two bodies or colliders touching, seen from one side ("this"). Pointers
/// stay valid for the call that receives the contact only.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody* thisRigidbody = nullptr;
    Rigidbody* otherRigidbody = nullptr;  ///< null for a collider that has no body
    /// m/s, world: the other side's velocity minus this one's at the first
    /// point, as they were before the step resolved the contact. Its dot with
    /// a point's normal is the closing speed.
    Vec3 relativeVelocity{0.f};
    Vec3 impulse{0.f};                 ///< N·s, world: the step's normal impulse on this side
    std::vector<ContactPoint> points;  ///< empty on exit
};

/// Hears of contacts and trigger overlaps. A component that also derives from
/// this is told of those of the colliders on its object and, when its object
/// has a `Rigidbody`, of every collider of that body. A contact enters on the
/// first step the two touch, stays on every later step and exits on the first
/// step they no longer do. A trigger is entered by a collider that overlaps it
/// and exited when the overlap ends. A collider that leaves the simulation
/// (disabled or destroyed) ends its contacts without an exit. Listeners that
/// are not active and enabled are skipped; an exception thrown by one is logged.
class ContactListener {
public:
    virtual void OnContactEnter(const Contact& contact) { (void)contact; }
    virtual void OnContactStay(const Contact& contact) { (void)contact; }
    virtual void OnContactExit(const Contact& contact) { (void)contact; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

protected:
    ~ContactListener() = default;
};

}  // namespace platform
