#include "ai/KALDCarControllerAI.h"

#include <cmath>

#include "core/log/VOQDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/StandardCarInput.h"

namespace {
/// Degrees 0..360 of a turn whose sine and cosine parts are given.
float Turn(float sine, float cosine) {
    const float degrees = std::atan2(sine, cosine) * platform::math::RAD_TO_DEG;
    return degrees < 0.f ? degrees + 360.f : degrees;
}
}  // namespace

KALDCarControllerAI::KALDCarControllerAI() = default;
KALDCarControllerAI::~KALDCarControllerAI() = default;

void KALDCarControllerAI::OnFirstFrame() {}
void KALDCarControllerAI::OnDestroy() {}

void KALDCarControllerAI::OnCreate() {
    FindSiblings();
}

void KALDCarControllerAI::FindSiblings() {
    // Also run at use: a template may add the driver before its siblings.
    if (!carInputs) carInputs = Owner().GetComponent<KALDCarControllInput>();
    if (!KALDCarControllInputPelkoInstance) KALDCarControllInputPelkoInstance = Owner().GetComponent<KALDCarControllInputPelko>();
}

void KALDCarControllerAI::OnFrame() {
    if (!KALDStatistics::GetCanRace()) return;
    if (isPlayer && !endRace && _runOnce) {
        CheckIfCarIsFlipped(GetWorld().GetTime().deltaTime);
        return;
    }
    ReleaseAtStart();
}

void KALDCarControllerAI::ReleaseAtStart() {
    if (_runOnce) return;
    _runOnce = true;
    FindSiblings();
    KALDCarControllInput* hub = carInputs.Get();
    if (isPlayer && !endRace) {
        if (hub) hub->carPilot = true;
        if (KALDCarControllInputPelko* adapter = KALDCarControllInputPelkoInstance.Get()) {
            if (StandardCarInput* standard = adapter->StandardInput()) standard->SetEnabled(true);
            adapter->SetEnabled(false);
        }
    }
    resetTimer = 0.f;
    if (hub) {
        hub->handbrake = 0.f;
        hub->SetBrake(0.f);
        hub->setThrottleInput(1.f);
    }
}

void KALDCarControllerAI::CheckIfCarIsFlipped(float deltaTime) {
    FindSiblings();
    const platform::Transform& transform = GetTransform();
    const platform::Vec3 up = transform.Up();
    const float roll = Turn(-transform.Right().y, up.y);
    const float pitch = Turn(transform.Forward().y, up.y);
    const KALDCarControllInput* hub = carInputs.Get();
    const bool stalled = hub && hub->carPilot && KALDStatistics::GetCanRace() && hub->GetCarSpeed() < STANDSTILL_SPEED && !endRace;
    const bool flipped = (roll > 80.f && roll < 280.f) || (pitch > 35.f && pitch < 315.f) || stalled;
    resetTimer = flipped ? resetTimer + deltaTime : 0.f;
    if (resetTimer > resetTime) FlipCar();
}

bool KALDCarControllerAI::FlipCar() {
    onRespawn.Raise();
    return false;
}

void KALDCarControllerAI::KALDWheelsCenter(const std::vector<platform::Transform*>& frontWheels) {
    if (frontWheels.empty()) {
        VOQ::Log::VOQDebug::LogError("no front wheels given for the front wheels centre");
        return;
    }
    platform::Vec3 min = frontWheels.front()->Position();
    platform::Vec3 max = min;
    for (const platform::Transform* wheel : frontWheels) {
        min = glm::min(min, wheel->Position());
        max = glm::max(max, wheel->Position());
    }
    platform::SceneObject& center = GetWorld().CreateObject("FrontKALDWheelsCenter", Owner());
    center.GetTransform().SetPosition((min + max) * 0.5f);
    wheelsCenter = &center;
}

platform::SceneObject* KALDCarControllerAI::WheelsCenter() const {
    if (platform::SceneObject* front = wheelsCenter.Get()) return front;
    return center.Get();
}
