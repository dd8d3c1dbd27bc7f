#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/physics/ContactListener.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
}  // namespace platform

class KALDCarControllerAI;
class KALDObstacle;

/// The trigger volume in front of a car that tells its driver of the obstacles ahead.
///
/// It sits on a child of the car. Every collider tagged "obstacle" or "flag" that enters
/// the volume adds its obstacle (the collider's own `KALDObstacle`, else the one on the
/// collider's root) to the driver's `obstacleVars`, unless it is listed already. Once a
/// second it looks at one listed obstacle, in turn, and drops it when its position has
/// left the volume's bounds, so the cost does not grow with the list. A sensor that finds
/// no driver on its root stays idle.
class KALDObstacleSensor : public platform::Component, public platform::ContactListener {
public:
    static constexpr const char* OBSTACLE_TAG = "obstacle";
    static constexpr const char* FLAG_TAG = "flag";
    static constexpr float CHECK_INTERVAL = 1.f;  ///< s between two checks

    /// The volume whose bounds decide whether an obstacle is still in range (template).
    platform::Handle<platform::Collider> obstacleSensor;

    /// The obstacle a collider stands for when it is tagged as one: its own, else its
    /// root's; null for any other collider.
    static KALDObstacle* ObstacleOf(const platform::Collider& collider);

    void OnTriggerEnter(platform::Collider& other) override;
    /// The obstacle's position lies inside the volume's bounds.
    bool Holds(const KALDObstacle& obstacle) const;

protected:
    void OnFirstFrame() override;

private:
    platform::Routine CheckForOpponents();
    std::vector<platform::Handle<KALDObstacle>>* Obstacles() const;

    platform::Handle<KALDCarControllerAI> carAI;
    int currentCheck = 0;
};
