/*
 * Keeps the driver's obstacleVars list in step with what is near the car. Trigger entries add
 * obstacles to it at once, while a routine started on the first frame looks at one entry per
 * interval and drops those whose position has left the sensor volume. Both reach the list through
 * the driver found on the root object, so without a driver neither does anything.
 */
#include "ai/KALDObstacleSensor.h"

#include <algorithm>
#include <cstddef>

#include "ai/KALDCarControllerAI.h"
#include "ai/KALDObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace {
bool Contains(const platform::ColliderBounds& box, const platform::Vec3& point) {
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y && point.z >= box.min.z &&
           point.z <= box.max.z;
}
}  // namespace

// The tag must be on the collider's own object. Its own component wins over the root's, and
// parents in between are not searched.
KALDObstacle* KALDObstacleSensor::ObstacleOf(const platform::Collider& collider) {
    platform::SceneObject& object = collider.Owner();
    if (!object.CompareTag(OBSTACLE_TAG) && !object.CompareTag(FLAG_TAG)) return nullptr;
    if (KALDObstacle* own = object.GetComponent<KALDObstacle>()) return own;
    platform::SceneObject* root = object.Root();
    return root ? root->GetComponent<KALDObstacle>() : nullptr;
}

void KALDObstacleSensor::OnFirstFrame() {
    platform::SceneObject* root = Owner().Root();
    KALDCarControllerAI* driver = root ? root->GetComponent<KALDCarControllerAI>() : nullptr;
    if (!driver) return;
    carAI = platform::Handle<KALDCarControllerAI>(driver);
    StartRoutine(CheckForOpponents());
}

std::vector<platform::Handle<KALDObstacle>>* KALDObstacleSensor::Obstacles() const {
    KALDCarControllerAI* driver = carAI.Get();
    return driver ? &driver->obstacleVars : nullptr;
}

void KALDObstacleSensor::OnTriggerEnter(platform::Collider& other) {
    std::vector<platform::Handle<KALDObstacle>>* list = Obstacles();
    if (!list) return;
    KALDObstacle* obstacle = ObstacleOf(other);
    if (!obstacle) return;
    // An obstacle whose contact with the volume was reported to end and start again, or
    // that enters with two colliders, is still one obstacle.
    if (std::none_of(list->begin(), list->end(), [obstacle](const auto& listed) { return listed.Get() == obstacle; }))
        list->emplace_back(obstacle);
}

// Tests one point, the obstacle's own position, not its "Center" child or its colliders; a point
// on the box's face counts as inside.
bool KALDObstacleSensor::Holds(const KALDObstacle& obstacle) const {
    const platform::Collider* volume = obstacleSensor.Get();
    return volume && Contains(volume->Bounds(), obstacle.MyTransform().Position());
}

platform::Routine KALDObstacleSensor::CheckForOpponents() {
    for (;;) {
        co_await platform::Seconds(CHECK_INTERVAL);
        // Fetched again after each wait, since the driver may have gone meanwhile; that ends the
        // routine.
        std::vector<platform::Handle<KALDObstacle>>* list = Obstacles();
        if (!list) co_return;
        if (list->empty()) continue;
        if (currentCheck < 0 || std::size_t(currentCheck) >= list->size()) currentCheck = 0;
        const KALDObstacle* obstacle = (*list)[std::size_t(currentCheck)].Get();
        // A destroyed obstacle, or one without a volume to be in, is out of range.
        if (!obstacle || !Holds(*obstacle)) {
            list->erase(list->begin() + currentCheck);
            // Cancels the increment below, because erasing moves the next entry into this slot:
            // with entry 1 of 4 erased, old entry 2 is checked next as entry 1.
            --currentCheck;
        }
        ++currentCheck;
    }
}
