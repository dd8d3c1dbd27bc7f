#pragma once

#include <algorithm>
#include <cmath>

#include "platform/car_kit/CarKitSettings.h"

namespace platform {

/// The tyre curve on its own, free of any car. Slips are normalised: 1 is the
/// peak of the curve, longitudinally and laterally alike.
struct TyreModel {
    /// Share of the peak grip at a combined normalised slip `slip` (>= 0): a
    /// rise to 1 at the peak with zero slope there, then a gentle fall towards
    /// `slideGrip`.
    static float Grip(const TyreSettings& tyres, float slip);
    /// The normalised slip below the peak at which the curve gives `share`
    /// (0..1) of the peak grip: what a wheel must slip to pass a force.
    static float SlipForShare(float share);
    /// Friction coefficient at `load`, given the wheel's static load and the
    /// ground's friction.
    static float Friction(const TyreSettings& tyres, float load, float staticLoad, float groundFriction);

    /// Forces from a combined slip, as shares of the available grip: x along
    /// the wheel (positive drives), y across it (positive pushes right).
    struct Shares {
        float x = 0.f;
        float y = 0.f;
        float combined = 0.f;  ///< the combined normalised slip
    };
    /// `slipX` normalised longitudinal slip (positive: the tyre turns faster
    /// than the ground passes), `slipY` normalised lateral slip (positive: the
    /// contact slides right). The force opposes the lateral slide and follows
    /// the longitudinal slip.
    static Shares Combine(const TyreSettings& tyres, float slipX, float slipY);
};

// The tyres ask these at every wheel each step: they are inline.

inline float TyreModel::SlipForShare(float share) {
    share = std::clamp(share, 0.f, 1.f);
    return 1.f - std::sqrt(1.f - share);
}

inline float TyreModel::Friction(const TyreSettings& tyres, float load, float staticLoad, float groundFriction) {
    const float ratio = staticLoad > 0.f ? load / staticLoad : 1.f;
    // Extra load grips less than in proportion, so load transfer costs grip overall.
    const float sensitivity = std::clamp(1.f - tyres.loadSensitivity * (ratio - 1.f), 0.5f, 1.25f);
    return tyres.friction * groundFriction * sensitivity;
}

inline TyreModel::Shares TyreModel::Combine(const TyreSettings& tyres, float slipX, float slipY) {
    Shares shares;
    shares.combined = std::sqrt(slipX * slipX + slipY * slipY);
    if (shares.combined < 1e-6f) return shares;
    const float grip = Grip(tyres, shares.combined);
    shares.x = grip * slipX / shares.combined;
    shares.y = -grip * slipY / shares.combined;
    return shares;
}

}  // namespace platform
