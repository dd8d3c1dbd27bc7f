#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

class CarTag;

namespace platform {
class Toggle;
}

/// One car class's toggle on the car screen. Turning on stores the class for the
/// current race type and refreshes the shell's car screen; turning off does nothing.
class CarSelectionToggleElement : public platform::Component {
public:
    platform::Handle<platform::Toggle> CarToggle;
    platform::Handle<CarTag> Tag;  ///< the class the toggle stands for

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCarToggleClicked(bool ticked);

    platform::Handle<platform::Toggle> listened_;
};
