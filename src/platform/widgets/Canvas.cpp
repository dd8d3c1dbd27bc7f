#include "platform/widgets/Canvas.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/LayoutClient.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

void Canvas::OnCreate() {
    if (!Owner().GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
    // Pointer input reaches every canvas through the world's one dispatcher.
    GetWorld().GetService<CanvasInput>();
    Resize(drawableSize_);
}

void Canvas::SetScaling(const CanvasScaling& scaling) {
    scaling_ = scaling;
    Resize(drawableSize_);
}

float Canvas::ScaleFor(const CanvasScaling& scaling, IVec2 drawableSize) {
    const Vec2 drawable = glm::max(Vec2(drawableSize), Vec2(1.f));
    const Vec2 ratio = drawable / glm::max(scaling.referenceResolution, Vec2(1.f));
    return std::min(ratio.x, ratio.y);
}

void Canvas::Resize(IVec2 drawableSize) {
    drawableSize_ = glm::max(drawableSize, IVec2(1));
    scale_ = ScaleFor(scaling_, drawableSize_);
    size_ = Vec2(drawableSize_) / scale_;
}

namespace {

/// Active objects depth first, parents before their children; a subtree that counts no
/// layout client is passed over whole.
void LayOut(const SceneObject& object) {
    if (!object.ActiveSelf() || object.CountedInSubtree() == 0) return;
    for (const auto& component : object.Components())
        if (component->CountedInSubtree())
            if (auto* client = ComponentCast<LayoutClient>(component.get()); client && component->Enabled()) client->Layout();
    for (const SceneObject* child : object.Children()) LayOut(*child);
}

}  // namespace

void Canvas::UpdateLayout(IVec2 drawableSize) {
    Resize(drawableSize);
    LayOut(Owner());
}

}  // namespace platform
