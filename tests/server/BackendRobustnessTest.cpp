/*
 * Tests the server inside the test process, through a fixture that owns the server, its data
 * folder and a client. The tests send bad, oversized, concurrent and late requests, start the
 * server with settings it must refuse, restart it on the same data, and use its health, settings
 * sheet, log and HTTPS endpoints. Two of them take a snapshot of an account before and after an
 * event and demand equality, so a change in anything the snapshot reads counts as a failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "server/BackendTestSupport.h"

namespace server::testing {
namespace {

namespace Call = protocol::Call;
using protocol::Json;

/// Everything one account holds, for comparing before and after refused requests.
Json Snapshot(BackendClient& client, const Player& player) {
    Json snapshot;
    // Reads through the same calls a game client uses and with the player's existing ticket, so a
    // snapshot also fails when that ticket stops working.
    snapshot["user"] = client.Call(Call::GET_USER_DATA, Json::object(), player).Data().at("data");
    snapshot["account"] = client.Call(Call::GET_ACCOUNT_INFO, Json::object(), player).Data();
    // Holds the whole leaderboard reply and not just the score, so a changed name or position in
    // it shows up as well.
    snapshot["rank"] = client.Call(Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", "MPRankLeaderboard"}}, player).Data();
    return snapshot;
}

TEST(BackendRobustness, MalformedOversizedAndUnauthenticatedRequestsChangeNothing) {
    BackendFixture backend;
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    // The account starts with a name, a key and a score of its own, so that an overwrite by one of
    // the refused calls below would be visible.
    client.Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", "Original"}}, player);
    client.Call(Call::UPDATE_USER_DATA, {{"data", {{"Kept", "value"}}}}, player);
    client.Call(Call::UPDATE_STATISTICS, {{"statistics", {{{"name", "MPRankLeaderboard"}, {"value", 3}}}}}, player);
    const Json before = Snapshot(client, player);

    const std::string path = std::string(protocol::CALL_PREFIX) + std::string(Call::UPDATE_USER_DATA);
    // A valid update that would change "Kept". The ticket and path cases send it so that only the
    // ticket or the path can be the reason for refusal.
    const std::string write = R"({"data":{"Kept":"changed"}})";
    // The value alone is as long as the limit, so the JSON around it pushes the body over. The
    // document is well formed, which leaves its size as the only fault.
    const std::string oversized = R"({"data":{"Kept":")" + std::string(protocol::MAX_BODY_BYTES, 'x') + R"("}})";
    // One byte more than even a log submission may have, the larger of the two limits tested here.
    const std::string transportLimit(protocol::MAX_LOG_SUBMISSION_BYTES + 1, ' ');
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        // An absent value sends no ticket, while an empty string is a ticket with nothing in it;
        // both have to end in 401.
        std::optional<std::string> ticket;
        // Expected twice: as the HTTP status and as "code" in the reply body.
        int status;
        const char* error;
    };
    // The forged ticket drops the first character and appends an "A", which keeps the length
    // right. The bytes ff and fe never occur in UTF-8. 4294967296 is 2 to the power of 32, which
    // would turn into 0 if it were cut to 32 bits instead of refused.
    const std::vector<Case> cases = {
        {"not JSON", path, "{\"data\":", player.ticket, 400, "InvalidRequest"},
        {"not an object", path, "[1,2]", player.ticket, 400, "InvalidRequest"},
        {"not UTF-8", path, "{\"data\":{\"Kept\":\"\xff\xfe\"}}", player.ticket, 400, "InvalidRequest"},
        {"above the call limit", path, oversized, player.ticket, 413, "RequestTooLarge"},
        {"above the transport limit", path, transportLimit, player.ticket, 413, "RequestTooLarge"},
        {"no ticket", path, write, std::nullopt, 401, "NotAuthenticated"},
        {"empty ticket", path, write, std::string(), 401, "NotAuthenticated"},
        {"forged ticket", path, write, player.ticket.substr(1) + "A", 401, "NotAuthenticated"},
        {"unknown call", std::string(protocol::CALL_PREFIX) + "DeleteEverything", write, player.ticket, 404, "UnknownCall"},
        {"unknown path", "/Admin/UpdateUserData", write, player.ticket, 404, "UnknownCall"},
        {"name of wrong type", std::string(protocol::CALL_PREFIX) + std::string(Call::UPDATE_DISPLAY_NAME), R"({"displayName":["x"]})",
         player.ticket, 400, "InvalidRequest"},
        {"statistic of wrong type", std::string(protocol::CALL_PREFIX) + std::string(Call::UPDATE_STATISTICS),
         R"({"statistics":[{"name":"MPRankLeaderboard","value":"5"}]})", player.ticket, 400, "InvalidRequest"},
        {"statistic beyond 32 bits", std::string(protocol::CALL_PREFIX) + std::string(Call::UPDATE_STATISTICS),
         R"({"statistics":[{"name":"MPRankLeaderboard","value":4294967296}]})", player.ticket, 400, "InvalidRequest"},
    };
    for (const Case& c : cases) {
        // Raw sends path and body as given, which lets the cases carry text that is not JSON at
        // all.
        const Reply reply = client.Raw(c.path, c.body, c.ticket);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.ErrorName(), c.error) << c.what << ": " << reply.body;
        // The fallback of 0 matches none of the expected statuses, so a reply without "code" fails
        // too.
        EXPECT_EQ(reply.body.value("code", 0), c.status) << c.what;
        EXPECT_TRUE(reply.body.contains("errorMessage") && reply.body.contains("errorDetails")) << c.what;
    }
    // Compared once after all cases, so a difference tells that some request got through but not
    // which one.
    EXPECT_EQ(Snapshot(client, player), before);
}

// Six clients write to one account at once. Each has a data key of its own, while all of them add
// to the same statistic, where a lost read-and-write cycle would show.
TEST(BackendRobustness, ConcurrentWritesOfOneAccountAllLand) {
    BackendFixture backend;
    const Player player = backend.client->Login("player");
    constexpr int WRITERS = 6;
    constexpr int WRITES = 10;
    std::vector<std::thread> threads;
    for (int w = 0; w < WRITERS; ++w) {
        // The number w is captured by value because the loop changes it while threads are
        // starting; everything captured by reference outlives the join below.
        threads.emplace_back([&, w] {
            BackendClient own(backend.server->Port());
            for (int i = 0; i < WRITES; ++i) {
                own.Call(Call::UPDATE_USER_DATA, {{"data", {{"w" + std::to_string(w), std::to_string(i)}}}}, player);
                own.Call(Call::UPDATE_STATISTICS, {{"statistics", {{{"name", "MPRankLeaderboard"}, {"value", 1}}}}}, player);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const Json data = backend.client->Call(Call::GET_USER_DATA, Json::object(), player).Data().at("data");
    // Each writer sends 0 to 9 in order, so its key must end at 9.
    for (int w = 0; w < WRITERS; ++w) EXPECT_EQ(data.at("w" + std::to_string(w)).at("value"), std::to_string(WRITES - 1));
    const Reply rank = backend.client->Call(Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", "MPRankLeaderboard"}}, player);
    // Statistics add up instead of replacing: 6 writers with 10 points each make 60, and any lost
    // update would leave less.
    EXPECT_EQ(rank.Data().at("leaderboard").at(0).at("value"), WRITERS * WRITES);
}

TEST(BackendServerStart, RefusesUnsafeOrUnusableSettingsWithAReason) {
    platform::testing::TemporaryFolder folder;
    // Tries to start a server and returns the error text, or "started" if it came up. It fills in
    // a data folder only when the case has not set one, and silences the log. Exceptions other
    // than runtime_error are not caught and fail the test.
    auto reason = [&](BackendConfig config) -> std::string {
        if (config.dataFolder.empty()) config.dataFolder = folder.Path() / "data";
        config.log = [](std::string_view) {};
        try {
            BackendServer::Start(config);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "started";
    };
    // "127.example.com" starts like a loopback address but is a host name, so comparing the first
    // digits would not be enough to allow it.
    for (const char* host : {"0.0.0.0", "127.example.com", "10.0.0.1"}) {
        BackendConfig open;
        open.host = host;
        EXPECT_NE(reason(open).find("plain HTTP"), std::string::npos) << host;
    }
    BackendConfig open;
    open.host = "0.0.0.0";
    BackendConfig halfTls;
    // Only the certificate is named, and the message must point to the missing key.
    halfTls.certificateFile = folder.Path() / "cert.pem";
    EXPECT_NE(reason(halfTls).find("key"), std::string::npos);
    BackendConfig missingTls = halfTls;
    // Now both paths are set but neither file exists, which leads to a different message from the
    // half-filled settings above.
    missingTls.keyFile = folder.Path() / "key.pem";
    EXPECT_NE(reason(missingTls).find("cannot read"), std::string::npos);
    platform::testing::WriteRaw(folder.Path() / "a-file", "not a folder");
    BackendConfig fileAsFolder;
    fileAsFolder.dataFolder = folder.Path() / "a-file";
    EXPECT_NE(reason(fileAsFolder).find("data folder"), std::string::npos);
    BackendConfig damaged;
    damaged.dataFolder = folder.Path() / "damaged";
    std::filesystem::create_directories(damaged.dataFolder);
    // A page of the letter z lacks the header SQLite expects, so opening it as a database must
    // fail with the file's name in the message.
    platform::testing::WriteRaw(damaged.dataFolder / "backend.sqlite", std::string(4096, 'z'));
    EXPECT_NE(reason(damaged).find("backend.sqlite"), std::string::npos);
    // Plain HTTP elsewhere than loopback is allowed when asked for explicitly.
    BackendConfig allowed = open;
    allowed.host = "0.0.0.0";
    allowed.allowPlainHttp = true;
    EXPECT_EQ(reason(allowed), "started");
}

TEST(BackendServerStart, EverythingAcknowledgedSurvivesARestart) {
    BackendFixture backend;
    const std::string deviceId = "device-credential-4711";
    const Player player = backend.client->Login(deviceId);
    backend.client->Call(Call::UPDATE_DISPLAY_NAME, {{"displayName", "Stays Put"}}, player);
    backend.client->Call(Call::UPDATE_USER_DATA, {{"data", {{"CompletedCareerModeKey", "2"}}}}, player);
    backend.client->Call(Call::UPDATE_STATISTICS, {{"statistics", {{{"name", "MPRankLeaderboard"}, {"value", 4}}}}}, player);
    const Json before = Snapshot(*backend.client, player);
    // The restart keeps the data folder, so what the second snapshot reads has come back from
    // disk.
    backend.Restart();
    EXPECT_EQ(Snapshot(*backend.client, player), before);  // the ticket is still good, too
    const Player again = backend.client->Login(deviceId);
    EXPECT_EQ(again.playerId, player.playerId);
    // Credentials are kept only as keyed hashes.
    const std::string database = platform::testing::ReadRaw(backend.Config().dataFolder / "backend.sqlite") +
                                 platform::testing::ReadRaw(backend.Config().dataFolder / "backend.sqlite-wal");
    EXPECT_EQ(database.find(player.ticket), std::string::npos);
    EXPECT_EQ(database.find(deviceId), std::string::npos);
}

TEST(BackendServerStop, AnswersNothingAfterStopAndStopsOnce) {
    BackendFixture backend;
    const Player player = backend.client->Login("player");
    backend.server->Stop(std::chrono::milliseconds(500));
    // The second call must return quietly, as the test's name promises.
    backend.server->Stop(std::chrono::milliseconds(500));
    BackendClient late(backend.server->Port());
    // A status of 0 is the client's sign that no HTTP reply came at all, as opposed to an error
    // reply.
    EXPECT_EQ(late.Call(Call::GET_ACCOUNT_INFO, Json::object(), player).status, 0);
}

TEST(BackendEndpoints, HealthProbeAndAiSheet) {
    BackendFixture backend;
    httplib::Client& http = backend.client->Http();
    const auto health = http.Get(std::string(protocol::HEALTH_PATH).c_str());
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 204);
    EXPECT_TRUE(health->body.empty());
    const auto none = http.Get(std::string(protocol::AI_SETTINGS_PATH).c_str());
    // A reply must have arrived before its status can be read, hence ASSERT and not EXPECT.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);

    // The quoted cell contains a comma, so a server that parsed and rewrote the sheet would be
    // likely to change it; the body is compared byte for byte.
    const std::string sheet = "Name,Easy,Medium\nmaxSpeed,10.5,12\n\"quoted, cell\",1,2\n";
    platform::testing::WriteRaw(backend.folder.Path() / "sheet.csv", sheet);
    BackendConfig withSheet = backend.Config();
    // The first restart takes the sheet in, and the second one runs without the setting.
    withSheet.aiSettingsSheet = backend.folder.Path() / "sheet.csv";
    backend.Restart(withSheet);
    withSheet.aiSettingsSheet.reset();
    backend.Restart(withSheet);  // the copy in the data folder keeps being served
    // Asks the fixture for its client again instead of using the reference taken before the
    // restarts. The query string must not get in the way of finding the path.
    const auto served = backend.client->Http().Get((std::string(protocol::AI_SETTINGS_PATH) + "?format=csv&id=doc&gid=0").c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, sheet);
    // rfind with position 0 tests for a prefix, so a charset may follow the type.
    EXPECT_EQ(served->get_header_value("Content-Type").rfind("text/csv", 0), 0u);
}

TEST(BackendEndpoints, LogSubmissionStoresEachLogUnderItsOwnNameWithinQuota) {
    BackendConfig config;
    // Limits small enough to fill with a few requests: 1200 bytes for one account, 2000 for the
    // whole server.
    config.maxLogBytesPerAccount = 1200;
    config.maxLogBytesTotal = 2000;
    BackendFixture backend(config);
    BackendClient& client = *backend.client;
    const Player player = client.Login("player");
    const std::string path(protocol::LOG_SUBMISSION_PATH);
    auto submission = [](const std::string& logs) {
        return protocol::Json(protocol::LogSubmission{"QK", "ABC", "Driver", "[logs]", "body", "20261229120000", logs}).dump();
    };
    const Reply stored = client.Raw(path, submission("eJzLSM3JyQcABiwCFQ=="), player.ticket);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(stored.body.at("errorMessage"), "");
    EXPECT_EQ(stored.body.at("request").at("subject"), "[logs]");
    // The reply repeats the submission with its logs emptied, while the stored file checked below
    // keeps them.
    EXPECT_EQ(stored.body.at("request").at("logs"), "");
    EXPECT_EQ(client.Raw(path, submission("eJzLSM3JyQcABiwCFQ=="), std::nullopt).status, 200);  // not logged in
    const auto logFolder = backend.Config().dataFolder / "logs";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(logFolder)) names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    // Directory order is unspecified, but both files hold the same logs, so either one will do.
    EXPECT_EQ(protocol::Json::parse(platform::testing::ReadRaw(logFolder / names[0])).at("logs"), "eJzLSM3JyQcABiwCFQ==");

    // Spaces and the exclamation mark lie outside the base64 alphabet.
    EXPECT_EQ(client.Raw(path, submission("not base64!"), player.ticket).ErrorName(), "InvalidRequest");
    // A missing ticket was accepted above, but one that is sent has to be valid.
    EXPECT_EQ(client.Raw(path, submission("eJzLSM3JyQcABiwCFQ=="), std::string("forged")).ErrorName(), "NotAuthenticated");
    // The account's quota, then the server's, fill up; a full quota stores nothing.
    const std::string big(600, 'A');
    EXPECT_EQ(client.Raw(path, submission(big), player.ticket).status, 200);
    EXPECT_EQ(client.Raw(path, submission(big), player.ticket).ErrorName(), "QuotaExceeded");
    const Player other = client.Login("other");
    EXPECT_EQ(client.Raw(path, submission(big), other.ticket).status, 200);
    EXPECT_EQ(client.Raw(path, submission(big), other.ticket).status, 429);
    // Two small logs and one big one from each account; the refused submissions left no file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logFolder), std::filesystem::directory_iterator()), 4);
}

TEST(BackendEndpoints, ServesHttpsWithAGivenCertificate) {
    platform::testing::TemporaryFolder folder;
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -keyout " +
        (folder.Path() / "key.pem").string() + " -out " + (folder.Path() / "cert.pem").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
    BackendConfig config;
    config.certificateFile = folder.Path() / "cert.pem";
    config.keyFile = folder.Path() / "key.pem";
    BackendFixture backend(config);
    EXPECT_EQ(backend.server->Url().rfind("https://", 0), 0u);
    httplib::SSLClient secure("127.0.0.1", backend.server->Port());
    // The certificate is self-signed, so it serves as its own authority and verification can stay
    // switched on.
    secure.set_ca_cert_path((folder.Path() / "cert.pem").c_str());
    secure.enable_server_certificate_verification(true);
    const auto health = secure.Get(std::string(protocol::HEALTH_PATH).c_str());
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 204);
    // Plain HTTP on the same port gets no answer.
    httplib::Client plain("127.0.0.1", backend.server->Port());
    // Bounds the wait to two seconds, since a server expecting a TLS handshake need not answer
    // plain text.
    plain.set_read_timeout(2);
    const auto refused = plain.Get(std::string(protocol::HEALTH_PATH).c_str());
    // Either outcome is accepted, no reply or some other status; only a normal health answer would
    // be wrong.
    EXPECT_TRUE(!refused || refused->status != 204);
}

}  // namespace
}  // namespace server::testing
