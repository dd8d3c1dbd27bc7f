#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

class KALDObstacle;

/// Types the AI driver shares with its tuning records and its helpers; the driver takes
/// them over, so they read as `KALDCarControllerAI::SubTrackChooseModes` and so on.
struct KALDCarControllerAITypes {
    /// How a car picks among the sub-tracks where the racing line splits.
    enum class SubTrackChooseModes : std::int32_t { Randomly = 0, Fastest = 1, Shortest = 2, Fastest_and_Shortest = 3, All = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(SubTrackChooseModes, Randomly, Fastest, Shortest, Fastest_and_Shortest, All)

    /// One sample of a pursued car's path, world space.
    struct KALDCopTrails {
        platform::Vec3 position{0.f};
        platform::Quat rotation = platform::math::Identity();
        float speed = 0.f;  ///< m/s; the largest float when the target was not turning

        KALDCopTrails() = default;
        KALDCopTrails(const platform::Vec3& position_, const platform::Quat& rotation_, float speed_)
            : position(position_), rotation(rotation_), speed(speed_) {}
    };

    /// One registered obstacle as the driver sees it this physics step. Distances are in
    /// the frame of the car's centre object: x to the right, z forward, metres.
    struct KALDobstaclesInRange {
        std::int32_t obstacleIndex = 0;         ///< never written
        std::int32_t obstacleToLeftIndex = 0;   ///< outermost record joined to the nearest one's group on the left
        std::int32_t obstacleToRightIndex = 0;  ///< and on the right
        bool freeSpaceOnRight = false;
        bool freeSpaceOnLeft = false;
        float distanceWeight = 0.f;  ///< m to the obstacle's centre, negative when behind
        float sideWeight = 0.f;      ///< m, sideways offset of the obstacle's centre
        platform::Handle<KALDObstacle> vars;
        std::int32_t waypointIndex = 0;  ///< racing-line waypoint nearest the obstacle (braking look-ahead)
        float width = 0.f;               ///< m across the car's heading
        float depth = 0.f;               ///< m along it
        bool inFront = false, inLeft = false, inRight = false, coll = false;
        platform::Vec3 obstacleDistance{0.f};    ///< the obstacle's centre
        platform::Bounds bounds;                 ///< never written
        float rightMostObstacleDinstance = 0.f;  ///< m, side limits of a merged group
        float leftMostObstacleDinstance = 0.f;
    };
};
