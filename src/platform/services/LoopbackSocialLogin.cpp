/*
 * Implements a sign-in front on top of HttpClient, with everything driven by the world's
 * frameEnded event. Sign-in and profile queries become HTTP requests whose callbacks run when the
 * frame handler polls, while Init queues its callback in `due_` for the same handler. The sign-in
 * answer sets the token and the logged-in flag, and later queries read that token when they are
 * sent.
 */
#include "platform/services/LoopbackSocialLogin.h"

#include <chrono>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/scene/World.h"

namespace platform {

LoopbackSocialLogin::LoopbackSocialLogin(World& world, std::string networkUrl) : world_(world), url_(std::move(networkUrl)) {
    frameHandler_ = world_.frameEnded.Add([this] {
        http_.Poll();
        // The queue is emptied before its calls run, so a call queued by one of them waits for the
        // next frame.
        std::deque<std::function<void()>> due = std::exchange(due_, {});
        for (auto& call : due) call();
    });
}

// The handler captures `this`, so it must be gone before the members it uses are destroyed.
LoopbackSocialLogin::~LoopbackSocialLogin() {
    world_.frameEnded.Remove(frameHandler_);
}

LoopbackSocialLogin& LoopbackSocialLogin::InstallIn(World& world, const std::string& networkUrl) {
    auto front = std::make_unique<LoopbackSocialLogin>(world, networkUrl);
    // Taken before ownership passes to the service, since `front` is null after the move. The
    // reference is good only while the installed front lives.
    LoopbackSocialLogin& result = *front;
    world.GetService<SocialLoginService>().Install(std::move(front));
    return result;
}

void LoopbackSocialLogin::Init(Initialised onInitialised, HideGame) {
    due_.push_back([this, onInitialised = std::move(onInitialised)] {
        initialised_ = true;
        if (onInitialised) onInitialised();
    });
}

void LoopbackSocialLogin::LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> onDone) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = url_ + "/signin";
    request.onDone = [this, onDone = std::move(onDone)](const HttpResponse& response) {
        SocialLoginResult result;
        // The old session is dropped before the answer is examined, so a refused sign-in also ends
        // an earlier one.
        loggedIn_ = false;
        token_.reset();
        // With exceptions turned off, unreadable text gives a discarded value. It is not an
        // object, so the `text` checks fail and the answer counts as refused.
        const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
        const auto text = [&](const char* key) { return answer.is_object() && answer.contains(key) && answer[key].is_string(); };
        if (!response.Ok() || !text("access_token") || !text("user_id")) {
            // A transport failure brings its own text. An answer that arrived but was refused or
            // lacks a field has none, and gets the general one.
            result.Error = response.error.empty() ? "sign-in refused" : response.error;
            result.Cancelled = response.status == 401;
        } else {
            SocialAccessToken token;
            token.TokenString = answer["access_token"];
            token.UserId = answer["user_id"];
            const nlohmann::json& lifetime = answer.contains("expires_in") ? answer["expires_in"] : nlohmann::json();
            // A missing or non-integer lifetime counts as 3600 seconds, so the token expires one
            // hour from now.
            token.ExpirationTime =
                std::chrono::system_clock::now() + std::chrono::seconds(lifetime.is_number_integer() ? lifetime.get<int>() : 3600);
            if (answer.contains("permissions") && answer["permissions"].is_array())
                for (const nlohmann::json& permission : answer["permissions"])
                    if (permission.is_string()) token.Permissions.push_back(permission);
            // Copied here first, because the result takes the original by move below.
            token_ = token;
            loggedIn_ = true;
            result.AccessToken = std::move(token);
        }
        if (onDone) onDone(result);
    };
    http_.Send(std::move(request));
}

void LoopbackSocialLogin::LogOut() {
    loggedIn_ = false;
    token_.reset();
}

void LoopbackSocialLogin::GraphQuery(const std::string& query, HttpMethod method, std::function<void(const SocialGraphResult&)> onDone) {
    HttpRequest request;
    request.method = method;
    request.url = url_ + "/" + query;
    // The token is read when the query is sent; a LogOut before the answer does not change a
    // request under way.
    if (token_) request.headers.emplace_back("Authorization", "Bearer " + token_->TokenString);
    request.onDone = [onDone = std::move(onDone)](const HttpResponse& response) {
        SocialGraphResult result;
        // Any 2xx status counts as success, even with an empty body. Otherwise the error is the
        // transport's text, or the status, as in "HTTP 404".
        if (response.Ok())
            result.RawResult = response.body;
        else
            result.Error = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
        if (onDone) onDone(result);
    };
    http_.Send(std::move(request));
}

void LoopbackSocialLogin::PretendSignedInWithoutToken() {
    initialised_ = true;
    loggedIn_ = true;
    token_.reset();
}

}  // namespace platform
