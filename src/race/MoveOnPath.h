#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

/// Moves a piece of scenery round a loop of points at a steady speed and spins it about
/// its own up axis. The points are offsets from where the object stands when created;
/// it starts on the first and heads for the second, then on round the loop. Shows only:
/// a mover carries no collider and touches no body.
class MoveOnPath : public platform::Component {
public:
    float Speed = 0.1f;                        ///< m/s
    float RotationSpeed = 5.f;                 ///< degrees/s about the object's up axis
    std::vector<platform::Vec3> WaypointList;  ///< m, offsets from the starting position; at least two

    /// The loop's points in world space, from creation on.
    const std::vector<platform::Vec3>& Points() const { return _calculatedWaypointList; }
    int CurrentIndex() const { return _currentWayPointIndex; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::int32_t _currentWayPointIndex = 0;
    std::vector<platform::Vec3> _calculatedWaypointList;
    platform::Vec3 _targetPosition{0.f};
    platform::Vec3 _originalPosition{0.f};
};
