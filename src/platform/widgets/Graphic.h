#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/CanvasRect.h"

namespace platform {

class DrawList;

/// What a graphic needs to know to put itself on screen.
struct GraphicContext {
    CanvasRect rect;    ///< canvas units
    float scale = 1.f;  ///< pixels per canvas unit
    float alpha = 1.f;  ///< product of the canvas groups above
    double time = 0.0;  ///< s of real time, for blinking parts
};

/// Something a canvas draws in its object's rectangle: an image or a text.
/// Its colour is multiplied by a tint that controls set for their states, so
/// a control's pressed and disabled looks leave the chosen colour alone.
class Graphic : public Component {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    /// Multiplies the colour; controls set it for their states.
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    /// Whether pointers hit this graphic (and what it belongs to).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    /// Adds this graphic's triangles, in drawable pixels.
    virtual void Populate(DrawList& list, const GraphicContext& context) = 0;

protected:
    /// Colour times tint times the groups' alpha.
    Color FinalColor(const GraphicContext& context) const;

private:
    Color color_{};
    Color tint_{};
    bool raycastTarget_ = true;
};

}  // namespace platform
