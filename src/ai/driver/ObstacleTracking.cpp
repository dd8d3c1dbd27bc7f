// The obstacle tracking of every AI-driven physics step: a record of each registered
// obstacle (ahead, beside, in the way), the nearest one, and the group of obstacles too
// close together to pass between.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/KALDObstacle.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace {
using driving::NO_LIMIT;
using platform::Vec3;
}  // namespace

// Reads the live obstacle behind a record, so positions are current even if the record is older. A
// record whose obstacle is gone gives a default view, and callers must test `valid` before using
// the rest.
KALDCarControllerAI::ObstacleView KALDCarControllerAI::ViewOf(const KALDobstaclesInRange& record) const {
    const KALDObstacle* obstacle = record.vars.Get();
    if (!obstacle) return {};
    const platform::Transform& own = obstacle->MyTransform();
    ObstacleView view;
    view.valid = true;
    view.position = own.Position();
    // Not yet measured: its own position stands in for its centre.
    view.centre = obstacle->Center() ? obstacle->Center()->Position() : view.position;
    view.forward = own.Forward();
    view.speed = obstacle->Speed();
    view.width = obstacle->CarWidth();
    view.depth = obstacle->CarDepth();
    view.hitObject = obstacle->hitObject;
    return view;
}

// The order matters: `CheckObstacleState` only appends, so the list has to be emptied first, and
// `MergeObstacles` compares finished records with the nearest index found while filling.
void KALDCarControllerAI::GetObstacleAvoidance() {
    obstaclesInRange.clear();
    CheckObstacleState();
    MergeObstacles();
}

void KALDCarControllerAI::CheckObstacleState() {
    nearestObstacleIndex = -1;
    float bestSide = NO_LIMIT, bestDistance = NO_LIMIT;
    const platform::Transform* centre = center ? &center->GetTransform() : nullptr;
    for (int j = 0; j < int(obstacleVars.size()); ++j) {
        KALDobstaclesInRange r;
        r.vars = obstacleVars[std::size_t(j)];
        const ObstacleView view = ViewOf(r);
        if (view.valid && centre) {
            // In the space of the car's centre x is the side offset, negative on the left, and z
            // the distance ahead.
            const Vec3 p = centre->InverseTransformPoint(view.centre);
            r.obstacleDistance = p;
            const float dist = driving::SignedLength(p);
            const Vec3 q = RotateAroundPoint(p, Vec3(0.f), SteeringTurn());
            // A candidate must lie beyond the front half of the car and beat the best so far both
            // sideways and in distance. One at x = 1 and distance 20 does not replace one at x = 2
            // and distance 10, nor the other way round, so the first listed stays.
            if (std::fabs(p.x) < bestSide && dist < bestDistance && p.z > halfCarDepth) {
                nearestObstacleIndex = j;
                bestSide = std::fabs(p.x);
                bestDistance = dist;
            }
            r.distanceWeight = dist;
            // How far the two headings line up, 1 for parallel and 0 for crosswise, blends the
            // obstacle's sides into its size as seen from this car. One 2 wide and 4 deep counts
            // as 4 wide and 2 deep when it stands across, and as 3 by 3 at 60 degrees.
            const float k = std::fabs(platform::math::Dot(GetTransform().Forward(), view.forward));
            r.width = std::fabs(k * view.width + (1.f - k) * view.depth);
            r.depth = std::fabs(k * view.depth + (1.f - k) * view.width);
            if (dist > -halfCarDepth) {
                r.sideWeight = p.x;
                const float l = view.depth * 0.5f + halfCarDepth;
                const float g = dist - l;
                // This amounts to a distance of at least half the obstacle's depth. With a depth
                // of 4 and a half car depth of 2.2, l is 4.2: at distance 3, g is -1.2 and the
                // obstacle is in front; at distance 1, g is -3.2 and it is beside.
                if (g >= -halfCarDepth) {
                    r.inFront = true;
                    r.freeSpaceOnRight = r.freeSpaceOnLeft = true;
                    // Uses the point turned by the steering, so an obstacle is in the way
                    // according to where the car is steering, not where its body points.
                    if (std::fabs(q.x) < halfCarWidth + r.width * 0.5f && p.z > 0.f) r.coll = true;
                } else if (g < -2.f * l) {
                    r.inFront = r.coll = false;
                    r.freeSpaceOnRight = r.freeSpaceOnLeft = false;
                } else {
                    r.inLeft = p.x < 0.f;
                    r.inRight = p.x > 0.f;
                }
            }
        }
        // Added even when the obstacle is gone, so that index j means the same obstacle here and
        // in `obstacleVars`.
        obstaclesInRange.push_back(r);
    }
}

