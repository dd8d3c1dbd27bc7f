#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"
#include "platform/routines/Routine.h"

namespace platform {

/// The running state of one started routine, shared by its runner and the
/// handles given out. Private to the routine runners.
struct RoutineState {
    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() {
        if (root) root.destroy();
    }

    Routine::Handle root;  ///< outermost coroutine frame, owned here
    const Object* owner = nullptr;
    std::shared_ptr<const Lifetime> ownerLifetime;  ///< null for a routine with no owner
    bool running = true;
    bool inStep = false;                                ///< a step of this routine is on the call stack
    double deadline = 0.0;                              ///< s of game or real time at which a timed wait ends
    std::uint64_t lastFrameStep = ~std::uint64_t{0};    ///< frame of the last step outside a physics step
    std::uint64_t lastPhysicsStep = ~std::uint64_t{0};  ///< physics step of the last step inside one
};

}  // namespace platform
