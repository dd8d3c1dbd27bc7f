/*
 * Queues a closure for each request and runs the queue when the world reports a frame's end.
 * Init's closure sets the initialised flag; the sign-in and query closures only hand back a fixed
 * error.
 */
#include "platform/services/SocialLogin.h"

#include <utility>

#include "platform/scene/World.h"

namespace platform {

NoSocialLogin::NoSocialLogin(World& world) : world_(world) {
    frameHandler_ = world_.frameEnded.Add([this] {
        // A callback may ask for more; those wait for the next frame.
        std::deque<std::function<void()>> due = std::exchange(due_, {});
        // Walks the local deque, so a callback that calls Later appends to due_ without
        // invalidating this loop's iterators.
        for (auto& call : due) call();
    });
}

NoSocialLogin::~NoSocialLogin() {
    // The handler captures this, so it must be removed before the members go; calls still queued
    // are dropped unrun.
    world_.frameEnded.Remove(frameHandler_);
}

void NoSocialLogin::Later(std::function<void()> call) {
    due_.push_back(std::move(call));
}

void NoSocialLogin::Init(Initialised onInitialised, HideGame onHideGame) {
    (void)onHideGame;  // no sign-in screen ever covers the game
    Later([this, onInitialised = std::move(onInitialised)] {
        // Set first, so the callback already sees IsInitialized() return true.
        initialised_ = true;
        if (onInitialised) onInitialised();
    });
}

void NoSocialLogin::LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> onDone) {
    Later([onDone = std::move(onDone)] {
        SocialLoginResult result;
        result.Error = NO_NETWORK;
        if (onDone) onDone(result);
    });
}

void NoSocialLogin::GraphQuery(const std::string& query, HttpMethod method, std::function<void(const SocialGraphResult&)> onDone) {
    (void)query;
    (void)method;
    Later([onDone = std::move(onDone)] {
        SocialGraphResult result;
        result.Error = NO_NETWORK;
        if (onDone) onDone(result);
    });
}

SocialLoginService::SocialLoginService(World& world) : front_(std::make_unique<NoSocialLogin>(world)) {}

}  // namespace platform
