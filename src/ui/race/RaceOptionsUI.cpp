#include "ui/race/RaceOptionsUI.h"

#include "core/PlayerPreferencesManager.h"

void RaceOptionsUI::UpdateSelectedInputMode(GameConstants::ControlMode controlModeInstance) {
    RefreshSensitivityToggle(controlModeInstance);
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        preferences->SetPreferredInputMode(controlModeInstance);
}

void RaceOptionsUI::RefreshSensitivityToggle(GameConstants::ControlMode preferredControlMode) {
    // The sliders and their groups are built with the rest of the screen.
    (void)preferredControlMode;
}
