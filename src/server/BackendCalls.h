#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/BackendStore.h"
#include "server/SocialVerifier.h"

namespace server {

/// What a call answers: an HTTP status, a body and its type.
struct CallAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

/// The backend's calls, apart from the transport: reads a request body, checks it and
/// the ticket, runs it on the store and writes the answer. A refused call changes nothing.
class BackendCalls {
public:
    struct Limits {
        std::size_t maxLogBytesPerAccount = 0;
        std::size_t maxLogBytesTotal = 0;
    };
    using LogLine = std::function<void(std::string_view)>;

    BackendCalls(BackendStore& store, Limits limits, LogLine log);

    /// `POST /Client/<call>`. `ticket` is the header's value, when sent.
    CallAnswer Client(std::string_view call, std::string_view body, const std::optional<std::string>& ticket);
    /// The log-submission endpoint.
    CallAnswer SubmitLog(std::string_view body, const std::optional<std::string>& ticket);
    /// The AI settings sheet.
    CallAnswer AiSheet();

    /// Where the room service listens, handed out with every realtime token.
    void SetRoomsAddress(std::string address);

    /// The social network that checks social sign-ins and links; an empty address refuses
    /// them all. Set before the first call is served.
    void SetSocialProvider(std::string providerUrl) { social_ = SocialVerifier(std::move(providerUrl)); }

    /// An error answer with the standard body.
    static CallAnswer Error(const protocol::ErrorBody& error);

private:
    std::string Authenticate(const std::optional<std::string>& ticket);
    protocol::Json Dispatch(std::string_view call, const protocol::Json& request, const std::optional<std::string>& ticket);

    // One per call; `player` is the ticket's.
    protocol::Json Login(const protocol::Json& request);
    protocol::Json GetTitleData(const std::string& player, const protocol::Json& request);
    protocol::Json GetAccountInfo(const std::string& player, const protocol::Json& request);
    protocol::Json UpdateDisplayName(const std::string& player, const protocol::Json& request);
    protocol::Json GetUserData(const std::string& player, const protocol::Json& request);
    protocol::Json UpdateUserData(const std::string& player, const protocol::Json& request);
    protocol::Json UpdateStatistics(const std::string& player, const protocol::Json& request);
    protocol::Json GetLeaderboard(const std::string& player, const protocol::Json& request);
    protocol::Json GetLeaderboardAroundPlayer(const std::string& player, const protocol::Json& request);
    protocol::Json GetRealtimeToken(const std::string& player, const protocol::Json& request);
    protocol::Json LoginWithSocialAccount(const protocol::Json& request);
    protocol::Json LinkSocialAccount(const std::string& player, const protocol::Json& request);
    protocol::Json LoginWithGameService(const protocol::Json& request);
    /// The identity the token proves; NotAuthenticated for a token that proves none.
    std::string VerifiedIdentity(const std::string& accessToken) const;

    BackendStore& store_;
    std::mutex roomsMutex_;
    std::string roomsAddress_;
    Limits limits_;
    LogLine log_;
    SocialVerifier social_;
};

}  // namespace server
