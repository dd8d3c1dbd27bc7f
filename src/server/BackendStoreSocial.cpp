// Accounts linked with a social identity: the social sign-in and the account link.

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>

#include "server/BackendStore.h"
#include "server/CallError.h"

namespace server {
namespace {

using protocol::ErrorCode;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void BindBlob(SQLite::Statement& statement, int index, const std::string& bytes) {
    statement.bind(index, bytes.data(), static_cast<int>(bytes.size()));
}

// One identity per account and one account per identity; identities are kept as keyed
// hashes, like device ids.
constexpr const char* SOCIAL_SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS social_links(
    player_id TEXT PRIMARY KEY,
    identity_hash BLOB NOT NULL UNIQUE,
    linked INTEGER NOT NULL) WITHOUT ROWID;
)sql";

}  // namespace

void BackendStore::CreateSocialSchema() {
    db_->exec(SOCIAL_SCHEMA);
}

std::string BackendStore::IssueTicket(const std::string& playerId) {
    std::string ticket = Secrets::NewToken();
    SQLite::Statement insert(*db_, "INSERT INTO tickets(ticket_hash, player_id, issued) VALUES(?, ?, ?)");
    BindBlob(insert, 1, secrets_.Hash(ticket));
    insert.bind(2, playerId);
    insert.bind(3, Now());
    insert.exec();
    SQLite::Statement prune(*db_,
                            "DELETE FROM tickets WHERE player_id = ?1 AND (issued < ?2 OR rowid NOT IN "
                            "(SELECT rowid FROM tickets WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?3))");
    prune.bind(1, playerId);
    prune.bind(2, Now() - TICKET_LIFETIME);
    prune.bind(3, MAX_TICKETS_PER_PLAYER);
    prune.exec();
    return ticket;
}

std::optional<BackendStore::Login> BackendStore::LoginWithSocialIdentity(std::string_view identity, bool create) {
    const std::string identityHash = secrets_.Hash(identity);
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    Login login;
    SQLite::Statement find(*db_,
                           "SELECT p.player_id, p.banned FROM social_links s JOIN players p ON p.player_id = s.player_id "
                           "WHERE s.identity_hash = ?");
    BindBlob(find, 1, identityHash);
    if (find.executeStep()) {
        login.playerId = find.getColumn(0).getString();
        if (find.getColumn(1).getInt() != 0) throw CallError(ErrorCode::AccountBanned, "The account is banned");
    } else {
        if (!create) return std::nullopt;
        login.playerId = Secrets::NewPlayerId();
        login.newlyCreated = true;
        // An account made by a social sign-in has no device; a random id that nobody
        // holds keeps the device column unique and unusable.
        SQLite::Statement insert(*db_, "INSERT INTO players(player_id, device_hash, created) VALUES(?, ?, ?)");
        insert.bind(1, login.playerId);
        BindBlob(insert, 2, secrets_.Hash(Secrets::NewToken()));
        insert.bind(3, Now());
        insert.exec();
        SQLite::Statement link(*db_, "INSERT INTO social_links(player_id, identity_hash, linked) VALUES(?, ?, ?)");
        link.bind(1, login.playerId);
        BindBlob(link, 2, identityHash);
        link.bind(3, Now());
        link.exec();
    }
    login.sessionTicket = IssueTicket(login.playerId);
    transaction.commit();
    return login;
}

void BackendStore::LinkSocialIdentity(const std::string& playerId, std::string_view identity, bool force) {
    const std::string identityHash = secrets_.Hash(identity);
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement own(*db_, "SELECT identity_hash FROM social_links WHERE player_id = ?");
    own.bind(1, playerId);
    if (own.executeStep()) {
        const SQLite::Column column = own.getColumn(0);
        const std::string current(static_cast<const char*>(column.getBlob()), static_cast<std::size_t>(column.getBytes()));
        if (current == identityHash) return;
        throw CallError(ErrorCode::AccountAlreadyLinked, "This account is already linked with a different social account");
    }
    SQLite::Statement holder(*db_, "SELECT player_id FROM social_links WHERE identity_hash = ?");
    BindBlob(holder, 1, identityHash);
    if (holder.executeStep()) {
        if (!force)
            throw CallError(ErrorCode::LinkedAccountAlreadyClaimed, "The social account is already linked with a different account");
        SQLite::Statement release(*db_, "DELETE FROM social_links WHERE identity_hash = ?");
        BindBlob(release, 1, identityHash);
        release.exec();
    }
    SQLite::Statement link(*db_, "INSERT INTO social_links(player_id, identity_hash, linked) VALUES(?, ?, ?)");
    link.bind(1, playerId);
    BindBlob(link, 2, identityHash);
    link.bind(3, Now());
    link.exec();
    transaction.commit();
}

}  // namespace server
