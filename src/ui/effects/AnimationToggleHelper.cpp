/*
 * Mirrors a toggle's state into an animator flag, once on enable and then on each change, with a
 * sound on opening.
 */
#include "ui/effects/AnimationToggleHelper.h"

#include "core/AudioManager.h"
#include "core/util/ComponentHelpers.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetAnimator.h"

using VOQ::Util::Helpers::ComponentHelpers;

void AnimationToggleHelper::OnCreate() {
    ComponentHelpers::CheckComponentExists(this, toggle_);
    ComponentHelpers::CheckComponentExists(this, animator_);
}

// The listener is added once: adding it on every enable would open the tab twice.
void AnimationToggleHelper::OnEnable() {
    platform::Toggle* toggle = toggle_.Get();
    if (!toggle) return;
    // A toggle that is already on reports no change, so the flag is set here by hand, and without
    // the sound.
    if (toggle->IsOn())
        if (platform::WidgetAnimator* animator = animator_.Get()) animator->SetBool(IS_OPEN, true);
    if (!listening_) toggle->onValueChanged.Add(this, &AnimationToggleHelper::OnToggleChanged);
    listening_ = true;
}

void AnimationToggleHelper::OnDestroy() {
    // The listener stays bound while the component is disabled, so destruction is where it has to
    // be removed.
    if (platform::Toggle* toggle = toggle_.Get()) toggle->onValueChanged.Remove(this, &AnimationToggleHelper::OnToggleChanged);
}

void AnimationToggleHelper::OnToggleChanged(bool isOn) {
    if (platform::WidgetAnimator* animator = animator_.Get()) animator->SetBool(IS_OPEN, isOn);
    if (isOn)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::leaderboardtabs);
}
