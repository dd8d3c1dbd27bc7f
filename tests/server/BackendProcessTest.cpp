/*
 * Runs the server program as a real child process and checks what only a separate process can
 * show: which writes survive SIGKILL, how SIGTERM ends it, and what its command line accepts. Two
 * helpers carry the tests. One runs the program to its end and collects its output; the other
 * keeps it running, learns its port from the first line it prints, and ends it with a signal.
 * Requests go over loopback to that port, and state passes from one process to the next only
 * through the data folder on disk. Without a configured program path each test skips itself.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "server/BackendTestSupport.h"

namespace server::testing {
namespace {

namespace Call = protocol::Call;
using protocol::Json;

#ifdef VOSTREL_SERVER_PROGRAM
constexpr const char* SERVER_PROGRAM = VOSTREL_SERVER_PROGRAM;
#else
// A null path keeps this file compiling when the server is not part of the build; the tests look
// at it first and skip before anything tries to run it.
constexpr const char* SERVER_PROGRAM = nullptr;
#endif

/// Runs `vostrel-server` with `arguments` to its end: its exit status and what it wrote.
struct Finished {
    int exitCode = -1;
    std::string output;
};
Finished RunToEnd(const std::string& arguments) {
    // The line goes through a shell, so a value containing spaces would need its own quoting.
    // Standard error is merged in because callers count the lines of everything written.
    const std::string command = std::string(SERVER_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Finished finished;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) finished.output += buffer;
    const int status = pclose(pipe);
    // Stays at -1 when the command did not exit by itself, so a crash is not mistaken for a status
    // of 0.
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

/// `vostrel-server` as a child process on a free loopback port.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& dataFolder) {
        // The child's standard output becomes the write end of this pipe; its standard error is
        // left alone and does not show up in RestOfOutput.
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Port 0 lets the system pick a free port, so parallel test runs do not collide. The
            // list is variadic and must end with a null of pointer type, hence the cast.
            execl(SERVER_PROGRAM, SERVER_PROGRAM, "--data-dir", dataFolder.c_str(), "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
            // Reached only if the program could not be executed. _exit skips the exit handlers and
            // stdio buffers copied from the test process; the parent then reads end of file and
            // throws.
            _exit(127);
        }
        // The parent has to give up its copy of the write end, or reading would not reach end of
        // file once the child is gone.
        close(out[1]);
        output_ = fdopen(out[0], "r");
        char line[512];
        // The first line says where it listens.
        if (!std::fgets(line, sizeof line, output_)) throw std::runtime_error("vostrel-server did not start");
        const std::string text = line;
        const std::size_t colon = text.find(':', text.find("127.0.0.1"));
        if (colon == std::string::npos) throw std::runtime_error("unexpected first line: " + text);
        port_ = std::stoi(text.substr(colon + 1));
    }
    ~ServerProcess() {
        // Skipped when a test has already ended the process through Signal, which resets pid_.
        if (pid_ > 0) Signal(SIGKILL);
        if (output_) std::fclose(output_);
    }

    int Port() const { return port_; }
    /// Sends `signal` and waits for the process to end; its exit status.
    int Signal(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Once waited for, the number may be reused by the system, so it is forgotten. Signal is
        // therefore meant to be called once: kill with -1 addresses every process the user may
        // signal.
        pid_ = -1;
        return status;
    }
    // Blocks until the child closes its output, so call it after Signal.
    std::string RestOfOutput() {
        std::string rest;
        char line[512];
        while (std::fgets(line, sizeof line, output_)) rest += line;
        return rest;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
};

int RoundsToRun() {
    const char* rounds = std::getenv("VOSTREL_KILL_ROUNDS");
    // Unset means 100 rounds. Text that is not a number gives 0 from atoi and is raised to 1, so
    // at least one kill takes place.
    return rounds ? std::max(1, std::atoi(rounds)) : 100;
}

constexpr int SLOTS = 16;

// Each write sets "seq" and one of SLOTS keys to the same number in one update, then adds
// one rank point. After a kill, whatever was acknowledged must be there, and at most the
// one write in flight may have landed beyond it, whole or not at all.
TEST(BackendKill, NoAcknowledgedWriteIsLostToSigkill) {
    if (!SERVER_PROGRAM) GTEST_SKIP() << "built without vostrel-server";
    platform::testing::TemporaryFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    // A fixed seed repeats the same sequence of kill points on every run; the exact moment of each
    // kill still varies with timing.
    std::mt19937 random(20261229);
    std::int64_t acknowledgedSeq = 0;     // last seq whose update was answered
    std::int64_t acknowledgedPoints = 0;  // rank points whose update was answered
    const int rounds = RoundsToRun();
    // Runs one pass more than there are kills: the last pass only starts the server, checks what
    // the final kill left, and breaks off.
    for (int round = 0; round <= rounds; ++round) {
        ServerProcess process(data);
        BackendClient client(process.Port());
        // The same device name in each round leads back to the same account, which is what makes
        // the numbers comparable across restarts.
        const Player player = client.Login("kill-test-device");

        // Check what the previous rounds left.
        const Json stored = client.Call(Call::GET_USER_DATA, Json::object(), player).Data().at("data");
        const std::int64_t seq = stored.contains("seq") ? std::stoll(stored.at("seq").at("value").get<std::string>()) : 0;
        ASSERT_GE(seq, acknowledgedSeq) << "round " << round;
        ASSERT_LE(seq, acknowledgedSeq + 1) << "round " << round;
        // Looks at the last SLOTS writes, each of which still owns its slot. With seq 20 that is n
        // = 5 to 20, slot5 round to slot4; with seq 3 it is 1 to 3. A slot that disagrees with
        // "seq" would mean an update landed in part.
        for (std::int64_t n = std::max<std::int64_t>(1, seq - SLOTS + 1); n <= seq; ++n) {
            ASSERT_EQ(stored.at("slot" + std::to_string(n % SLOTS)).at("value"), std::to_string(n)) << "round " << round;
        }
        const Reply rank = client.Call(Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", "MPRankLeaderboard"}}, player);
        const Json& rows = rank.Data().at("leaderboard");
        // No rows simply means that no rank point has landed yet, as in the first round.
        const std::int64_t points = rows.empty() ? 0 : rows.at(0).at("value").get<std::int64_t>();
        ASSERT_GE(points, acknowledgedPoints) << "round " << round;
        ASSERT_LE(points, acknowledgedPoints + 1) << "round " << round;
        // The stored values become the new baseline, because the write in flight may have landed
        // unanswered. If 7 was acknowledged and 8 is stored, the next round goes on with 9.
        acknowledgedSeq = seq;
        acknowledgedPoints = points;
        if (round == rounds) break;

        // Write until killed, the kill landing after a random number of answers.
        const int killAfter = std::uniform_int_distribution<int>(1, 12)(random);
        std::atomic<int> answered{0};
        std::atomic<std::int64_t> lastSeq{acknowledgedSeq};
        std::atomic<std::int64_t> lastPoints{acknowledgedPoints};
        std::thread writer([&] {
            BackendClient own(process.Port());
            // The loop has no end of its own; it stops at the first call that is not answered with
            // 200, which is what the kill brings about.
            for (std::int64_t n = acknowledgedSeq + 1;; ++n) {
                const Json update = {{"data", {{"seq", std::to_string(n)}, {"slot" + std::to_string(n % SLOTS), std::to_string(n)}}}};
                if (own.Call(Call::UPDATE_USER_DATA, update, player).status != 200) return;
                // Recorded only after the answer and before the counter goes up, so a number seen
                // here was acknowledged.
                lastSeq = n;
                ++answered;
                const Json point = {{"statistics", {{{"name", "MPRankLeaderboard"}, {"value", 1}}}}};
                if (own.Call(Call::UPDATE_STATISTICS, point, player).status != 200) return;
                ++lastPoints;
                ++answered;
            }
        });
        while (answered.load() < killAfter) std::this_thread::yield();
        process.Signal(SIGKILL);
        // Joining comes before the two counters are read, since an answer may still be taken in
        // after the kill.
        writer.join();
        acknowledgedSeq = lastSeq;
        acknowledgedPoints = lastPoints;
    }
    RecordProperty("rounds", rounds);
}

TEST(BackendKill, SigtermStopsCleanly) {
    if (!SERVER_PROGRAM) GTEST_SKIP() << "built without vostrel-server";
    platform::testing::TemporaryFolder folder;
    ServerProcess process(folder.Path() / "data");
    BackendClient client(process.Port());
    const Player player = client.Login("device");
    ASSERT_EQ(client.Call(Call::UPDATE_USER_DATA, {{"data", {{"key", "value"}}}}, player).status, 200);
    const int status = process.Signal(SIGTERM);
    // A normal exit shows that the program handled the signal; dying from it would make this
    // false.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(process.RestOfOutput().find("stopped"), std::string::npos);
}

TEST(BackendCommandLine, BadArgumentsEndWithOneLine) {
    if (!SERVER_PROGRAM) GTEST_SKIP() << "built without vostrel-server";
    platform::testing::TemporaryFolder folder;
    // An ordinary file where a folder is expected, for the data folder case below.
    platform::testing::WriteRaw(folder.Path() / "file", "x");
    const std::string data = "--data-dir " + (folder.Path() / "data").string();
    struct Case {
        std::string arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"", "--data-dir"},
        {data + " --listen nonsense", "HOST:PORT"},
        {data + " --listen 127.0.0.1:70000", "HOST:PORT"},
        {data + " --listen 0.0.0.0:0", "plain HTTP"},
        {data + " --title-data =x", "KEY=VALUE"},
        {data + " --rooms-advertise relay.example", "--rooms-advertise wants HOST:PORT"},
        {data + " --rooms-advertise relay.example:0", "--rooms-advertise wants HOST:PORT"},
        {data + " --ban NOSUCHPLAYER --configure-only", "NOSUCHPLAYER"},
        {"--data-dir " + (folder.Path() / "file").string(), "data folder"},
        {data + " --bogus", "bogus"},
    };
    for (const Case& c : cases) {
        const Finished finished = RunToEnd(c.arguments);
        EXPECT_NE(finished.exitCode, 0) << c.arguments;
        EXPECT_NE(finished.output.find(c.says), std::string::npos) << c.arguments << ": " << finished.output;
        // Exactly one newline across both output streams, so neither a usage text nor a stack of
        // messages may follow the reason.
        EXPECT_EQ(std::count(finished.output.begin(), finished.output.end(), '\n'), 1) << c.arguments << ": " << finished.output;
    }
}

TEST(BackendCommandLine, ConfiguresBesideARunningServer) {
    if (!SERVER_PROGRAM) GTEST_SKIP() << "built without vostrel-server";
    platform::testing::TemporaryFolder folder;
    const std::filesystem::path data = folder.Path() / "data";
    ServerProcess process(data);
    BackendClient client(process.Port());
    const Player player = client.Login("device");
    // A second process works on the same data folder while the first still serves it, and ends
    // after writing the settings instead of listening.
    const Finished configured =
        RunToEnd("--data-dir " + data.string() + " --ban " + player.playerId + " --title-data LEDNews=Live --configure-only");
    ASSERT_EQ(configured.exitCode, 0) << configured.output;
    // The running server has to notice the ban without a restart; the unban and the title data
    // below rely on the same.
    EXPECT_EQ(client.Call(Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device"}}).ErrorCode(), 1002);
    EXPECT_EQ(RunToEnd("--data-dir " + data.string() + " --unban " + player.playerId + " --configure-only").exitCode, 0);
    const Player again = client.Login("device");
    EXPECT_EQ(client.Call(Call::GET_TITLE_DATA, {{"keys", {"LEDNews"}}}, again).Data().at("data").at("LEDNews"), "Live");
}

}  // namespace
}  // namespace server::testing
