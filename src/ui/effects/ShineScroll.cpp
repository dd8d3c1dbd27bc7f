/*
 * Optionally adds a canvas group on creation, then drives the slider from one timer that covers
 * both the sweep and the pause.
 */
#include "ui/effects/ShineScroll.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"

void ShineScroll::OnCreate() {
    if (!AddGroup) return;
    platform::SceneObject* target = AddOnParent ? Owner().Parent() : &Owner();
    if (!target) return;
    platform::CanvasGroup& group = target->AddComponent<platform::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    group.SetInteractable(IsInterectable);
}

void ShineScroll::OnFrame() {
    platform::Slider* bar = ScrollbarInstance.Get();
    if (!bar) return;
    elapsedTime_ += GetWorld().GetTime().deltaTime;
    // During the pause the ratio exceeds 1, but the handle is hidden by then.
    bar->SetNormalizedValue(elapsedTime_ / TIME_TO_ANIMATE);
    if (platform::RectTransform* handle = bar->HandleRect()) handle->Owner().SetActive(elapsedTime_ < TIME_TO_ANIMATE);
    // A round lasts just over 1.2 + 0.5 = 1.7 s; the excess is dropped.
    if (elapsedTime_ > TIME_TO_ANIMATE + TIME_TO_WAIT) elapsedTime_ = 0.f;
}
