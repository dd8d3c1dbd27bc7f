#pragma once

#include <vector>

namespace platform {
class SceneObject;
}
class KALDCameraPosition;

/// The seven camera mounts of a player car, placed from the size of its body: two chase
/// views that trail the car with damping, and five views fixed to it (beside each rear
/// wheel looking ahead, on the roof, in the seat, on the hood).
struct CarCameraMounts {
    /// The car's body in its own frame: origin at tyre-contact height, centred lengthwise,
    /// z forward, x to the right.
    struct Body {
        float length = 4.2f;       ///< m, nose to tail
        float width = 1.9f;        ///< m, over the wheels
        float height = 1.25f;      ///< m, ground to the highest point: the top of the body or the driver's helmet
        float hoodHeight = 0.85f;  ///< m, ground to the hood
        float eyeHeight = 1.f;     ///< m, ground to the driver's eyes
        float seatZ = -0.3f;       ///< m, the driver's eyes ahead of the origin
        float wheelRadius = 0.4f;  ///< m
    };

    /// Adds the mounts as inactive children of `car`, named after and in the order of
    /// `GameConstants::CarCameraTypes`, and returns them in that order.
    static std::vector<KALDCameraPosition*> Add(platform::SceneObject& car, const Body& body);
};
