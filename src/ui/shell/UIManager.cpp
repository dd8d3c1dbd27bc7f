#include "ui/shell/UIManager.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "core/log/VOQDebug.h"
#include "online/PlayerAPI.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/LoadingScreenUI.h"

using VOQ::Log::VOQDebug;
using UIScreen = UIManager::UIScreen;

void UIManager::ShowUI(UIScreen screen) {
    if (screen == CurrentUIScreen()) return;
    if (history_.size() >= 2 && history_[history_.size() - 2] == screen) {
        history_.pop_back();
        VOQDebug::LogFormat("Setting UI to first layer to avoid cyclic flow. {0}", screen);
    } else if (std::ranges::find(history_, screen) == history_.end()) {
        history_.push_back(screen);
    }
    Display(screen);
}

UIScreen UIManager::CurrentUIScreen() const {
    if (history_.empty()) return UIScreen::None;
    if (history_.size() == 1) return UIScreen::HomeScreen;
    const UIScreen last = history_.back();
    if (last == UIScreen::InGame && !PlayerAPI::Instance()) return UIScreen::HomeScreen;
    return last;
}

void UIManager::HideAllUI() {
    if (LoadingScreenUI* loading = LoadingScreenUIInstance.Get()) loading->Show(false);
    if (EndOfGameUI* results = EndOfGameUIInstance.Get()) results->Show(false);
}

void UIManager::OnExitingRace() {
    const bool online =
        ApplicationManager::Instance() && ApplicationManager::Instance()->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
    BackTo(online ? UIScreen::MultiplayerMenu : UIScreen::RaceSetup);
}

void UIManager::OnExitingCareerRace(bool animateCareerResults) {
    animateCareerResults_ = animateCareerResults;
    BackTo(UIScreen::CareerScreen);
}

// Keeps the history up to the screen's entry, or starts it afresh with the screen.
void UIManager::BackTo(UIScreen screen) {
    const auto at = std::ranges::find(history_, screen);
    if (at == history_.end()) {
        history_.push_back(screen);
    } else {
        history_.erase(at + 1, history_.end());
    }
    Display(screen);
}

void UIManager::Display(UIScreen screen) {
    HideAllUI();
    VOQDebug::LogFormat("Showing UI: {0}", screen);
    if (screen == UIScreen::LoadingScreen)
        if (LoadingScreenUI* loading = LoadingScreenUIInstance.Get()) loading->Show(true);
    if (screen == UIScreen::EndOfGame)
        if (EndOfGameUI* results = EndOfGameUIInstance.Get()) results->Show(true);
}
