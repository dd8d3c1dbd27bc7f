#include "core/util/MathHelpers.h"

namespace VOQ::Util::Helpers {

int MathHelpers::GetNextValue(int currentValue, int maxValue) {
    // Rounded down also for a negative max, where integer division would round up.
    const int half = maxValue / 2 - (maxValue < 0 && maxValue % 2 != 0 ? 1 : 0);
    if (currentValue == maxValue) return 0;
    return currentValue < half ? half : maxValue;
}

}  // namespace VOQ::Util::Helpers
