#pragma once

#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "ui/UIScreen.h"

class WaitThenLoad;

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

/// The start-up screen: the maker's mark for `TOTAL_TIME_TO_ANIMATE_VOQ_LOGO` s, then a
/// bar with a loading tip that fills in `TOTAL_TIME_TO_FAKE_LOAD` s. Once the bar is full
/// and the splash loader's held load is done or at 0.9, it fades over `TimeToHide` s and
/// lets that load activate. The bar is timed, not tied to the load, and nothing times
/// out: a load that never gets there leaves the full bar up. Times are game seconds.
class InitLoadingUI : public UIScreen {
public:
    static constexpr float TOTAL_TIME_TO_ANIMATE_VOQ_LOGO = 5.f;
    static constexpr float TOTAL_TIME_TO_FAKE_LOAD = 5.f;
    static constexpr float MIN_ALPHA = 0.5f;
    static constexpr float ACTIVATION_PROGRESS = 0.9f;  ///< load progress at which the switch may come

    platform::Handle<platform::Text> LoadingTipsText;
    platform::Handle<platform::Text> LoadingPercentageText;  ///< "{0:0} %"
    platform::Handle<platform::Image> VOQLogoImage;          ///< hidden after the logo phase
    platform::Handle<platform::Image> LoadingBarFillImage;   ///< a filled image
    platform::Handle<WaitThenLoad> WaitThenLoadInstance;
    platform::Handle<platform::CanvasGroup> InitLoadingGroup;  ///< the whole screen's alpha

    bool IsAnimatingLogo() const { return isAnimatingVOQLogo_; }
    bool HasFakeLoaded() const { return hasFakeLoaded_; }
    bool IsActivatingScene() const { return isActivatingScene_; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    platform::Routine FadeOut();

    bool isAnimatingVOQLogo_ = true;
    float elapsedTimeLoading_ = 0.f;
    bool hasFakeLoaded_ = false;
    bool isActivatingScene_ = false;
};
