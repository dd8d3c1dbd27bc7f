/*
 * Checks an access token by asking the configured provider whose it is. The constructor admits
 * only an empty address or one that passes IsProviderUrl, and provider_ is not changed here
 * afterwards, so IdentityOf can split it without checking its form again. Each IdentityOf call
 * builds its own HTTP client, collects the answer up to a size limit and sorts the outcome three
 * ways: an identity, nothing for a refused token, or a CallError when no verdict could be had.
 */
#include "server/SocialVerifier.h"

#include <httplib.h>

#include <stdexcept>
#include <utility>

#include "protocol/BackendApi.h"
#include "server/CallError.h"

namespace server {
namespace {

using protocol::ErrorCode;

/// "scheme://host[:port]" and the path after it ("" when none).
std::pair<std::string, std::string> SplitUrl(std::string_view url) {
    const std::size_t hostStart = url.find("://") + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    if (pathStart == std::string_view::npos) return {std::string(url), std::string()};
    // Trailing slashes go, so that appending "/me" does not double them; a path of "/" alone
    // becomes empty.
    std::string path(url.substr(pathStart));
    while (!path.empty() && path.back() == '/') path.pop_back();
    return {std::string(url.substr(0, pathStart)), path};
}

}  // namespace

SocialVerifier::SocialVerifier(std::string providerUrl) : provider_(std::move(providerUrl)) {
    if (!provider_.empty() && !IsProviderUrl(provider_))
        throw std::runtime_error("the social provider must be an https address, or http to this machine, not \"" + provider_ + "\"");
}

bool SocialVerifier::IsProviderUrl(std::string_view url) {
    // Yields the host with its port when the address has the given scheme, and nothing for another
    // scheme, an empty host or a forbidden character.
    const auto hostOf = [&](std::string_view scheme) -> std::optional<std::string_view> {
        if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
        const std::string_view rest = url.substr(scheme.size());
        if (rest.empty() || rest.front() == '/') return std::nullopt;
        // Covers the path as well as the host: a blank, control character or non-ASCII byte
        // anywhere refuses the whole address.
        for (const char c : rest)
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return std::nullopt;
        return rest.substr(0, rest.find('/'));
    };
    if (hostOf("https://")) return true;
    // Plain http would carry the players' tokens in the clear, so only to this machine.
    const std::optional<std::string_view> host = hostOf("http://");
    if (!host) return false;
    const std::string_view name = host->front() == '[' ? host->substr(0, host->find(']') + 1) : host->substr(0, host->find(':'));
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

std::optional<std::string> SocialVerifier::IdentityOf(std::string_view accessToken) const {
    if (!Configured()) throw CallError(ErrorCode::NotAuthenticated, "This server is configured with no social network to check a sign-in");
    const auto [origin, path] = SplitUrl(provider_);
    httplib::Client client(origin);
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(CONNECT_TIMEOUT);
    client.set_read_timeout(READ_TIMEOUT);
    // A redirect is not followed, so the bearer token goes to the configured origin only; a 3xx
    // answer ends as ServiceUnavailable below.
    client.set_follow_location(false);
    const httplib::Headers headers{{"Authorization", "Bearer " + std::string(accessToken)}};
    std::string body;
    bool tooLong = false;
    const httplib::Result result = client.Get((path + "/me?fields=id").c_str(), headers, [&](const char* data, std::size_t length) {
        // Tested before appending, so the body never grows past the limit. Returning false makes
        // httplib abandon the transfer.
        if (body.size() + length > MAX_ANSWER_BYTES) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    const auto unavailable = [](const std::string& why) {
        return CallError(ErrorCode::ServiceUnavailable, "The social network could not check the sign-in: " + why);
    };
    // Must come before the test of the result: the abandoned transfer also leaves an error there,
    // which would hide the real reason.
    if (tooLong) throw unavailable("its answer is too long");
    if (!result) throw unavailable(httplib::to_string(result.error()));
    const int status = result->status;
    // A refusal is a verdict on the token and so no exception; other statuses outside 2xx say
    // nothing about the token and throw.
    if (status == 400 || status == 401 || status == 403) return std::nullopt;
    if (status < 200 || status >= 300) throw unavailable("it answered HTTP " + std::to_string(status));
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so fails the next test.
    const protocol::Json answer = protocol::Json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("id") || !answer["id"].is_string() || answer["id"].get<std::string>().empty())
        throw unavailable("its answer names no identity");
    return answer["id"].get<std::string>();
}

}  // namespace server
