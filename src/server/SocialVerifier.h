#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// Asks the social network this server is configured with whom an access token belongs
/// to, so that no player can sign in as, or link, an identity by naming it.
///
/// The network answers `GET {provider}/me?fields=id` with the token as a bearer
/// credential: a 2xx JSON object whose "id" is a non-empty text names the identity; 400,
/// 401 and 403 refuse the token. The token is never logged or put in an address.
class SocialVerifier {
public:
    static constexpr int CONNECT_TIMEOUT = 5;  ///< s
    static constexpr int READ_TIMEOUT = 10;    ///< s
    /// Longest answer read from the network, in bytes.
    static constexpr std::size_t MAX_ANSWER_BYTES = 64u * 1024u;

    /// `providerUrl` is "https://host[:port][/path]", or plain http to this machine;
    /// empty configures none. Throws std::runtime_error for anything else.
    explicit SocialVerifier(std::string providerUrl = {});

    bool Configured() const { return !provider_.empty(); }
    const std::string& Provider() const { return provider_; }

    /// The identity the token belongs to, or nothing when the network refuses it. Throws
    /// CallError: NotAuthenticated without a configured network, ServiceUnavailable when
    /// the network cannot be reached or answers something else.
    std::optional<std::string> IdentityOf(std::string_view accessToken) const;

    /// Whether `url` may name a provider: https with a host, or http to 127.0.0.1,
    /// localhost or [::1], since a token must not cross a network in the clear.
    static bool IsProviderUrl(std::string_view url);

private:
    std::string provider_;
};

}  // namespace server
