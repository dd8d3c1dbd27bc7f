/*
 * Ties one class toggle to the stored preference and the car screen: the component listens while
 * enabled, and a tick passes the tag's class first to the preferences and then to the screen.
 */
#include "ui/race/CarSelectionToggleElement.h"

#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/widgets/Toggle.h"
#include "presentation/CarTag.h"
#include "ui/race/CarSelectionUI.h"
#include "ui/shell/UIManager.h"

void CarSelectionToggleElement::OnEnable() {
    platform::Toggle* toggle = CarToggle.Get();
    if (!toggle) return;
    toggle->onValueChanged.Add(this, &CarSelectionToggleElement::OnCarToggleClicked);
    // Remembered so that OnDisable unhooks the toggle that was hooked, even if CarToggle has been
    // pointed at another since.
    listened_ = toggle;
}

void CarSelectionToggleElement::OnDisable() {
    if (platform::Toggle* toggle = listened_.Get()) toggle->onValueChanged.Remove(this, &CarSelectionToggleElement::OnCarToggleClicked);
    listened_.Reset();
}

void CarSelectionToggleElement::OnCarToggleClicked(bool ticked) {
    const CarTag* tag = Tag.Get();
    if (!ticked || !tag) return;
    // Stored before the screen refreshes, so a listener of the class event that reads the
    // preferences finds the new class.
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetPreferredCar(tag->Car);
    UIManager* ui = UIManager::Instance();
    if (CarSelectionUI* screen = ui ? ui->CarSelectionUIInstance.Get() : nullptr) screen->RefreshCarSection(tag->Car);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::leaderboardtabs);
}
