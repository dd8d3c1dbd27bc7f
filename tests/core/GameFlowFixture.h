#pragma once

// The game's own scenes on a stepped clock, over a temporary data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "GameStorageFixture.h"
#include "content/GameScenes.h"
#include "core/ApplicationManager.h"
#include "core/DeviceFronts.h"
#include "core/RecordingAnalyticsService.h"
#include "platform/scene/World.h"

class GameFlowFixture : public GameStorageFixture {
protected:
    static constexpr float FRAME = 0.02f;  ///< s a frame

    GameFlowFixture() { RegisterGameScenes(World()); }

    /// Loads the persistent scene of managers and menus and runs its first frame.
    ApplicationManager& Boot() {
        World().LoadScene("Bootstrap");
        Run(2 * FRAME, FRAME);
        ApplicationManager* application = ApplicationManager::Instance();
        EXPECT_NE(application, nullptr);
        return *application;
    }

    /// Steps frames until `done` holds; false when `limit` s pass first.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (float passed = 0.f; passed <= limit; passed += FRAME) {
            if (done()) return true;
            Run(FRAME, FRAME);
        }
        return done();
    }

    std::string ActiveScene() { return World().ActiveScene() ? World().ActiveScene()->Name() : std::string(); }

    const std::deque<RecordingAnalyticsService::Call>& AnalyticsCalls() {
        return static_cast<RecordingAnalyticsService&>(World().GetService<DeviceFronts>().Analytics()).Calls();
    }
    int CountEvents(const std::string& name) {
        const auto& calls = AnalyticsCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.eventName == name; }));
    }
};
