#pragma once

// The front to a social network of one's own on loopback, for developers' runs and tests
// where no real network can be reached.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/Event.h"
#include "platform/services/Http.h"
#include "platform/services/SocialLogin.h"

namespace platform {

/// Signs in over HTTP with a local social network at `networkUrl` as a platform's own
/// front would: `POST /signin` answers the token as {"access_token", "user_id",
/// "expires_in", "permissions"}, and profile queries go to `GET /<query>` with the token
/// as a bearer credential. Answers come at the end of a later frame.
class LoopbackSocialLogin : public SocialLogin {
public:
    LoopbackSocialLogin(World& world, std::string networkUrl);
    ~LoopbackSocialLogin() override;
    LoopbackSocialLogin(const LoopbackSocialLogin&) = delete;
    LoopbackSocialLogin& operator=(const LoopbackSocialLogin&) = delete;

    /// Installs a front to `networkUrl` as the front of `world` and gives it.
    static LoopbackSocialLogin& InstallIn(World& world, const std::string& networkUrl);

    void Init(Initialised onInitialised, HideGame onHideGame) override;
    bool IsInitialized() const override { return initialised_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> onDone) override;
    void LogOut() override;
    void GraphQuery(const std::string& query, HttpMethod method, std::function<void(const SocialGraphResult&)> onDone) override;
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return token_; }

    /// Reports signed in without a token, as a front that lost it would.
    void PretendSignedInWithoutToken();
    /// Waits up to `seconds` of real time for the network's answers, between frames.
    void WaitForActivity(float seconds) { http_.Wait(seconds); }
    /// Requests and callbacks still to come.
    std::size_t Pending() const { return http_.PendingCount() + due_.size(); }

private:
    World& world_;
    std::string url_;
    Event<>::Id frameHandler_ = 0;
    HttpClient http_;
    std::deque<std::function<void()>> due_;
    bool initialised_ = false;
    bool loggedIn_ = false;
    std::optional<SocialAccessToken> token_;
};

}  // namespace platform
