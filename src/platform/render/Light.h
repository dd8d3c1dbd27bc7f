#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

enum class LightType {
    Directional,  ///< the sun: parallel light along the object's forward
    Point,        ///< from the object's position, fading to nothing at its range
};

/// A light that the standard shader picks up. The world's sun is the one
/// named in its render settings, else the brightest directional light.
class Light : public Component {
public:
    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Intensity() const { return intensity_; }  ///< multiplies the colour
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float Range() const { return range_; }  ///< m, point lights only
    void SetRange(float metres) { range_ = metres; }

    /// Colour times intensity, as the shader receives it.
    Vec3 Radiance() const { return Vec3(color_.r, color_.g, color_.b) * intensity_; }
    /// Which way a directional light's rays travel, in world space.
    Vec3 Direction() const;

private:
    LightType type_ = LightType::Point;
    Color color_{1.f, 1.f, 1.f, 1.f};
    float intensity_ = 1.f;
    float range_ = 10.f;
};

}  // namespace platform
