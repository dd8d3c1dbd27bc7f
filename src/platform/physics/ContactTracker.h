#pragma once

// Turns the contact manifolds of each step into enter, stay and exit calls.
// For this module's .cpp files only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/Object.h"
#include "platform/physics/ContactListener.h"

class btPersistentManifold;

namespace platform {

struct PhysicsCore;
struct PhysicsProxy;

class ContactTracker {
public:
    /// Reads the step's manifolds and tells listeners what began, went on and ended.
    void Update(PhysicsCore& core);
    /// Drops every pair that involves `proxy`, silently: it left the simulation.
    void Forget(const PhysicsProxy& proxy);

private:
    enum class Kind { Enter, Stay, Exit, TriggerEnter, TriggerExit };

    struct Pair {
        PhysicsProxy* a = nullptr;
        PhysicsProxy* b = nullptr;
        bool trigger = false;
        bool fresh = true;           ///< not yet entered
        Handle<Collider> colliderA;  ///< the side's collider at the first touching point
        Handle<Collider> colliderB;
        std::uint64_t seenInStep = 0;
        std::vector<const btPersistentManifold*> manifolds;  ///< this step's, touching
    };

    /// One call to make, for one side of a pair.
    struct Pending {
        Kind kind = Kind::Enter;
        Handle<Rigidbody> body;
        Handle<Collider> collider;
        Handle<Collider> other;
        Handle<Rigidbody> otherBody;
        Contact contact;
    };

    void Collect(PhysicsCore& core);
    void Queue(Kind kind, Pair& pair);
    void QueueContact(Kind kind, Pair& pair, bool sideA);
    /// Queues one side of a pair with the fields that contacts and triggers share.
    Pending& QueueTrigger(Kind kind, const Pair& pair, bool sideA);
    Pending& NextPending();
    void Dispatch();
    static void Deliver(const Pending& pending);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<std::uint64_t> touched_;  ///< keys seen this step, in manifold order
    std::vector<Pending> pending_;        ///< reused from step to step
    std::size_t pendingCount_ = 0;
    std::uint64_t step_ = 0;
};

}  // namespace platform
