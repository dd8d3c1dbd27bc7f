#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace platform {
class Texture;
}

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
    /// Gives the car its driver's skin; kept until the car's materials take it.
    void SetSkin(std::shared_ptr<platform::Texture> skin) { skin_ = std::move(skin); }
    const std::shared_ptr<platform::Texture>& Skin() const { return skin_; }

private:
    bool _isOnOutlineShader = false;
    std::shared_ptr<platform::Texture> skin_;
};
