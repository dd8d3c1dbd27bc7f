#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "core/VOQSingleton.h"
#include "online/VOQErrorCode.h"
#include "platform/services/Http.h"
#include "platform/services/SocialLogin.h"
#include "platform/widgets/Sprite.h"

/// The social login: logs in to the backend with the player's social account, or links
/// that account to the backend account already logged in, and then reads the player's
/// first name and profile picture.
///
/// A flow runs through the states below; requests are taken only in `Idle`, and one made
/// while busy is logged and dropped without a callback. Each state entered first checks
/// for a verified backend connection: without one the flow ends in `Idle` with
/// `IRV_NoInternet`. Every flow ends in `Idle`, also after a failed profile query or
/// picture download (codes 101 to 103), so a later request is taken. The social network
/// is reached through the world's `platform::SocialLoginService`. The profile picture is
/// fetched over http or https only, at most `MAX_PICTURE_BYTES` and `MAX_PICTURE_SIDE`
/// pixels a side. Access tokens are never logged. Main thread only.
class FacebookManager : public VOQSingleton<FacebookManager> {
public:
    enum class FBState : std::int32_t { Idle = 0, Init = 1, Login = 2, GetData = 3, ContinueConnectionFlow = 4, LinkPFWithFB = 5 };
    BOOST_DESCRIBE_NESTED_ENUM(FBState, Idle, Init, Login, GetData, ContinueConnectionFlow, LinkPFWithFB)

    using Success = std::function<void()>;
    using Failure = std::function<void(VOQErrorCode)>;

    static constexpr std::string_view PROFILE_QUERY = "me?fields=first_name,picture.type(large).fields(url)";
    static constexpr std::size_t MAX_PICTURE_BYTES = 1024u * 1024u;
    static constexpr int MAX_PICTURE_SIDE = 1024;   ///< pixels
    static constexpr float PICTURE_TIMEOUT = 20.f;  ///< s for the whole download

    /// Logs in to the backend with the social account; `onFailed` hears of a failure.
    virtual void LoginToPFbWithFB(Failure onFailed);
    /// Links the social account to the logged-in backend account. `onFailed` hears 206
    /// when that account is linked with another social account and 205 when the social
    /// account belongs to another backend account (which `PlayFabManager::ForceLinkWithFacebook`
    /// resolves); the profile is read in either case.
    virtual void LinkPFWithFB(Success onSuccess, Failure onFailed);
    /// Signs out of the social network; the state stays as it is.
    void Logout();
    /// Whether the social network reports the player signed in.
    bool IsLoggedIn() const;

    FBState State() const { return state_; }
    /// Stores `state` as it is, without entering it.
    void SetState(FBState state) { state_ = state; }
    /// The access token in use; none before a sign-in or a saved session gave one.
    const std::optional<platform::SocialAccessToken>& AccessToken() const { return facebookAccessToken_; }
    /// Blocks until the picture download has news or `maxSeconds` of real time pass. For
    /// tools and tests that wait on it; the frame loop only polls.
    void WaitForDownload(float maxSeconds);
    /// The player's profile picture once downloaded.
    const std::optional<platform::Sprite>& ProfilePicture() const { return profilePicture_; }

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// Enters `state`: logs it, checks the connection, then acts on it.
    void EnterState(FBState state);
    bool ConnectionVerified();
    platform::SocialLogin& Social();
    bool TryGetTokenFromLocalPrefs();
    bool HasToken();
    void ContinueConnectionFlow();
    void OnLogin(const platform::SocialLoginResult& result);
    void OnProfileData(const platform::SocialGraphResult& result);
    void DownloadPicture(const std::string& url);
    void OnPicture(const platform::HttpResponse& response);
    void Fail(VOQErrorCode code);

    FBState state_ = FBState::Idle;
    FBState finalState_ = FBState::Idle;
    std::optional<platform::SocialAccessToken> facebookAccessToken_;
    std::optional<platform::Sprite> profilePicture_;
    Success onSuccess_;
    Failure onFailed_;
    std::unique_ptr<platform::HttpClient> pictures_;
    platform::HttpRequestId pictureRequest_ = 0;
};
