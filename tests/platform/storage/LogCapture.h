/*
 * Registers a log listener on construction, keeps the messages it receives, and unregisters on
 * destruction, so a test can count or search what was logged in between.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace platform::testing {

/// Collects every message logged while it lives.
class LogCapture {
public:
    LogCapture() : id_(Log::AddListener([this](const LogMessage& message) { messages_.push_back(message); })) {}
    ~LogCapture() { Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogMessage>& Messages() const { return messages_; }

    int Count(LogLevel level) const {
        int count = 0;
        for (const auto& message : messages_) count += message.level == level ? 1 : 0;
        return count;
    }

    bool Mentions(const std::string& text) const {
        for (const auto& message : messages_) {
            // Stack traces are searched too, so a secret that leaks there is also found.
            if (message.text.find(text) != std::string::npos || message.stackTrace.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    // Declared before id_ so that the list exists when the listener is registered.
    std::vector<LogMessage> messages_;
    Log::ListenerId id_;
};

}  // namespace platform::testing
