#pragma once

namespace VOQ::Util::Helpers {

class MathHelpers {
public:
    /// Steps a three-level setting round 0, half of max (rounded down), max, 0, ...
    static int GetNextValue(int currentValue, int maxValue);
};

}  // namespace VOQ::Util::Helpers
