/*
 * Keeps a toggle's value, check graphic and group in step; taps and both setters go through Set,
 * which applies the group's rule before anything changes.
 */
#include "platform/widgets/Toggle.h"

#include "platform/widgets/Graphic.h"
#include "platform/widgets/ToggleGroup.h"

namespace platform {

ToggleGroup* Toggle::Group() const {
    return static_cast<ToggleGroup*>(group_.Get());
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group first, so that only the new one lists this toggle.
    if (ToggleGroup* old = Group()) old->Unregister(*this);
    group_ = group;
    if (group) {
        group->Register(*this);
        if (isOn_) group->TurnedOn(*this, false);
    }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    check_ = graphic;
    ShowCheck();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = Group()) group->Unregister(*this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = Group();
    // `clearing_` is up while the group itself switches toggles off; without that exception its
    // own calls would be refused here.
    if (!on && group && !group->AllowSwitchOff() && !group->clearing_) return;
    isOn_ = on;
    ShowCheck();
    // The others go off first, so that listeners hearing "on" see the group settled.
    if (on && group) group->TurnedOn(*this, notify);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowCheck() {
    if (Graphic* check = check_.Get()) check->SetEnabled(isOn_);
}

}  // namespace platform
