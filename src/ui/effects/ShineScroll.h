#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Slider;
}

/// Sweeps a shine across by driving a bar's value from 0 to 1 over `TIME_TO_ANIMATE` s,
/// hides its handle for `TIME_TO_WAIT` s, and repeats. It can add a canvas group that
/// lets touches through, to its own object or to its parent's.
class ShineScroll : public platform::Component {
public:
    static constexpr float TIME_TO_WAIT = 0.5f;     ///< s between sweeps
    static constexpr float TIME_TO_ANIMATE = 1.2f;  ///< s of one sweep

    platform::Handle<platform::Slider> ScrollbarInstance;
    bool AddGroup = false;
    bool AddOnParent = false;
    bool IsInterectable = false;  ///< the added group's interactable flag

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float elapsedTime_ = 0.f;
};
