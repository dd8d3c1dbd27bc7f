#pragma once

namespace platform {
class RoutineHandle;
class Scheduler;
}  // namespace platform

class TimingHelpers {
public:
    /// Stops the routine behind `coroutine` on the running world's scheduler and clears
    /// the handle. An empty handle is left alone.
    static void CleanlyKillCoroutine(platform::RoutineHandle& coroutine);
    static void CleanlyKillCoroutine(platform::Scheduler& scheduler, platform::RoutineHandle& coroutine);
};
