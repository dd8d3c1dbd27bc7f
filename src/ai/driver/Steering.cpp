// The AI's steering: it aims at a point on the racing line one look-ahead ahead, shifted
// sideways by the side offsets (SideOffsets.cpp, ObstacleAvoidance.cpp); a pursuer that
// lost its target from the track follows the target's trail instead.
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
using platform::Vec2;
using platform::Vec3;
using platform::math::Clamp;
using platform::math::Lerp;

/// kg at which the steering gain is neutral; lighter cars steer less for the same target.
constexpr float REFERENCE_MASS = 1500.f;
constexpr float MASS_GAIN_MIN = 0.7f, MASS_GAIN_MAX = 2.f;
constexpr float MASS_GAIN_SHARE = 0.25f;  ///< of `LOOKAHEAD_FACTOR`
/// Per step, and at most, of the steering gain while a tyre spins.
constexpr float SPIN_GAIN_STEP = 0.01f;
constexpr float SPIN_GAIN_MAX = 2.f;
/// m between trail samples of a pursued car, squared.
constexpr float TRAIL_SPACING_SQR = 25.f;
/// |steering| above which a trail sample keeps the target's speed.
constexpr float TRAIL_TURNING_STEER = 0.2f;

Vec3 PositionOf(const platform::Transform* transform) {
    return transform ? transform->Position() : Vec3(0.f);
}
}  // namespace

void KALDCarControllerAI::SteeringCalculation(const OpponentResult& o) {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDCarControllInput* hub = carInputs.Get();
    if (!tracker || !hub) return;
    if (tracker->onPits) {
        PitLaneSteering(o);
        return;
    }
    if (hub->carPilot && !autoSteering) return;

    float steer = 0.f;
    const KALDCarControllerAI* target = copCurrentTarget.Get();
    if (!copMode || !target || target->onTrack) {
        // The target last seen is let go here every frame while it keeps to its line, before
        // the overtaking offset could look at it: it is followed onto its route first.
        if (copMode && target) FollowTargetOntoSubTrack(*target);
        copTrail.clear();
        copCurrentTarget.Reset();
        const driving::Waypoints* line = RacingLine();
        steer = getSteer(PositionOf(driving::WaypointAt(line, tracker->currentWaypoint)),
                         PositionOf(driving::WaypointAt(line, tracker->previousWaypointSteer)), o, true, false);
    } else {
        steer = PursuitSteer(*target, o);
    }
    // A car without a steering lock yet has no drift share.
    const float drift = Clamp(driving::OrIfNaN(driftAngle / maxSteerLock, 0.f), -1.f, 1.f);
    steering = angleSteer = Clamp(steer + drift * steeringDriftFactor, -1.f, 1.f);
}

float KALDCarControllerAI::PursuitSteer(const KALDCarControllerAI& target, const OpponentResult& o) {
    const platform::Transform& aim = target.GetTransform();
    float steer = 0.f;
    if (copTargetDist > copLockOnDistance) {
        const KALDCarControllInput* targetHub = target.carInputs.Get();
        const float sampleSpeed =
            std::fabs(target.steering) > TRAIL_TURNING_STEER && targetHub ? targetHub->GetCarSpeed() : driving::NO_LIMIT;
        if (copTrail.size() < 2) {
            copTrail.emplace_back(aim.Position(), aim.Rotation(), sampleSpeed);
            steer = getSteer(copTrail[0].position, copTrail[0].position, o, false, false);
        } else {
            if (platform::math::SqrMagnitude(copTrail.back().position - aim.Position()) > TRAIL_SPACING_SQR)
                copTrail.emplace_back(aim.Position(), aim.Rotation(), sampleSpeed);
            steer = getSteer(copTrail[1].position, copTrail[0].position, o, false, false);
            if (platform::SceneObject* marker = currentTrail.Get()) {
                marker->GetTransform().SetPositionAndRotation(copTrail[0].position, copTrail[0].rotation);
                const Vec3 seen = marker->GetTransform().InverseTransformPoint(center ? center->GetTransform().Position() : Vec3(0.f));
                if (seen.z > -lookAheadDistance) copTrail.erase(copTrail.begin());
            }
        }
    } else {
        steer = getSteer(aim.Position(), aim.Position(), o, false, false);
        copTrail.clear();
    }
    overtakeOffsetX1 = overtakeOffsetX2 = overtakeOffsetX3 = 0.f;
    return steer;
}

