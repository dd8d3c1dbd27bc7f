/*
 * Checks how messages get from the platform's logger into VOQDebug's entries and on to Log.txt:
 * what is captured, masked and trimmed, when the file is rewritten and how it is zipped. Each test
 * adds a VOQDebugManager to a fresh CoreTestWorld and logs through platform::Log. The entries can
 * be read straight after logging, while the file is looked at after the frames, pauses or quit
 * that should have written it.
 */
#include "core/log/VOQDebugManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/log/LogRedactor.h"
#include "core/log/VOQDebug.h"
#include "platform/storage/Compression.h"
#include "platform/storage/LogCapture.h"

using ::testing::HasSubstr;
using ::testing::Not;
using VOQ::Log::LogRedactor;
using VOQ::Log::VOQDebug;
using VOQ::Log::VOQDebugManager;

namespace {

constexpr const char* SECRET = "ticket-0123456789abcdef";

class LogFileTest : public ::testing::Test {
protected:
    ~LogFileTest() override { LogRedactor::RemoveAllSecrets(); }

    // Left to each test instead of a constructor, so that a test can put something at Log.txt
    // before the manager exists.
    VOQDebugManager& AddManager() { return game.world.CreateObject("Logs").AddComponent<VOQDebugManager>(); }
    std::string LogFile() const { return platform::testing::ReadRaw(game.folder / "Log.txt"); }

    core_testing::CoreTestWorld game;
};

}  // namespace

TEST_F(LogFileTest, CapturesEveryMessageWithTheStackTraceOfErrorsAndMasksSecrets) {
    AddManager();
    ASSERT_TRUE(LogRedactor::AddSecret(SECRET));
    EXPECT_FALSE(LogRedactor::AddSecret("short")) << "too short to mask safely";

    platform::Log::Info("plain");
    platform::Log::Warning("careful");
    platform::Log::Error(std::string("broke with ") + SECRET);
    // The four calls give four entries because the error takes two, its message and its trace,
    // while the assertion adds none.
    VOQDebug::LogAssertion("dropped");

    const std::vector<std::string> entries = VOQDebug::Entries();
    ASSERT_EQ(entries.size(), 4u) << "the error alone carries a trace";
    EXPECT_EQ(entries[0], "plain");
    EXPECT_EQ(entries[1], "careful");
    EXPECT_EQ(entries[2], "broke with <secret>");
    EXPECT_THAT(entries[3], HasSubstr("at "));
    EXPECT_FALSE(entries[3].ends_with('\n'));
}

TEST_F(LogFileTest, MessagesFromManyThreadsKeepTheirStackTracesNextToThemWithinTheLimit) {
    AddManager();
    // Four threads log 100 errors of two entries each, 800 in all, so the limit drops the oldest
    // 500.
    VOQDebug::SetLimit(300);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) platform::Log::Error("worker error");
        });
    for (auto& thread : threads) thread.join();

    const std::vector<std::string> entries = VOQDebug::Entries();
    EXPECT_EQ(entries.size(), 300u);
    // The oldest pair may have lost its message to the trim; every other message is
    // followed by its own trace.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == "worker error") {
            // Trimming takes from the front, so the last entry must be a trace, never a message
            // without one.
            ASSERT_LT(i + 1, entries.size());
            EXPECT_NE(entries[i + 1], "worker error") << "entry " << i;
        }
}

TEST_F(LogFileTest, FirstFramePutsThePreviousRunFirstAndRewritesTheFileAtOnce) {
    ASSERT_TRUE(LogRedactor::AddSecret(SECRET));
    platform::testing::WriteRaw(game.folder / "Log.txt", std::string("old one\r\nold ") + SECRET + "\n");
    AddManager();
    // Logged before the first frame puts the old lines in, yet it must come after them.
    platform::Log::Info("before the first frame");
    game.StepFrame();

    const std::vector<std::string> entries = VOQDebug::Entries();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], "old one");
    EXPECT_EQ(entries[1], "old <secret>");
    EXPECT_EQ(entries[2], "before the first frame");
    // rfind with position 0 can match only at the very start, so this checks a prefix and allows
    // for further lines after it.
    EXPECT_EQ(LogFile().rfind("old one\nold <secret>\nbefore the first frame\n", 0), 0u) << LogFile();
    EXPECT_EQ(VOQDebug::Limit(), 100000) << "the desktop's limit";
}

