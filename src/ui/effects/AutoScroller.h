#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class ScrollView;
}

/// Scrolls its own scroll view from the top down by `AutoScrollSpeed` of the content a
/// frame. A finger on the screen holds it; once at the bottom it stops until it is
/// enabled again.
class AutoScroller : public platform::Component {
public:
    float AutoScrollSpeed = 0.001f;  ///< normalised position a frame

    bool Stopped() const { return stopAnimating_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    platform::Handle<platform::ScrollView> scrollRectInstance_;
    bool stopAnimating_ = false;
};
