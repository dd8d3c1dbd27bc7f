/*
 * Subscribes to a toggle while enabled and passes the mode on when it turns on. Without a toggle
 * at enable time nothing is recorded, so disabling has nothing to remove.
 */
#include "vehicle/InputControlMode.h"

#include "core/log/VOQDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Toggle.h"
#include "ui/race/RaceOptionsUI.h"

using VOQ::Log::VOQDebug;

void InputControlMode::OnEnable() {
    platform::Toggle* toggle = InputControlModeToggle.Get();
    if (!toggle) return;
    toggle->onValueChanged.Add(this, &InputControlMode::OnToggleValueChanged);
    listened_ = toggle;
}

void InputControlMode::OnDisable() {
    if (platform::Toggle* toggle = listened_.Get()) toggle->onValueChanged.Remove(this, &InputControlMode::OnToggleValueChanged);
    listened_.Reset();
}

void InputControlMode::OnToggleValueChanged(bool isOn) {
    if (!isOn) return;
    VOQDebug::LogFormat("Changing control mode to {0}", ControlModeInstance);
    // The parent chain is searched first, so with several screens in the world the choice reaches
    // the one that holds this toggle.
    RaceOptionsUI* screen = Owner().GetComponentInParent<RaceOptionsUI>();
    if (!screen) screen = GetWorld().FindFirst<RaceOptionsUI>(true);
    if (screen) screen->UpdateSelectedInputMode(ControlModeInstance);
}
