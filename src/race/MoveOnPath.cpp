/*
 * Turns a list of offsets into world-space points once at creation, then each frame steps straight
 * toward the current target and picks the next point on arrival.
 */
#include "race/MoveOnPath.h"

#include "core/log/VOQDebug.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace math = platform::math;

void MoveOnPath::OnCreate() {
    _originalPosition = GetTransform().Position();
    _calculatedWaypointList.clear();
    for (const platform::Vec3& offset : WaypointList) _calculatedWaypointList.push_back(offset + _originalPosition);
    if (_calculatedWaypointList.size() < 2) {
        VOQ::Log::VOQDebug::LogError("MoveOnPath needs at least two points; it stays where it is", this);
        SetEnabled(false);
        return;
    }
    GetTransform().SetPosition(_calculatedWaypointList[0]);
    _currentWayPointIndex = 0;
    _targetPosition = _calculatedWaypointList[1];
}

void MoveOnPath::OnFrame() {
    // Enabling the component again does not rebuild the points, so a list that is too short must
    // still be kept from the indexing below.
    if (_calculatedWaypointList.size() < 2) return;
    platform::Transform& transform = GetTransform();
    const float dt = GetWorld().GetTime().deltaTime;
    const platform::Vec3 toTarget = _targetPosition - transform.Position();
    const float distance = glm::length(toTarget);
    const float step = Speed * dt;
    // A step that reaches the target lands exactly on it and drops the remainder, so a frame
    // passes at most one point. With a step of zero or more, a zero distance also counts as
    // arrived, which keeps the division below from dividing by zero.
    const bool arrived = step >= distance;
    transform.SetPosition(arrived ? _targetPosition : transform.Position() + toTarget * (step / distance));
    // The index trails the target by one, so the object dwells a frame on the second point
    // the first time round.
    if (arrived) {
        _currentWayPointIndex = (_currentWayPointIndex + 1) % static_cast<std::int32_t>(_calculatedWaypointList.size());
        _targetPosition = _calculatedWaypointList[static_cast<std::size_t>(_currentWayPointIndex)];
    }
    transform.Rotate(platform::Vec3(0.f, RotationSpeed * dt, 0.f));
}
