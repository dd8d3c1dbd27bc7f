/*
 * Brings one row of a list into sight by moving its scroll view, where 1 is the top and 0 the
 * bottom. The routine locks scrolling, waits, asks TargetPosition for the goal, closes in on it
 * frame by frame and unlocks again.
 */
#include "ui/shell/AutoScrollDown.h"

#include <algorithm>

#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/VerticalLayoutGroup.h"

float AutoScrollDown::TargetPosition(int elementPosition, int maxAmountOfElements, int elementsRequiredToAnimate, float rowHeight) const {
    if (elementsRequiredToAnimate >= elementPosition || maxAmountOfElements <= 0) return 1.f;
    const platform::VerticalLayoutGroup* layout = RowLayout.Get();
    const float step = rowHeight + (layout ? layout->Settings().spacing : 0.f);
    if (step <= 0.f) return 1.f;
    // The step cancels out, so this is 1 - position / count: row 8 of 20 gives 0.6, the last row
    // 0.
    return std::clamp(1.f - step * static_cast<float>(elementPosition) / (step * static_cast<float>(maxAmountOfElements)), 0.f, 1.f);
}

platform::Routine AutoScrollDown::AnimateToElementPosition(int elementPosition, int maxAmountOfElements, int elementsRequiredToAnimate,
                                                           const platform::RectTransform* elementRect) {
    // Read before the first wait, since the raw pointer may not outlive it.
    const float rowHeight = elementRect ? elementRect->Size().y : 0.f;
    if (platform::ScrollView* scroll = ScrollViewRef.Get()) scroll->SetEnabled(false);
    co_await platform::Seconds(ANIMATION_SCROLL_TIME);

    const float target = TargetPosition(elementPosition, maxAmountOfElements, elementsRequiredToAnimate, rowHeight);
    float elapsed = 0.f;
    while (elapsed < ANIMATION_SCROLL_TIME) {
        elapsed += GetWorld().GetTime().deltaTime;
        if (platform::ScrollView* scroll = ScrollViewRef.Get()) {
            const float from = scroll->VerticalNormalizedPosition();
            // The weight reaches 1 at 0.25 s, which lands the list exactly on the target; the 4
            // must stay the inverse of ANIMATION_SCROLL_TIME.
            scroll->SetVerticalNormalizedPosition(platform::math::Lerp(from, target, std::min(1.f, elapsed * 4.f)));
        }
        co_await platform::NextFrame();
    }
    ReleaseScrolling();
}

void AutoScrollDown::ReleaseScrolling() {
    if (platform::ScrollView* scroll = ScrollViewRef.Get()) scroll->SetEnabled(true);
}
