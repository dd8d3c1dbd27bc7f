// The obstacle offsets of the steering: around the nearest group of obstacles in the way
// (or onto an obstacle that is to be hit), and clear of an obstacle alongside.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {
using driving::BackToLine;
using driving::ClampStep;
using platform::math::Clamp;
using platform::math::Lerp;

/// The obstacle step: 100 / distance × 50 / speed.
constexpr float OBSTACLE_STEP_DISTANCE = 100.f;
constexpr float OBSTACLE_STEP_SPEED = 50.f;
constexpr float PASSING_ROOM_SHARE = 1.5f;  ///< of the half width
}  // namespace

// Moves the stored obstacle offset by one step and returns it with the side offset added. It reads
// the records and indices that `GetObstacleAvoidance` leaves behind, so those must be up to date.
// When there is nothing to avoid, or a needed waypoint is missing, the offset shrinks toward the
// racing line instead of jumping to it.
float KALDCarControllerAI::AvoidObstacles(const OpponentResult& o) {
    float& ob = obstacleAvoidOffset;
    const float dt = StepDeltaTime();
    // Each step goes a share dt of the way to a huge number, so a single step of 0.02 s already
    // lifts a clamp of 5 far beyond any track width.
    globalClampR = Lerp(globalClampR, driving::NO_LIMIT, dt);
    globalClampL = Lerp(globalClampL, -driving::NO_LIMIT, dt);
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    const KALDCarControllInput* hub = carInputs.Get();

    if (!driving::InRange(obstaclesInRange.size(), nearestObstacleIndex) || !tracker || !track) {
        ob = BackToLine(ob, backToLineIncrement);
    } else {
        const KALDobstaclesInRange& nearest = obstaclesInRange[std::size_t(nearestObstacleIndex)];
        // An index of -1 means no neighbour was merged on that side, and the nearest obstacle then
        // stands in, so a lone obstacle is both ends of its own group.
        const auto member = [&](int index) -> const KALDobstaclesInRange& {
            return driving::InRange(obstaclesInRange.size(), index) ? obstaclesInRange[std::size_t(index)] : nearest;
        };
        const KALDobstaclesInRange& leftMost = member(nearest.obstacleToLeftIndex);
        const KALDobstaclesInRange& rightMost = member(nearest.obstacleToRightIndex);
        const int w = nearest.waypointIndex;
        const platform::Transform* rightLimit =
            driving::WaypointAt(&track->waypointsRightSerialized, driving::ValueAt(&track->currentWaypointRight1, w, -1));
        const platform::Transform* leftLimit =
            driving::WaypointAt(&track->waypointsLeftSerialized, driving::ValueAt(&track->currentWaypointLeft1, w, -1));
        const platform::Transform* waypoint = driving::WaypointAt(RacingLine(), w);
        const ObstacleView view = ViewOf(nearest);
        const ObstacleView leftView = ViewOf(leftMost);
        const ObstacleView rightView = ViewOf(rightMost);
        if (view.valid && leftView.valid && rightView.valid && rightLimit && leftLimit && waypoint) {
            const float s = waypoint->InverseTransformPoint(view.position).x;
            const float m = rightLimit->InverseTransformPoint(leftView.position).x;
            const float cLeft = leftLimit->InverseTransformPoint(rightView.position).x;
            // Obstacles beyond the track limits are not steered around; the offset goes back to
            // the line.
            if (m < 0.f && cLeft > 0.f) {
                const float half = nearest.width * 0.5f;
                const float roomLeft = std::fabs(std::max(0.f, cLeft - (half + sideMargin)));
                const float roomRight = std::fabs(std::min(0.f, m + (half + sideMargin)));
                const float v = hub ? hub->GetCarSpeed() : 0.f;
                // The step grows as the obstacle nears and shrinks with speed: at distance 20 and
                // speed 25 it is 5 × 2 = 10 times the increment, before the clamp. A standing car
                // divides by zero, and the clamp turns the infinite result into the largest step.
                const float step =
                    ClampStep(overtakeOffsetIncrement * (OBSTACLE_STEP_DISTANCE / nearest.distanceWeight) * OBSTACLE_STEP_SPEED / v,
                              overtakeOffsetIncrementMin, overtakeOffsetIncrementMax);
                if (view.hitObject) {
                    // Onto the obstacle, not around it.
                    ob += step * platform::math::Sign(s);
                    const float onto = s - overtakeOffsetX3;
                    // Stops the offset at the target instead of swinging past it. With s = 3 and
                    // `overtakeOffsetX3` = 1 the target is 2, so an offset of 1.8 and a step of
                    // 0.5 end at 2, not 2.3. The return below leaves out both the final clamp and
                    // the side offset.
                    if (std::fabs(ob) > std::fabs(onto)) ob = onto;
                    return ob;
                }
                const float need = half + halfCarWidth + SIDE_MARGIN;
                const float fromCar = s - tracker->RelativeWaypointPositionSideways.x;
                // The first test amounts to |fromCar| < 2 × need, so with a need of 2 the nearest
                // obstacle matters within 4 to the side and the outer ones within 2. If none is
                // that close, the offset is held, neither growing nor returning.
                if (std::fabs(fromCar) - need < need || std::fabs(leftMost.sideWeight) < need || std::fabs(rightMost.sideWeight) < need) {
                    const float passing = PASSING_ROOM_SHARE * halfCarWidth + SIDE_MARGIN;
                    const bool leftRoom = passing < roomLeft;
                    const bool rightRoom = passing < roomRight;
                    // The slot is checked before it is used as an index; without an opponent
                    // alongside, free and room mean the same.
                    const bool alongside = OpponentSlot(o[1]);
                    const bool leftFree = leftRoom && !(alongside && opponentInLeft[std::size_t(o[1])]);
                    const bool rightFree = rightRoom && !(alongside && opponentInRight[std::size_t(o[1])]);
                    // An offset on the wrong side, or at 0, moves by the largest step, so a change
                    // of side is quick. At 0.3 with a step of 0.02 and a maximum of 0.05, moving
                    // left takes 0.05 a time until the offset is below 0, then 0.02.
                    const auto moveLeft = [&] { ob -= ob >= 0.f ? std::max(step, overtakeOffsetIncrementMax) : step; };
                    const auto moveRight = [&] { ob += ob <= 0.f ? std::max(step, overtakeOffsetIncrementMax) : step; };
                    const bool preferRight = fromCar + rightMost.sideWeight <= 0.f;
                    const bool preferredFree = preferRight ? rightFree : leftFree;
                    const bool otherFree = preferRight ? leftFree : rightFree;
                    const bool preferredRoom = preferRight ? rightRoom : leftRoom;
                    const bool otherRoom = preferRight ? leftRoom : rightRoom;
                    const auto movePreferred = [&] { preferRight ? moveRight() : moveLeft(); };
                    const auto moveOther = [&] { preferRight ? moveLeft() : moveRight(); };
                    // A side with room and no opponent comes first, even if it is not the
                    // preferred one. Only then is a side with an opponent alongside accepted, and
                    // with no room on either side the offset stays as it is.
                    if (preferredFree)
                        movePreferred();
                    else if (otherFree)
                        moveOther();
                    else if (preferredRoom)
                        movePreferred();
                    else if (otherRoom)
                        moveOther();
                }
            } else {
                ob = BackToLine(ob, backToLineIncrement);
            }
        } else {
            ob = BackToLine(ob, backToLineIncrement);
        }
    }
    // `ob` is a reference to the member, so the limited value is also where the next step starts.
    if (tracker) ob = Clamp(ob, -tracker->clampOffsetL, tracker->clampOffsetR);
    return ob + steerFilterSideObstacleCollision();
}

