#include "platform/car_kit/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace platform {

float TyreModel::Grip(const TyreSettings& tyres, float slip) {
    slip = std::max(slip, 0.f);
    if (slip <= 1.f) return slip * (2.f - slip);
    // A flat top and a long, shallow fall: a slide past the peak keeps most of its grip.
    const float beyond = slip - 1.f;
    const float width = std::max(tyres.falloffWidth, 0.01f);
    const float fall = beyond * beyond / (beyond * beyond + width * width);
    return 1.f - (1.f - tyres.slideGrip) * fall;
}

float TyreModel::SlipForShare(float share) {
    share = std::clamp(share, 0.f, 1.f);
    return 1.f - std::sqrt(1.f - share);
}

float TyreModel::Friction(const TyreSettings& tyres, float load, float staticLoad, float groundFriction) {
    const float ratio = staticLoad > 0.f ? load / staticLoad : 1.f;
    // Extra load grips less than in proportion, so load transfer costs grip overall.
    const float sensitivity = std::clamp(1.f - tyres.loadSensitivity * (ratio - 1.f), 0.5f, 1.25f);
    return tyres.friction * groundFriction * sensitivity;
}

TyreModel::Shares TyreModel::Combine(const TyreSettings& tyres, float slipX, float slipY) {
    Shares shares;
    shares.combined = std::sqrt(slipX * slipX + slipY * slipY);
    if (shares.combined < 1e-6f) return shares;
    const float grip = Grip(tyres, shares.combined);
    shares.x = grip * slipX / shares.combined;
    shares.y = -grip * slipY / shares.combined;
    return shares;
}

}  // namespace platform
