// Board reads on a backend with 100,000 players on one board: the top hundred and a
// player's own row, each over loopback HTTP as the game asks for them.

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "server/BackendStore.h"

namespace {

constexpr int BOARD_PLAYERS = 100'000;
constexpr const char* BOARD = "MPRankLeaderboard";

/// A fresh folder under the system's temporary folder, removed with what it holds.
class ScratchFolder {
public:
    // mkdtemp overwrites the six X characters in place and creates the folder, so the pattern has
    // to be a writable string that ends in them. path_ is set only once the folder exists; a
    // constructor that throws never runs the destructor, so nothing gets removed on failure.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vostrel-board-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        // Passing an error code selects the overload that reports failures instead of throwing,
        // which matters because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// One backend, filled once for every board benchmark.
class FilledBackend {
public:
    // The order matters: the server is started before Fill opens its database file for writing
    // without asking to create it, and the login has to come before the statistics update, which
    // is sent with the ticket it returned.
    FilledBackend() {
        server::BackendConfig config;
        config.dataFolder = folder_.Path() / "data";
        config.log = [](std::string_view) {};
        server_ = server::BackendServer::Start(config);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        const auto login = Call(protocol::Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "measured-player"}});
        ticket_ = login.at("data").at("sessionTicket");
        // 5,000 is the middle of the 0 to 10,000 range that Fill draws from, so the measured
        // player stands near the middle of the board, with roughly 50,000 players on either side.
        Call(protocol::Call::UPDATE_STATISTICS, {{"statistics", {{{"name", BOARD}, {"value", 5'000}}}}});
        Fill(config.dataFolder / server::BackendStore::DATABASE_FILE_NAME);
    }

    // Sends one request and waits for the answer, so a timed call covers serialising, the HTTP
    // round trip and parsing. ticket_ is still empty during the login itself. A failed call
    // throws, so it is never counted as a quick one.
    protocol::Json Call(std::string_view call, const protocol::Json& request) {
        httplib::Headers headers = {{std::string(protocol::TICKET_HEADER), ticket_}};
        const auto result =
            client_->Post((std::string(protocol::CALL_PREFIX) + std::string(call)).c_str(), headers, request.dump(), "application/json");
        if (!result || result->status != 200) throw std::runtime_error("board call failed");
        return protocol::Json::parse(result->body);
    }

private:
    /// Players go straight into the database in one transaction beside the running server;
    /// a login each would take minutes of synchronous commits.
    static void Fill(const std::filesystem::path& database) {
        SQLite::Database db(database.string(), SQLite::OPEN_READWRITE);
        // The running server may hold a lock on the same file; this waits up to ten seconds for it
        // instead of failing at once.
        db.setBusyTimeout(10'000);
        SQLite::Transaction transaction(db);
        SQLite::Statement player(db, "INSERT INTO players(player_id, device_hash, display_name, name_key, created) VALUES(?, ?, ?, ?, 0)");
        SQLite::Statement statistic(db, "INSERT INTO statistics(player_id, name, value, board_key) VALUES(?, ?, ?, ?)");
        // The fixed seed gives the same scores on each run with the same standard library, which
        // keeps results comparable.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> points(0, 10'000);
        for (int i = 0; i < BOARD_PLAYERS; ++i) {
            const std::string id = "BENCH" + std::to_string(i);
            const std::string name = "Driver " + std::to_string(i);
            player.reset();
            player.bind(1, id);
            player.bind(2, id.data(), static_cast<int>(id.size()));
            player.bind(3, name);
            player.bind(4, name);
            player.exec();
            const int value = points(random);
            statistic.reset();
            statistic.bind(1, id);
            statistic.bind(2, BOARD);
            statistic.bind(3, value);
            // 100,000 players share 10,001 possible scores, about ten to each. The second argument
            // runs from 1,000 to 100,999, so players with equal scores still pass different inputs
            // to the key.
            statistic.bind(4, server::BackendStore::BoardKey(value, 1'000 + i));
            statistic.exec();
        }
        transaction.commit();
    }

    // Members are destroyed in reverse order, so the folder must stay first: the client and the
    // server are gone before their files are deleted.
    ScratchFolder folder_;
    std::unique_ptr<server::BackendServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::string ticket_;
};

// Built on the first call and shared from then on. Each benchmark calls this ahead of its loop,
// which keeps the filling out of the measured time.
FilledBackend& Backend() {
    static FilledBackend backend;
    return backend;
}

void BoardTopHundred(benchmark::State& state) {
    FilledBackend& backend = Backend();
    for (auto _ : state) {
        const auto answer = backend.Call(protocol::Call::GET_LEADERBOARD, {{"statisticName", BOARD}, {"maxResultsCount", 100}});
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BoardTopHundred)->Unit(benchmark::kMillisecond);

void BoardOwnRow(benchmark::State& state) {
    FilledBackend& backend = Backend();
    for (auto _ : state) {
        const auto answer = backend.Call(protocol::Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", BOARD}, {"maxResultsCount", 1}});
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BoardOwnRow)->Unit(benchmark::kMillisecond);

void BoardAroundPlayer(benchmark::State& state) {
    FilledBackend& backend = Backend();
    for (auto _ : state) {
        const auto answer =
            backend.Call(protocol::Call::GET_LEADERBOARD_AROUND_PLAYER, {{"statisticName", BOARD}, {"maxResultsCount", 100}});
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BoardAroundPlayer)->Unit(benchmark::kMillisecond);

}  // namespace
