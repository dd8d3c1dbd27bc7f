#pragma once

namespace platform {
class SceneObject;
}

class CF2VOQManager;
class TouchRig;
class TouchWheel;

/// Builds the three touch layouts of a race, each over the whole canvas and
/// each with a throttle and a brake pedal at the bottom right (the
/// `VirtualInput::VERTICAL` axis, +1 throttle, -1 brake):
///
/// - arrows: left and right arrow buttons at the bottom left (`HORIZONTAL`);
/// - wheel: a steering wheel at the bottom left (`HORIZONTAL`);
/// - tilt: the pedals alone, the steering coming from the device's tilt.
///
/// Targets are sized for a thumb on a phone (at least 110 canvas units, about
/// 2 cm on a phone of the reference canvas width) and sit clear of the edges.
/// Dark translucent panels light up in the accent yellow while held.
class TouchRigLayouts {
public:
    static constexpr float EDGE_MARGIN = 28.f;  ///< canvas units from the screen's edges
    static constexpr float ARROW_SIZE = 124.f;  ///< canvas units, each side of an arrow button
    static constexpr float WHEEL_SIZE = 210.f;  ///< canvas units across the wheel
    static constexpr float PEDAL_WIDTH = 112.f;
    static constexpr float GAS_HEIGHT = 168.f;
    static constexpr float BRAKE_HEIGHT = 128.f;

    static TouchRig& BuildArrows(platform::SceneObject& canvas);
    /// `wheel` receives the rig's steering wheel.
    static TouchRig& BuildWheel(platform::SceneObject& canvas, TouchWheel*& wheel);
    static TouchRig& BuildTilt(platform::SceneObject& canvas);
    /// All three on `canvas`, handed to `devices` with their rectangles and the wheel, as
    /// the race screen sets them up.
    static void BuildForDevices(platform::SceneObject& canvas, CF2VOQManager& devices);
};
