#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Graphic;
}

/// Pulses a graphic's alpha between `MinAlpha` and 1, one rise and fall every
/// 2 × (1 − `MinAlpha`) × `GlowSpeed` s of game time; its colour stays its own.
class AlphaPingPong : public platform::Component {
public:
    float MinAlpha = 0.4f;
    /// The graphic that pulses; this object's own when unset.
    platform::Handle<platform::Graphic> ImageToPingPong;
    float GlowSpeed = 1.5f;  ///< s of game time per unit of the wave

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::Color color_;
};
