/*
 * Checks how VOQDebugManager sends its log to a service: what the post holds, which answers lead
 * to another try and which callback ends the exchange. A test starts a LocalLogService, which
 * answers on its own thread and keeps the posts, and gives SendLogs callbacks that collect each
 * errorMessage in one of two lists. Frames are stepped until a list fills, then both are compared
 * with what the service received. Refusals must fill the error list without a frame being stepped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/GameConfiguration.h"
#include "core/log/LocalLogService.h"
#include "core/log/LogRedactor.h"
#include "core/log/VOQDebugManager.h"
#include "platform/services/Http.h"
#include "platform/storage/Compression.h"
#include "platform/storage/LogCapture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using VOQ::Log::LogRedactor;
using VOQ::Log::VOQDebugManager;
using VOQ::Log::Requests::LogsServiceSubmissionRequest;
using VOQ::Log::Responses::LogsServiceSubmissionResponse;

namespace {

constexpr const char* ENDPOINT = "VOPostService.svc/VOPost/requestlogssubmission";

using LogService = log_testing::LocalLogService;

class LogSubmissionTest : public ::testing::Test {
protected:
    // The first frame lets the manager do its first write, so Log.txt is there before a test sends
    // it or puts something else in its place.
    LogSubmissionTest() : manager(game.world.CreateObject("Logs").AddComponent<VOQDebugManager>()) { game.StepFrame(); }
    // Secrets are held outside the fixture, so one left behind would still be masked in the tests
    // that follow.
    ~LogSubmissionTest() override { LogRedactor::RemoveAllSecrets(); }

    LogsServiceSubmissionRequest Request(const std::string& host) const {
        LogsServiceSubmissionRequest request;
        request.projectCode = "Vostrel";
        request.serviceURL = GameConfiguration::Address(host, ENDPOINT);
        request.playerId = "P-17";
        request.playerDisplayName = "Dusty";
        request.subject = "Stuck on the grid";
        request.body = "The countdown never ended.";
        return request;
    }

    void Send(const LogsServiceSubmissionRequest& request) {
        manager.SendLogs(
            request, [this](const LogsServiceSubmissionResponse& response) { successes.push_back(response.errorMessage); },
            [this](const LogsServiceSubmissionResponse& response) { errors.push_back(response.errorMessage); });
    }

    /// Steps frames, letting the exchange progress, until a callback ran or the bound is hit.
    void WaitForAnswer() {
        for (int frame = 0; frame < 400 && successes.empty() && errors.empty(); ++frame) {
            manager.Http().Wait(0.02f);
            game.StepFrame();
        }
    }

    // Declared before manager, since members are built in this order and manager refers to a
    // component inside this world.
    core_testing::CoreTestWorld game;
    VOQDebugManager& manager;
    std::vector<std::string> successes;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(LogSubmissionTest, PostsTheCompressedLogInsideTheReportAndHandsOnTheServicesAnswer) {
    LogService service({200, R"({"errorMessage":"filed as 42","request":{"subject":"Stuck on the grid"}})"});
    ASSERT_TRUE(LogRedactor::AddSecret("device-id-5f5f5f5f5f"));
    platform::Log::Info("seen by device-id-5f5f5f5f5f before the crash");
    Send(Request(service.Host()));
    WaitForAnswer();

    EXPECT_THAT(successes, ElementsAre("filed as 42"));
    EXPECT_TRUE(errors.empty());
    const auto posts = service.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].contentType, "application/json");

    // An ordered_json keeps the members as they were posted; the plain json type sorts them by
    // name, which would hide a change of order from the check below.
    const auto body = nlohmann::ordered_json::parse(posts[0].body);
    std::vector<std::string> members;
    for (const auto& [name, value] : body.items()) {
        members.push_back(name);
        EXPECT_TRUE(value.is_string()) << name;
    }
    EXPECT_THAT(members, ElementsAre("projectCode", "playerId", "displayName", "subject", "body", "logFileTimeStamp", "logs"));
    EXPECT_EQ(body["displayName"], "Dusty");
    EXPECT_EQ(body["logFileTimeStamp"].get<std::string>().size(), 14u);
    // The search starts at the logs member because earlier values, such as the subject, hold
    // spaces of their own.
    EXPECT_EQ(posts[0].body.find(' ', posts[0].body.find("\"logs\"")), std::string::npos) << "compact JSON";

    std::string compressed;
    std::string log;
    std::string error;
    ASSERT_TRUE(platform::Base64Decode(body["logs"].get<std::string>(), compressed));
    ASSERT_TRUE(platform::Inflate(compressed, 1 << 24, log, error)) << error;
    EXPECT_THAT(log, HasSubstr("seen by <secret> before the crash"));
    EXPECT_EQ(log.find("device-id-5f5f5f5f5f"), std::string::npos);
}

TEST_F(LogSubmissionTest, FailuresEndInExactlyOneErrorCallback) {
    struct Case {
        const char* name;
        LogService::Reply reply;
        std::size_t posts;
        const char* error;
    };
    const Case cases[] = {
        {"an error status is tried four times", {500, R"({"errorMessage":"down"})"}, 4, "HTTP 500"},
        {"an unreadable answer ends at once", {200, "<html>gateway</html>"}, 1, "unreadable answer"},
        {"an answer of the wrong shape ends at once", {200, R"({"errorMessage":7})"}, 1, "unreadable answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WaitForAnswer returns at once if either list still holds an entry, so a leftover from
        // the case before would end the wait too soon.
        successes.clear();
        errors.clear();
        LogService service(c.reply);
        platform::testing::LogCapture log;
        Send(Request(service.Host()));
        WaitForAnswer();
        for (int frame = 0; frame < 60; ++frame) game.StepFrame();  // nothing more may follow

        EXPECT_TRUE(successes.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        EXPECT_EQ(service.Posts().size(), c.posts);
        EXPECT_FALSE(manager.IsSending());
        if (c.posts == 4) {
            // The number counts the tries left: 3 after the first failed post, 0 after the fourth,
            // which matches the four posts expected.
            for (const char* tries : {"Try: 3", "Try: 2", "Try: 1", "Try: 0"})
                EXPECT_TRUE(log.Mentions(std::string("Logs: Error submitting logs - HTTP 500 - ") + tries)) << tries;
        }
    }
}

TEST_F(LogSubmissionTest, RefusesWithoutContactingAnythingWhenItCannotSendSafely) {
    LogService service({200, R"({"errorMessage":""})"});
    Send(Request(""));
    // No frame has been stepped since Send, so the callback must have run inside SendLogs.
    EXPECT_THAT(errors, ElementsAre("no address configured"));

    errors.clear();
    Send(Request("http://logs.example.net"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("https"));

    errors.clear();
    std::filesystem::remove(game.folder / "Log.txt");
    // A folder under the log's name can't be read as a file, which makes reading the log fail.
    std::filesystem::create_directory(game.folder / "Log.txt");
    Send(Request(service.Host()));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("log file is unreadable"));

    game.StepSeconds(1.0);
    EXPECT_TRUE(successes.empty());
    EXPECT_TRUE(service.Posts().empty());
}
