/*
 * Checks how log lines are labelled with their caller, which level and context reach a listener,
 * and how the queue of kept lines is trimmed. One fixture listens to the platform log and collects
 * what arrives; the other works on the queue, which is static and therefore shared between tests,
 * so it is emptied before and after each one. The two sides are separate: logging a message does
 * not put it in the queue.
 */
#include "core/log/VOQDebug.h"

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/EnvironmentName.h"
#include "platform/base/Log.h"

using VOQ::Log::VOQDebug;

namespace pits {

// Logs from a method of a named type, as game code does.
struct Crew {
    static void Shout(const std::string& text) { VOQDebug::Log(text); }
    static void Radio(int lap) { VOQDebug::LogWarningFormat("lap {0}", lap); }
};

}  // namespace pits

namespace {

// Belongs to no type, so its line carries the time and the message without a caller label.
void FreeShout() {
    VOQDebug::LogError("free");
}

// Has no text conversion except Name(), which the logger is expected to use when it is handed such
// an object.
struct Named {
    std::string Name() const { return "pit board"; }
};

class VOQDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        // The listener holds a pointer to this fixture, so it has to be removed in TearDown before
        // the fixture is destroyed.
        listener_ = platform::Log::AddListener([this](const platform::LogMessage& message) { received.push_back(message); });
    }
    void TearDown() override {
        platform::Log::RemoveListener(listener_);
        // Echo is a process-wide setting; leaving it off would silence tests that run later.
        platform::Log::SetEcho(true);
    }

    // The text after the time prefix, checking that the prefix is there.
    static std::string AfterTime(const std::string& line) {
        static const std::regex TIME(R"(^\d\d:\d\d:\d\d\.\d{4} \| )");
        EXPECT_TRUE(std::regex_search(line, TIME)) << line;
        // The prefix is 16 characters long: 13 for a time such as 12:34:56.7890 and 3 for the
        // separator. Shorter lines are returned whole, because substr throws when the start lies
        // past the end.
        return line.size() > 16 ? line.substr(16) : line;
    }

    std::vector<platform::LogMessage> received;

private:
    platform::Log::ListenerId listener_ = 0;
};

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Setting the limit trims nothing by itself, so an append has to follow. With a limit of 0
    // that append removes the old lines and its own empty one. The default limit is put back last,
    // ready for the next test.
    static void Clear() {
        VOQDebug::SetLimit(0);
        VOQDebug::AppendLogEntry("");
        VOQDebug::SetLimit(VOQDebug::LOG_ENTRIES_MOBILE_PLATFORM_DEFAULT_LIMIT);
    }
    // Numbers the lines from 0, so Lines("old", 3) gives old0, old1 and old2, and a surviving line
    // tells how many were dropped before it.
    static std::vector<std::string> Lines(const char* prefix, int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i));
        return lines;
    }
};

}  // namespace

