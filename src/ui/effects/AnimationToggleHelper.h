#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Toggle;
class WidgetAnimator;
}  // namespace platform

/// Opens and closes a tab's animation with its own toggle: the animator's "IsOpen"
/// follows the toggle, with the tab sound when it opens by a change.
class AnimationToggleHelper : public platform::Component {
public:
    static constexpr const char* IS_OPEN = "IsOpen";

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnToggleChanged(bool isOn);

    platform::Handle<platform::Toggle> toggle_;
    platform::Handle<platform::WidgetAnimator> animator_;
    bool listening_ = false;
};
