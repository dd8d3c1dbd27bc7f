/*
 * Runs the backend client against a real server on a temporary folder, plus a table test of how
 * raw replies are read. The fixture starts the server and then configures the client with its
 * address. Calls only queue work, and their callbacks run while Pump steps the world, so a test
 * makes its calls, pumps until the answers are in and then checks them. LogIn keeps the session
 * ticket in the client, which the user data calls need.
 */
#include "platform/services/BackendClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../scene/SceneTestSupport.h"
#include "../storage/TemporaryFolder.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"

namespace {

using platform::BackendCallKind;
using platform::BackendClient;
using platform::BackendResult;

class BackendClientTest : public ::testing::Test {
protected:
    // The server must be up first, because its address is known only after Start.
    BackendClientTest() {
        StartServer();
        Client().Configure({server->Url()});
    }

    BackendClient& Client() { return stepped.world.GetService<BackendClient>(); }

    void StartServer() {
        server::BackendConfig config;
        config.dataFolder = folder.Path() / "backend";
        // An empty log function keeps the server's lines out of the test output.
        config.log = [](std::string_view) {};
        server = server::BackendServer::Start(config);
    }

    /// Frames until `done` holds, waiting on the backend between them; false when it
    /// never does.
    bool Pump(const std::function<bool()>& done, int frames = 2000) {
        // The condition is tested before the first step, so a call that is already answered costs
        // no frame. With the default 2000 frames and 0.05 per wait, a condition that never holds
        // gives up after about 100 seconds of waiting.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            stepped.world.Step(0.02f);
            // Waits only when the step brought nothing, so an answer that just arrived is not
            // followed by an idle pause.
            if (!done()) Client().WaitForActivity(0.05f);
        }
        // The last step may have delivered the answer after the loop's own check, so it is asked
        // once more.
        return done();
    }

