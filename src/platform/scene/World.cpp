/*
 * Runs the game loop of a world and governs its start and end. Step advances time, runs the
 * physics steps that have come due, then first frames, frame steps, routines and late frame steps,
 * and last the end-of-frame work. WorldCore makes the component calls and holds the accumulator
 * and the stepping flag that the loop relies on. A quit asked for inside a frame waits until that
 * frame has ended, and the destructor quits first, so that objects go before services.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/math/Random.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/WorldCore.h"

namespace platform {
namespace {

// One per thread: the first world made on a thread holds it until another one steps there.
thread_local World* current = nullptr;

RealClock SteadyClock() {
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

}  // namespace

World::World(RealClock clock)
    : impl_(std::make_unique<WorldCore>(*this, clock ? std::move(clock) : SteadyClock())),
      persistentOwner_(std::make_unique<Scene>(*this, "KeptAcrossLoads", -1)),
      persistent_(persistentOwner_.get()),
      scheduler_(std::make_unique<Scheduler>(time_)),
      random_(std::make_unique<Random>(1)) {
    persistent_->loaded_ = true;
    // Until a scene is loaded, objects go to an empty one of their own.
    auto first = std::make_unique<Scene>(*this, "Untitled", -1);
    first->loaded_ = true;
    active_ = first.get();
    impl_->scenes.push_back(std::move(first));
    if (!current) current = this;
}

World::~World() {
    Quit();
    // Objects made after an earlier quit still get their destruction steps.
    for (Scene* scene : impl_->AllScenes()) impl_->UnloadScene(*scene);
    scheduler_->KillEverything();
    // Emptied before the services themselves go, so FindService returns null during their
    // destruction instead of a dangling pointer.
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    if (current == this) current = nullptr;
}

std::size_t World::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World* World::Current() {
    return current;
}

void World::SetTimeScale(float scale) {
    // NaN and infinity leave the scale as it was; a negative scale becomes 0, which stops game
    // time and physics while unscaled time runs on.
    if (std::isfinite(scale)) time_.timeScale = std::max(scale, 0.f);
}

void World::Step() {
    const double now = impl_->clock();
    const double elapsed = now - impl_->lastClock;
    impl_->lastClock = now;
    Step(static_cast<float>(elapsed));
}

void World::Step(float realSeconds) {
    WorldCore& core = *impl_;
    if (core.stepping) {
        Log::Error("A frame cannot be stepped from inside another frame");
        return;
    }
    current = this;
    core.stepping = true;
    AdvanceTime(realSeconds);
    if (core.building == 0 && (!core.build.objects.empty() || !core.build.components.empty())) core.FlushBuild();
    RunPhysicsSteps();  // first frames of newly enabled components run ahead of each step
    core.RunFirstFrames();
    core.Dispatch(Phase::Frame, &Component::OnFrame, "OnFrame");
    scheduler_->OnFrame(time_);
    core.Dispatch(Phase::LateFrame, &Component::OnLateFrame, "OnLateFrame");
    WorldCore::Guard("A handler of frameEnded", [&] { frameEnded.Raise(); });
    core.EndOfFrame();
    core.stepping = false;
    // Comes after EndOfFrame, so that no step is still under way when every scene is unloaded.
    if (core.quitDeferred) QuitNow();
}

void World::AdvanceTime(float realSeconds) {
    const float real = std::isfinite(realSeconds) ? std::clamp(realSeconds, 0.f, Time::MAX_REAL_FRAME_TIME) : 0.f;
    // The clamp above bounds real time; this one keeps a large time scale from stretching the
    // frame past MAX_FRAME_TIME. Time cut off is not made up later.
    const float delta = std::min(real * time_.timeScale, Time::MAX_FRAME_TIME);
    ++time_.frameCount;
    time_.unscaledDeltaTime = real;
    time_.unscaledTime += real;
    time_.deltaTime = delta;
    time_.time += delta;
    impl_->accumulator += delta;
}

// Steps whose time has come run before the frame, so that the frame sees the
// poses they produce; the rest of the accumulated time sets the interpolation.
void World::RunPhysicsSteps() {
    WorldCore& core = *impl_;
    constexpr double STEP = Time::PHYSICS_STEP;
    constexpr double TOLERANCE = 1e-7;  // 1/60 s frames must not lose a step to rounding
    const float frameDelta = time_.deltaTime;
    while (core.accumulator + TOLERANCE >= STEP) {
        core.RunFirstFrames();  // for components enabled by an earlier step of this frame
        // With 2.5 steps accumulated, the loop runs twice and leaves 0.5, which becomes
        // physicsAlpha. A step let in by the tolerance would leave a tiny negative rest, so that
        // is raised to 0.
        core.accumulator = std::max(core.accumulator - STEP, 0.0);
        ++time_.physicsStepCount;
        time_.physicsTime += STEP;
        time_.inPhysicsStep = true;
        // Code that reads deltaTime during the step sees the fixed step; the frame's own value is
        // back before the next round's first frames run.
        time_.deltaTime = Time::PHYSICS_STEP;
        WorldCore::Guard("A handler of beforePhysicsStep", [&] { beforePhysicsStep.Raise(Time::PHYSICS_STEP); });
        core.Dispatch(Phase::PhysicsStep, &Component::OnPhysicsStep, "OnPhysicsStep");
        WorldCore::Guard("A handler of physicsSimulate", [&] { physicsSimulate.Raise(Time::PHYSICS_STEP); });
        scheduler_->OnPhysicsStep(time_);
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
    }
    time_.physicsAlpha = static_cast<float>(std::clamp(core.accumulator / STEP, 0.0, 1.0));
}

void World::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    impl_->NotifyAll([paused](Component& component) { component.OnApplicationPause(paused); }, "OnApplicationPause");
}

void World::Quit() {
    quitRequested_ = true;
    if (quitDone_) return;
    if (impl_->stepping) {
        impl_->quitDeferred = true;
        return;
    }
    QuitNow();
}

void World::QuitNow() {
    if (quitDone_) return;
    // Set before OnApplicationQuit is sent, so a handler that calls Quit again returns at once.
    quitDone_ = true;
    quitRequested_ = true;
    WorldCore& core = *impl_;
    core.quitDeferred = false;
    core.NotifyAll([](Component& component) { component.OnApplicationQuit(); }, "OnApplicationQuit");
    core.pendingLoad.reset();
    // Callers may still hold these loads, so each is marked cancelled and not just dropped.
    for (auto& load : std::exchange(core.asyncLoads, {})) load->cancelled_ = true;
    core.delayed.clear();
    for (Scene* scene : core.AllScenes()) core.UnloadScene(*scene);
    scheduler_->KillEverything();
}

}  // namespace platform
