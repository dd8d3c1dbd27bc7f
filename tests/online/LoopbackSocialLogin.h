#pragma once

// The game's front to a loopback social network, counting its log-outs for the tests.

#include <memory>
#include <string>

#include "../server/LoopbackSocialNetwork.h"
#include "platform/scene/World.h"
#include "platform/services/LoopbackSocialLogin.h"

namespace social_testing {

class LoopbackSocialLogin : public platform::LoopbackSocialLogin {
public:
    using platform::LoopbackSocialLogin::LoopbackSocialLogin;

    /// Installs a front to `networkUrl` in `world` and gives it.
    static LoopbackSocialLogin& InstallIn(platform::World& world, const std::string& networkUrl) {
        auto front = std::make_unique<LoopbackSocialLogin>(world, networkUrl);
        LoopbackSocialLogin& result = *front;
        world.GetService<platform::SocialLoginService>().Install(std::move(front));
        return result;
    }

    void LogOut() override {
        ++logOuts;
        platform::LoopbackSocialLogin::LogOut();
    }

    int logOuts = 0;
};

}  // namespace social_testing
