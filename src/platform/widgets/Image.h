#pragma once

#include "platform/widgets/Graphic.h"
#include "platform/widgets/Sprite.h"

namespace platform {

/// A sprite (or plain colour) drawn in its rectangle.
///
/// Simple stretches the sprite; Sliced keeps the sprite's borders at their
/// size and stretches the middle, for panels and buttons of any size; Filled
/// shows only `FillAmount` of the sprite, growing from `FillOrigin`, for bars
/// and dials.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where filling starts: Horizontal 0 left, 1 right; Vertical 0 bottom,
    /// 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    /// Sizes the rectangle to the sprite's pixels over its pixels per unit.
    void SetNativeSize();

    void Populate(DrawList& list, const GraphicContext& context) override;

private:
    void PopulateSliced(DrawList& list, const GraphicContext& context, const Color& color) const;
    void PopulateLinearFill(DrawList& list, const GraphicContext& context, const Color& color) const;
    void PopulateRadialFill(DrawList& list, const GraphicContext& context, const Color& color) const;

    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = 0;
    float fillAmount_ = 1.f;
    bool fillClockwise_ = true;
};

}  // namespace platform