    /// Logs in with `deviceId` and keeps the ticket.
    std::string LogIn(const std::string& deviceId) {
        protocol::LoginWithDeviceIdRequest request;
        request.deviceId = deviceId;
        std::optional<BackendResult> answer;
        // The closing `false` goes with a login, which has to leave before there is any ticket;
        // the user data call without one is refused with 401.
        Client().Call(
            std::string(protocol::Call::LOGIN_WITH_DEVICE_ID), request, BackendCallKind::Read,
            [&](const BackendResult& result) { answer = result; }, false);
        // The callback writes to a local of this method, so the method pumps here instead of
        // returning with the call still open.
        EXPECT_TRUE(Pump([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer && answer->ok) << (answer ? answer->error.GenerateErrorReport() : "no answer");
        const auto login = answer->data.get<protocol::LoginResult>();
        Client().SetSessionTicket(login.sessionTicket);
        return login.playerId;
    }

    // Queues one write and returns at once. A value sets the key and nullopt removes it. `answers`
    // is held by reference until the reply comes, so it must outlive the call; callers pump until
    // it has grown to the size they expect.
    void Write(const std::string& key, const std::optional<std::string>& value, std::vector<BackendResult>& answers) {
        protocol::UpdateUserDataRequest request;
        if (value)
            request.data[key] = *value;
        else
            request.keysToRemove.push_back(key);
        Client().Call(std::string(protocol::Call::UPDATE_USER_DATA), request, BackendCallKind::Write,
                      [&answers](const BackendResult& result) { answers.push_back(result); });
    }

    // Reads the whole user data and blocks until it is there. A failed read is reported as a test
    // failure and gives an empty map, so callers can go on checking.
    std::map<std::string, protocol::UserDataRecord> ReadAll() {
        std::optional<BackendResult> answer;
        Client().Call(std::string(protocol::Call::GET_USER_DATA), protocol::GetUserDataRequest{}, BackendCallKind::Read,
                      [&](const BackendResult& result) { answer = result; });
        EXPECT_TRUE(Pump([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer && answer->ok);
        return answer && answer->ok ? answer->data.get<protocol::GetUserDataResult>().data
                                    : std::map<std::string, protocol::UserDataRecord>{};
    }

    // Members are destroyed from the last to the first: the world with its client goes before the
    // server it talks to, and the folder goes after the server that writes into it.
    platform::testing::TemporaryFolder folder;
    std::unique_ptr<server::BackendServer> server;
    platform::testing::SteppedWorld stepped;
};

TEST_F(BackendClientTest, EveryCallIsAnsweredOnceAtTheEndOfALaterFrameAndNeverInsideTheCall) {
    int refused = 0;
    int answered = 0;
    // Without a ticket the call is refused without a request, but still later.
    Client().Call(std::string(protocol::Call::GET_USER_DATA), protocol::GetUserDataRequest{}, BackendCallKind::Read,
                  [&](const BackendResult& result) {
                      EXPECT_FALSE(result.ok);
                      EXPECT_EQ(result.error.HttpCode, 401);
                      ++refused;
                  });
    // The refusal is known at once but must not be told inside Call, so the count is still zero
    // here. The callback runs during the frames that LogIn pumps.
    EXPECT_EQ(refused, 0);
    LogIn("device-once");
    Client().Call(std::string(protocol::Call::GET_TITLE_DATA), protocol::GetTitleDataRequest{}, BackendCallKind::Read,
                  [&](const BackendResult& result) {
                      EXPECT_TRUE(result.ok);
                      ++answered;
                  });
    EXPECT_EQ(answered, 0);
    ASSERT_TRUE(Pump([&] { return answered > 0 && Client().PendingCount() == 0; }));
    // Extra frames give a second callback the chance to show up before the counts are checked.
    stepped.Frames(20);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(answered, 1);
}

TEST_F(BackendClientTest, ASessionsWritesLeaveOneAtATimeInTheOrderTheyWereMade) {
    LogIn("device-order");
    std::vector<BackendResult> answers;
    // Sets and removals of one key alternate, so a swapped pair would show: with the last two
    // exchanged, for example, the key would end up removed instead of holding "6".
    const std::vector<std::optional<std::string>> values = {"1", std::nullopt, "3", "4", std::nullopt, "6"};
    for (const auto& value : values) Write("k", value, answers);
    // Nothing has been pumped since the writes, so the first one is out and the other five are
    // queued behind it.
    EXPECT_EQ(Client().SentCount(), 1u) << "the later writes wait for the first answer";
    ASSERT_TRUE(Pump([&] { return answers.size() == values.size(); }));
    std::int64_t version = 0;
    for (const BackendResult& answer : answers) {
        ASSERT_TRUE(answer.ok) << answer.error.GenerateErrorReport();
        const std::int64_t next = answer.data.get<protocol::UpdateUserDataResult>().dataVersion;
        // Each write must raise the data version above that of the answer before it, which ties
        // the order of the callbacks to the order in which the server applied the writes.
        EXPECT_GT(next, version) << "answers come back in the order the writes were made";
        version = next;
    }
    const auto data = ReadAll();
    ASSERT_TRUE(data.contains("k"));
    EXPECT_EQ(data.at("k").value, "6");
}

TEST_F(BackendClientTest, TheBackendsErrorsArriveWithCodeNameMessageAndStatus) {
    LogIn("device-errors");
    std::optional<BackendResult> answer;
    protocol::UpdateStatisticsRequest request;
    // The server knows no statistic of this name, so a well-formed request from a logged-in player
    // still gets an error answer.
    request.statistics.push_back({"NoSuchStatistic", 5});
    Client().Call(std::string(protocol::Call::UPDATE_STATISTICS), request, BackendCallKind::Write,
                  [&](const BackendResult& result) { answer = result; });
    ASSERT_TRUE(Pump([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->error.HttpCode, 400);
    EXPECT_EQ(answer->error.HttpStatus, "Bad Request");
    EXPECT_EQ(answer->error.Error, static_cast<int>(protocol::ErrorCode::UnknownStatistic));
    EXPECT_EQ(answer->error.ErrorName, "UnknownStatistic");
    EXPECT_FALSE(answer->error.ErrorMessage.empty());
    EXPECT_EQ(Client().Reachability(), platform::BackendReachability::Verified) << "an error answer still proves the backend is there";
}

TEST_F(BackendClientTest, WhenTheServerGoesAwayEveryPendingCallFailsOnceAndTheProbeSaysSo) {
    LogIn("device-gone");
    std::vector<BackendResult> answers;
    for (int i = 0; i < 4; ++i) Write("k" + std::to_string(i), "v", answers);
    // Stops without a grace period while the four writes are pending. The first has left already
    // and the other three are queued behind it, so both kinds must come back as failures or
    // answers, each once.
    server->Stop(std::chrono::milliseconds(0));
    server.reset();
    ASSERT_TRUE(Pump([&] { return answers.size() == 4u && Client().PendingCount() == 0; }));
    stepped.Frames(20);
    EXPECT_EQ(answers.size(), 4u) << "exactly one callback per call";
    // Only the last answer is looked at closely: it was still queued when the server stopped,
    // whereas the first write may have been served in time.
    ASSERT_FALSE(answers.back().ok);
    EXPECT_NE(answers.back().error.ErrorMessage.find("cannot be reached"), std::string::npos) << answers.back().error.ErrorMessage;
    EXPECT_EQ(Client().Reachability(), platform::BackendReachability::Unreachable);

    std::optional<bool> reachable;
    // Asks again after the failures, so the answer comes from the probe's own attempt.
    Client().Probe([&](bool answer) { reachable = answer; });
    ASSERT_TRUE(Pump([&] { return reachable.has_value(); }));
    EXPECT_FALSE(*reachable);
}

TEST_F(BackendClientTest, AServerWhoseCertificateIsNotTrustedIsNeverTalkedTo) {
    // Makes a certificate signed by itself and valid for the loopback address. `-nodes` leaves the
    // key without a passphrase, so the server can load it unattended.
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
        (folder.Path() / "key.pem").string() + " -out " + (folder.Path() / "cert.pem").string() + " >/dev/null 2>&1";
    // A machine without openssl skips the test instead of failing it.
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
    server.reset();
    server::BackendConfig config;
    config.dataFolder = folder.Path() / "secure";
    config.certificateFile = folder.Path() / "cert.pem";
    config.keyFile = folder.Path() / "key.pem";
    config.log = [](std::string_view) {};
    server = server::BackendServer::Start(config);
    // Confirms that the new server really speaks https; a plain one would make the trusted case
    // pass for the wrong reason.
    ASSERT_EQ(server->Url().rfind("https://", 0), 0u);

    // The same server is asked twice, and only the client's settings differ. The second login must
    // succeed, which shows that the first failed over the certificate and not over a broken
    // server.
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "self-signed");
        platform::BackendSettings settings{server->Url()};
        // A self-signed certificate is its own issuer, so naming it as the CA file is enough to
        // trust it.
        if (trusted) settings.caFile = (folder.Path() / "cert.pem").string();
        Client().Configure(settings);
        std::optional<BackendResult> answer;
        protocol::LoginWithDeviceIdRequest request;
        request.deviceId = "device-tls";
        Client().Call(
            std::string(protocol::Call::LOGIN_WITH_DEVICE_ID), request, BackendCallKind::Read,
            [&](const BackendResult& result) { answer = result; }, false);
        ASSERT_TRUE(Pump([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->ok, trusted) << answer->error.GenerateErrorReport();
    }
}

TEST(BackendAnswer, OnlyTheBackendsEnvelopesAreReadAsAnswers) {
    // One raw reply and what must be made of it. `transport` is the text of a failed connection,
    // which goes with status 0 and an empty body.
    struct Case {
        int status;
        const char* body;
        const char* transport;
        bool ok;
        const char* errorName;
        int errorCode;
    };
    const Case cases[] = {
        {200, R"({"code":200,"status":"OK","data":{"x":1}})", "", true, "", 0},
        {200, R"({"code":200,"status":"OK"})", "", false, "ServiceUnavailable", 0},
        {200, "<html>proxy</html>", "", false, "ServiceUnavailable", 0},
        {502, "", "", false, "ServiceUnavailable", 0},
        {0, "", "Connection refused", false, "ServiceUnavailable", 0},
        {403,
         R"({"code":403,"status":"Forbidden","error":"AccountBanned","errorCode":1002,"errorMessage":"banned",)"
         R"("errorDetails":{"reason":["cheating"]}})",
         "", false, "AccountBanned", 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const BackendResult result = platform::ReadBackendAnswer(c.status, c.body, c.transport);
        EXPECT_EQ(result.ok, c.ok);
        // The error columns of a good answer are placeholders, so they are not compared.
        if (c.ok) continue;
        EXPECT_EQ(result.error.ErrorName, c.errorName);
        EXPECT_EQ(result.error.Error, c.errorCode);
        EXPECT_FALSE(result.error.ErrorMessage.empty());
    }
    // Takes the banned row by its index, so a row added before it shifts this to another case.
    const BackendResult banned = platform::ReadBackendAnswer(403, cases[5].body, "");
    EXPECT_EQ(banned.error.HttpStatus, "Forbidden");
    EXPECT_EQ(banned.error.ErrorDetails.at("reason"), std::vector<std::string>{"cheating"});
}

}  // namespace
