/*
 * Scrolls a view from top to bottom by itself, starting over on each enable and waiting while the
 * screen is touched.
 */
#include "ui/effects/AutoScroller.h"

#include <algorithm>

#include "core/util/ComponentHelpers.h"
#include "platform/input/Input.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"

using VOQ::Util::Helpers::ComponentHelpers;

void AutoScroller::OnCreate() {
    ComponentHelpers::CheckComponentExists(this, scrollRectInstance_);
}

void AutoScroller::OnEnable() {
    stopAnimating_ = false;
    if (platform::ScrollView* view = scrollRectInstance_.Get()) view->SetVerticalNormalizedPosition(1.f);
}

void AutoScroller::OnFrame() {
    platform::ScrollView* view = scrollRectInstance_.Get();
    const platform::Input* input = platform::Input::Current();
    if (!view || stopAnimating_ || (input && input->TouchCount() > 0)) return;
    // The step is a share of the whole scroll range taken per frame, so the pace follows the frame
    // rate.
    const float position = std::clamp(view->VerticalNormalizedPosition() - AutoScrollSpeed, 0.f, 1.f);
    view->SetVerticalNormalizedPosition(position);
    // Once at the bottom it stays stopped until the next enable, even if the player scrolls back
    // up.
    if (position <= 0.f) stopAnimating_ = true;
}
