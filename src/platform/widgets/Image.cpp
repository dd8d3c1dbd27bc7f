/*
 * Turns a sprite into textured geometry in a draw list: one quad, a three by three grid, a cut
 * quad or a fan of triangles. Populate works out the colour, then picks the shape from the image's
 * type and, for fills, the fill method. Positions are computed in the rectangle's units and
 * multiplied by the context's scale last, while texture coordinates start as fractions 0 to 1 of
 * the sprite and pass through its Uv. The setters for type and fill only store state, which the
 * next Populate reads.
 */
#include "platform/widgets/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

void Image::SetFillAmount(float amount) {
    // The fill code uses this as a plain fraction and relies on the range. Above 1, a linear fill
    // would run past the rectangle and a radial one would sweep more than a full turn.
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetNativeSize() {
    if (RectTransform* rect = RectOf(Owner())) {
        const Vec4 used = sprite_.PixelRect();
        // A sprite of 200 by 100 pixels at 100 pixels per unit gives 2 by 1. This equals the final
        // size only while both anchors meet; with stretched anchors it is added to the anchored
        // span.
        rect->SetSizeDelta(Vec2(used.z, used.w) / sprite_.pixelsPerUnit);
    }
}

void Image::Populate(DrawList& list, const GraphicContext& context) {
    const Color color = FinalColor(context);
    if (color.a <= 0.f) return;
    const Texture* texture = sprite_.texture.get();
    switch (type_) {
        case Type::Simple:
            list.AddQuad(texture, context.rect.min * context.scale, context.rect.max * context.scale, sprite_.Uv({0.f, 0.f}),
                         sprite_.Uv({1.f, 1.f}), color);
            break;
        case Type::Sliced:
            PopulateSliced(list, context, color);
            break;
        case Type::Filled:
            if (fillMethod_ == FillMethod::Radial360)
                PopulateRadialFill(list, context, color);
            else
                PopulateLinearFill(list, context, color);
            break;
    }
}

void Image::PopulateSliced(DrawList& list, const GraphicContext& context, const Color& color) const {
    const Vec4 used = sprite_.PixelRect();
    // Borders are needed in two measures: these units place the cuts on the canvas, while the raw
    // sprite border over the used pixel size places them in the texture.
    const Vec4 border = sprite_.BorderUnits();
    const Vec2 size = context.rect.Size();
    // A rectangle smaller than its borders shrinks them evenly rather than folding over.
    const float shrinkX = std::min(1.f, size.x / std::max(border.x + border.z, 1e-6f));
    // Borders of 30 and 30 in a length of 40 give 40 / 60, so each takes 20 and the middle has no
    // length. The 1e-6 floor keeps a sprite without borders from dividing by zero.
    const float shrinkY = std::min(1.f, size.y / std::max(border.y + border.w, 1e-6f));
    const std::array<float, 4> xs{context.rect.min.x, context.rect.min.x + border.x * shrinkX, context.rect.max.x - border.z * shrinkX,
                                  context.rect.max.x};
    const std::array<float, 4> ys{context.rect.min.y, context.rect.min.y + border.y * shrinkY, context.rect.max.y - border.w * shrinkY,
                                  context.rect.max.y};
    // The shrink is left out here, so a shrunk corner still shows its whole border art. A 10 pixel
    // border on a 50 pixel wide sprite cuts at 0.2 and 0.8.
    const std::array<float, 4> us{0.f, sprite_.border.x / used.z, 1.f - sprite_.border.z / used.z, 1.f};
    const std::array<float, 4> vs{0.f, sprite_.border.y / used.w, 1.f - sprite_.border.w / used.w, 1.f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Corners snap to whole pixels so edges stay crisp.
            const Vec2 min = glm::round(Vec2(xs[column], ys[row]) * context.scale);
            // Neighbouring cells round the same shared edge value, so they meet without a gap or
            // an overlap.
            const Vec2 max = glm::round(Vec2(xs[column + 1], ys[row + 1]) * context.scale);
            list.AddQuad(sprite_.texture.get(), min, max, sprite_.Uv({us[column], vs[row]}), sprite_.Uv({us[column + 1], vs[row + 1]}),
                         color);
        }
}

void Image::PopulateLinearFill(DrawList& list, const GraphicContext& context, const Color& color) const {
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    Vec2 low{0.f}, high{1.f};
    // Origin 0 pins the low edge, and other values pin the high one. An amount of 0.25 covers 0 to
    // 0.25 from origin 0, and 0.75 to 1 from origin 1.
    if (fillOrigin_ == 0)
        high[axis] = fillAmount_;
    else
        low[axis] = 1.f - fillAmount_;
    const Vec2 size = context.rect.Size();
    const Vec2 min = (context.rect.min + low * size) * context.scale;
    const Vec2 max = (context.rect.min + high * size) * context.scale;
    // The same fractions cut the texture, so the sprite is uncovered rather than squeezed into the
    // shorter quad.
    list.AddQuad(sprite_.texture.get(), min, max, sprite_.Uv(low), sprite_.Uv(high), color);
}

namespace {

// Where a ray from the centre of the square -1..1 leaves it.
Vec2 SquareEdge(float degrees) {
    const float radians = degrees * math::DEG_TO_RAD;
    const Vec2 direction(std::cos(radians), std::sin(radians));
    // Dividing by the larger component pushes the unit vector out to the square: at 45 degrees
    // (0.707, 0.707) becomes (1, 1). Sine and cosine are not both zero, so the divisor is above
    // zero.
    return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

}  // namespace

void Image::PopulateRadialFill(DrawList& list, const GraphicContext& context, const Color& color) const {
    if (fillAmount_ <= 0.f) return;
    static constexpr std::array<float, 4> ORIGIN_DEGREES{-90.f, 0.f, 90.f, 180.f};
    const float start = ORIGIN_DEGREES[static_cast<std::size_t>(std::clamp(fillOrigin_, 0, 3))];
    // Angles grow counterclockwise because y points up, so a clockwise fill has a negative sweep:
    // a quarter gives -90.
    const float sweep = (fillClockwise_ ? -360.f : 360.f) * fillAmount_;
    // Split the sweep at the square's corners, where its edge bends.
    std::vector<float> angles{start};
    const float step = fillClockwise_ ? -90.f : 90.f;
    // Corners lie at 45 plus multiples of 90; this finds the nearest one in the sweep's direction.
    // From 0 degrees, clockwise gives -45 and counterclockwise gives 45.
    float corner = 45.f + 90.f * (fillClockwise_ ? std::floor((start - 45.f) / 90.f) : std::ceil((start - 45.f) / 90.f));
    if (corner == start) corner += step;
    // The strict comparison leaves out a corner that falls exactly on the end, which is pushed
    // once below. A full clockwise turn from -90 gives -90, -135, -225, -315, -405 and -450, so
    // five triangles.
    for (; fillClockwise_ ? corner > start + sweep : corner < start + sweep; corner += step) angles.push_back(corner);
    angles.push_back(start + sweep);

    const uint32_t packed = DrawList::PackColor(color);
    auto vertex = [&](Vec2 square) {
        // Maps the square -1 to 1 onto fractions 0 to 1, so (-1, 1) becomes (0, 1), the top left.
        const Vec2 fraction = square * 0.5f + Vec2(0.5f);
        return WidgetVertex{(context.rect.min + fraction * context.rect.Size()) * context.scale, sprite_.Uv(fraction), packed};
    };
    std::vector<WidgetVertex> triangles;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        triangles.push_back(vertex({0.f, 0.f}));
        triangles.push_back(vertex(SquareEdge(angles[i])));
        triangles.push_back(vertex(SquareEdge(angles[i + 1])));
    }
    list.AddTriangles(sprite_.texture.get(), triangles);
}

}  // namespace platform
