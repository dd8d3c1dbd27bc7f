#pragma once

// The game's front to a loopback social network: it signs in there over HTTP as a
// platform's own front would.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../server/LoopbackSocialNetwork.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/services/SocialLogin.h"

namespace social_testing {

/// The game's front to a `LoopbackSocialNetwork`, answering at the end of a later frame.
class LoopbackSocialLogin : public platform::SocialLogin {
public:
    LoopbackSocialLogin(platform::World& world, std::string networkUrl) : world_(world), url_(std::move(networkUrl)) {
        frameHandler_ = world_.frameEnded.Add([this] {
            http_.Poll();
            std::deque<std::function<void()>> due = std::exchange(due_, {});
            for (auto& call : due) call();
        });
    }
    ~LoopbackSocialLogin() override { world_.frameEnded.Remove(frameHandler_); }

    /// Installs a front to `networkUrl` in `world` and gives it.
    static LoopbackSocialLogin& InstallIn(platform::World& world, const std::string& networkUrl) {
        auto front = std::make_unique<LoopbackSocialLogin>(world, networkUrl);
        LoopbackSocialLogin& result = *front;
        world.GetService<platform::SocialLoginService>().Install(std::move(front));
        return result;
    }

    void Init(Initialised onInitialised, HideGame) override {
        due_.push_back([this, onInitialised = std::move(onInitialised)] {
            initialised_ = true;
            if (onInitialised) onInitialised();
        });
    }
    bool IsInitialized() const override { return initialised_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(std::function<void(const platform::SocialLoginResult&)> onDone) override {
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Post;
        request.url = url_ + "/signin";
        request.onDone = [this, onDone = std::move(onDone)](const platform::HttpResponse& response) {
            platform::SocialLoginResult result;
            const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
            if (!response.Ok() || !answer.is_object()) {
                result.Error = response.error.empty() ? "sign-in refused" : response.error;
                result.Cancelled = response.status == 401;
                loggedIn_ = false;
                token_.reset();
            } else {
                platform::SocialAccessToken token;
                token.TokenString = answer.at("access_token");
                token.UserId = answer.at("user_id");
                token.ExpirationTime = std::chrono::system_clock::now() + std::chrono::seconds(answer.at("expires_in").get<int>());
                token.Permissions = answer.at("permissions").get<std::vector<std::string>>();
                token_ = token;
                loggedIn_ = true;
                result.AccessToken = token;
            }
            if (onDone) onDone(result);
        };
        http_.Send(std::move(request));
    }
    void LogOut() override {
        ++logOuts;
        loggedIn_ = false;
        token_.reset();
    }
    void GraphQuery(const std::string& query, platform::HttpMethod method,
                    std::function<void(const platform::SocialGraphResult&)> onDone) override {
        platform::HttpRequest request;
        request.method = method;
        request.url = url_ + "/" + query;
        if (token_) request.headers.emplace_back("Authorization", "Bearer " + token_->TokenString);
        request.onDone = [onDone = std::move(onDone)](const platform::HttpResponse& response) {
            platform::SocialGraphResult result;
            if (response.Ok()) {
                result.RawResult = response.body;
            } else {
                result.Error = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
            }
            if (onDone) onDone(result);
        };
        http_.Send(std::move(request));
    }
    std::optional<platform::SocialAccessToken> CurrentAccessToken() const override { return token_; }

    /// Reports signed in without a token, as a network that lost it would.
    void PretendSignedInWithoutToken() {
        initialised_ = true;
        loggedIn_ = true;
        token_.reset();
    }
    /// Waits for the network's answers, for the frames between.
    void WaitForActivity(float seconds) { http_.Wait(seconds); }
    std::size_t Pending() const { return http_.PendingCount() + due_.size(); }

    int logOuts = 0;

private:
    platform::World& world_;
    std::string url_;
    platform::Event<>::Id frameHandler_ = 0;
    platform::HttpClient http_;
    std::deque<std::function<void()>> due_;
    bool initialised_ = false;
    bool loggedIn_ = false;
    std::optional<platform::SocialAccessToken> token_;
};

}  // namespace social_testing
