#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

enum class LightType {
    Directional,  ///< the sun: parallel light along the object's forward
    Point,        ///< from the object's position, fading to nothing at its range
    Spot,         ///< as Point, only within a cone around the object's forward (a floodlight)
};

/// A light that the lit shaders pick up. The world's sun is the one named in
/// its render settings, else the brightest directional light; only the sun
/// casts shadows, and only when marked to. Each draw is lit by the point and
/// spot lights nearest to it, up to the shaders' limit.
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
    float SpotAngle() const { return spotAngle_; }  ///< degrees across the whole cone, spot lights only
    void SetSpotAngle(float degrees) { spotAngle_ = degrees; }
    /// Whether the sun casts shadows of renderers that cast them; off at first.
    bool CastsShadows() const { return castsShadows_; }
    void SetCastsShadows(bool on) { castsShadows_ = on; }

    /// Colour times intensity, as the shader receives it.
    Vec3 Radiance() const { return Vec3(color_.r, color_.g, color_.b) * intensity_; }
    /// Which way a directional or spot light's rays travel, in world space.
    Vec3 Direction() const;

private:
    LightType type_ = LightType::Point;
    Color color_{1.f, 1.f, 1.f, 1.f};
    float intensity_ = 1.f;
    float range_ = 10.f;
    float spotAngle_ = 60.f;
    bool castsShadows_ = false;
};

}  // namespace platform
