#include <gtest/gtest.h>

#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

struct Probe : Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

TEST(Lifecycle, SmokeFrameRuns) {
    World world([] { return 0.0; });
    auto& object = world.CreateObject("A");
    auto& probe = object.AddComponent<Probe>();
    world.Step(0.02f);
    EXPECT_EQ(probe.frames, 1);
}

}  // namespace
}  // namespace platform
