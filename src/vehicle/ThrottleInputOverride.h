#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "vehicle/StepOrder.h"

namespace platform {
class Rigidbody;
}

class StandardCarInput;

/// The player's throttle bands: each physics step, before the standard input reads its
/// pedals, it narrows the standard input's throttle range by the car's speed.
///
/// The first band of `VelocityVSMaxThrottle` whose squared speed lies above the car's
/// sets the ceiling, and then the floor is left alone; past the last band, the first band
/// of `VelocityVSMinThrottle` that the car is faster than sets the floor, and 0 if none.
/// With the defaults a launch is held to half throttle below about 13.2 m/s, and above
/// about 17.3 m/s the throttle never falls under a quarter, not even under braking.
class ThrottleInputOverride : public platform::Component {
public:
    /// A font size and colour kept for an on-screen read-out.
    struct TextStyle {
        int fontSize = 0;
        platform::Color textColor;
    };

    int ExecutionOrder() const override { return StepOrder::THROTTLE_BANDS; }

    /// x: m²/s² of squared speed, y: least throttle above it.
    std::vector<platform::Vec2> VelocityVSMinThrottle{{300.f, 0.25f}};
    /// x: m²/s² of squared speed, y: most throttle below it.
    std::vector<platform::Vec2> VelocityVSMaxThrottle{{0.f, 0.25f}, {175.f, 0.5f}, {250.f, 1.f}};

    const TextStyle& GuiStyle() const { return _guiStyle; }

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    platform::Handle<platform::Rigidbody> _rigidBody;
    platform::Handle<StandardCarInput> _stdInput;
    TextStyle _guiStyle;
};
