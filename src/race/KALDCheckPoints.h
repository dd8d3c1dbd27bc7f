#pragma once

#include <cstdint>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class BoxCollider;
class SceneObject;
}  // namespace platform

/// A checkpoint trigger of a checkpoint race: its number in the race, the time it adds
/// and the racing-line waypoint it stands at. No race of this game uses it yet.
class KALDCheckPoints : public platform::Component {
public:
    std::int32_t myCheckPointNumber = 0;
    float checkPointExtraTime = 25.f;  ///< s added to the clock when passed
    platform::Handle<platform::BoxCollider> thisCollider;
    platform::Handle<platform::SceneObject> checkPointModel;
    std::int32_t myCheckPointWaypoint = 0;
};
