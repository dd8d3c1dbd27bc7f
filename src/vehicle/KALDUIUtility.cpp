/*
 * Points a gauge needle by writing one local Euler angle of a scene object; the overload without
 * an axis forwards to the other with the z axis.
 */
#include "vehicle/KALDUIUtility.h"

#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace KALD::UI {

void KALDUIUtility::UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle,
                                   float topAngle) {
    UpdateRotation(objectoToRotate, mainCurrent, mainTotal, stopangle, topAngle, Axis::zAxis);
}

void KALDUIUtility::UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle,
                                   float topAngle, Axis axis) {
    if (!objectoToRotate) return;
    platform::Transform& transform = objectoToRotate->GetTransform();
    // With 50 of 200 between a stop angle of 40 and a top angle of -220, the share is 0.25 and the
    // angle -25.
    const float angle = platform::math::Lerp(stopangle, topAngle, mainCurrent / mainTotal);
    // All three angles are read first so that the two not chosen are written back unchanged.
    platform::Vec3 angles = transform.LocalEulerAngles();
    switch (axis) {
        case Axis::yAxis:
            angles.y = angle;
            break;
        case Axis::xAxis:
            angles.x = angle;
            break;
        case Axis::zAxis:
            angles.z = angle;
            break;
    }
    transform.SetLocalEulerAngles(angles);
}

}  // namespace KALD::UI
