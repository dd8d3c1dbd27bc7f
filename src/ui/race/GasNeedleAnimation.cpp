/*
 * Each late frame, after ordinary frame updates, reads the simulated engine speed through the
 * audio handle and writes the resulting angle to the owner's local rotation.
 */
#include "ui/race/GasNeedleAnimation.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

float GasNeedleAnimation::AngleFor(float rpm) {
    // The clamp on the share keeps a negative or excessive engine speed from pushing the needle
    // past either end.
    const float share = std::clamp(rpm / GameConstants::MAX_ENGINE_RPM_TO_ANIMATE_GAS_NEEDLE, 0.f, 1.f);
    return GameConstants::MIN_GAS_NEEDLE_ANGLE + share * (GameConstants::MAX_GAS_NEEDLE_ANGLE - GameConstants::MIN_GAS_NEEDLE_ANGLE);
}

void GasNeedleAnimation::OnLateFrame() {
    const platform::CarKitAudio* audio = VehicleAudioInstance.Get();
    if (!audio) return;
    Owner().GetTransform().SetLocalEulerAngles({0.f, 0.f, AngleFor(audio->SimulatedEngineRpm())});
}
