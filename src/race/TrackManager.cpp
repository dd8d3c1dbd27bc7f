#include "race/TrackManager.h"

#include "core/ApplicationManager.h"
#include "online/PlayerAPI.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "ui/shell/UIManager.h"

void TrackManager::OnFirstFrame() {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer) return;
    showDisplay_ = StartRoutine(ShowRaceDisplay());
}

platform::Routine TrackManager::ShowRaceDisplay() {
    // The display reads the facade's record lap, set on the facade's first frame.
    while (!PlayerAPI::Instance()) co_await platform::NextFrame();
    co_await platform::NextFrame();
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIManager::UIScreen::InGame);
}
