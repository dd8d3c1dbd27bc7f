#include "core/RateAppManager.h"

#include "core/DeviceFronts.h"
#include "core/PersistentData.h"
#include "core/StoreReviewService.h"
#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"

using VOQ::Log::VOQDebug;

void RateAppManager::OnFirstFrame() {
    if (!sources_.latestVersionInstalled)
        return;
    const std::string running = GetWorld().GetService<PersistentData>().Configuration().applicationVersion;
    const std::string latest = sources_.latestVersionInstalled();
    if (latest == running)
        return;
    VOQDebug::LogWarningFormat("New app version. So resetting review state. Last known version: {0}. New version: {1}.", latest, running);
    GetWorld().GetService<DeviceFronts>().StoreReview().ResetReviewState();
    if (sources_.storeLatestVersionInstalled)
        sources_.storeLatestVersionInstalled(running);
}

void RateAppManager::OnFrame() {
    if (!_showRateMessageWhenPossible)
        return;
    _elapsedTimeSinceLastRateAppCheck += GetWorld().GetTime().deltaTime;
    if (_elapsedTimeSinceLastRateAppCheck > TIME_TO_CHECK_RATE_APP) {
        _elapsedTimeSinceLastRateAppCheck = 0.f;
        ShowRateApp(false);
    }
}

void RateAppManager::ShowRateApp(bool force) {
    if (!force) {
        const int races = sources_.racesComplete ? sources_.racesComplete() : 0;
        if (races % 3 != 0) {
            VOQDebug::LogFormat("Not showing review as races completed count is {0} and force is {1}.", races, force);
            return;
        }
    }
    _showRateMessageWhenPossible = true;
    if (sources_.homeScreenShowing && sources_.homeScreenShowing()) {
        _showRateMessageWhenPossible = false;
        VOQDebug::LogWarning("Showing review on Android");
        GetWorld().GetService<DeviceFronts>().StoreReview().ShowReviewPrompt(REVIEW_TITLE, REVIEW_MESSAGE, false);
    }
}
