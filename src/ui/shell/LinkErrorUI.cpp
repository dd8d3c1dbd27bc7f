/*
 * Offers the two ways out of an account-link conflict and starts the matching online request. A
 * tap on either button sends an analytics event, passes a callback to the online side, then goes
 * to the home screen and plays the click sound without waiting for an answer. The callbacks hold
 * no pointer to this screen; they look the managers up again when they run. The old-account path
 * also takes the player's statistics out of the shared statistics manager and carries them inside
 * its callback.
 */
#include "ui/shell/LinkErrorUI.h"

#include <optional>
#include <utility>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsData.h"
#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/ComponentHelpers.h"
#include "core/util/EnumHelpers.h"
#include "online/FacebookManager.h"
#include "online/LoginManager.h"
#include "online/PlayFabManager.h"
#include "platform/widgets/Button.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;
using LinkState = AnalyticsConstants::FacebookLinkAnalyticsStates;

namespace {

void SendLinkEvent(LinkState state) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->SendCustomEvent(AnalyticsConstants::OnLinkFacebook,
                                   AnalyticsData{{std::string(AnalyticsConstants::State), EnumHelpers::Name(state)}});
}

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void ToFreshHome() {
    if (UIManager* shell = UIManager::Instance()) {
        shell->ClearNavigationHistory();
        shell->ShowUI(UIManager::UIScreen::HomeScreen);
    }
}

}  // namespace

void LinkErrorUI::OnCreate() {
    // Both checks come first because the lines after them go through the handles without a null
    // test.
    ComponentHelpers::CheckReferenceSet(this, ForceLinkButton);
    ComponentHelpers::CheckReferenceSet(this, LoginWithOldAccountButton);
    ForceLinkButton->onClick.Add(this, &LinkErrorUI::OnForceLinkClicked);
    LoginWithOldAccountButton->onClick.Add(this, &LinkErrorUI::LoginWithOldFacebookAccount);
}

void LinkErrorUI::OnForceLinkClicked() {
    SendLinkEvent(LinkState::ForceLink);
    // The success sound belongs to the backend's callback, the click sound to the tap itself. The
    // callback captures nothing, so it does not depend on this screen still existing.
    if (PlayFabManager* backend = PlayFabManager::Instance()) backend->ForceLinkWithFacebook([] { Play(SoundNames::success); });
    ToFreshHome();
    Play(SoundNames::click);
}

void LinkErrorUI::LoginWithOldFacebookAccount() {
    SendLinkEvent(LinkState::LoginPreviousAccount);
    // The other account brings its own statistics; until its login succeeds, the player's
    // own record is kept aside and goes back if the login fails.
    std::optional<PlayerStatistics> kept;
    // Takes the record and leaves an empty one in a single step. Without a statistics manager
    // `kept` stays empty, which the callback reads as nothing to put back.
    if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance())
        kept = std::exchange(statistics->Statistics, PlayerStatistics{});
    if (FacebookManager* social = FacebookManager::Instance()) {
        social->LoginToPFbWithFB([kept = std::move(kept)](VOQErrorCode error) {
            VOQDebug::LogFormat("Error : {0}", EnumHelpers::Description(error));
            // A failed profile read comes after the other account's login was asked for,
            // which brings that account's own record.
            if (LoginManager::IsProfileFailure(error)) return;
            if (kept)
                if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->Statistics = *kept;
            // Any other code that gets this far starts a guest login, after the record is back in
            // place. With no internet that login is skipped and the restored record simply stands.
            if (error != VOQErrorCode::IRV_NoInternet)
                if (PlayFabManager* backend = PlayFabManager::Instance()) backend->LoginAsGuest();
        });
    }
    ToFreshHome();
    Play(SoundNames::click);
}
