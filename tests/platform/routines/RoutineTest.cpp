/*
 * Pins down when the scheduler steps a coroutine and what ends it. Run carries a routine to its
 * first wait before returning; after that, frames or physics steps resume it until it finishes,
 * throws, is killed or loses its owner. Most tests have routines write to the journal shared with
 * the stepped world, advance a few frames and compare the whole list, so both the order and the
 * frame of each step count. The last test drives a Scheduler by hand, without a world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "../scene/SceneTestSupport.h"
#include "platform/routines/Scheduler.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::ErrorCapture;
using testing::SteppedWorld;

class Routines : public ::testing::Test {
protected:
    // Must stay the first member, since the three references below are taken from it.
    SteppedWorld stepped;
    World& world = stepped.world;
    Scheduler& scheduler = world.GetScheduler();
    std::vector<std::string>& journal = stepped.journal;

    // Writes one line per step: Frames(2, "f") gives "f0" inside Run, "f1" a frame later and "f
    // done" the frame after that. The label is taken by value so that it lives in the coroutine's
    // own frame; a reference to a temporary would dangle after the first wait.
    Routine Frames(int count, std::string label) {
        for (int i = 0; i < count; ++i) {
            journal.push_back(label + std::to_string(i));
            co_await NextFrame();
        }
        journal.push_back(label + " done");
    }
};

TEST_F(Routines, TheFirstStepRunsInsideTheStartAndMayFinishThere) {
    auto quick = [this]() -> Routine {
        journal.push_back("ran");
        co_return;
    };
    // This routine has no wait, so it is over before Run returns and the handle already reads as
    // not running.
    RoutineHandle handle = scheduler.Run(quick());
    EXPECT_THAT(journal, ElementsAre("ran"));
    EXPECT_FALSE(handle.IsRunning());
    scheduler.Kill(handle);  // harmless
    EXPECT_EQ(scheduler.RunningCount(), 0u);

    RoutineHandle slow = scheduler.Run(Frames(2, "f"));
    EXPECT_TRUE(slow.IsRunning());
    EXPECT_THAT(journal, ElementsAre("ran", "f0"));
}

TEST_F(Routines, AtMostOneStepAFrameWhateverTheWait) {
    auto waits = [this]() -> Routine {
        journal.push_back("start");
        co_await NextFrame();
        journal.push_back("frame");
        // A wait that is already satisfied, like this one and the always-true condition below,
        // still costs a frame.
        co_await Seconds(0.0);
        journal.push_back("zero seconds");
        co_await Until([] { return true; });
        journal.push_back("until");
        co_await RealSeconds(0.0);
        journal.push_back("real");
    };
    // Started from inside a frame step: the scheduler's own pass of that frame must not step it again.
    struct Starter : Component {
        std::function<Routine()> make;
        RoutineHandle handle;
        void OnFrame() override {
            // The exchange empties `make`, so later frames start nothing. The function it returns
            // is a temporary that dies with this statement, while the routine lives on, which is
            // why the routine must not depend on that function's captures.
            if (make) handle = GetWorld().GetScheduler().Run(*this, std::exchange(make, nullptr)());
        }
    };
    auto& starter = world.CreateObject("S").AddComponent<Starter>();
    starter.make = [&] { return waits(); };  // a coroutine lambda's captures live in the lambda, which must outlive it
    for (int frame = 1; frame <= 5; ++frame) {
        stepped.Frames(1);
        // Exactly one line per frame: frame 1 leaves only "start", although the scheduler's own
        // pass still follows the start in that frame.
        EXPECT_EQ(journal.size(), static_cast<std::size_t>(frame)) << "frame " << frame;
    }
    EXPECT_THAT(journal, ElementsAre("start", "frame", "zero seconds", "until", "real"));
}

TEST_F(Routines, ScaledAndRealSecondsFollowTheirClocks) {
    auto timed = [this]() -> Routine {
        co_await Seconds(0.1);
        journal.push_back("scaled");
    };
    auto real = [this]() -> Routine {
        co_await RealSeconds(0.1);
        journal.push_back("real");
    };
    scheduler.Run(timed());
    scheduler.Run(real());
    world.SetTimeScale(0.f);
    // With the time scale at 0 these frames finish the real wait but add nothing to the scaled
    // one, which still needs its full 0.1 s afterwards: four running frames are too few, six are
    // enough.
    stepped.Frames(6);
    EXPECT_THAT(journal, ElementsAre("real"));
    world.SetTimeScale(1.f);
    stepped.Frames(4);
    EXPECT_THAT(journal, ElementsAre("real"));
    stepped.Frames(2);
    EXPECT_THAT(journal, ElementsAre("real", "scaled"));
}

TEST_F(Routines, PhysicsStepWaitsFollowPhysicsSteps) {
    int steps = 0;
    auto counter = [&]() -> Routine {
        for (;;) {
            co_await NextPhysicsStep();
            ++steps;
        }
    };
    // Run only takes the counter to its first wait, so `steps` is still 0 here and each physics
    // step adds one.
    scheduler.Run(counter());
    world.Step(0.05f);  // two steps due
    EXPECT_EQ(steps, 2);
    world.SetTimeScale(0.f);
    world.Step(0.05f);
    EXPECT_EQ(steps, 2);
}

TEST_F(Routines, ARoutineThatKillsItselfRunsOnToItsNextWait) {
    RoutineHandle handle;
    auto suicidal = [&]() -> Routine {
        // This first wait is needed: `handle` is assigned only when Run returns, so a Kill before
        // it would act on an empty handle.
        co_await NextFrame();
        scheduler.Kill(handle);
        // Still written, because a running coroutine cannot be stopped in the middle; the kill
        // takes effect at the next co_await.
        journal.push_back("after kill");
        co_await NextFrame();
        journal.push_back("never");
    };
    handle = scheduler.Run(suicidal());
    stepped.Frames(3);
    EXPECT_THAT(journal, ElementsAre("after kill"));
    EXPECT_FALSE(handle.IsRunning());
    // Killing a routine that is already gone does nothing.
    scheduler.Kill(handle);
}

TEST_F(Routines, NestedRoutinesRunToTheirEndFirstAndPassOnExceptions) {
    auto outer = [this]() -> Routine {
        journal.push_back("outer start");
        // The inner routine takes its first step at once, inside the outer one's step, and the
        // outer one resumes in the same frame in which the inner one ends.
        co_await Frames(2, "inner");
        journal.push_back("outer resumed");
        try {
            // The lambda is a temporary, but it lives until the whole co_await expression is done,
            // so its captured `this` stays valid while the inner routine waits.
            co_await [this]() -> Routine {
                co_await NextFrame();
                throw std::runtime_error("inner failed");
            }();
        } catch (const std::runtime_error& error) {
            journal.push_back(error.what());
        }
    };
    RoutineHandle handle = scheduler.Run(outer());
    EXPECT_THAT(journal, ElementsAre("outer start", "inner0"));
    stepped.Frames(1);
    EXPECT_THAT(journal, ElementsAre("outer start", "inner0", "inner1"));
    // One frame carries a whole chain: the inner loop ends, the outer routine resumes and then
    // starts the second inner routine, which stops at its own wait. Its exception therefore
    // arrives a frame later.
    stepped.Frames(1);
    EXPECT_THAT(journal, ElementsAre("outer start", "inner0", "inner1", "inner done", "outer resumed"));
    stepped.Frames(1);
    EXPECT_THAT(journal.back(), "inner failed");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, KillingANestedChainStopsEveryLevel) {
    auto outer = [this]() -> Routine {
        co_await Frames(5, "inner");
        journal.push_back("outer never resumes");
    };
    RoutineHandle handle = scheduler.Run(outer());
    stepped.Frames(1);
    // The handle names the outer routine, yet the inner one it is waiting for must stop too, so no
    // "inner2" follows.
    scheduler.Kill(handle);
    stepped.Frames(6);
    EXPECT_THAT(journal, ElementsAre("inner0", "inner1"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    ErrorCapture capture;
    auto faulty = [this]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("gearbox");
    };
    RoutineHandle bad = scheduler.Run(faulty());
    RoutineHandle good = scheduler.Run(Frames(3, "g"));
    // The faulty routine throws in the first of these frames. The good one has written "g0" to
    // "g2" by the end of the second and needs one more frame to finish.
    stepped.Frames(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_THAT(capture.errors[0], ::testing::HasSubstr("gearbox"));

    scheduler.Run(Frames(1, "u")),
        scheduler.Run([]() -> Routine { co_await Until([]() -> bool { throw std::runtime_error("bad condition"); }); }());
    stepped.Frames(2);
    // A condition that throws while being polled is logged just like an exception from a routine's
    // body.
    EXPECT_EQ(capture.errors.size(), 2u);
    // "g done" falls in the same frame, so "u done" being last also shows that routines are
    // stepped in the order they were started.
    EXPECT_EQ(journal.back(), "u done");
}

TEST_F(Routines, SchedulerRoutinesOutliveLoadsAndHidingButNotTheirOwner) {
    world.RegisterScene("Track", 1, [](World&, Scene&) {});
    auto& owner = world.CreateObject("Owner");
    owner.KeepAcrossLoads();
    auto& doomed = world.CreateObject("Doomed");
    // Passing an object ties the routine to that object's life, not to its active state: `owner`
    // is switched off below and its routine goes on.
    RoutineHandle kept = scheduler.Run(owner, Frames(100, "k"));
    RoutineHandle lost = scheduler.Run(doomed, Frames(100, "l"));
    owner.SetActive(false);
    world.LoadScene("Track");
    stepped.Frames(3);
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_FALSE(lost.IsRunning());
    // "l0" comes from Run and "l1" from the first of the three frames, so the load takes effect
    // only after the routines of that frame have been stepped.
    EXPECT_THAT(testing::Only(journal, "l"), ElementsAre("l0", "l1")) << "never stepped after its owner went";
}

struct Blinker : Component {
    int blinks = 0;
    RoutineHandle handle;
    Routine Blink() {
        for (;;) {
            ++blinks;
            co_await NextFrame();
        }
    }
    // Runs on each enabling and overwrites `handle`, so a caller who wants to follow one
    // particular routine has to copy the handle first.
    void OnEnable() override { handle = StartRoutine(Blink()); }
};

TEST_F(Routines, ComponentRoutinesStopWhenTheComponentIsDisabledOrDestroyed) {
    auto& object = world.CreateObject("Lamp");
    auto& blinker = object.AddComponent<Blinker>();
    stepped.Frames(2);
    // One blink when the component is added, since that enables it and starts the routine, and one
    // for each of the two frames.
    EXPECT_EQ(blinker.blinks, 3);
    object.SetActive(false);
    // No frame has passed since SetActive, so disabling ends the routine at once.
    EXPECT_FALSE(blinker.handle.IsRunning());
    stepped.Frames(2);
    EXPECT_EQ(blinker.blinks, 3);

    object.SetActive(true);  // a fresh routine from OnEnable
    // A copy, because the blinker and its own handle are gone after the Destroy below.
    RoutineHandle second = blinker.handle;
    EXPECT_TRUE(second.IsRunning());
    world.Destroy(object);
    stepped.Frames(1);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveComponentIsRefused) {
    auto& object = world.CreateObject("Off");
    auto& blinker = object.AddComponent<Blinker>();
    object.SetActive(false);
    // The echo setting is static and would carry over into later tests, so it is switched back on
    // after the check.
    Log::SetEcho(false);
    EXPECT_FALSE(blinker.StartRoutine(blinker.Blink()).IsRunning());
    Log::SetEcho(true);
}

TEST_F(Routines, CallDelayedWaitsScaledTimeAndSkipsAGoneOwner) {
    auto& alive = world.CreateObject("Alive");
    auto& gone = world.CreateObject("Gone");
    int calls = 0;
    scheduler.CallDelayed(alive, 0.05, [&] { ++calls; });
    // Adding 100 makes a wrong call easy to tell apart: if this one ran as well, `calls` would be
    // 101.
    scheduler.CallDelayed(gone, 0.05, [&] { calls += 100; });
    world.Destroy(gone);
    stepped.Frames(2);
    EXPECT_EQ(calls, 0);
    stepped.Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, QuitStopsEveryRoutine) {
    scheduler.Run(Frames(100, "x"));
    world.Quit();
    // Checked without stepping a frame: a quit asked for between frames takes effect straight
    // away.
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST(StandaloneScheduler, CountsTimeFromTheFramesItIsGiven) {
    Scheduler scheduler;
    std::vector<std::string> journal;
    auto timed = [&]() -> Routine {
        co_await Seconds(0.5);
        journal.push_back("half a second");
        co_await NextPhysicsStep();
        journal.push_back("physics");
    };
    scheduler.Run(timed());
    Time time;
    for (int frame = 1; frame <= 5; ++frame) {
        time.frameCount = static_cast<std::uint64_t>(frame);
        // Time reaches 0.4 in frame 2 and 0.6 in frame 3, so the half second is over in frame 3.
        // Frames 4 and 5 then add nothing, because frames do not satisfy a wait for a physics
        // step.
        time.time = 0.2 * frame;
        scheduler.OnFrame(time);
        EXPECT_EQ(journal.size(), frame < 3 ? 0u : 1u) << "frame " << frame;
    }
    time.physicsStepCount = 1;
    time.inPhysicsStep = true;
    scheduler.OnPhysicsStep(time);
    EXPECT_THAT(journal, ElementsAre("half a second", "physics"));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

}  // namespace
}  // namespace platform
