#include "ui/shell/LoadingScreenUI.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "platform/scene/World.h"

void LoadingScreenUI::Show(bool state) {
    if (state && !showing_) {
        progress_ = 0.f;
        const ApplicationManager* application = ApplicationManager::Instance();
        online_ = application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
    }
    showing_ = state;
}

void LoadingScreenUI::OnFrame() {
    if (!showing_) return;
    const float duration = online_ ? ONLINE_PROGRESS_TIME : PROGRESS_TIME;
    progress_ = std::min(1.f, progress_ + GetWorld().GetTime().unscaledDeltaTime / duration);
    ApplicationManager* application = ApplicationManager::Instance();
    if (progress_ < 1.f || online_ || !application) return;
    const auto& load = application->SceneLoadingRoutine();
    if (load && load->Progress() >= ACTIVATION_PROGRESS) application->ActivateSceneNow();
}
