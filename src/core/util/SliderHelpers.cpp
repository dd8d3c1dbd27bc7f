/*
 * Sets a slider through its ordinary setter while its onValueChanged listeners are swapped out for
 * the length of the call.
 */
#include "core/util/SliderHelpers.h"

#include "core/util/SilentChange.h"
#include "platform/widgets/RectTransform.h"  // Slider.h needs it complete
#include "platform/widgets/Slider.h"

namespace VOQ::Util::Helpers {

void SliderHelpers::SilentValueChange(platform::Slider& slider, float sliderValue) {
    WithListenersAside(slider.onValueChanged, [&] { slider.SetValue(sliderValue); });
}

}  // namespace VOQ::Util::Helpers
