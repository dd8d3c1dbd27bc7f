#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Toggle;

/// Keeps at most one of its toggles on. Unless `AllowSwitchOff`, the one that
/// is on cannot be turned off except by turning another on.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    std::vector<Toggle*> Toggles() const;
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    /// Turns every toggle off, whatever `AllowSwitchOff` says.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// `toggle` just turned on: the others go off.
    void TurnedOn(Toggle& toggle, bool notify);

    bool allowSwitchOff_ = false;
    bool clearing_ = false;
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace platform
