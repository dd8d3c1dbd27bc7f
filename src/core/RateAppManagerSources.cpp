// Where the rate prompt finds its facts when nobody gave it sources: the statistics,
// the preferences and the screen shell.

#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/RateAppManager.h"
#include "ui/shell/UIManager.h"

// Takes the source given to the manager if there is one and returns its answer. Otherwise it asks
// the statistics manager, and without one it counts no races, so callers need not check for the
// manager.
int RateAppManager::RacesComplete() const {
    if (sources_.racesComplete) return sources_.racesComplete();
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    return statistics ? statistics->GetRacesComplete(true, true, true, false, {}, false, {}) : 0;
}

bool RateAppManager::HomeScreenShowing() const {
    if (sources_.homeScreenShowing) return sources_.homeScreenShowing();
    const UIManager* shell = UIManager::Instance();
    return shell && shell->CurrentUIScreen() == UIManager::UIScreen::HomeScreen;
}

// An empty optional means there are no preferences to ask. When they exist their stored text is
// wrapped as it stands, so even an empty text comes back as a value.
std::optional<std::string> RateAppManager::LatestVersionInstalled() const {
    if (sources_.latestVersionInstalled) return sources_.latestVersionInstalled();
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? std::optional(preferences->Prefs.Settings.LatestVersionInstalled) : std::nullopt;
}

void RateAppManager::StoreLatestVersionInstalled(const std::string& version) {
    if (sources_.storeLatestVersionInstalled) {
        sources_.storeLatestVersionInstalled(version);
        return;
    }
    // Without preferences the version is dropped silently. The field is set first so that the save
    // that follows sees the new value.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) {
        preferences->Prefs.Settings.LatestVersionInstalled = version;
        preferences->SavePlayerPrefChanges();
    }
}
