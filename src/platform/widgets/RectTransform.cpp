/*
 * Works out rectangles on demand by climbing the parents, so a changed field shows in the next
 * call. Rect and ParentRect call each other until an object with a Canvas supplies its size, or a
 * missing parent or RectTransform gives a default rectangle.
 */
#include "platform/widgets/RectTransform.h"

#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"

namespace platform {

RectTransform* RectOf(const SceneObject& object) {
    return object.GetComponent<RectTransform>();
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

void RectTransform::Stretch(float inset) {
    anchorMin_ = Vec2(0.f);
    anchorMax_ = Vec2(1.f);
    pivot_ = Vec2(0.5f);
    anchoredPosition_ = Vec2(0.f);
    // Negative because it is added to the full span: an inset of 10 in a parent 200 wide leaves
    // 180.
    sizeDelta_ = Vec2(-2.f * inset);
}

CanvasRect RectTransform::ParentRect() const {
    const SceneObject* parent = Owner().Parent();
    if (!parent) return {};
    if (const RectTransform* rect = RectOf(*parent)) return rect->Rect();
    return {};
}

CanvasRect RectTransform::Rect() const {
    if (const Canvas* canvas = Owner().GetComponent<Canvas>()) return {Vec2(0.f), canvas->Size()};
    const CanvasRect parent = ParentRect();
    const Vec2 low = parent.min + anchorMin_ * parent.Size();
    const Vec2 high = parent.min + anchorMax_ * parent.Size();
    const Vec2 size = high - low + sizeDelta_;
    const Vec2 pivotPoint = low + (high - low) * pivot_ + anchoredPosition_;
    const Vec2 min = pivotPoint - size * pivot_;
    return {min, min + size};
}

void RectTransform::SetSizeAlong(int axis, float size) {
    const CanvasRect parent = ParentRect();
    const float span = (anchorMax_[axis] - anchorMin_[axis]) * parent.Size()[axis];
    // The anchors already supply the span: for a size of 150 across a full 200, this stores -50.
    sizeDelta_[axis] = size - span;
}

}  // namespace platform
