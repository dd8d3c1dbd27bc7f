#include "race/TrackManager.h"

#include "core/ApplicationManager.h"
#include "online/PlayerAPI.h"
#include "platform/render/Material.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "ui/shell/UIManager.h"

void TrackManager::OnCreate() {
    VOQSingleton<TrackManager>::OnCreate();
    ShowFlag(GreenFlagTexture);
}

void TrackManager::OnFirstFrame() {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer) return;
    showDisplay_ = StartRoutine(ShowRaceDisplay());
}

void TrackManager::OnDisable() {
    ShowFlag(GreenFlagTexture);
}

void TrackManager::UpdateFlagStatus(int racePosition, int currentLap) {
    if (racePosition != 1 || !IsActiveAndEnabled()) return;
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return;
    const int laps = application->CurrentLapCount();
    if (laps == currentLap + 2) {
        StartRoutine(ShowFlagLater(WhiteFlagTexture));
    } else if (laps == currentLap + 1) {
        StartRoutine(ShowFlagLater(ChequredFlagTexture));
    }
}

platform::Routine TrackManager::ShowFlagLater(std::shared_ptr<platform::Texture> texture) {
    co_await platform::Seconds(FLAG_DELAY);
    ShowFlag(texture);
}

void TrackManager::ShowFlag(const std::shared_ptr<platform::Texture>& texture) const {
    if (FlagMaterial && texture) FlagMaterial->SetMainTexture(texture);
}

platform::Routine TrackManager::ShowRaceDisplay() {
    // The display reads the facade's record lap, set on the facade's first frame.
    while (!PlayerAPI::Instance()) co_await platform::NextFrame();
    co_await platform::NextFrame();
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIManager::UIScreen::InGame);
}
