#pragma once

#include "platform/car_kit/CarKitSettings.h"

namespace platform {

/// Ready settings for the four kinds of dirt-oval car, as data to start from.
/// Each is geared to reach its top speed at the rev limiter.
///
/// - WingedSprint: about 650 kg, the most power and a big wing: the fastest
///   and most planted.
/// - NonWingedSprint: the same car without the wing: less downforce, a
///   looser rear, the most sideways.
/// - Midget: about 480 kg on a short wheelbase, less power: small and nimble.
/// - BigBlockModified: about 1,130 kg on a long wheelbase: heavy and steady.
struct CarKitPresets {
    static CarKitSettings WingedSprint();
    static CarKitSettings NonWingedSprint();
    static CarKitSettings Midget();
    static CarKitSettings BigBlockModified();

    /// The overall ratio that puts `topSpeed` (m/s) at `rpm` with wheels of `radius` (m).
    static float RatioForSpeed(float topSpeed, float rpm, float radius);
};

}  // namespace platform