// Finds the nearest obstacle in the way and the one beside the car, then widens the nearest
// obstacle into a group. The group's ends are kept as indices in the nearest record, where
// `AvoidObstacles` reads them.
void KALDCarControllerAI::MergeObstacles() {
    if (obstaclesInRange.empty()) return;
    const int n = nearestObstacleIndex;
    const bool hasNearest = driving::InRange(obstaclesInRange.size(), n);
    if (hasNearest) {
        KALDobstaclesInRange nearest = obstaclesInRange[std::size_t(n)];
        nearest.obstacleToLeftIndex = nearest.obstacleToRightIndex = -1;
        nearest.rightMostObstacleDinstance = nearest.leftMostObstacleDinstance = 0.f;
        obstaclesInRange[std::size_t(n)] = nearest;
    }
    nearestCollObstacleIndex = nearestSideObstacleIndex = -1;
    float bestCollision = NO_LIMIT, bestSide = NO_LIMIT;
    for (int j = 0; j < int(obstaclesInRange.size()); ++j) {
        const KALDobstaclesInRange record = obstaclesInRange[std::size_t(j)];
        if (record.coll && record.distanceWeight < bestCollision) {
            nearestCollObstacleIndex = j;
            bestCollision = record.distanceWeight;
        }
        // The signed value: obstacles on the left win.
        if ((record.inLeft || record.inRight) && record.sideWeight < bestSide) {
            nearestSideObstacleIndex = j;
            bestSide = record.sideWeight;
        }
        if (!hasNearest || j == n) continue;

        // Copied anew for each record, because an earlier pass may have moved the group's ends and
        // written them back.
        KALDobstaclesInRange nearest = obstaclesInRange[std::size_t(n)];
        const Vec3& np = nearest.obstacleDistance;
        const Vec3& ip = record.obstacleDistance;
        const float dz = np.z - ip.z;
        const float dx = np.x - ip.x;
        const float s = dz < 0.f ? 1.f : -1.f;
        const float lengthwise = (ip.z - np.z) + s * (record.depth - nearest.depth) * 0.5f;
        const bool left = dx > 0.f;
        const int neighbourIndex = left ? nearest.obstacleToLeftIndex : nearest.obstacleToRightIndex;
        // The gap is measured from the outermost member found so far on that side, so the group
        // can grow outward from one obstacle to the next in list order.
        const KALDobstaclesInRange& neighbour =
            driving::InRange(obstaclesInRange.size(), neighbourIndex) ? obstaclesInRange[std::size_t(neighbourIndex)] : nearest;
        const Vec3& rp = neighbour.obstacleDistance;
        const float sideways = left ? (rp.x - neighbour.width * 0.5f) - (ip.x + record.width * 0.5f)
                                    : (ip.x - record.width * 0.5f) - (rp.x + neighbour.width * 0.5f);
        // The car must not be sent through a gap it does not fit. With the left end at x = 1 and a
        // record at -3, both 2 wide, the gap is 0 - (-2) = 2; a car 1.8 wide with a margin of 0.5
        // needs 2.3, so the record joins.
        if (lengthwise < 2.f * carDepth && sideways < carWidth + sideMargin) {
            if (left) {
                const float edge = ip.x - record.width * 0.5f;
                // The stored edge starts at 0, the car's centre line, so a left neighbour becomes
                // the end only if it reaches left of that and of the previous end.
                if (nearest.leftMostObstacleDinstance > edge) {
                    nearest.obstacleToLeftIndex = j;
                    nearest.leftMostObstacleDinstance = edge;
                }
            } else {
                const float edge = ip.x + record.width * 0.5f;
                if (nearest.rightMostObstacleDinstance < edge) {
                    nearest.obstacleToRightIndex = j;
                    nearest.rightMostObstacleDinstance = edge;
                }
            }
            obstaclesInRange[std::size_t(n)] = nearest;
        }
    }
}
