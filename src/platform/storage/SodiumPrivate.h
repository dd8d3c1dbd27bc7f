#pragma once

// Private to platform_system: the one place that starts libsodium.

#include <sodium.h>

#include <stdexcept>

namespace platform::detail {

/// Starts libsodium once; safe from any thread. Throws if the system offers no
/// source of randomness, since nothing secret could be made without one.
inline void StartSodium() {
    static const bool started = sodium_init() >= 0;
    if (!started) throw std::runtime_error("The cryptography library could not start: no source of randomness");
}

}  // namespace platform::detail
