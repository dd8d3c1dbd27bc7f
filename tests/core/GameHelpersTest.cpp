/*
 * Checks the list helpers and the routine helper against results worked out separately. A shuffle
 * is replayed by hand with a second generator of the same seed, and a running routine is killed
 * between two steps of a world to see that its counter stands still.
 */
#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/MyExtensions.h"
#include "core/util/TimingHelpers.h"
#include "platform/math/Random.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"

namespace {

// Never ends by itself, so once the count stops, the routine must have been stopped from outside.
// It keeps a reference to `frames`, so the counter has to outlive the routine.
platform::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await platform::NextFrame();
    }
}

}  // namespace

TEST(MyExtensions, ShuffleSwapsEachPositionWithAnyDrawnPosition) {
    std::vector<int> list(8);
    std::iota(list.begin(), list.end(), 0);
    platform::Random random(99);
    MyExtensions::Shuffle(list, random);

    // The same draws, one per position over the whole list, applied by hand.
    std::vector<int> expected(8);
    std::iota(expected.begin(), expected.end(), 0);
    platform::Random twin(99);
    for (int i = 0; i < 8; ++i) std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(twin.Range(0, 8))]);
    EXPECT_EQ(list, expected);
    // An extra draw inside Shuffle would leave `random` a step ahead of `twin`, and their next
    // values would almost surely differ.
    EXPECT_EQ(random.Range(0, 1000), twin.Range(0, 1000)) << "exactly one draw per position";

    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::vector<int> empty;
    MyExtensions::Shuffle(empty, random);
    EXPECT_TRUE(empty.empty());
}

TEST(MyExtensions, SwapExchangesTwoElements) {
    std::vector<std::string> names{"a", "b", "c"};
    MyExtensions::Swap(names, 0, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    MyExtensions::Swap(names, 1, 1);
    EXPECT_EQ(names[1], "b");
}

TEST(TimingHelpers, KillsARunningRoutineAndClearsItsHandle) {
    platform::World world;
    int frames = 0;
    platform::RoutineHandle handle = world.GetScheduler().Run(CountFrames(frames));
    world.Step(0.02f);
    // Read after a step instead of assumed to be 1, so the test does not depend on whether Run
    // already counts a frame.
    const int before = frames;
    ASSERT_TRUE(handle.IsRunning());
    TimingHelpers::CleanlyKillCoroutine(handle);
    EXPECT_TRUE(handle.Empty());
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(frames, before);

    platform::RoutineHandle empty;
    TimingHelpers::CleanlyKillCoroutine(empty);
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}
