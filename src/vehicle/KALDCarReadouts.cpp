/*
 * Feeds three on-screen readouts from the car that the standings currently follow. Each looks the
 * car's hub up again every frame, updates its own stored value only when a hub is found, and then
 * shows that value either way.
 */
#include "vehicle/KALDCarReadouts.h"

#include <cmath>
#include <limits>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Format.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Text.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDWheel.h"

namespace {
// Null both without a current car and when that car has no hub, so callers need one test.
KALDCarControllInput* FollowedHub() {
    KALDCarControllerAI* car = KALDStatistics::GetCurrentCar();
    return car ? car->Owner().GetComponent<KALDCarControllInput>() : nullptr;
}
}  // namespace

void FollowedCarReadout::OnCreate() {
    text_ = Owner().GetComponent<platform::Text>();
}

void FollowedCarReadout::Show(float value) const {
    if (platform::Text* field = text_.Get()) field->SetText(platform::FormatValue(value));
}

void LongitudinalGForce::OnFrame() {
    if (const KALDCarControllInput* hub = FollowedHub()) {
        const float vz = hub->bodyVelocity.z;
        const auto* physics = GetWorld().FindService<platform::PhysicsWorld>();
        const float g = physics ? glm::length(physics->Gravity()) : 9.81f;
        // The interpolation weight is 0.02 * 10 = 0.2 at a 0.02 s step: gaining 0.5 m/s since the
        // last frame gives 0.1 / 9.81, about 0.01 g.
        gForce_ = platform::math::Lerp(0.f, vz - lastForwardVelocity_, platform::Time::PHYSICS_STEP * 10.f) / g;
        lastForwardVelocity_ = vz;
    }
    Show(gForce_);
}

void TimeBellowSpeed::OnFrame() {
    if (const KALDCarControllInput* hub = FollowedHub())
        elapsed_ = hub->CarSpeed() < minSpd ? elapsed_ + GetWorld().GetTime().deltaTime : 0.f;
    Show(elapsed_);
}

void TimeWheelSpin::OnFrame() {
    if (const KALDCarControllInput* hub = FollowedHub()) {
        // Starts at the lowest float so that the first live wheel always replaces it.
        float most = -std::numeric_limits<float>::max();
        for (const auto& handle : hub->GetKALDWheels())
            if (const KALDWheel* wheel = handle.Get()) most = std::max(most, wheel->UnitAngle() + wheel->UnitSlip());
        // One wheel at the limit restarts the count: with a limit of 0.8, shares of 0.4 and 0.5
        // add to 0.9 and reset it.
        elapsed_ = most < minWheelSpinPercentage ? elapsed_ + GetWorld().GetTime().deltaTime : 0.f;
    }
    Show(elapsed_);
}
