#pragma once

// The platform's front to a social network's sign-in: who the player is there, an access
// token for the game's backend, and the network's profile queries.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/services/Http.h"

namespace platform {

class World;

/// What a sign-in granted. The token is a credential: never log it.
struct SocialAccessToken {
    std::string TokenString;
    std::chrono::system_clock::time_point ExpirationTime;
    std::string UserId;
    std::vector<std::string> Permissions;
};

/// The answer to a sign-in. Without an error the front reports logged in and holds the
/// token.
struct SocialLoginResult {
    std::string Error;  ///< empty when the sign-in completed
    bool Cancelled = false;
    std::optional<SocialAccessToken> AccessToken;
};

/// The answer to a profile query: the network's JSON text, or why there is none.
struct SocialGraphResult {
    std::string Error;  ///< empty on success
    std::string RawResult;
};

/// One social network's sign-in on this platform.
///
/// Every callback comes on the thread that steps the world, at the end of a later frame,
/// never inside the call that asked for it, and exactly once unless the front is
/// destroyed first.
class SocialLogin {
public:
    using Initialised = std::function<void()>;
    /// The sign-in screens cover the game (false) or give it back (true).
    using HideGame = std::function<void(bool gameShown)>;

    virtual ~SocialLogin() = default;

    virtual void Init(Initialised onInitialised, HideGame onHideGame) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    /// Signs in with the network's default read permissions.
    virtual void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> onDone) = 0;
    /// Forgets the sign-in at once.
    virtual void LogOut() = 0;
    /// Asks the network about the signed-in player, e.g. "me?fields=first_name".
    virtual void GraphQuery(const std::string& query, HttpMethod method, std::function<void(const SocialGraphResult&)> onDone) = 0;
    /// The token of the current sign-in; none while logged out.
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
};

/// The front of a platform without a social network, as on the desktop: it initialises,
/// and every sign-in fails cleanly, without contacting anything.
class NoSocialLogin : public SocialLogin {
public:
    static constexpr const char* NO_NETWORK = "this platform has no social network to sign in with";

    explicit NoSocialLogin(World& world);
    ~NoSocialLogin() override;

    void Init(Initialised onInitialised, HideGame onHideGame) override;
    bool IsInitialized() const override { return initialised_; }
    bool IsLoggedIn() const override { return false; }
    void LogInWithReadPermissions(std::function<void(const SocialLoginResult&)> onDone) override;
    void LogOut() override {}
    void GraphQuery(const std::string& query, HttpMethod method, std::function<void(const SocialGraphResult&)> onDone) override;
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return std::nullopt; }

private:
    void Later(std::function<void()> call);

    World& world_;
    Event<>::Id frameHandler_ = 0;
    std::deque<std::function<void()>> due_;
    bool initialised_ = false;
};

/// The social front that a whole world shares (`World::GetService<SocialLoginService>()`):
/// the platform's own until a tool or test installs another.
class SocialLoginService {
public:
    explicit SocialLoginService(World& world);

    SocialLogin& Front() { return *front_; }
    /// Replaces the front; the old one's callbacks no longer come.
    void Install(std::unique_ptr<SocialLogin> front) { front_ = std::move(front); }

private:
    std::unique_ptr<SocialLogin> front_;
};

}  // namespace platform
