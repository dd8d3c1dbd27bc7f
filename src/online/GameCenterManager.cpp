/*
 * Turns the outcome of a platform sign-in and the saved login preference into a login through
 * `LoginManager`. A success first stores the player's id; the switch on the preference then picks
 * whether a new preference is written before the login starts. `LoginWithPreferedMethod` takes no
 * argument and reads the preference itself, so a choice made here reaches it only through the
 * saved settings.
 */
#include "online/GameCenterManager.h"

#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/LoginManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;
using LogInMode = GameConstants::LogInMode;

void GameCenterManager::ProcessAuthentication(bool success, const std::string& platformUserId) {
    // A late result stores nothing and starts no login, and the component stays enabled because
    // the return comes before `SetEnabled(false)`.
    if (IgnoreCallback) {
        VOQDebug::LogWarningFormat("Received callback but was too late so ignoring. Success: {0}", success);
        return;
    }
    PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // Without a preferences manager the player counts as having chosen nothing, the same as
    // `None`.
    const LogInMode preferred = preferences ? preferences->Prefs.Settings.LoginPreference : LogInMode::None;
    // The change must be stored before the login call, which would otherwise run with the old
    // preference. `std::nullopt` keeps the preference as it is.
    const auto resume = [preferences](std::optional<LogInMode> change) {
        if (change && preferences) preferences->SetPreferredLoginMode(*change);
        if (LoginManager* logins = LoginManager::Instance()) logins->LoginWithPreferedMethod();
    };
    if (success) {
        // The id is kept whatever the preference is, so a later failed sign-in that prefers
        // `GameCenter` can find one.
        if (preferences) preferences->SaveGameCenterID(platformUserId);
        VOQDebug::LogFormat("Successfully authenticated to GC - ID: {0}. Preferred Login Method is: {1}", platformUserId,
                            EnumHelpers::Name(preferred));
        switch (preferred) {
            // With no choice made yet, a successful sign-in makes `GameCenter` the preference for
            // later logins too.
            case LogInMode::None:
                resume(LogInMode::GameCenter);
                break;
            case LogInMode::Guest:
                VOQDebug::Log("Authenticated to GC but preferred Login is Guest - Resume with Guest.");
                resume(std::nullopt);
                break;
            case LogInMode::Facebook:
                VOQDebug::Log("Authenticated to GC but preferred Login is FB - Resume with FB.");
                resume(std::nullopt);
                break;
            case LogInMode::GameCenter:
                VOQDebug::Log("Authenticated to GC. - Resume with GC.");
                resume(std::nullopt);
                break;
            default:
                break;
        }
    } else {
        switch (preferred) {
            case LogInMode::None:
                VOQDebug::Log("Failed authentication to GC but preferred is None so - Resume with Guest.");
                resume(LogInMode::Guest);
                break;
            case LogInMode::Guest:
                VOQDebug::Log("Failed authentication to GC  but preferred Login is Guest. - Resume with Guest.");
                resume(std::nullopt);
                break;
            case LogInMode::Facebook:
                VOQDebug::Log("Failed authentication to GC but preferred Login is FB. - Resume with FB.");
                resume(std::nullopt);
                break;
            case LogInMode::GameCenter: {
                // An unset id and an empty one count alike: there is no account to resume.
                const bool noId =
                    !preferences || !preferences->Prefs.Settings.GameCenterId || preferences->Prefs.Settings.GameCenterId->empty();
                if (noId) {
                    VOQDebug::LogWarning(
                        "Failed authentication to GC AND GC ID is null so - Resume as GUEST (This might create a new account).");
                    // This also replaces the saved `GameCenter` preference, so later logins by
                    // preference are guest logins as well.
                    resume(LogInMode::Guest);
                } else {
                    VOQDebug::Log("Failed authentication to GC but GC ID is not null so - Resume with GC.");
                    resume(std::nullopt);
                }
                break;
            }
            default:
                break;
        }
    }
    // Reached after every result that was not ignored, also when the preference matched no case
    // and no login was started.
    SetEnabled(false);
}
