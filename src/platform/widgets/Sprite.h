#pragma once

#include <memory>

#include "platform/math/Math.h"

namespace platform {

class Texture;

/// A picture for an image: a texture, the part of it to use and, for sliced
/// drawing, how much of each edge stays unstretched.
struct Sprite {
    std::shared_ptr<Texture> texture;  ///< null draws plain colour
    Vec4 rect{0.f};                    ///< pixels: x, y (from the bottom left), width, height; zero width uses the whole texture
    Vec4 border{0.f};                  ///< pixels kept unstretched: left, bottom, right, top
    float pixelsPerUnit = 1.f;         ///< texture pixels per canvas unit, for borders and native size

    /// The used part in pixels, resolving an empty rect to the whole texture.
    Vec4 PixelRect() const;
    /// Texture coordinates of a point given as a fraction of the used part.
    Vec2 Uv(Vec2 fraction) const;
    /// Borders in canvas units.
    Vec4 BorderUnits() const { return border / pixelsPerUnit; }
};

/// Pictures that the interface draws without any asset: a rounded box for
/// panels and buttons, a disc for knobs. White, so the image colour gives the hue;
/// drawn at `supersample` pixels per canvas unit so that edges stay smooth on big screens.
Sprite RoundedBoxSprite(float radiusUnits, float supersample = 3.f);
Sprite DiscSprite(float diameterUnits, float supersample = 3.f);
/// A rounded outline of `thickness` units, for focus rings and checkbox frames.
Sprite RoundedFrameSprite(float radiusUnits, float thicknessUnits, float supersample = 3.f);

}  // namespace platform