TEST_F(LogFileTest, RewritesEveryMinuteOfGameTimeAndOnPauseResumeAndQuit) {
    AddManager();
    game.StepFrame();
    platform::Log::Info("first minute");
    // The first frame has written the file, and 55 seconds stay inside the minute; the 6 after
    // them bring the time to 61 and cause the next write.
    game.StepSeconds(55.0);
    EXPECT_THAT(LogFile(), Not(HasSubstr("first minute")));
    game.StepSeconds(6.0);
    EXPECT_THAT(LogFile(), HasSubstr("first minute"));

    platform::Log::Info("going away");
    game.world.SetApplicationPaused(true);
    EXPECT_THAT(LogFile(), HasSubstr("going away"));
    platform::Log::Info("while away");
    // Long enough for two periodic writes if the pause didn't hold them back.
    game.StepSeconds(130.0);
    EXPECT_THAT(LogFile(), Not(HasSubstr("while away"))) << "no periodic write while paused";
    game.world.SetApplicationPaused(false);
    EXPECT_THAT(LogFile(), HasSubstr("while away"));
    game.StepSeconds(61.0);

    // No frame is stepped after this, so only Quit can bring the message into the file.
    platform::Log::Info("last words");
    game.world.Quit();
    EXPECT_THAT(LogFile(), HasSubstr("last words"));
}

TEST_F(LogFileTest, ZipsACopyOfTheLogBesideIt) {
    VOQDebugManager& manager = AddManager();
    game.StepFrame();
    platform::Log::Info("zip me");

    const auto zipped = manager.ZipLogs(VOQ::Log::Requests::ZipLogsToFileRequest{"Support"});
    ASSERT_EQ(zipped.logFilePath, (game.folder / "Support.zip").string());
    const std::string archive = platform::testing::ReadRaw(zipped.logFilePath);
    std::vector<platform::ZipEntryInfo> listed;
    std::string error;
    ASSERT_TRUE(platform::ListZip(archive, listed, error)) << error;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Support.txt");
    std::string inside;
    ASSERT_TRUE(platform::ExtractZipEntry(archive, "Support.txt", 1 << 20, inside, error)) << error;
    EXPECT_THAT(inside, HasSubstr("zip me"));
    EXPECT_EQ(platform::testing::ReadRaw(game.folder / "Support.txt"), inside);

    // A name that would lead out of the folder is refused, which shows as an empty path.
    EXPECT_TRUE(manager.ZipLogs(VOQ::Log::Requests::ZipLogsToFileRequest{"../outside"}).logFilePath.empty());

    const auto encoded = manager.ZipLogs(VOQ::Log::Requests::ZipLogsToBase64StringRequest{});
    std::string compressed;
    std::string text;
    ASSERT_TRUE(platform::Base64Decode(encoded.base64ZippedLogFile, compressed));
    ASSERT_TRUE(platform::Inflate(compressed, 1 << 20, text, error)) << error;
    EXPECT_EQ(text, LogFile());
}

TEST_F(LogFileTest, AFailedWriteIsLoggedAndTheNextWriteTriesAgain) {
    // A folder under the log's name makes the first write fail; it has to be there before the
    // manager's first frame.
    std::filesystem::create_directory(game.folder / "Log.txt");
    AddManager();
    platform::testing::LogCapture log;
    game.StepFrame();
    EXPECT_TRUE(log.Mentions("Failed serializing logs. Exception: "));

    std::filesystem::remove(game.folder / "Log.txt");
    platform::Log::Info("recovered");
    game.StepSeconds(61.0);
    EXPECT_THAT(LogFile(), HasSubstr("recovered"));
}
