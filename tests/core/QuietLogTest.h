/*
 * Collects the log messages that arrive during a test and keeps the echo off meanwhile. A subclass
 * that overrides SetUp or TearDown must call these versions, since the listener refers to the
 * fixture and must be removed before it dies.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Log.h"

/// A test that keeps what reaches the platform's log instead of printing it.
class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        listener_ = platform::Log::AddListener([this](const platform::LogMessage& message) { logged.push_back(message); });
    }
    void TearDown() override {
        platform::Log::RemoveListener(listener_);
        platform::Log::SetEcho(true);
    }

    // The level must match exactly, while part may stand anywhere in the text.
    bool Logged(platform::LogLevel level, const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const auto& m) { return m.level == level && m.text.find(part) != std::string::npos; });
    }

    std::vector<platform::LogMessage> logged;

private:
    platform::Log::ListenerId listener_ = 0;
};
