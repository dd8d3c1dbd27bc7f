// The social sign-in, the account link and the game-service sign-in.

#include "server/BackendCalls.h"
#include "server/CallError.h"

namespace server {
namespace {

using protocol::ErrorCode;

}  // namespace

// Both social calls go through here, so an identity comes from the network's answer and not from
// the client's claim. The length is checked first, which saves a lookup for an empty or oversized
// token.
std::string BackendCalls::VerifiedIdentity(const std::string& accessToken) const {
    if (accessToken.empty() || accessToken.size() > protocol::MAX_SOCIAL_TOKEN_BYTES) {
        throw CallError(ErrorCode::InvalidRequest,
                        "The access token must have 1 to " + std::to_string(protocol::MAX_SOCIAL_TOKEN_BYTES) + " bytes");
    }
    std::optional<std::string> identity = social_.IdentityOf(accessToken);
    if (!identity) throw CallError(ErrorCode::NotAuthenticated, "The social network does not accept this access token");
    return *identity;
}

protocol::Json BackendCalls::LoginWithSocialAccount(const protocol::Json& json) {
    const auto request = ReadRequest<protocol::LoginWithSocialAccountRequest>(json);
    const std::string identity = VerifiedIdentity(request.accessToken);
    // The store is given the verified identity, not the token, so a later sign-in with another
    // token of the same identity finds the same account.
    const std::optional<BackendStore::Login> login = store_.LoginWithSocialIdentity(identity, request.createAccount);
    if (!login) throw CallError(ErrorCode::NotAuthenticated, "No account is linked with this social account");
    protocol::LoginResult result{login->playerId, login->sessionTicket, login->newlyCreated, std::nullopt};
    if (request.withStatistics) result.statistics = store_.Statistics(login->playerId);
    return result;
}

protocol::Json BackendCalls::LinkSocialAccount(const std::string& player, const protocol::Json& json) {
    const auto request = ReadRequest<protocol::LinkSocialAccountRequest>(json);
    // Verification runs while the arguments are evaluated, so a refused token throws before the
    // store is called. What forceLink changes is left to the store.
    store_.LinkSocialIdentity(player, VerifiedIdentity(request.accessToken), request.forceLink);
    return protocol::LinkSocialAccountResult{};
}

protocol::Json BackendCalls::LoginWithGameService(const protocol::Json& json) {
    // Read only for its form; the result is dropped, and each request that gets past this line
    // meets the refusal below.
    ReadRequest<protocol::LoginWithGameServiceRequest>(json);
    // A player id alone proves nothing, and this server has no way to check a
    // game-service sign-in, so it takes none.
    throw CallError(ErrorCode::NotAuthenticated, "This server cannot verify a game-service sign-in");
}

}  // namespace server
