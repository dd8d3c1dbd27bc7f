#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
}

/// Pulses an image in white between `MinAlpha` and `MinAlpha` + `AlphaDelta`.
class SimpleGlowPingPong : public platform::Component {
public:
    platform::Handle<platform::Image> ImageToModifyAlpha;
    float GlowSpeed = 0.5f;  ///< s of game time per unit of the wave
    float MinAlpha = 0.4f;
    float AlphaDelta = 0.2f;

protected:
    void OnFrame() override;
};
