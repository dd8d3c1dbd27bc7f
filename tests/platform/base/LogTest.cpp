/*
 * Checks that log messages reach every registered listener, including when listeners remove
 * themselves, log again or come and go on other threads. Listeners are global to the process, so
 * the fixture records each id it hands out and removes them all after the test. Console echo is
 * off while a test runs.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using platform::Log;
using platform::LogLevel;
using platform::LogMessage;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        // May include an id that a listener has already removed itself, so removing one twice has
        // to be harmless.
        for (auto id : ids_) Log::RemoveListener(id);
        Log::SetEcho(true);
    }
    Log::ListenerId Listen(std::function<void(const LogMessage&)> listener) {
        ids_.push_back(Log::AddListener(std::move(listener)));
        return ids_.back();
    }

private:
    std::vector<Log::ListenerId> ids_;
};

}  // namespace

TEST_F(LogTest, ListenersGetEveryMessageAndErrorsCarryATrace) {
    std::vector<LogMessage> received;
    Listen([&](const LogMessage& message) { received.push_back(message); });
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    Log::Write(LogLevel::Exception, "thrown");
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].text, "hello");
    EXPECT_EQ(received[0].level, LogLevel::Info);
    EXPECT_TRUE(received[0].stackTrace.empty());
    EXPECT_EQ(received[1].level, LogLevel::Warning);
    EXPECT_FALSE(received[2].stackTrace.empty());
    EXPECT_FALSE(received[3].stackTrace.empty());
}

TEST_F(LogTest, RemovedListenersHearNothingAndMayRemoveThemselves) {
    int calls = 0;
    // Declared before the listener, which captures it by reference and reads it only once a
    // message arrives, after the assignment.
    Log::ListenerId self = 0;
    self = Listen([&](const LogMessage&) {
        ++calls;
        Log::RemoveListener(self);
    });
    int other = 0;
    Listen([&](const LogMessage&) { ++other; });
    Log::Info("one");
    Log::Info("two");
    // The listener removed itself during the first message without costing the other listener
    // either of the two.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 2);
}

TEST_F(LogTest, ListenersMayLogFromInsideAListener) {
    std::vector<std::string> texts;
    Listen([&](const LogMessage& message) {
        texts.push_back(message.text);
        // The test on the text ends the recursion. The inner call arrives while the outer message
        // is still being delivered, so holding an ordinary mutex during delivery would lock up
        // here.
        if (message.text == "outer") Log::Info("inner");
    });
    Log::Info("outer");
    EXPECT_EQ(texts, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(LogTest, ManyThreadsLogWhileListenersComeAndGo) {
    // Atomic because the listener can run on several writer threads at once.
    std::atomic<int> counted{0};
    Listen([&](const LogMessage&) { ++counted; });
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop) {
            const auto id = Log::AddListener([](const LogMessage&) {});
            Log::RemoveListener(id);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 500; ++i) Log::Info("message");
        });
    // The writers finish first, so listeners keep being added and removed for as long as messages
    // are logged.
    for (auto& writer : writers) writer.join();
    stop = true;
    churn.join();
    // 4 threads * 500 messages: none lost or delivered twice, and all delivered by the time the
    // writers have ended.
    EXPECT_EQ(counted.load(), 2000);
}