TEST(VOQDebugSource, ReadsTypeAndMethodFromSignatures) {
    struct Case {
        const char* signature;
        const char* type;  ///< null: no usable method information
        // Return types, arguments, template bindings and lambda suffixes are stripped, while
        // namespaces stay part of the type. An anonymous namespace is dropped from the type, and a
        // function directly inside one counts as having no type.
        const char* method;
    } cases[] = {
        {"void Garage::Open(int)", "Garage", "Open"},
        {"static void VOQ::Log::Capture::Append(const std::string&)", "VOQ::Log::Capture", "Append"},
        {"std::vector<int> Shop::List(std::pair<int, int>) const", "Shop", "List"},
        {"void Box<T>::Put(const T&) [with T = std::pair<int, int>]", "Box<T>", "Put"},
        {"Garage::Open()::<lambda()>", "Garage", "Open"},
        {"platform::Routine Countdown::Run()", "Countdown", "Run"},
        {"Garage::Garage()", "Garage", "Garage"},
        {"void Timer::operator()()", "Timer", "operator()"},
        {"void {anonymous}::Helper()", nullptr, nullptr},
        {"void {anonymous}::Pit::Stop()", "Pit", "Stop"},
        {"void ns::{anonymous}::Pit::Stop()", "ns::Pit", "Stop"},
        {"void Helper()", nullptr, nullptr},
        {"int main()", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"garbage", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto source = VOQDebug::SourceOf(c.signature);
        if (!c.type) {
            EXPECT_FALSE(source.has_value()) << c.signature;
            continue;
        }
        // Stops the test here when there is no result, since the next lines dereference it.
        ASSERT_TRUE(source.has_value()) << c.signature;
        EXPECT_EQ(source->type, c.type) << c.signature;
        EXPECT_EQ(source->method, c.method) << c.signature;
    }
}

TEST_F(VOQDebugTest, LinesNameTheCallerAfterTheTime) {
    pits::Crew::Shout("box box {0}");
    pits::Crew::Radio(3);
    FreeShout();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(AfterTime(received[0].text), "pits::Crew.Shout - box box {0}") << "a message is never read as a format";
    EXPECT_EQ(received[0].level, platform::LogLevel::Info);
    EXPECT_EQ(AfterTime(received[1].text), "pits::Crew.Radio - lap 3");
    EXPECT_EQ(received[1].level, platform::LogLevel::Warning);
    EXPECT_EQ(AfterTime(received[2].text), "free") << "a free function has no type: time prefix only";
    EXPECT_EQ(received[2].level, platform::LogLevel::Error);
}

TEST_F(VOQDebugTest, EveryLevelWithAndWithoutContext) {
    // Listeners get the context as a pointer, so the comparison below is by address and this
    // object must outlive the calls.
    const platform::Object context;
    VOQDebug::Log(42, &context);
    VOQDebug::LogWarning(Named{});
    VOQDebug::LogError(1.5f, &context);
    VOQDebug::LogFormat(&context, "{0}-{1}", "a", true);
    VOQDebug::LogErrorFormat("{0:0.00}", 2.0);
    VOQDebug::LogWarningFormat(&context, "{1}{0}", 1, 2);
    // A null pointer to a loggable type is written as the word Null instead of being followed.
    const Named* missing = nullptr;
    VOQDebug::Log(missing);
    VOQDebug::LogErrorFormat("{0}: {1}", VOQ::Util::EnvironmentName::Staging, std::runtime_error("boom"));
    ASSERT_EQ(received.size(), 8u);
    const struct {
        platform::LogLevel level;
        const platform::Object* context;
        const char* ending;
    } expected[] = {
        {platform::LogLevel::Info, &context, "42"},   {platform::LogLevel::Warning, nullptr, "pit board"},
        {platform::LogLevel::Error, &context, "1.5"}, {platform::LogLevel::Info, &context, "a-True"},
        {platform::LogLevel::Error, nullptr, "2.00"}, {platform::LogLevel::Warning, &context, "21"},
        {platform::LogLevel::Info, nullptr, "Null"},  {platform::LogLevel::Error, nullptr, "Staging: boom"},
    };
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].level, expected[i].level) << i;
        EXPECT_EQ(received[i].context, expected[i].context) << i;
        const std::string& text = received[i].text;
        // The test body is itself a method of a class that gtest generates, so each line has a
        // caller label. Only the part after the label is compared, which keeps generated names out
        // of the expectations.
        EXPECT_TRUE(text.ends_with(std::string(" - ") + expected[i].ending)) << text;
    }
}

TEST_F(VOQDebugTest, AssertionsEmitNothing) {
    const platform::Object context;
    // Neither the plain nor the format forms, with or without a context, may reach the listener.
    VOQDebug::LogAssertion("no");
    VOQDebug::LogAssertion("no", &context);
    VOQDebug::LogAssertionFormat("{0}", 1);
    VOQDebug::LogAssertionFormat(&context, "{0}", 1);
    EXPECT_TRUE(received.empty());
}

TEST_F(QueueTest, ImportPutsOldLinesFirstAndTrimsTheOldest) {
    EXPECT_EQ(VOQDebug::Limit(), 20000);
    for (const auto& line : Lines("new", 10000)) VOQDebug::AppendLogEntry(line);
    // Together that makes 25000 lines, 5000 over the limit. The oldest go first, so old0 to
    // old4999 are lost and the 10000 remaining old lines fill positions 0 to 9999, ahead of the
    // new ones.
    VOQDebug::ImportOldEntries(Lines("old", 15000));
    const auto entries = VOQDebug::Entries();
    ASSERT_EQ(entries.size(), 20000u);
    EXPECT_EQ(entries.front(), "old5000");
    EXPECT_EQ(entries[9999], "old14999");
    EXPECT_EQ(entries[10000], "new0");
    EXPECT_EQ(entries.back(), "new9999");
}

TEST_F(QueueTest, LoweringTheLimitTrimsOnlyAtTheNextAppend) {
    for (const auto& line : Lines("line", 5)) VOQDebug::AppendLogEntry(line);
    VOQDebug::SetLimit(2);
    EXPECT_EQ(VOQDebug::Entries().size(), 5u);
    // Six lines against a limit of 2: the four oldest go, leaving line4 and the new one.
    VOQDebug::AppendLogEntry("last");
    EXPECT_EQ(VOQDebug::Entries(), (std::vector<std::string>{"line4", "last"}));
    VOQDebug::SetLimit(1);
    // An import trims as well. The imported line counts as older than what is queued, so with room
    // for one it is the import that disappears.
    VOQDebug::ImportOldEntries({"older"});
    EXPECT_EQ(VOQDebug::Entries(), (std::vector<std::string>{"last"}));
}

TEST_F(QueueTest, LoggingDoesNotFillTheQueueByItself) {
    // This fixture does not switch echo off itself, so the test does it around the two calls.
    platform::Log::SetEcho(false);
    VOQDebug::Log("not captured here");
    VOQDebug::LogAssertion("nor this");
    platform::Log::SetEcho(true);
    EXPECT_TRUE(VOQDebug::Entries().empty());
}
