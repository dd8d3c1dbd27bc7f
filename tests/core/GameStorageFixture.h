#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../platform/scene/SceneTestSupport.h"
#include "../platform/storage/TemporaryFolder.h"
#include "core/GameStorage.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"

/// A world on a stepped clock whose game storage lives in a temporary folder that
/// outlives restarts of the world, with every log line kept.
class GameStorageFixture : public ::testing::Test {
protected:
    GameStorageFixture() {
        platform::Log::SetEcho(false);
        listener_ = platform::Log::AddListener([this](const platform::LogMessage& message) { log.push_back(message); });
        Start();
    }
    ~GameStorageFixture() override {
        stepped_.reset();
        platform::Log::RemoveListener(listener_);
        platform::Log::SetEcho(true);
    }

    platform::World& World() { return stepped_->world; }
    GameStorage& Storage() { return World().GetService<GameStorage>(); }

    void Start() {
        stepped_ = std::make_unique<platform::testing::SteppedWorld>();
        std::string error;
        auto data = platform::DataFolder::Open(folder.Path(), error);
        ASSERT_TRUE(data) << error;
        ASSERT_TRUE(Storage().Open(*data, error)) << error;
    }
    /// Quits the world, as closing the game does, and starts a new one on the same folder.
    void Restart() {
        World().Quit();
        stepped_.reset();
        Start();
    }
    /// Steps frames of `frameSeconds` until `seconds` of game time have passed.
    void Run(float seconds, float frameSeconds = 0.02f) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
        stepped_->Frames(frames, frameSeconds);
    }

    int CountLines(const std::string& part) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const auto& line) { return line.text.find(part) != std::string::npos; }));
    }
    bool AnyLineHas(const std::string& part) const { return CountLines(part) > 0; }
    /// Entries of the data folder that hold a kept-aside copy of `fileName`.
    int DamagedCopiesOf(const std::string& fileName) const {
        const auto names = folder.Names();
        return static_cast<int>(
            std::count_if(names.begin(), names.end(), [&](const std::string& name) { return name.starts_with(fileName + ".damaged-"); }));
    }

    platform::testing::TemporaryFolder folder;
    std::vector<platform::LogMessage> log;

private:
    std::unique_ptr<platform::testing::SteppedWorld> stepped_;
    platform::Log::ListenerId listener_ = 0;
};
