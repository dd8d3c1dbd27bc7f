#include "content/cars/CockpitWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/car_kit/CarKit.h"
#include "platform/scene/SceneObject.h"

void CockpitWheel::OnLateFrame() {
    const platform::CarKit* kit = Kit.Get();
    if (!kit) return;
    const float lock = kit->MaxSteerAngle();
    float share = lock != 0.f ? kit->SteerAngle() / lock : 0.f;
    share = std::isfinite(share) ? std::clamp(share, -1.f, 1.f) : 0.f;
    // A negative turn about the forward axis takes the top of the wheel to the right.
    GetTransform().SetLocalRotation(Rest * platform::math::AngleAxis(-share * TURN_AT_LOCK, platform::math::FORWARD));
}
