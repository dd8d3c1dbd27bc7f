#pragma once

#include "core/GameConstants.h"
#include "platform/scene/Component.h"

/// The race options screen, which is also the pause screen during a race. So far it
/// takes the control mode chosen on its toggles; its controls come with the screen.
class RaceOptionsUI : public platform::Component {
public:
    /// A control-mode toggle turned on: the sensitivity controls follow the mode, and
    /// the mode is saved as the preferred one.
    void UpdateSelectedInputMode(GameConstants::ControlMode controlModeInstance);

    /// Shows the controller's or the touch modes' sensitivity controls, with only the
    /// chosen mode's sliders usable.
    void RefreshSensitivityToggle(GameConstants::ControlMode preferredControlMode);
};
