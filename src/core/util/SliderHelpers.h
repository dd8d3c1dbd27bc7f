#pragma once

namespace platform {
class Slider;
}

namespace VOQ::Util::Helpers {

class SliderHelpers {
public:
    /// Sets the slider's value without its change listeners hearing of it.
    static void SilentValueChange(platform::Slider& slider, float sliderValue);
};

}  // namespace VOQ::Util::Helpers
