#include "ui/race/TrackToggleElement.h"

#include "core/AudioManager.h"
#include "core/util/ToggleHelpers.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/shell/UIManager.h"

void TrackToggleElement::OnEnable() {
    platform::Toggle* toggle = TrackToggle.Get();
    if (!toggle) return;
    toggle->onValueChanged.Add(this, &TrackToggleElement::OnTrackSelected);
    listened_ = toggle;
}

void TrackToggleElement::OnDisable() {
    if (platform::Toggle* toggle = listened_.Get()) toggle->onValueChanged.Remove(this, &TrackToggleElement::OnTrackSelected);
    listened_.Reset();
}

void TrackToggleElement::OnTrackSelected(bool state) {
    // The screen sets its track toggles silently, so a heard change off is a tap on the
    // ticked track: it stays ticked and counts as picking it again.
    if (!state)
        if (platform::Toggle* toggle = TrackToggle.Get()) VOQ::Util::Helpers::ToggleHelpers::SilentValueChange(*toggle, true);
    UIManager* ui = UIManager::Instance();
    if (TrackSelectionUI* screen = ui ? ui->TrackSelectionUIInstance.Get() : nullptr) screen->OnTrackSelected(*this);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::click);
}
