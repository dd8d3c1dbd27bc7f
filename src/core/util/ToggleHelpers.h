#pragma once

namespace platform {
class Toggle;
}

namespace VOQ::Util::Helpers {

class ToggleHelpers {
public:
    /// Sets the toggle's state without its change listeners hearing of it. Other toggles
    /// of its group that turn off in consequence still tell their own listeners.
    static void SilentValueChange(platform::Toggle& toggle, bool toggleValue);
};

}  // namespace VOQ::Util::Helpers
