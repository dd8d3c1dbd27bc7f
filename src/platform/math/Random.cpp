#include "platform/math/Random.h"

#include <cmath>

#include "platform/math/Math.h"

namespace platform {

int Random::Range(int low, int high) {
    if (low >= high) return low;
    // Done by hand rather than by a standard distribution so that a seed gives the same
    // numbers with every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<int>(low + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float low, float high) {
    return low + (high - low) * Value();
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0);
}

float Random::Gaussian(float mean, float deviation) {
    // Box-Muller; the first draw is kept away from zero so that its logarithm is finite.
    const double u = (static_cast<double>(engine_()) + 1.0) / 4294967296.0;
    const double v = static_cast<double>(engine_()) / 4294967296.0;
    const double standard = std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * v);
    return mean + deviation * static_cast<float>(standard);
}

}  // namespace platform
