#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// The game's shared random source. The same seed gives the same sequence.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    /// Whole number in [low, high); `low` when low >= high.
    int Range(int low, int high);
    /// Float in [low, high], both ends included.
    float Range(float low, float high);
    /// Float in [0, 1].
    float Value();
    /// Normally distributed, with this mean and standard deviation.
    float Gaussian(float mean, float deviation);

private:
    std::mt19937 engine_;
};

}  // namespace platform
