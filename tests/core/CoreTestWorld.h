#pragma once

// A world on a clock that only the test moves, with the game's data in a fresh
// temporary folder.

#include <gtest/gtest.h>

#include <string>

#include "core/PersistentData.h"
#include "core/log/VOQDebug.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TemporaryFolder.h"

namespace core_testing {

class CoreTestWorld {
public:
    static constexpr float FRAME = 0.05f;  ///< s a frame; the most game time one frame may take

    CoreTestWorld() {
        platform::Log::SetEcho(false);
        ClearLogQueue();
        std::string error;
        const auto opened = platform::DataFolder::Open(folder.Path(), error);
        EXPECT_TRUE(opened) << error;
        if (opened) world.GetService<PersistentData>().Open(*opened);
    }
    ~CoreTestWorld() {
        world.Quit();
        ClearLogQueue();
        platform::Log::SetEcho(true);
    }

    /// Empties the global queue of captured lines and restores its limit.
    static void ClearLogQueue() {
        VOQ::Log::VOQDebug::SetLimit(0);
        VOQ::Log::VOQDebug::AppendLogEntry("");
        VOQ::Log::VOQDebug::SetLimit(VOQ::Log::VOQDebug::LOG_ENTRIES_MOBILE_PLATFORM_DEFAULT_LIMIT);
    }

    void StepFrame() {
        now += FRAME;
        world.Step(FRAME);
    }
    /// Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds) {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += FRAME) StepFrame();
    }

    platform::testing::TemporaryFolder folder;
    double now = 0.0;
    platform::World world{[this] { return now; }};
};

}  // namespace core_testing
