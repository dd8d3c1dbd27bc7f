/*
 * Enforces the one-on rule by calling back into Toggle::Set, with `clearing_` raised so that those
 * switch-offs are let through.
 */
#include "platform/widgets/ToggleGroup.h"

#include <algorithm>

#include "platform/widgets/Toggle.h"

namespace platform {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    // A separate list, so `toggles_` may change while a caller walks the result.
    std::vector<Toggle*> result;
    for (const Handle<Toggle>& toggle : toggles_)
        if (Toggle* alive = toggle.Get()) result.push_back(alive);
    return result;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : Toggles())
        if (toggle->IsOn()) return toggle;
    return nullptr;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also sweeps out handles whose toggle is gone.
    std::erase_if(toggles_, [&](const Handle<Toggle>& known) { return !known || known.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle, bool notify) {
    clearing_ = true;
    // `toggle` itself is skipped, or it would be switched straight back off.
    for (Toggle* other : Toggles())
        if (other != &toggle) other->Set(false, notify);
    clearing_ = false;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    clearing_ = true;
    for (Toggle* toggle : Toggles()) toggle->Set(false, notify);
    clearing_ = false;
}

}  // namespace platform
