#include "vehicle/KALDCarReadouts.h"

#include <cmath>
#include <limits>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Format.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/widgets/Text.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDWheel.h"

namespace {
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
        float most = -std::numeric_limits<float>::max();
        for (const auto& handle : hub->GetKALDWheels())
            if (const KALDWheel* wheel = handle.Get()) most = std::max(most, wheel->UnitAngle() + wheel->UnitSlip());
        elapsed_ = most < minWheelSpinPercentage ? elapsed_ + GetWorld().GetTime().deltaTime : 0.f;
    }
    Show(elapsed_);
}

void ScaleInertia::OnEnable() {
    body_ = Owner().GetComponent<platform::Rigidbody>();
    if (platform::Rigidbody* body = body_.Get()) body->SetInertiaTensor(body->InertiaTensor() * scale);
}

void ScaleInertia::OnDisable() {
    if (platform::Rigidbody* body = body_.Get()) body->ResetInertiaTensor();
}

void KALDPerCarGUI::OnFirstFrame() {
    platform::IVec2 pixels = screenPixels;
    if (pixels == platform::IVec2{0, 0})
        if (const platform::Camera* camera = platform::Camera::Main(GetWorld())) pixels = camera->PixelSize();
    FitToScreen(pixels);
}

void KALDPerCarGUI::FitToScreen(platform::IVec2 pixels) {
    const float W = float(pixels.x), H = float(pixels.y);
    const float p = W / LAYOUT_WIDTH;
    KALDCarHUDSettings& h = carHud;
    h.proportionalSize = p;
    h.rpmBarDialscreenWidth = W - h.dialRpmWidth * p;
    h.rpmBarDialscreenHeight = H - h.dialRpmHeight * p;
    h.rpmGaugeDialscreenWidth = W - h.dialAcceloWidth * p;
    h.rpmGaugeDialscreenHeight = H - h.dialAcceloHeight * p;
    h.turboGaugeDialscreenWidth = W - h.dialTurboWidth * p;
    h.turboGaugeDialscreenHeight = H - h.dialTurboHeight * p;
    h.speedGaugeDialscreenWidth = W - h.dialSpeedoWidth * p;
    h.speedGaugeDialscreenHeight = H - h.dialSpeedoHeight * p;
    h.fuelBarDialscreenWidth = W - h.dialFuelWidth * p;
    h.fuelBarDialscreenHeight = H - h.dialFuelHeight * p;
    h.fuelGaugeDialscreenWidth = W - h.dialFuelGaugeWidth * p;
    h.fuelGaugeDialscreenHeight = H - h.dialFuelGaugeHeight * p;
    if (const platform::Texture* tyre = h.tireTexture.get()) {
        h.tireScreenWidth = W - h.tireSize * float(tyre->Size().x) * p;
        h.tireScreenHeight = H - h.tireSize * float(tyre->Size().y) * p;
    }
    h.gearScreenWidth = h.digitalSpeedScreenWidth = W;
    h.gearScreenHeight = h.digitalSpeedScreenHeight = H;
}

namespace KALD::UI {

void KALDUIUtility::UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle,
                                   float topAngle) {
    UpdateRotation(objectoToRotate, mainCurrent, mainTotal, stopangle, topAngle, Axis::zAxis);
}

void KALDUIUtility::UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle,
                                   float topAngle, Axis axis) {
    if (!objectoToRotate) return;
    platform::Transform& transform = objectoToRotate->GetTransform();
    const float angle = platform::math::Lerp(stopangle, topAngle, mainCurrent / mainTotal);
    platform::Vec3 angles = transform.LocalEulerAngles();
    switch (axis) {
        case Axis::yAxis:
            angles.y = angle;
            break;
        case Axis::xAxis:
            angles.x = angle;
            break;
        case Axis::zAxis:
            angles.z = angle;
            break;
    }
    transform.SetLocalEulerAngles(angles);
}

}  // namespace KALD::UI
