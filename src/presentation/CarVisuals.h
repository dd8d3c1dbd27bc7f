#pragma once

#include "platform/scene/Component.h"

/// The appearance component on every car model: skin, dirt shading, the outline look and
/// the body tilt. Declared so far with what the car facades call; the materials and the
/// tilt come with the car appearance, and only the outline state is kept until then.
class CarVisuals : public platform::Component {
public:
    /// Enters the outline look; nothing when already in it.
    void SetOutlineShader() { _isOnOutlineShader = true; }
    /// Leaves the outline look; nothing when not in it.
    void RestoreShaders() { _isOnOutlineShader = false; }
    bool IsOnOutlineShader() const { return _isOnOutlineShader; }
    /// One step of the body tilt under throttle; called once per late frame by the car's facade.
    void AnimateCarBody() {}

private:
    bool _isOnOutlineShader = false;
};
