/*
 * Runs the start-up screen as three steps that OnFrame moves through by flags: the logo wait, the
 * timed bar, then the fade. One elapsed counter serves both timed steps, and each sets the flag
 * that lets the next begin. The fade is a routine of its own, started once, and its last act
 * releases the scene load held by the loader.
 */
#include "ui/shell/InitLoadingUI.h"

#include <algorithm>
#include <cmath>

#include "core/GameConstants.h"
#include "core/WaitThenLoad.h"
#include "core/util/ComponentHelpers.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

using VOQ::Util::Helpers::ComponentHelpers;

void InitLoadingUI::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, LoadingTipsText);
    ComponentHelpers::CheckReferenceSet(this, LoadingBarFillImage);
    ComponentHelpers::CheckReferenceSet(this, WaitThenLoadInstance);
    ComponentHelpers::CheckReferenceSet(this, LoadingPercentageText);
    ComponentHelpers::CheckReferenceSet(this, InitLoadingGroup);
    SetShowing(true);
    InitLoadingGroup->SetAlpha(1.f);
    LoadingBarFillImage->SetFillAmount(0.f);
    LoadingTipsText->SetText(GameConstants::GetRandomLoadingTip());
}

void InitLoadingUI::OnFrame() {
    const float deltaTime = GetWorld().GetTime().deltaTime;
    if (isAnimatingVOQLogo_) {
        // The test comes before the add, so the frame that crosses the limit still returns and the
        // next one makes the switch.
        if (elapsedTimeLoading_ < TOTAL_TIME_TO_ANIMATE_VOQ_LOGO) {
            elapsedTimeLoading_ += deltaTime;
            return;
        }
        IsAnimatingInOut = true;
        // The bar reuses this counter; without the reset it would start full.
        elapsedTimeLoading_ = 0.f;
        isAnimatingVOQLogo_ = false;
        if (platform::Image* logo = VOQLogoImage.Get()) logo->Owner().SetActive(false);
        return;
    }
    if (IsAnimatingInOut) {
        elapsedTimeLoading_ += deltaTime;
        const float p = std::clamp(elapsedTimeLoading_ / TOTAL_TIME_TO_FAKE_LOAD, 0.f, 1.f);
        if (platform::Image* bar = LoadingBarFillImage.Get()) bar->SetFillAmount(p);
        if (platform::Text* percentage = LoadingPercentageText.Get())
            percentage->SetText(platform::Format("{0} %", static_cast<int>(std::lround(p * 100.f))));
        // Strictly greater: at exactly 5 s the bar shows 100 %, but the flag waits one more frame.
        if (elapsedTimeLoading_ > TOTAL_TIME_TO_FAKE_LOAD) {
            IsAnimatingInOut = false;
            hasFakeLoaded_ = true;
        }
    }
    const WaitThenLoad* loader = WaitThenLoadInstance.Get();
    const platform::SceneLoad* load = loader ? loader->LoadBootStrapOperation.get() : nullptr;
    // The flag set below stops later frames from starting a second fade while the first is still
    // waiting between steps.
    if (load && (load->IsDone() || load->Progress() >= ACTIVATION_PROGRESS) && hasFakeLoaded_ && !isActivatingScene_) {
        isActivatingScene_ = true;
        StartRoutine(FadeOut());
    }
}

platform::Routine InitLoadingUI::FadeOut() {
    IsAnimatingInOut = false;
    for (float e = 0.f; e < TimeToHide; e += TimeBetweenRefresh) {
        // The value starts at 1 + 0.5 = 1.5, is 1.0 halfway and stays just above 0.5 at the last
        // step.
        if (platform::CanvasGroup* group = InitLoadingGroup.Get()) group->SetAlpha(1.f - e / TimeToHide + MIN_ALPHA);
        co_await platform::Seconds(TimeBetweenRefresh);
    }
    if (WaitThenLoad* loader = WaitThenLoadInstance.Get())
        if (loader->LoadBootStrapOperation) loader->LoadBootStrapOperation->SetAllowActivation(true);
}
