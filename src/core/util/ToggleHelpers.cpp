/*
 * Sets a toggle through its ordinary setter while that toggle's own listeners are swapped out of
 * its event.
 */
#include "core/util/ToggleHelpers.h"

#include "core/util/SilentChange.h"
#include "platform/widgets/Toggle.h"

namespace VOQ::Util::Helpers {

void ToggleHelpers::SilentValueChange(platform::Toggle& toggle, bool toggleValue) {
    WithListenersAside(toggle.onValueChanged, [&] { toggle.SetIsOn(toggleValue); });
}

}  // namespace VOQ::Util::Helpers
