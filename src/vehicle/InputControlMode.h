#pragma once

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Toggle;
}

/// One control-mode toggle of the race options screen. While enabled it listens to
/// its toggle: turning on logs the choice and hands `ControlModeInstance` to the race
/// options screen, which refreshes its sensitivity controls and saves the mode as the
/// preferred one; turning off does nothing. The screen is the one the toggle sits
/// under, else the first one in the world. Main thread only.
class InputControlMode : public platform::Component {
public:
    GameConstants::ControlMode ControlModeInstance = GameConstants::ControlMode::DirectionalArrows;
    platform::Handle<platform::Toggle> InputControlModeToggle;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToggleValueChanged(bool isOn);

    /// The toggle listened to, so a toggle swapped while enabled is still let go.
    platform::Handle<platform::Toggle> listened_;
};
