/*
 * Draws an image's sprite as a quad turned by its transform's local z angle, and lets a component
 * swap the sprite of the image it refers to.
 */
#include "presentation/SetRandomTexture.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/scene/Transform.h"
#include "platform/widgets/DrawList.h"

void SplatImage::Populate(platform::DrawList& list, const platform::GraphicContext& context) {
    const platform::Color color = FinalColor(context);
    // A fully transparent image adds no triangles to the list.
    if (color.a <= 0.f) return;
    const platform::Sprite& sprite = GetSprite();
    const platform::Vec2 min = context.rect.min * context.scale;
    const platform::Vec2 max = context.rect.max * context.scale;
    const platform::Vec2 centre = (min + max) * 0.5f;
    const float radians = glm::radians(GetTransform().LocalEulerAngles().z);
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const std::uint32_t packed = platform::DrawList::PackColor(color);
    // Corners and texture coordinates as an upright quad has them, turned about the centre.
    const std::array<platform::Vec2, 4> corners{min, {max.x, min.y}, max, {min.x, max.y}};
    const std::array<platform::Vec2, 4> fractions{platform::Vec2{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    std::array<platform::WidgetVertex, 4> turned{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const platform::Vec2 offset = corners[i] - centre;
        // A plain rotation of the offset from the centre, done after scaling, so the quad keeps
        // its size. At 90 degrees an offset of (10, 0) becomes (0, 10). The texture coordinates
        // stay with their corners, so the picture turns too.
        turned[i].position = centre + platform::Vec2(offset.x * cosine - offset.y * sine, offset.x * sine + offset.y * cosine);
        turned[i].uv = sprite.Uv(fractions[i]);
        turned[i].color = packed;
    }
    // Both triangles share the diagonal from corner 0 to corner 2.
    list.AddTriangles(sprite.texture.get(), {turned[0], turned[1], turned[2], turned[0], turned[2], turned[3]});
}

void SetRandomTexture::SetDecalSprite(const platform::Sprite& sprite) {
    if (platform::Image* image = ImageRef.Get()) image->SetSprite(sprite);
}