float KALDCarControllerAI::steerFilterSideObstacleCollision() {
    float& os = obstacleSidesAvoidOffset;
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    // With no records at all the offset drops to 0 at once; with records but none beside the car
    // it fades out step by step.
    if (obstaclesInRange.empty()) {
        os = 0.f;
    } else if (!driving::InRange(obstaclesInRange.size(), nearestSideObstacleIndex) || !tracker) {
        os = BackToLine(os, backToLineIncrement);
    } else {
        const KALDobstaclesInRange& side = obstaclesInRange[std::size_t(nearestSideObstacleIndex)];
        const float hw = halfCarWidth;
        // The free space between the two flanks: a centre 2.5 away, a half width of 0.9 and an
        // obstacle 2 wide leave 0.6. Overlap reads as 0.
        const float gap = std::max(0.f, std::fabs(side.sideWeight) - (hw + side.width * 0.5f));
        const float step = ClampStep(overtakeOffsetIncrement * std::fabs(SIDE_MARGIN / std::fabs(side.sideWeight)),
                                     overtakeOffsetIncrementMin, overtakeOffsetIncrementMax);
        const float a = sideMargin + hw;
        // The car moves away only if both readings of the limit on the far side leave more than
        // its half width plus `sideMargin`. That member is separate from the constant
        // `SIDE_MARGIN`, which decides when the gap is too small. If neither branch applies, the
        // offset is held.
        if (side.inRight && tracker->relativeLWPosition.x > a && gap < SIDE_MARGIN && tracker->RelativeWaypointPositionLeftOnCar.x > a)
            os -= step;
        else if (side.inLeft && gap < SIDE_MARGIN && tracker->relativeRWPosition.x < -a &&
                 tracker->RelativeWaypointPositionRightOnCar.x < -a)
            os += step;
    }
    if (tracker) os = Clamp(os, -tracker->clampOffsetL, tracker->clampOffsetR);
    return os;
}
