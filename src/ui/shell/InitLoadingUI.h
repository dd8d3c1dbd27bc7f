#pragma once

#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

class WaitThenLoad;

/// The splash scene's display: the maker's logo for `LOGO_TIME` s, then a progress bar
/// over `PROGRESS_TIME` s; once the bar is full and the splash loader's held load is done
/// or at 0.9, it fades out over `FADE_TIME` s and lets that load activate. Times are game
/// seconds. The drawing comes with the screens; this keeps the timing.
class InitLoadingUI : public platform::Component {
public:
    static constexpr float LOGO_TIME = 5.f;
    static constexpr float PROGRESS_TIME = 5.f;
    static constexpr float FADE_TIME = 1.f;
    static constexpr float ACTIVATION_PROGRESS = 0.9f;

    /// The loader whose load this display releases; the one on the same object when unset.
    platform::Handle<WaitThenLoad> Loader;

    /// 0..1 of the bar.
    float Progress() const { return progress_; }
    /// 1 while shown, down to 0 at the end of the fade.
    float Opacity() const { return opacity_; }

protected:
    void OnFirstFrame() override;

private:
    platform::Routine Run();

    float progress_ = 0.f;
    float opacity_ = 1.f;
};
