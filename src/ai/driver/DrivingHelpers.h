#pragma once

// Small pieces the driving's files share: reads of waypoint lists and per-waypoint arrays
// that answer a fallback instead of reading outside them, and the step rules of the side
// offsets.
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/KALDCarControllInput.h"

namespace driving {

using Waypoints = std::vector<platform::Handle<platform::SceneObject>>;

/// A speed without a limit.
inline constexpr float NO_LIMIT = platform::math::MAX_FLOAT;

inline bool InRange(std::size_t size, int i) {
    return i >= 0 && std::size_t(i) < size;
}

/// The transform of entry `i`; null when the list is missing, `i` lies outside it or the
/// waypoint is gone.
inline platform::Transform* WaypointAt(const Waypoints* list, int i) {
    if (!list || !InRange(list->size(), i)) return nullptr;
    platform::SceneObject* object = (*list)[std::size_t(i)].Get();
    return object ? &object->GetTransform() : nullptr;
}

/// Entry `i` of `values`, or `fallback` when the array is missing or `i` lies outside it.
template <class T>
T ValueAt(const std::vector<T>* values, int i, T fallback) {
    return values && InRange(values->size(), i) ? (*values)[std::size_t(i)] : fallback;
}

/// A value that is not a number reads as `fallback`.
inline float OrIfNaN(float value, float fallback) {
    return std::isnan(value) ? fallback : value;
}

/// The length of `p`, negative when it points backwards (z < 0).
inline float SignedLength(const platform::Vec3& p) {
    return platform::math::Magnitude(p) * platform::math::Sign(p.z);
}

/// Back to the line: toward 0 by `step`, and 0 once within it.
inline float BackToLine(float value, float step) {
    return std::fabs(value) > step ? value - std::copysign(step, value) : 0.f;
}

/// A side-offset step kept in its range. A step worked out as 0/0 (no clearance wanted
/// and none left) takes the largest step.
inline float ClampStep(float step, float low, float high) {
    return std::isnan(step) ? high : platform::math::Clamp(step, low, high);
}

/// The sound component that takes the driver's overtaking and avoiding cues: a car with
/// the racing package's own drivetrain has one; a kit car's sound follows the kit instead.
inline KALDSoundController* PackageSound(bool kitCar, const KALDCarControllInput* hub) {
    return kitCar || !hub ? nullptr : hub->GetSoundController();
}

}  // namespace driving
