#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/BackendApi.h"
#include "server/Secrets.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace server {

/// Everything the backend keeps, in one SQLite database in WAL mode with full
/// synchronisation, so that a change is on disk before its call returns, and survives a
/// kill. Statements bind every value. Each method is one transaction: it changes all it
/// should or, when it throws, nothing.
///
/// Contract errors (a ban, a taken name, a limit) are thrown as CallError; storage
/// failures as SQLite::Exception or std::runtime_error. Safe to call from any thread;
/// calls are serialised.
class BackendStore {
public:
    static constexpr std::string_view DATABASE_FILE_NAME = "backend.sqlite";
    static constexpr std::string_view LOG_FOLDER_NAME = "logs";
    static constexpr int SCHEMA_VERSION = 1;
    static constexpr std::int64_t TICKET_LIFETIME = 7 * 24 * 3600;  ///< s
    static constexpr int MAX_TICKETS_PER_PLAYER = 16;               ///< older ones end at the next login
    static constexpr int MAX_REALTIME_TOKENS_PER_PLAYER = 8;        ///< older ones end when a new one is made

    /// Opens the database in `dataFolder` (which must exist), creating, upgrading and
    /// seeding it as needed. Throws std::runtime_error with a one-line reason.
    explicit BackendStore(const std::filesystem::path& dataFolder);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // ---- accounts ----
    struct Login {
        std::string playerId;
        std::string sessionTicket;
        bool newlyCreated = false;
    };
    /// Finds or (with `create`) makes the account of `deviceId` and issues a ticket.
    /// Nothing for an unknown device without `create`; AccountBanned for a banned one.
    std::optional<Login> LoginWithDevice(std::string_view deviceId, bool create);
    /// The player of a live ticket; nothing for an unknown or expired one. AccountBanned
    /// when the player is banned.
    std::optional<std::string> PlayerOfTicket(std::string_view ticket);
    protocol::AccountInfo Account(const std::string& playerId);
    /// NameNotAvailable when another account holds `name` in any letter case.
    void SetDisplayName(const std::string& playerId, const std::string& name);
    /// Finds or (with `create`) makes the account linked with the social identity
    /// `identity` (as the social network names it) and issues a ticket. Nothing for an
    /// unlinked identity without `create`; AccountBanned for a banned account.
    std::optional<Login> LoginWithSocialIdentity(std::string_view identity, bool create);
    /// Links `playerId` with `identity`. AccountAlreadyLinked when the player is linked
    /// with another identity; LinkedAccountAlreadyClaimed when another player holds the
    /// identity, unless `force` moves it to this player. Linking again is no error.
    void LinkSocialIdentity(const std::string& playerId, std::string_view identity, bool force);
    /// Throws std::runtime_error for an unknown player. A ban ends the player's tickets.
    void SetBanned(const std::string& playerId, bool banned);
    bool IsBanned(const std::string& playerId);

    // ---- title data ----
    void SetTitleData(const std::string& key, const std::string& value);
    /// Every key when `keys` is empty; only keys that exist.
    std::map<std::string, std::string> TitleData(const std::vector<std::string>& keys);

    // ---- user data ----
    protocol::GetUserDataResult UserData(const std::string& playerId, const std::vector<std::string>& keys);
    /// Limits are checked against the account's keys after the change.
    std::int64_t UpdateUserData(const std::string& playerId, const protocol::UpdateUserDataRequest& request);

    // ---- statistics and boards ----
    /// Names must have been checked; values are folded by their statistic's rule.
    void UpdateStatistics(const std::string& playerId, const std::vector<protocol::StatisticValue>& statistics);
    std::vector<protocol::StatisticValue> Statistics(const std::string& playerId);
    std::vector<protocol::LeaderboardEntry> Board(const std::string& statistic, int startPosition, int count);
    std::vector<protocol::LeaderboardEntry> BoardAround(const std::string& playerId, const std::string& statistic, int count);

    /// Orders a board by value, larger first, and equal values by when they were reached,
    /// earlier first, in one indexed integer (column `board_key` of `statistics`): the
    /// value in the high half, the complement of the write's sequence number in the low.
    static std::int64_t BoardKey(std::int32_t value, std::int64_t sequence);

    // ---- realtime tokens ----
    std::string NewRealtimeToken(const std::string& playerId);
    bool IsRealtimeTokenOf(const std::string& playerId, std::string_view token);
    /// The 32 bytes a player's room packets are sealed under, derived from the server's
    /// secret; nothing for an unknown player.
    std::optional<std::string> RoomKeyOf(const std::string& playerId);

    // ---- logs ----
    /// Writes `content` to a file of its own in the log folder and answers its name.
    /// QuotaExceeded when the owner's logs or all logs would pass their limit. An empty
    /// `owner` is the shared owner of submissions made while not logged in.
    std::string StoreLog(const std::string& owner, std::string_view content, std::size_t maxPerOwner, std::size_t maxTotal);

    // ---- the AI settings sheet ----
    static constexpr std::string_view AI_SHEET_FILE_NAME = "driver-settings.csv";
    void SetAiSheet(const std::filesystem::path& source);
    /// Nothing when no sheet was ever given.
    std::optional<std::string> AiSheet() const;

private:
    void CreateSchema();
    /// Made on every open, so that a database from before social links gains its table.
    void CreateSocialSchema();
    /// The login of the account that `find` selects as (player id, banned), with a new
    /// ticket, inside the caller's transaction. When there is none and `create` allows,
    /// makes an account keyed by `deviceHash` and hands its id to `created`. Nothing when
    /// there is none to log in to; AccountBanned for a banned account.
    std::optional<Login> LoginToAccount(SQLite::Statement& find, bool create, const std::string& deviceHash,
                                        const std::function<void(const std::string&)>& created);
    /// Issues a ticket for `playerId` inside the caller's transaction.
    std::string IssueTicket(const std::string& playerId);
    void Seed();
    std::int64_t NextSequence();

    std::filesystem::path folder_;
    Secrets secrets_;
    std::unique_ptr<SQLite::Database> db_;
    mutable std::mutex mutex_;
};

}  // namespace server
