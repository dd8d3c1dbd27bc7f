/*
 * Stores the backend's accounts, title data, user data, statistics, tokens and log index in one
 * SQLite database, with log bodies and the AI settings sheet as files beside it. The constructor
 * has to finish its schema transaction before anything else can run. After that the public methods
 * take `mutex_` around their use of the one connection, while the private helpers rely on their
 * caller for both lock and transaction. Methods that check before they write use IMMEDIATE
 * transactions, because another process may have the same folder open. An exception on the way out
 * destroys the uncommitted transaction and so rolls it back, which is how a refused request leaves
 * nothing behind.
 */
#include "server/BackendStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "server/CallError.h"

namespace server {
namespace {

using protocol::ErrorCode;

// Wall clock time in whole seconds since the Unix epoch. Rows written within the same second get
// equal times, so code that needs the newest row orders by rowid instead.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// Names clash without regard to the case of ASCII letters.
std::string NameKey(std::string_view name) {
    std::string key(name);
    // The cast to unsigned char is needed: where char is signed, bytes above 127 in a UTF-8 name
    // are negative, and tolower is undefined for those. "Ann" and "aNN" both give "ann".
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Binds a hash as a BLOB with its length, so zero bytes inside it survive. SQLite never treats a
// BLOB and a TEXT value as equal, so the insert and the lookup of a hash both have to go through
// here.
void BindBlob(SQLite::Statement& statement, int index, const std::string& bytes) {
    statement.bind(index, bytes.data(), static_cast<int>(bytes.size()));
}

// Runs once, on a new database. `name_key` is UNIQUE but may be NULL, and SQLite allows many NULLs
// there, so any number of accounts can be without a name. The ticket and realtime token tables
// keep their rowid because pruning orders by it. The `boards` index holds each board already
// sorted by `board_key`.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE schema_version(version INTEGER NOT NULL);
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE players(
    player_id TEXT PRIMARY KEY,
    device_hash BLOB NOT NULL UNIQUE,
    display_name TEXT NOT NULL DEFAULT '',
    name_key TEXT UNIQUE,
    created INTEGER NOT NULL,
    banned INTEGER NOT NULL DEFAULT 0,
    data_version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE tickets(ticket_hash BLOB NOT NULL UNIQUE, player_id TEXT NOT NULL, issued INTEGER NOT NULL);
CREATE INDEX tickets_of_player ON tickets(player_id);
CREATE TABLE title_data(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE user_data(
    player_id TEXT NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    permission TEXT NOT NULL,
    updated INTEGER NOT NULL,
    PRIMARY KEY(player_id, key)) WITHOUT ROWID;
CREATE TABLE statistics(
    player_id TEXT NOT NULL,
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    board_key INTEGER NOT NULL,
    PRIMARY KEY(player_id, name)) WITHOUT ROWID;
CREATE INDEX boards ON statistics(name, board_key);
CREATE TABLE realtime_tokens(token_hash BLOB NOT NULL UNIQUE, player_id TEXT NOT NULL, issued INTEGER NOT NULL);
CREATE INDEX realtime_tokens_of_player ON realtime_tokens(player_id);
CREATE TABLE logs(name TEXT PRIMARY KEY, owner TEXT NOT NULL, bytes INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE INDEX logs_of_owner ON logs(owner);
)sql";

/// Writes `content` to `file` so that it is either absent or complete after a crash.
void WriteFileDurably(const std::filesystem::path& file, std::string_view content) {
    // The temporary file sits in the same folder as the target, since rename is only atomic within
    // one file system.
    const std::filesystem::path temporary = file.string() + ".new";
    // O_TRUNC clears what an interrupted earlier write may have left under this name; mode 0600
    // lets only the server's own user read the file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + temporary.string());
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done`. An error or a zero
    // result leaves `done` short, which the check below turns into a failure.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The content has to reach the disk before the rename; otherwise a crash could leave the final
    // name pointing at incomplete data.
    const bool ok = done == content.size() && ::fsync(fd) == 0;
    ::close(fd);
    // The rename replaces an existing file in one step. If anything fails up to here, the earlier
    // file stays as it was and only the temporary one is removed.
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        std::filesystem::remove(temporary);
        throw std::runtime_error("cannot write " + file.string());
    }
    // Syncing the folder makes the rename itself last through a crash, as the file's own fsync
    // does not cover its directory entry.
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace

// Packs a score and its age into one sortable number: the value in the upper 32 bits, the inverted
// sequence in the lower. Value 5 with sequence 1 gives 25769803774 and with sequence 2 gives
// 25769803773, so the earlier of two equal scores ranks higher, while value 6 starts at
// 25769803776, above both. Multiplying instead of shifting keeps negative values in order too, and
// the whole 32-bit range fits into 64 bits.
std::int64_t BackendStore::BoardKey(std::int32_t value, std::int64_t sequence) {
    constexpr std::int64_t LOW = 0xFFFFFFFFll;
    return static_cast<std::int64_t>(value) * (LOW + 1) + (LOW - (sequence & LOW));
}

// Opens the secrets first, then the database, which is created and seeded in a new folder and
// version-checked in a used one. Failure of either throws, so a constructed store has a usable
// schema.
BackendStore::BackendStore(const std::filesystem::path& dataFolder) : folder_(dataFolder), secrets_(Secrets::OpenIn(dataFolder)) {
    const std::filesystem::path file = folder_ / DATABASE_FILE_NAME;
    try {
        db_ = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Waits up to five seconds for another connection's lock instead of failing at once. It is
        // set before the first statement, so that the start itself can wait as well.
        db_->setBusyTimeout(5000);
        const std::string mode = db_->execAndGet("PRAGMA journal_mode=WAL").getString();
        if (mode != "wal") throw std::runtime_error("the database cannot use write-ahead logging here (" + mode + ")");
        // With write-ahead logging, FULL syncs the log at each commit; a lower setting could lose
        // the last commits in a power cut. The setting belongs to the connection, so it is made at
        // every open.
        db_->exec("PRAGMA synchronous=FULL");
        // Taking the write lock before looking for the table keeps two processes starting on the
        // same new folder from both creating the schema: the second waits, then finds it there.
        SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
        if (!db_->tableExists("schema_version")) {
            CreateSchema();
            Seed();
        } else {
            const int version = db_->execAndGet("SELECT version FROM schema_version").getInt();
            // Only a newer schema is refused; an equal or lower version number goes on.
            if (version > SCHEMA_VERSION) {
                throw std::runtime_error("the database was made by a newer server (schema " + std::to_string(version) + ")");
            }
        }
        // Runs at every open, for new and existing databases alike, so it has to cope with its
        // tables being there already.
        CreateSocialSchema();
        transaction.commit();
    } catch (const SQLite::Exception& error) {
        // Adds the file name to SQLite's own errors. The plain runtime_errors thrown above are not
        // caught here and keep their message.
        throw std::runtime_error("cannot open " + file.string() + ": " + error.what());
    }
    // A failure here does not stop the start. Without the folder, StoreLog throws when it tries to
    // create its file.
    std::error_code ignored;
    std::filesystem::create_directories(folder_ / LOG_FOLDER_NAME, ignored);
}

// Defined here, where SQLite::Database is a complete type, as deleting it requires.
BackendStore::~BackendStore() = default;

void BackendStore::CreateSchema() {
    db_->exec(SCHEMA);
    SQLite::Statement version(*db_, "INSERT INTO schema_version(version) VALUES(?)");
    version.bind(1, SCHEMA_VERSION);
    version.exec();
    // NextSequence updates this row and never inserts it, so it has to exist from the start. The
    // first number handed out is 1.
    db_->exec("INSERT INTO counters(name, value) VALUES('sequence', 0)");
}

// Called only together with CreateSchema, so title data changed later is not reset to these
// defaults at the next start.
void BackendStore::Seed() {
    SQLite::Statement insert(*db_, "INSERT INTO title_data(key, value) VALUES(?, ?)");
    const std::pair<std::string_view, std::string_view> seeds[] = {
        {protocol::TITLE_KEY_APPLICATION_VERSION, protocol::DEFAULT_APPLICATION_VERSION},
        {protocol::TITLE_KEY_NEWS, protocol::DEFAULT_NEWS},
        {protocol::TITLE_KEY_ADVERTS_NETWORK, protocol::DEFAULT_ADVERTS_NETWORK},
    };
    for (const auto& [key, value] : seeds) {
        // A statement that has run must be reset before SQLite accepts new bindings for it; the
        // other loops that reuse a statement do the same.
        insert.reset();
        insert.bind(1, std::string(key));
        insert.bind(2, std::string(value));
        insert.exec();
    }
}

// Needs the caller's write transaction: it keeps other connections from counting between the
// update and the read, and a rollback takes the number back too.
std::int64_t BackendStore::NextSequence() {
    db_->exec("UPDATE counters SET value = value + 1 WHERE name = 'sequence'");
    return db_->execAndGet("SELECT value FROM counters WHERE name = 'sequence'").getInt64();
}

// ---- accounts ----

std::optional<BackendStore::Login> BackendStore::LoginWithDevice(std::string_view deviceId, bool create) {
    // The stored form of a device id is its hash, so the lookup hashes the id in the same way.
    // This needs no lock and is done before taking it.
    const std::string deviceHash = secrets_.Hash(deviceId);
    std::lock_guard lock(mutex_);
    // The write lock comes before the lookup, so two first logins from one device cannot both find
    // nothing and both insert; the later one finds the account of the earlier.
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement find(*db_, "SELECT player_id, banned FROM players WHERE device_hash = ?");
    BindBlob(find, 1, deviceHash);
    std::optional<Login> login = LoginToAccount(find, create, deviceHash, nullptr);
    // An empty result means that nothing was written, and the open transaction simply rolls back.
    if (login) transaction.commit();
    return login;
}

// The shared part of logging in. `find` arrives prepared and bound and has to yield player_id and
// banned, in that order. The caller holds the lock and commits, so a new account and its first
// ticket are stored together or not at all.
std::optional<BackendStore::Login> BackendStore::LoginToAccount(SQLite::Statement& find, bool create, const std::string& deviceHash,
                                                                const std::function<void(const std::string&)>& created) {
    Login login;
    if (find.executeStep()) {
        login.playerId = find.getColumn(0).getString();
        // Checked before IssueTicket, so a banned account gets no new ticket.
        if (find.getColumn(1).getInt() != 0) throw CallError(ErrorCode::AccountBanned, "The account is banned");
    } else {
        if (!create) return std::nullopt;
        login.playerId = Secrets::NewPlayerId();
        login.newlyCreated = true;
        SQLite::Statement insert(*db_, "INSERT INTO players(player_id, device_hash, created) VALUES(?, ?, ?)");
        insert.bind(1, login.playerId);
        BindBlob(insert, 2, deviceHash);
        insert.bind(3, Now());
        insert.exec();
        // The hook runs once the player's row exists and inside the same transaction, so an
        // exception from it undoes the new account as well. An empty hook is skipped.
        if (created) created(login.playerId);
    }
    login.sessionTicket = IssueTicket(login.playerId);
    return login;
}

// Returns the ticket in plain form this one time; the table holds only its hash, from which it
// cannot be read back.
std::string BackendStore::IssueTicket(const std::string& playerId) {
    std::string ticket = Secrets::NewToken();
    SQLite::Statement insert(*db_, "INSERT INTO tickets(ticket_hash, player_id, issued) VALUES(?, ?, ?)");
    BindBlob(insert, 1, secrets_.Hash(ticket));
    insert.bind(2, playerId);
    insert.bind(3, Now());
    insert.exec();
    // Overlapping logins each keep a ticket; beyond the newest few, or past their lifetime, they end.
    SQLite::Statement prune(*db_,
                            "DELETE FROM tickets WHERE player_id = ?1 AND (issued < ?2 OR rowid NOT IN "
                            "(SELECT rowid FROM tickets WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?3))");
    // Pruning follows the insert so that the new ticket counts among the newest. Its rowid is the
    // highest, whereas `issued` may be equal for several logins in one second.
    prune.bind(1, playerId);
    prune.bind(2, Now() - TICKET_LIFETIME);
    prune.bind(3, MAX_TICKETS_PER_PLAYER);
    prune.exec();
    return ticket;
}

// Finds the player behind a session ticket; nothing for an unknown or expired one, AccountBanned
// for a banned player.
std::optional<std::string> BackendStore::PlayerOfTicket(std::string_view ticket) {
    const std::string ticketHash = secrets_.Hash(ticket);
    std::lock_guard lock(mutex_);
    SQLite::Statement find(*db_,
                           "SELECT t.player_id, p.banned FROM tickets t JOIN players p ON p.player_id = t.player_id "
                           "WHERE t.ticket_hash = ? AND t.issued >= ?");
    BindBlob(find, 1, ticketHash);
    // The age is tested here as well because pruning runs only when the same player logs in again,
    // so expired rows can still be in the table.
    find.bind(2, Now() - TICKET_LIFETIME);
    if (!find.executeStep()) return std::nullopt;
    if (find.getColumn(1).getInt() != 0) throw CallError(ErrorCode::AccountBanned, "The account is banned");
    return find.getColumn(0).getString();
}

// An unknown id throws a plain runtime_error rather than a CallError, so it carries no error code
// for the client.
protocol::AccountInfo BackendStore::Account(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    SQLite::Statement find(*db_, "SELECT display_name, created FROM players WHERE player_id = ?");
    find.bind(1, playerId);
    if (!find.executeStep()) throw std::runtime_error("no player " + playerId);
    return protocol::AccountInfo{playerId, find.getColumn(0).getString(), find.getColumn(1).getInt64()};
}

void BackendStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    const std::string key = NameKey(name);
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement holder(*db_, "SELECT player_id FROM players WHERE name_key = ?");
    holder.bind(1, key);
    // A player may change the case of their own name: the holder of "Max" can become "MAX", while
    // another player asking for "mAx" is refused.
    if (holder.executeStep() && holder.getColumn(0).getString() != playerId) {
        throw CallError(ErrorCode::NameNotAvailable, "The name " + name + " is not available",
                        {{"displayName", {"already taken by another driver"}}});
    }
    // `display_name` keeps the spelling as given and `name_key` the lowered form. Both change in
    // one statement, so they cannot drift apart.
    SQLite::Statement update(*db_, "UPDATE players SET display_name = ?, name_key = ? WHERE player_id = ?");
    update.bind(1, name);
    update.bind(2, key);
    update.bind(3, playerId);
    update.exec();
    transaction.commit();
}

void BackendStore::SetBanned(const std::string& playerId, bool banned) {
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement update(*db_, "UPDATE players SET banned = ? WHERE player_id = ?");
    update.bind(1, banned ? 1 : 0);
    update.bind(2, playerId);
    // SQLite counts matched rows even if the value stays the same, so banning a banned player
    // succeeds and zero can only mean an unknown id.
    if (update.exec() == 0) throw std::runtime_error("no player with the id " + playerId);
    // The tokens go in the same transaction as the flag, so no other connection sees a banned
    // player who still has them. Lifting a ban does not bring them back; the player has to log in
    // again.
    if (banned) {
        for (const char* sql : {"DELETE FROM tickets WHERE player_id = ?", "DELETE FROM realtime_tokens WHERE player_id = ?"}) {
            SQLite::Statement end(*db_, sql);
            end.bind(1, playerId);
            end.exec();
        }
    }
    transaction.commit();
}

bool BackendStore::IsBanned(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    SQLite::Statement find(*db_, "SELECT banned FROM players WHERE player_id = ?");
    find.bind(1, playerId);
    // An unknown player counts as not banned.
    return find.executeStep() && find.getColumn(0).getInt() != 0;
}

// ---- title data ----

void BackendStore::SetTitleData(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    // A single statement is its own transaction in SQLite, so none is opened here.
    SQLite::Statement upsert(*db_, "INSERT INTO title_data(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    upsert.bind(1, key);
    upsert.bind(2, value);
    upsert.exec();
}

std::map<std::string, std::string> BackendStore::TitleData(const std::vector<std::string>& keys) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> data;
    // An empty list asks for everything. With a list, keys that are not stored are left out of the
    // answer, and a repeated key appears once.
    if (keys.empty()) {
        SQLite::Statement all(*db_, "SELECT key, value FROM title_data");
        while (all.executeStep()) data.emplace(all.getColumn(0).getString(), all.getColumn(1).getString());
        return data;
    }
    SQLite::Statement one(*db_, "SELECT value FROM title_data WHERE key = ?");
    for (const std::string& key : keys) {
        one.reset();
        one.bind(1, key);
        if (one.executeStep()) data.emplace(key, one.getColumn(0).getString());
    }
    return data;
}

// ---- user data ----

protocol::GetUserDataResult BackendStore::UserData(const std::string& playerId, const std::vector<std::string>& keys) {
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_);  // one snapshot for the records and their version
    protocol::GetUserDataResult result;
    // Reads columns by number, so both SELECTs below have to keep the order key, value,
    // permission, updated.
    auto readRow = [&result](SQLite::Statement& row) {
        protocol::UserDataRecord record;
        record.value = row.getColumn(1).getString();
        record.permission = row.getColumn(2).getString();
        record.lastUpdated = row.getColumn(3).getInt64();
        result.data.emplace(row.getColumn(0).getString(), std::move(record));
    };
    if (keys.empty()) {
        SQLite::Statement all(*db_, "SELECT key, value, permission, updated FROM user_data WHERE player_id = ?");
        all.bind(1, playerId);
        while (all.executeStep()) readRow(all);
    } else {
        SQLite::Statement one(*db_, "SELECT key, value, permission, updated FROM user_data WHERE player_id = ? AND key = ?");
        for (const std::string& key : keys) {
            one.reset();
            one.bind(1, playerId);
            one.bind(2, key);
            if (one.executeStep()) readRow(one);
        }
    }
    SQLite::Statement version(*db_, "SELECT data_version FROM players WHERE player_id = ?");
    version.bind(1, playerId);
    // For an unknown player there is no row, and `dataVersion` keeps its default.
    if (version.executeStep()) result.dataVersion = version.getColumn(0).getInt64();
    transaction.commit();
    return result;
}

// Applies the whole request or none of it, and returns the data version this write produced.
std::int64_t BackendStore::UpdateUserData(const std::string& playerId, const protocol::UpdateUserDataRequest& request) {
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    // Read once, so all records of one request carry the same time.
    const std::int64_t now = Now();
    SQLite::Statement upsert(*db_,
                             "INSERT INTO user_data(player_id, key, value, permission, updated) VALUES(?, ?, ?, ?, ?) "
                             "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
                             "updated = excluded.updated");
    for (const auto& [key, value] : request.data) {
        upsert.reset();
        upsert.bind(1, playerId);
        upsert.bind(2, key);
        upsert.bind(3, value);  // bound with its length: every byte is kept, a zero byte too
        upsert.bind(4, request.permission);
        upsert.bind(5, now);
        upsert.exec();
    }
    // Removals come after the writes, so a key named in both parts of a request ends up removed.
    // Removing a key that is not there does nothing.
    SQLite::Statement remove(*db_, "DELETE FROM user_data WHERE player_id = ? AND key = ?");
    for (const std::string& key : request.keysToRemove) {
        remove.reset();
        remove.bind(1, playerId);
        remove.bind(2, key);
        remove.exec();
    }
    // The limit is tested on the outcome, not on the request: an account at the limit may add one
    // key if the same request removes another. Throwing here rolls back the writes above.
    SQLite::Statement count(*db_, "SELECT COUNT(*) FROM user_data WHERE player_id = ?");
    count.bind(1, playerId);
    count.executeStep();
    const auto keys = static_cast<std::size_t>(count.getColumn(0).getInt64());
    if (keys > protocol::MAX_USER_DATA_KEYS) {
        throw CallError(ErrorCode::UserDataLimitExceeded,
                        "An account holds at most " + std::to_string(protocol::MAX_USER_DATA_KEYS) + " user data keys",
                        {{"data", {"would hold " + std::to_string(keys) + " keys"}}});
    }
    // The version goes up by one per accepted request, however many keys it touches, even when it
    // touches none.
    SQLite::Statement bump(*db_, "UPDATE players SET data_version = data_version + 1 WHERE player_id = ?");
    bump.bind(1, playerId);
    bump.exec();
    SQLite::Statement version(*db_, "SELECT data_version FROM players WHERE player_id = ?");
    version.bind(1, playerId);
    version.executeStep();
    const std::int64_t dataVersion = version.getColumn(0).getInt64();
    transaction.commit();
    return dataVersion;
}

// ---- statistics and boards ----

void BackendStore::UpdateStatistics(const std::string& playerId, const std::vector<protocol::StatisticValue>& statistics) {
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement find(*db_, "SELECT value FROM statistics WHERE player_id = ? AND name = ?");
    SQLite::Statement upsert(*db_,
                             "INSERT INTO statistics(player_id, name, value, board_key) VALUES(?, ?, ?, ?) "
                             "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value, board_key = excluded.board_key");
    // Each statistic is read after the earlier ones were written, so a name listed twice builds on
    // its own first entry.
    for (const protocol::StatisticValue& statistic : statistics) {
        find.reset();
        find.bind(1, playerId);
        find.bind(2, statistic.name);
        std::optional<std::int64_t> stored;
        if (find.executeStep()) stored = find.getColumn(0).getInt64();
        std::int64_t value = statistic.value;
        // Sum statistics add to the stored value, 40 and 5 giving 45. The others keep the highest:
        // with 40 stored, 35 is skipped and 41 replaces it.
        if (protocol::RuleOf(statistic.name) == protocol::StatisticRule::Sum) {
            value += stored.value_or(0);
            // The sum is formed in 64 bits, so it can be tested before the cast to 32 bits below.
            // One total out of range throws and drops the whole request, including statistics
            // already written.
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
                throw CallError(ErrorCode::StatisticValueOutOfRange, "The total of " + statistic.name + " would leave 32 bits",
                                {{statistic.name, {"total " + std::to_string(value)}}});
            }
            // Adding zero would only take a new sequence number and push the player behind others
            // with the same total. A first zero is still stored, which puts the player on the
            // board.
            if (stored && statistic.value == 0) continue;
        } else if (stored && value <= *stored) {
            continue;  // an equal value keeps its earlier place on the board
        }
        upsert.reset();
        upsert.bind(1, playerId);
        upsert.bind(2, statistic.name);
        upsert.bind(3, value);
        // Each stored change takes a new sequence number, so a player who reaches a value ranks
        // behind those who already had it.
        upsert.bind(4, BoardKey(static_cast<std::int32_t>(value), NextSequence()));
        upsert.exec();
    }
    transaction.commit();
}

std::vector<protocol::StatisticValue> BackendStore::Statistics(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    std::vector<protocol::StatisticValue> statistics;
    SQLite::Statement all(*db_, "SELECT name, value FROM statistics WHERE player_id = ? ORDER BY name");
    all.bind(1, playerId);
    while (all.executeStep()) statistics.push_back({all.getColumn(0).getString(), all.getColumn(1).getInt()});
    return statistics;
}

namespace {

// The column order is what ReadEntry expects, and the trailing space lets callers append their
// WHERE clause directly.
constexpr const char* BOARD_ROW =
    "SELECT s.player_id, p.display_name, s.value FROM statistics s JOIN players p ON p.player_id = s.player_id ";

// Positions count from 0, the top of the board.
protocol::LeaderboardEntry ReadEntry(SQLite::Statement& row, std::int64_t position) {
    return protocol::LeaderboardEntry{row.getColumn(0).getString(), row.getColumn(1).getString(), static_cast<std::int32_t>(position),
                                      row.getColumn(2).getInt()};
}

}  // namespace

std::vector<protocol::LeaderboardEntry> BackendStore::Board(const std::string& statistic, int startPosition, int count) {
    std::lock_guard lock(mutex_);
    std::vector<protocol::LeaderboardEntry> rows;
    // Rows come best first, and each position is the offset plus the number of rows already read:
    // with `startPosition` 10 the first row gets 10 and the next 11.
    SQLite::Statement top(*db_, std::string(BOARD_ROW) + "WHERE s.name = ? ORDER BY s.board_key DESC LIMIT ? OFFSET ?");
    top.bind(1, statistic);
    top.bind(2, count);
    top.bind(3, startPosition);
    while (top.executeStep()) rows.push_back(ReadEntry(top, startPosition + static_cast<std::int64_t>(rows.size())));
    return rows;
}

// Returns up to `count` rows around the player, best first, or none if the player has no value on
// this board. `count` has to be at least 1, as one row is the player's own.
std::vector<protocol::LeaderboardEntry> BackendStore::BoardAround(const std::string& playerId, const std::string& statistic, int count) {
    std::lock_guard lock(mutex_);
    // One snapshot for all the queries; without it a write by another process could make the
    // position and the neighbours disagree.
    SQLite::Transaction transaction(*db_);
    SQLite::Statement own(*db_, "SELECT board_key FROM statistics WHERE player_id = ? AND name = ?");
    own.bind(1, playerId);
    own.bind(2, statistic);
    if (!own.executeStep()) return {};
    const std::int64_t key = own.getColumn(0).getInt64();
    // The number of higher keys is the position itself: with nobody ahead it is 0.
    SQLite::Statement ahead(*db_, "SELECT COUNT(*) FROM statistics WHERE name = ? AND board_key > ?");
    ahead.bind(1, statistic);
    ahead.bind(2, key);
    ahead.executeStep();
    const std::int64_t position = ahead.getColumn(0).getInt64();

    // Fetches up to `count - 1` rows on one side, nearest first, because the other side may turn
    // out empty. The position 0 given to them is filled in below, once it is known which rows are
    // used.
    auto neighbours = [&](const char* where) {
        std::vector<protocol::LeaderboardEntry> found;
        SQLite::Statement rows(*db_, std::string(BOARD_ROW) + where);
        rows.bind(1, statistic);
        rows.bind(2, key);
        rows.bind(3, count - 1);
        while (rows.executeStep()) found.push_back(ReadEntry(rows, 0));
        return found;
    };
    std::vector<protocol::LeaderboardEntry> above = neighbours("WHERE s.name = ? AND s.board_key > ? ORDER BY s.board_key ASC LIMIT ?");
    std::vector<protocol::LeaderboardEntry> below = neighbours("WHERE s.name = ? AND s.board_key < ? ORDER BY s.board_key DESC LIMIT ?");
    SQLite::Statement self(*db_, std::string(BOARD_ROW) + "WHERE s.player_id = ? AND s.name = ?");
    self.bind(1, playerId);
    self.bind(2, statistic);
    self.executeStep();
    protocol::LeaderboardEntry mine = ReadEntry(self, position);
    transaction.commit();

    // The player's row in the middle, or nearer an end when the board ends first.
    const std::size_t others = static_cast<std::size_t>(count - 1);
    // Each side gets half, and what one side lacks goes to the other. With `count` 5 there are 4
    // others: 1 above and 10 below give 1 and 3, while 10 above and 1 below first give 2 and 1,
    // and the last line raises 2 to 3.
    std::size_t before = std::min(above.size(), others / 2);
    const std::size_t after = std::min(below.size(), others - before);
    before = std::min(above.size(), others - after);
    std::vector<protocol::LeaderboardEntry> rows;
    rows.reserve(before + 1 + after);
    // `above` starts with the nearest row, so it is walked backwards to put the best first. For a
    // player at position 7 with two rows before, i = 1 gets 5 and i = 0 gets 6.
    for (std::size_t i = before; i-- > 0;) {
        rows.push_back(std::move(above[i]));
        rows.back().position = static_cast<std::int32_t>(position - 1 - static_cast<std::int64_t>(i));
    }
    rows.push_back(std::move(mine));
    for (std::size_t i = 0; i < after; ++i) {
        rows.push_back(std::move(below[i]));
        rows.back().position = static_cast<std::int32_t>(position + 1 + static_cast<std::int64_t>(i));
    }
    return rows;
}

// ---- realtime tokens ----

std::string BackendStore::NewRealtimeToken(const std::string& playerId) {
    std::string token = Secrets::NewToken();
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement insert(*db_, "INSERT INTO realtime_tokens(token_hash, player_id, issued) VALUES(?, ?, ?)");
    // As with session tickets, only the hash is stored and the token itself is returned once.
    BindBlob(insert, 1, secrets_.Hash(token));
    insert.bind(2, playerId);
    insert.bind(3, Now());
    insert.exec();
    // A token ends when newer ones of the same player push it out or when the player is banned;
    // older rows are dropped by rowid, newest kept first.
    SQLite::Statement prune(*db_,
                            "DELETE FROM realtime_tokens WHERE player_id = ?1 AND rowid NOT IN "
                            "(SELECT rowid FROM realtime_tokens WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?2)");
    prune.bind(1, playerId);
    prune.bind(2, MAX_REALTIME_TOKENS_PER_PLAYER);
    prune.exec();
    transaction.commit();
    return token;
}

bool BackendStore::IsRealtimeTokenOf(const std::string& playerId, std::string_view token) {
    const std::string tokenHash = secrets_.Hash(token);
    std::lock_guard lock(mutex_);
    // Token and player have to match in the same row, so a token presented with another player's
    // id is refused.
    SQLite::Statement find(*db_, "SELECT 1 FROM realtime_tokens WHERE token_hash = ? AND player_id = ?");
    BindBlob(find, 1, tokenHash);
    find.bind(2, playerId);
    return find.executeStep();
}

std::optional<std::string> BackendStore::RoomKeyOf(const std::string& playerId) {
    {
        std::lock_guard lock(mutex_);
        SQLite::Statement find(*db_, "SELECT 1 FROM players WHERE player_id = ?");
        find.bind(1, playerId);
        if (!find.executeStep()) return std::nullopt;
    }
    // The key is derived and not stored, so a player gets the same one each time as long as the
    // server's secret stays the same. The prefix keeps its input apart from the bare device ids
    // and tokens hashed elsewhere.
    return secrets_.Hash("room key\n" + playerId);
}

// ---- logs ----

std::string BackendStore::StoreLog(const std::string& owner, std::string_view content, std::size_t maxPerOwner, std::size_t maxTotal) {
    std::lock_guard lock(mutex_);
    // The write lock is held from the sums to the insert, so two submissions cannot both claim the
    // same remaining space.
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    // One pass gives the server's total and the owner's share. SUM over no rows is NULL, which
    // COALESCE turns into 0.
    SQLite::Statement used(*db_, "SELECT COALESCE(SUM(bytes), 0), COALESCE(SUM(CASE WHEN owner = ? THEN bytes ELSE 0 END), 0) FROM logs");
    used.bind(1, owner);
    used.executeStep();
    const auto total = static_cast<std::size_t>(used.getColumn(0).getInt64());
    const auto mine = static_cast<std::size_t>(used.getColumn(1).getInt64());
    // Filling the limit exactly is allowed: of 4194304 bytes with 4194000 used, a log of 304 bytes
    // fits and one of 305 is refused.
    if (mine + content.size() > maxPerOwner) throw CallError(ErrorCode::QuotaExceeded, "This account's log storage is full");
    if (total + content.size() > maxTotal) throw CallError(ErrorCode::QuotaExceeded, "The server's log storage is full");

    const std::time_t now = static_cast<std::time_t>(Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // The UTC stamp makes names sort by time to the second, and the random part tells apart logs
    // stored within the same second.
    std::string name = std::string(stamp) + "-" + Secrets::RandomHex(8) + ".json";
    // The file is written before its row is committed, so a crash in between cannot leave a row
    // that names an absent file.
    WriteFileDurably(folder_ / LOG_FOLDER_NAME / name, content);
    try {
        SQLite::Statement insert(*db_, "INSERT INTO logs(name, owner, bytes, created) VALUES(?, ?, ?, ?)");
        insert.bind(1, name);
        insert.bind(2, owner);
        insert.bind(3, static_cast<std::int64_t>(content.size()));
        insert.bind(4, static_cast<std::int64_t>(now));
        insert.exec();
        transaction.commit();
    } catch (...) {
        // Removing with an error code cannot throw, so the exception passed on is the one that
        // made the insert or commit fail.
        std::error_code ignored;
        std::filesystem::remove(folder_ / LOG_FOLDER_NAME / name, ignored);
        throw;
    }
    return name;
}

// ---- the AI settings sheet ----

void BackendStore::SetAiSheet(const std::filesystem::path& source) {
    // The source is read completely before the lock is taken, so a slow disk does not hold up
    // other requests. Binary mode keeps its bytes unchanged.
    std::ifstream in(source, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the AI settings sheet " + source.string());
    std::ostringstream text;
    text << in.rdbuf();
    // The lock also covers the file: two writers in this process would otherwise share the same
    // temporary name.
    std::lock_guard lock(mutex_);
    WriteFileDurably(folder_ / AI_SHEET_FILE_NAME, text.str());
}

// Reads the file anew on each call, so a sheet stored by another process is served from the next
// call on. Nothing is returned when it cannot be opened.
std::optional<std::string> BackendStore::AiSheet() const {
    std::lock_guard lock(mutex_);
    std::ifstream in(folder_ / AI_SHEET_FILE_NAME, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace server
