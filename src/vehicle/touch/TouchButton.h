#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class VirtualAxis;

/// A touch button that pushes one axis one way while a finger holds it: an
/// arrow (steering) or a pedal (throttle, brake).
///
/// Its rig decides which fingers hold it (see `TouchRig`); the button counts
/// them, presses its axis on the first and releases it with the last. Its
/// image shows the pressed colour while held, its icon and caption turn dark. Disabled or hidden, it lets go.
class TouchButton : public platform::Component {
public:
    const std::string& AxisName() const { return axisName_; }
    int Direction() const { return direction_; }
    /// `direction` +1 or -1 along the axis named `axisName`.
    void SetAxis(std::string axisName, int direction);

    platform::Color NormalColor() const { return normal_; }
    platform::Color PressedColor() const { return pressed_; }
    void SetColors(platform::Color normal, platform::Color pressed);

    bool IsHeld() const { return fingers_ > 0; }
    void Press();
    void Release();
    void ReleaseAll();

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    VirtualAxis* TargetAxis() const;
    void ShowState() const;

    std::string axisName_;
    int direction_ = 1;
    int fingers_ = 0;
    platform::Color normal_{0.11f, 0.13f, 0.16f, 0.72f};
    platform::Color pressed_{1.f, 0.84f, 0.31f, 0.95f};
};
