/*
 * Resolves which part of a texture a sprite uses, and builds white rounded boxes, frames and discs
 * from a distance formula. The three public builders share MakeRounded, which fixes size and
 * borders at once but leaves the pixels to a callback held by the texture.
 */
#include "platform/widgets/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

Vec4 Sprite::PixelRect() const {
    if (rect.z > 0.f && rect.w > 0.f) return rect;
    // Without a texture the size counts as 1 by 1, which also keeps Uv from dividing by zero.
    const Vec2 size = texture ? Vec2(texture->Size()) : Vec2(1.f);
    return {0.f, 0.f, size.x, size.y};
}

Vec2 Sprite::Uv(Vec2 fraction) const {
    const Vec4 used = PixelRect();
    const Vec2 size = texture ? Vec2(texture->Size()) : Vec2(1.f);
    return (Vec2(used.x, used.y) + fraction * Vec2(used.z, used.w)) / size;
}

namespace {

// Coverage of a pixel by a rounded box: signed distance to the box edge,
// turned into a one-pixel soft edge.
float RoundedCoverage(Vec2 centre, Vec2 half, float radius, float thickness) {
    // Folds the point into one quadrant and measures from the centre of that corner's arc, so one
    // formula serves all four corners.
    const Vec2 q = glm::abs(centre) - half + Vec2(radius);
    const float outside = glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
    float coverage = std::clamp(0.5f - outside, 0.f, 1.f);
    // Fades out again further in than the thickness, leaving a ring. With thickness 3, a point 1.5
    // inside the edge keeps coverage 1 and a point 4 inside gets 0.
    if (thickness > 0.f) coverage *= std::clamp(0.5f + outside + thickness, 0.f, 1.f);
    return coverage;
}

Sprite MakeRounded(float radiusUnits, float thicknessUnits, float supersample, float middlePixels) {
    const float radius = std::max(1.f, radiusUnits * supersample);
    const float thickness = thicknessUnits * supersample;
    // Two corners plus a stretchable middle, and a pixel of margin for the soft edge.
    const int side = static_cast<int>(std::ceil(radius * 2.f + middlePixels)) + 2;
    // A radius of 8 units at 3 pixels per unit gives radius 24, side 54, half 26 and border 25,
    // which leaves 4 pixels to stretch between the borders.
    const Vec2 half(radius + middlePixels * 0.5f);
    Sprite sprite;
    // Drawn when first shown: without a window, never.
    sprite.texture = Texture::Deferred(
        IVec2(side),
        [side, half, radius, thickness] {
            // Starts opaque white; the loop writes just the alpha byte, so the image colour can
            // tint the shape.
            std::vector<unsigned char> pixels(static_cast<std::size_t>(side * side * 4), 255);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const Vec2 centre =
                        Vec2(static_cast<float>(x), static_cast<float>(y)) + Vec2(0.5f) - Vec2(static_cast<float>(side) * 0.5f);
                    const float coverage = RoundedCoverage(centre, half, radius, thickness);
                    pixels[static_cast<std::size_t>((y * side + x) * 4 + 3)] = static_cast<unsigned char>(std::lround(coverage * 255.f));
                }
            return pixels;
        },
        Texture::Filter::Linear, Texture::Wrap::Clamp, false);
    const float edge = std::ceil(radius) + 1.f;  // the corner and its soft pixel
    sprite.border = Vec4(edge);
    sprite.pixelsPerUnit = supersample;
    return sprite;
}

}  // namespace

Sprite RoundedBoxSprite(float radiusUnits, float supersample) {
    return MakeRounded(radiusUnits, 0.f, supersample, 4.f);
}

Sprite RoundedFrameSprite(float radiusUnits, float thicknessUnits, float supersample) {
    return MakeRounded(radiusUnits, thicknessUnits, supersample, 4.f);
}

Sprite DiscSprite(float diameterUnits, float supersample) {
    Sprite sprite = MakeRounded(diameterUnits * 0.5f, 0.f, supersample, 0.f);
    // A disc has no straight middle to stretch, so its borders are dropped and it scales as a
    // whole.
    sprite.border = Vec4(0.f);
    return sprite;
}

}  // namespace platform
