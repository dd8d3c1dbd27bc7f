/*
 * Checks how a World turns frame lengths into game time and fixed physics steps of 0.02 seconds.
 * Most tests hand the length to Step directly, and one lets the world read the injected clock.
 * Further tests cover the events around a physics step, the current world and the random source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/math/Random.h"

namespace platform {
namespace {

using testing::SteppedWorld;

/// Counts steps and remembers the frame time it saw.
struct Meter : Component {
    int physicsSteps = 0;
    int frames = 0;
    // Starts at a value no frame can have, so that a delta of 0 shows a frame really ran.
    float lastDelta = -1.f;
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnFrame() override {
        ++frames;
        lastDelta = GetWorld().GetTime().deltaTime;
    }
};

TEST(Time, PhysicsStepsComeFromAnAccumulatorAndOneFrameIsCapped) {
    struct Case {
        float frameSeconds;
        int frames;
        int expectedSteps;
        float expectedDelta;
    };
    // Sixty frames of 1/60 make one second, hence 50 steps. In the last case ten steps cover 0.2
    // seconds of game time, although the frames add up to 2.
    const Case cases[] = {
        {0.02f, 10, 10, 0.02f},
        {1.f / 60.f, 60, 50, 1.f / 60.f},  // rounding must not lose a step
        {0.01f, 10, 5, 0.01f},
        {0.5f, 4, 10, Time::MAX_FRAME_TIME},  // a long frame advances game time by the cap only
    };
    for (const Case& c : cases) {
        // A new world for each case, so that no leftover time carries over into the next.
        SteppedWorld stepped;
        auto& meter = stepped.world.CreateObject("M").AddComponent<Meter>();
        stepped.Frames(c.frames, c.frameSeconds);
        EXPECT_EQ(meter.physicsSteps, c.expectedSteps) << c.frameSeconds;
        EXPECT_FLOAT_EQ(meter.lastDelta, c.expectedDelta) << c.frameSeconds;
        EXPECT_EQ(meter.frames, c.frames);
    }
}

TEST(Time, AtTimeScaleZeroFramesGoOnWithoutGameTimeOrPhysics) {
    SteppedWorld stepped;
    auto& meter = stepped.world.CreateObject("M").AddComponent<Meter>();
    stepped.world.SetTimeScale(0.f);
    stepped.Frames(10);
    const Time& time = stepped.world.GetTime();
    EXPECT_EQ(meter.frames, 10);
    EXPECT_EQ(meter.physicsSteps, 0);
    EXPECT_EQ(meter.lastDelta, 0.f);
    EXPECT_EQ(time.time, 0.0);
    // Unscaled time ignores the scale: ten frames of 0.02 make 0.2.
    EXPECT_NEAR(time.unscaledTime, 0.2, 1e-6);
    EXPECT_EQ(time.frameCount, 10u);
}

TEST(Time, PhysicsAlphaIsTheShareOfTheNextStepAlreadyElapsed) {
    SteppedWorld stepped;
    stepped.world.Step(0.03f);
    // After one step of 0.02 the remaining 0.01 is half of the next one.
    EXPECT_NEAR(stepped.world.GetTime().physicsAlpha, 0.5f, 1e-4f);
    EXPECT_NEAR(stepped.world.GetTime().physicsTime, 0.02, 1e-6);
    EXPECT_FALSE(stepped.world.GetTime().inPhysicsStep);
}

TEST(Time, EventsOfAPhysicsStepRunAroundTheComponentsSteps) {
    SteppedWorld stepped;
    auto& journal = stepped.journal;
    stepped.world.CreateObject("Car").AddComponent<testing::Recorder>(journal, "car");
    stepped.world.beforePhysicsStep.Add([&](float dt) {
        EXPECT_EQ(dt, Time::PHYSICS_STEP);
        journal.push_back("before");
    });
    stepped.world.physicsSimulate.Add([&](float) { journal.push_back("simulate"); });
    stepped.world.frameEnded.Add([&] { journal.push_back("ended"); });
    journal.clear();
    stepped.world.Step(0.02f);
    // The simulation follows the components' physics steps, so it works with what they have just
    // set.
    EXPECT_THAT(journal, ::testing::ElementsAre("car:first", "before", "car:physics", "simulate", "car:frame", "car:late", "ended"));
}

TEST(Time, AStepReadsTheInjectedClockAndMakesItsWorldCurrent) {
    SteppedWorld first;
    SteppedWorld second;
    // Moved after the world was built at 0, so the step without an argument measures 0.04 from the
    // clock.
    second.now = 0.04;
    second.world.Step();
    EXPECT_EQ(World::Current(), &second.world);
    EXPECT_NEAR(second.world.GetTime().unscaledDeltaTime, 0.04f, 1e-6f);
    first.world.Step();
    EXPECT_EQ(World::Current(), &first.world);
    // This clock has not moved since construction, so the frame has no length.
    EXPECT_EQ(first.world.GetTime().unscaledDeltaTime, 0.f);
}

TEST(Time, TheWorldsRandomSourceIsSeededAndReseedable) {
    SteppedWorld a;
    SteppedWorld b;
    // Equal draws from so wide a range point to the same starting seed and not to chance.
    EXPECT_EQ(a.world.GetRandom().Range(0, 1'000'000), b.world.GetRandom().Range(0, 1'000'000));
    a.world.GetRandom().Seed(7);
    b.world.GetRandom().Seed(7);
    EXPECT_EQ(a.world.GetRandom().Value(), b.world.GetRandom().Value());
    EXPECT_EQ(a.world.TargetFrameRate(), 60);
}

}  // namespace
}  // namespace platform
