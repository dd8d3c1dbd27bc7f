#pragma once

#include <map>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/widgets/PointerHandler.h"

class TouchButton;
class TouchWheel;

/// One touch layout: the root of a set of touch buttons and at most a wheel,
/// taking any number of fingers at once.
///
/// Every press on one of its widgets comes here. A finger that lands on a
/// button holds it, and sliding the finger onto another button of the rig
/// moves the hold there (off every button, it holds none). A finger that lands
/// on the wheel keeps turning it wherever it goes until it lifts. Hiding the
/// rig (or disabling it) lets go of everything it holds, so no axis stays
/// pushed by a rig that is no longer on screen.
class TouchRig : public platform::Component, public platform::PointerHandler {
public:
    void Show(bool shown);
    bool IsShown() const;
    /// Fingers holding something now.
    int ActiveFingers() const { return static_cast<int>(fingers_.size()); }
    void ReleaseAll();

    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnPointerUp(const platform::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }
    void OnDrag(const platform::PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    struct Hold {
        platform::Handle<TouchButton> button;
        platform::Handle<TouchWheel> wheel;
    };

    TouchButton* ButtonAt(platform::Vec2 canvasPoint) const;
    TouchWheel* WheelAt(platform::Vec2 canvasPoint) const;

    std::map<int, Hold> fingers_;
};
