#pragma once

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Toggle;
}

/// A toggle that stores one time of day for the current race type when it turns on.
class TimeOfDayToggleElement : public platform::Component {
public:
    GameConstants::DayNight TimeOfDay = GameConstants::DayNight::Day;
    platform::Handle<platform::Toggle> TimeOfDayToggle;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTimeOfDayToggleChanged(bool state);

    platform::Handle<platform::Toggle> listened_;
};
