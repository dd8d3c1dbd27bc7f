#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/input/Input.h"

/// The player's named input axes, as the touch rigs, the controller layer and the keys
/// feed them.
///
/// An axis reads -1..1: the value other code last set on it (a touch rig, a controller)
/// plus the keys bound to it, clamped. The arrow keys feed "Horizontal" (left -1, right
/// +1) and "Vertical" (down -1, up +1) in every control mode, and Space feeds "Jump"; an
/// axis that nothing feeds reads 0. Set values stay until set again or `ResetAll`. Keys
/// come from the running game's `platform::Input`; without one they read as released.
/// A layer with axes of its own (ramps, touch rigs) installs itself as the reader, and
/// then every axis reads from it instead. Main thread only.
class InputAxes {
public:
    static constexpr const char* HORIZONTAL = "Horizontal";
    static constexpr const char* VERTICAL = "Vertical";
    static constexpr const char* JUMP = "Jump";

    static float GetAxis(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    /// Clears every set value.
    static void ResetAll();
    /// Reads every axis from `reader` from now on; an empty one goes back to the set
    /// values and keys.
    static void SetReader(std::function<float(std::string_view name)> reader);

    static bool GetKey(platform::Key key);      ///< held
    static bool GetKeyDown(platform::Key key);  ///< went down this frame
};
