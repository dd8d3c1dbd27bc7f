#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKitAudio;
}

/// Turns its object's gauge needle about the local z axis with a car's engine speed, as
/// its sound simulates it: `GameConstants::MIN_GAS_NEEDLE_ANGLE` at rest, rising linearly
/// to `MAX_GAS_NEEDLE_ANGLE` at `MAX_ENGINE_RPM_TO_ANIMATE_GAS_NEEDLE` and held there
/// beyond. Without a car's sound the needle stays where it is.
class GasNeedleAnimation : public platform::Component {
public:
    platform::Handle<platform::CarKitAudio> VehicleAudioInstance;

    /// Degrees of the needle at an engine speed in rpm.
    static float AngleFor(float rpm);

protected:
    void OnLateFrame() override;
};
