// Accounts linked with a social identity: the social sign-in and the account link.

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>

#include "server/BackendStore.h"
#include "server/CallError.h"

namespace server {
namespace {

using protocol::ErrorCode;

// Whole seconds of the wall clock, which can step backwards when the machine's time is set. The
// functions here store it with a link and never compare it.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Binds by pointer and length, so zero bytes inside a hash do not end it. The value goes in as a
// BLOB because SQLite never finds a TEXT value equal to a BLOB, and the lookups by `identity_hash`
// would then match nothing.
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

std::optional<BackendStore::Login> BackendStore::LoginWithSocialIdentity(std::string_view identity, bool create) {
    // Hashed before the lock is taken, so other callers do not wait for it.
    const std::string identityHash = secrets_.Hash(identity);
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes SQLite's write lock at once, so no other connection can add a link between
    // the lookup and the insert.
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement find(*db_,
                           "SELECT p.player_id, p.banned FROM social_links s JOIN players p ON p.player_id = s.player_id "
                           "WHERE s.identity_hash = ?");
    BindBlob(find, 1, identityHash);
    // An account made by a social sign-in has no device; a random id that nobody holds
    // keeps the device column unique and unusable.
    std::optional<Login> login = LoginToAccount(find, create, secrets_.Hash(Secrets::NewToken()), [&](const std::string& playerId) {
        // Runs inside the same transaction as the new account's rows, so an account is never
        // stored without the link that leads to it.
        SQLite::Statement link(*db_, "INSERT INTO social_links(player_id, identity_hash, linked) VALUES(?, ?, ?)");
        link.bind(1, playerId);
        BindBlob(link, 2, identityHash);
        link.bind(3, Now());
        link.exec();
    });
    // Without a login, or when something throws, the transaction's destructor rolls back.
    if (login) transaction.commit();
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
        // Leaving without a commit is fine here, as nothing was written; the first link's time
        // stays.
        if (current == identityHash) return;
        // Thrown even with `force`, which takes an identity from another player but never replaces
        // this player's own link.
        throw CallError(ErrorCode::AccountAlreadyLinked, "This account is already linked with a different social account");
    }
    SQLite::Statement holder(*db_, "SELECT player_id FROM social_links WHERE identity_hash = ?");
    BindBlob(holder, 1, identityHash);
    if (holder.executeStep()) {
        if (!force)
            throw CallError(ErrorCode::LinkedAccountAlreadyClaimed, "The social account is already linked with a different account");
        // The column is UNIQUE, so the old row must go before the insert. When A holds the
        // identity and B forces the link, A ends with no link and B with this one, both in one
        // commit.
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
