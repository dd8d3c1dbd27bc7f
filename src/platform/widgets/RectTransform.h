#pragma once

#include "platform/scene/Component.h"
#include "platform/widgets/CanvasRect.h"

namespace platform {

/// Places a widget inside its parent's rectangle, in canvas units (y up).
///
/// The anchors are fractions 0..1 of the parent's rectangle; the pivot is a
/// fraction of this rectangle. `anchoredPosition` moves the pivot away from the
/// point the anchors give, `sizeDelta` is added to the anchored span. With
/// both anchors equal, `sizeDelta` is simply the size. The object that holds
/// the `Canvas` spans the whole canvas whatever its fields say.
class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    void SetAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
    void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }

    /// Anchors and pivot at one point of the parent, with a fixed size.
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
    /// Fills the parent, inset by `inset` units on every side.
    void Stretch(float inset = 0.f);

    /// The rectangle in canvas units.
    CanvasRect Rect() const;
    /// The parent's rectangle (the canvas for the root).
    CanvasRect ParentRect() const;
    bool Contains(Vec2 canvasPoint) const { return Rect().Contains(canvasPoint); }

    /// Size the rectangle comes out at once placed, whatever its anchors.
    Vec2 Size() const { return Rect().Size(); }
    /// Sets the size along one axis, keeping the anchors (0 = x, 1 = y).
    void SetSizeAlong(int axis, float size);

private:
    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 anchoredPosition_{0.f};
    Vec2 sizeDelta_{100.f};
};

/// The rectangle of `object` (through its RectTransform), or an empty one.
RectTransform* RectOf(const SceneObject& object);

}  // namespace platform
