/*
 * Reads the bar's fill amount each frame and re-anchors the shine there.
 */
#include "ui/effects/ShineOnFillImage.h"

#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

void ShineOnFillImage::OnFrame() {
    const platform::Image* fill = FillImage.Get();
    platform::RectTransform* shine = ShineImageRect.Get();
    if (!fill || !shine) return;
    const float f = fill->FillAmount();
    const bool shown = f >= HideShineUnderValue;
    shine->Owner().SetActive(shown);
    if (!shown) return;
    // Equal x anchors follow the fill: at 0.4 the strip stands at 40 % of its parent's width.
    shine->SetAnchors({f, 0.f}, {f, 1.f});
    shine->SetAnchoredPosition(OffsetVector);
}
