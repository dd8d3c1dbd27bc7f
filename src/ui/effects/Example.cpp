/*
 * Moves the glow image between four corner points computed once from the background's size,
 * blending from the previous corner to the one at `currentIndex_` and stepping the index on
 * arrival.
 */
#include "ui/effects/Example.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"

void Example::OnFirstFrame() {
    const platform::Image* background = BgImage.Get();
    const platform::RectTransform* rect = background ? platform::RectOf(background->Owner()) : nullptr;
    const platform::Vec2 size = rect ? rect->Size() : platform::Vec2{0.f};
    const platform::Vec2 o = OffsetForGlow;
    // Top-left, top-right, bottom-right, bottom-left. The size is read here alone, so a later
    // resize leaves the path as it was.
    targets_ = {platform::Vec2{o.x, size.y + o.y}, platform::Vec2{size.x + o.x, size.y + o.y}, platform::Vec2{size.x + o.x, o.y},
                platform::Vec2{o.x, o.y}};
}

void Example::OnFrame() {
    platform::Image* glow = GlowImage.Get();
    platform::RectTransform* rect = glow ? platform::RectOf(glow->Owner()) : nullptr;
    if (!rect) return;
    elapsedTime_ += GetWorld().GetTime().deltaTime;
    // One side takes 1.5 / 4 = 0.375 s; the clamp stops a long frame at the corner instead of past
    // it.
    const float t = std::clamp(elapsedTime_ / (TIME_TO_ANIMATE_COMPLETELY / 4.f), 0.f, 1.f);
    const platform::Vec2 from = targets_[static_cast<std::size_t>(currentIndex_ == 0 ? 3 : currentIndex_ - 1)];
    const platform::Vec2 to = targets_[static_cast<std::size_t>(currentIndex_)];
    rect->SetAnchoredPosition(from + (to - from) * t);
    if (t >= 1.f) {
        currentIndex_ = (currentIndex_ + 1) % 4;
        elapsedTime_ = 0.f;
    }
}
