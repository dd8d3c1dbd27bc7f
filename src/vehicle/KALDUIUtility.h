#pragma once

namespace platform {
class SceneObject;
}

namespace KALD::UI {

/// Turns gauge needles.
class KALDUIUtility {
public:
    enum class Axis { yAxis = 0, xAxis = 1, zAxis = 2 };

    /// Sets the object's local z angle to the share `mainCurrent` / `mainTotal` (clamped
    /// to 0..1) of the way from `stopangle` to `topAngle`, keeping its other angles.
    static void UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle, float topAngle);
    /// The same about `axis`.
    static void UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle, float topAngle,
                               Axis axis);
};

}  // namespace KALD::UI
