#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/CanvasRect.h"

namespace platform {

/// How a canvas keeps its layout on screens of other shapes. The scale fits
/// the reference inside the screen, so the canvas is at least the reference
/// size in both directions and grows along the longer one: a wider screen
/// gets more width, never less height.
struct CanvasScaling {
    Vec2 referenceResolution{800.f, 450.f};  ///< canvas units the layout is designed for
};

/// The root of a widget tree. Its object spans the whole drawable area; every
/// widget below it is laid out in canvas units and drawn at the real pixel
/// size, so text and edges stay sharp at any resolution.
///
/// Canvases draw in order of `SortOrder` (higher on top) and receive pointer
/// input in the reverse order.
class Canvas : public Component {
public:
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    const CanvasScaling& Scaling() const { return scaling_; }
    void SetScaling(const CanvasScaling& scaling);

    /// Adopts a drawable size (pixels) and lays out the tree: every layout
    /// client (layout groups, sliders, scroll views...), parents before children.
    void UpdateLayout(IVec2 drawableSize);

    IVec2 DrawableSize() const { return drawableSize_; }
    /// Pixels per canvas unit.
    float ScaleFactor() const { return scale_; }
    /// Canvas units covered by the drawable area.
    Vec2 Size() const { return size_; }
    Vec2 ScreenToCanvas(Vec2 pixels) const { return pixels / scale_; }
    Vec2 CanvasToScreen(Vec2 units) const { return units * scale_; }

    /// The scale and size a drawable size gives, without adopting them.
    static float ScaleFor(const CanvasScaling& scaling, IVec2 drawableSize);

protected:
    void OnCreate() override;

private:
    void Resize(IVec2 drawableSize);

    int sortOrder_ = 0;
    CanvasScaling scaling_;
    IVec2 drawableSize_{800, 450};
    float scale_ = 1.f;
    Vec2 size_{800.f, 450.f};
};

}  // namespace platform
