#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
}

/// Turns an object about an axis of its own by `RotationSpeed` degrees every frame,
/// whatever the frame's length (a spinner, not a clock).
class SimpleSpriteRotate : public platform::Component {
public:
    float RotationSpeed = 0.5f;  ///< degrees a frame
    /// The object turned; this one when unset.
    platform::Handle<platform::SceneObject> TransformToRotate;
    platform::Vec3 RotationAxis{0.f, 0.f, 1.f};

protected:
    void OnFrame() override;
};
