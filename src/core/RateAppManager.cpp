/*
 * Decides when to show the store's review prompt. ShowRateApp marks a prompt as due and shows it
 * if the home screen is up; otherwise the mark stays set and OnFrame tries again at intervals.
 * OnFirstFrame compares the stored version with the running one and resets the review state when
 * they differ.
 */
#include "core/RateAppManager.h"

#include "core/DeviceFronts.h"
#include "core/PersistentData.h"
#include "core/StoreReviewService.h"
#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"

using VOQ::Log::VOQDebug;

void RateAppManager::OnFirstFrame() {
    const std::optional<std::string> latest = LatestVersionInstalled();
    const std::string running = GetWorld().GetService<PersistentData>().Configuration().applicationVersion;
    if (!latest || *latest == running) return;
    VOQDebug::LogWarningFormat("New app version. So resetting review state. Last known version: {0}. New version: {1}.", *latest, running);
    GetWorld().GetService<DeviceFronts>().StoreReview().ResetReviewState();
    // Storing the running version makes the next start's comparison equal, so the reset does not
    // repeat.
    StoreLatestVersionInstalled(running);
}

void RateAppManager::OnFrame() {
    if (!_showRateMessageWhenPossible) return;
    _elapsedTimeSinceLastRateAppCheck += GetWorld().GetTime().deltaTime;
    if (_elapsedTimeSinceLastRateAppCheck > TIME_TO_CHECK_RATE_APP) {
        _elapsedTimeSinceLastRateAppCheck = 0.f;
        ShowRateApp(false);
    }
}

void RateAppManager::ShowRateApp(bool force) {
    if (!force) {
        const int races = RacesComplete();
        if (races % 3 != 0) {
            VOQDebug::LogFormat("Not showing review as races completed count is {0} and force is {1}.", races, force);
            return;
        }
    }
    // Set before the home screen is checked, so that a prompt which cannot show now is left for
    // OnFrame to retry.
    _showRateMessageWhenPossible = true;
    if (HomeScreenShowing()) {
        _showRateMessageWhenPossible = false;
        VOQDebug::LogWarning("Showing review on Android");
        GetWorld().GetService<DeviceFronts>().StoreReview().ShowReviewPrompt(REVIEW_TITLE, REVIEW_MESSAGE, false);
    }
}
