/*
 * Stacks active children downward by writing their anchors, pivots, sizes and positions. Layout
 * and PreferredSize both measure through ChildHeight, so the total used for alignment agrees with
 * the heights actually stacked.
 */
#include "platform/widgets/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/widgets/RectTransform.h"

namespace platform {
namespace {

std::vector<RectTransform*> LaidOutChildren(const SceneObject& owner) {
    std::vector<RectTransform*> result;
    for (const SceneObject* child : owner.Children())
        if (child->ActiveSelf())
            if (RectTransform* rect = RectOf(*child)) result.push_back(rect);
    return result;
}

// The first enabled source wins; null when there is none.
PreferredSizeSource* PreferredOf(const SceneObject& object) {
    for (const auto& component : object.Components())
        if (auto* source = ComponentCast<PreferredSizeSource>(component.get()); source && component->Enabled()) return source;
    return nullptr;
}

}  // namespace

// Without a preferred size to ask for, falls back to the child's own height.
float VerticalLayoutGroup::ChildHeight(const SceneObject& child) const {
    if (settings_.controlChildHeight)
        if (const PreferredSizeSource* source = PreferredOf(child)) return source->PreferredSize().y;
    const RectTransform* rect = RectOf(child);
    return rect ? rect->SizeDelta().y : 0.f;
}

Vec2 VerticalLayoutGroup::PreferredSize() const {
    const auto children = LaidOutChildren(Owner());
    float height = settings_.padding.top + settings_.padding.bottom;
    float width = 0.f;
    for (const RectTransform* child : children) {
        height += ChildHeight(child->Owner());
        width = std::max(width, child->SizeDelta().x);
    }
    // Gaps lie only between children: three with spacing 10 add 20. The guard keeps the unsigned
    // `size() - 1` from wrapping when there are none.
    if (!children.empty()) height += settings_.spacing * static_cast<float>(children.size() - 1);
    return {width + settings_.padding.left + settings_.padding.right, height};
}

void VerticalLayoutGroup::Layout() {
    RectTransform* own = RectOf(Owner());
    if (!own) return;
    const Padding& pad = settings_.padding;
    const float content = PreferredSize().y;
    // Comes before Rect() is read, so that the alignment below uses the new height.
    if (settings_.fitHeightToContent) own->SetSizeAlong(1, content);
    const CanvasRect area = own->Rect();
    const float alignX = AlignmentX(settings_.childAlignment);
    // `y` runs downward from the top edge. With 100 units left over, an AlignmentY of 0.5 starts
    // the stack 50 lower, and 1 starts it at the top padding.
    float y = pad.top + (area.Height() - content) * (1.f - AlignmentY(settings_.childAlignment));
    for (RectTransform* child : LaidOutChildren(Owner())) {
        const float height = ChildHeight(child->Owner());
        if (settings_.controlChildWidth) {
            child->SetAnchors({0.f, 1.f}, {1.f, 1.f});
            child->SetPivot({0.5f, 1.f});
            // The anchors span the parent, so the width is a difference from it: paddings of 10
            // and 30 give -40, and the centre moves by -10.
            child->SetSizeDelta({-(pad.left + pad.right), height});
            child->SetAnchoredPosition({(pad.left - pad.right) * 0.5f, -y});
        } else {
            child->SetAnchors({alignX, 1.f}, {alignX, 1.f});
            child->SetPivot({alignX, 1.f});
            child->SetSizeDelta({child->SizeDelta().x, height});
            child->SetAnchoredPosition({pad.left * (1.f - alignX) - pad.right * alignX, -y});
        }
        y += height + settings_.spacing;
    }
}

}  // namespace platform
