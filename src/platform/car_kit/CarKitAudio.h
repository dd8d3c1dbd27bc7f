#pragma once

#include "platform/scene/Component.h"

namespace platform {

/// The car kit's engine and tyre sounds on a car. For now only the engine speed that the
/// sound runs at is here: the engine note follows it, and gauges read it.
class CarKitAudio : public Component {
public:
    /// rpm of the engine as the sound simulates it (it eases towards the kit's engine).
    float SimulatedEngineRpm() const { return simulatedEngineRpm_; }
    void SetSimulatedEngineRpm(float rpm) { simulatedEngineRpm_ = rpm; }

private:
    float simulatedEngineRpm_ = 0.f;
};

}  // namespace platform
