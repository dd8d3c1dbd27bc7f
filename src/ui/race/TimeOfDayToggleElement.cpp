/*
 * Listens to a toggle between enable and disable, and on a change to on passes this element's time
 * of day to the preferences and plays a sound; a change to off does nothing.
 */
#include "ui/race/TimeOfDayToggleElement.h"

#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/widgets/Toggle.h"

void TimeOfDayToggleElement::OnEnable() {
    platform::Toggle* toggle = TimeOfDayToggle.Get();
    if (!toggle) return;
    toggle->onValueChanged.Add(this, &TimeOfDayToggleElement::OnTimeOfDayToggleChanged);
    // Kept so that OnDisable unhooks this very toggle, even if TimeOfDayToggle points elsewhere by
    // then.
    listened_ = toggle;
}

void TimeOfDayToggleElement::OnDisable() {
    if (platform::Toggle* toggle = listened_.Get()) toggle->onValueChanged.Remove(this, &TimeOfDayToggleElement::OnTimeOfDayToggleChanged);
    listened_.Reset();
}

void TimeOfDayToggleElement::OnTimeOfDayToggleChanged(bool state) {
    if (!state) return;
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetTimeOfDay(TimeOfDay);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::leaderboardtabs);
}
