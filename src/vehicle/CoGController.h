#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKit;
class Rigidbody;
}  // namespace platform

/// Moves the kit's centre of mass with the car's rotation rate, each frame: at a low
/// rate the defaults hold; from `MinSlideToMoveCOG` on it moves towards the targets,
/// reaching them at `MaxSlideToMoveCOG`. Lowering the centre in a spin steadies a slide.
/// Positions are the kit's front-axle share of the weight; heights are m above the
/// wheel-centre line.
class CoGController : public platform::Component {
public:
    float DefaultCOGHeight = 0.4f;    ///< m, at a low rotation rate
    float TargetCOGHeight = -0.095f;  ///< m, at full effect
    float DefaultCOGPosition = 0.4f;  ///< front share, at a low rotation rate
    float TargetCOGPosition = 0.4f;   ///< front share, at full effect
    float MinSlideToMoveCOG = 1.f;    ///< rad²/s² of squared rotation rate below which the defaults apply
    float MaxSlideToMoveCOG = 5.f;    ///< rad²/s² at which the full effect is reached

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    platform::Handle<platform::Rigidbody> _rigidBodyInstance;
    platform::Handle<platform::CarKit> _carKit;
};
