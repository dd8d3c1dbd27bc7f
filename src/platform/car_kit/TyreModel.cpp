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

}  // namespace platform