float KALDCarControllerAI::getSteer(const platform::Vec3& targetPoint, const platform::Vec3& previousT, const OpponentResult& o,
                                    bool useOvertakes, bool onPits) {
    const Vec2 p = getTargetPoint(targetPoint, previousT, o, useOvertakes, onPits);
    const float gain = Lerp(1.f, Clamp(REFERENCE_MASS / mass, MASS_GAIN_MIN, MASS_GAIN_MAX), LOOKAHEAD_FACTOR * MASS_GAIN_SHARE);
    // A target on the front-wheel centre itself: 0/0, straight on.
    float steer = driving::OrIfNaN(p.x / (std::hypot(p.x, p.y) * gain), 0.f);
    if (tireSlipRatio) {
        steerF = std::min(steerF + SPIN_GAIN_STEP, SPIN_GAIN_MAX);
        steer *= steerF;
    } else {
        steerF = steerF > 1.f + SPIN_GAIN_STEP ? steerF - SPIN_GAIN_STEP : 1.f;
    }
    return steer;
}

float KALDCarControllerAI::getSteer(const platform::Vec3& targetPoint, const OpponentResult& o, bool useOvertakes) {
    return getSteer(targetPoint, targetPoint, o, useOvertakes, false);
}

platform::Vec2 KALDCarControllerAI::getTargetPoint(const platform::Vec3& Point, const platform::Vec3& prev, const OpponentResult& o,
                                                   bool useOvertakes, bool onPits) {
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    if (!tracker || !track) return {0.f, 1.f};
    Vec3 base = Point;
    Vec3 side = platform::math::RIGHT;
    float off = 0.f;
    if (!tracker->onPits) {
        // The segment of the line the car follows: on a second route its own lengths.
        const std::vector<float>* route = tracker->currentTrack > 0 ? tracker->SegmentDistanceFromStart() : nullptr;
        const std::vector<float>& distances = route ? *route : track->SegmentDistanceFromStart1;
        const int n = int(distances.size());
        const int cw = tracker->currentWaypoint;
        const float seg = driving::ValueAt(&distances, cw, 0.f) - driving::ValueAt(&distances, cw == 0 ? n - 1 : cw - 1, 0.f);
        // A zero-length segment: 0/0, which gives the previous steering waypoint.
        const float share = driving::OrIfNaN(1.f - std::fabs(lookAheadDistance + tracker->RelativeWaypointPosition.z) / seg, 0.f);
        base = Lerp(prev, Point, share);
        if (useOvertakes) {
            // Each of these moves its own offset by a step and reads the others: the order is
            // fixed.
            const float ob = AvoidObstacles(o);
            const float x = opponentOvertake(o);
            const float x1 = steerFilterSCollition(o[1]);
            const float x3 = getSteerCorrection();
            const float x2 = steerSideFilter();
            off = Clamp(x3 + (ob + x * overtakeFactor + x1 * collisionSideFactor) + x2 * sideAvoidingFactor, globalClampL, globalClampR);
        } else {
            overtakeOffsetX3 = 0.f;
        }
        if (const platform::Transform* waypoint = driving::WaypointAt(RacingLine(), cw)) side = waypoint->Right();
    } else {
        const driving::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
        const int count = pits ? int(pits->size()) : 0;
        const int current = tracker->currentWaypointPit;
        const int i = Clamp(current - 1, 0, std::max(0, count - 1));
        const float ahead = onPits ? Clamp(lookAheadDistance / 3.f, halfCarDepth, 3.f * carDepth) : lookAheadDistance;
        const platform::Transform* from = driving::WaypointAt(pits, i);
        const platform::Transform* to = driving::WaypointAt(pits, current);
        const float seg = from && to ? from->InverseTransformPoint(to->Position()).z : 0.f;
        base = Lerp(prev, Point, driving::OrIfNaN(1.f - std::fabs(ahead + tracker->RelativeWaypointPosition.z) / seg, 0.f));
        if (useOvertakes)
            off = overtakeOffsetX * overtakeFactor + overtakeOffsetX1 * collisionSideFactor + overtakeOffsetX2 * sideAvoidingFactor;
        if (to) side = to->Right();
    }
    const Vec3 target = base + side * off;
    if (platform::SceneObject* marker = currentWaypointTransform.Get()) marker->GetTransform().SetPosition(target);
    // Without front wheels the body centre stands in for their centre.
    const platform::SceneObject* frame = WheelsCenter();
    const Vec3 local = frame ? frame->GetTransform().InverseTransformPoint(target) : target;
    return {local.x, local.z};
}
