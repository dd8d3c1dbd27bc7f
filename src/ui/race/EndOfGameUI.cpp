#include "ui/race/EndOfGameUI.h"

#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"

void EndOfGameUI::Show(bool state) {
    if (state == showing_) return;
    showing_ = state;
    if (!state) return;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendRaceAnalytics(false, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeVehicleSounds(true);
}
