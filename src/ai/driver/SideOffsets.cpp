// The side offsets the steering adds to the racing line, each kept in its own field and
// moved a small step per physics step: overtaking, keeping clear of a car alongside,
// keeping off the track limits, and the correction back to the line.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {
using driving::BackToLine;
using driving::ClampStep;
using platform::Vec3;
using platform::math::Clamp;

/// m/s under which an opponent is passed with the largest step.
constexpr float SLOW_OPPONENT_SPEED = 5.f;
/// m/s by which a pursuer must be faster than its target to close on it.
constexpr float CLOSING_PURSUIT_SPEED = 5.f;
/// m/s of sideways closing (cross product of the two velocities) that counts as a squeeze.
constexpr float SQUEEZE_CLOSING = 5.f;
/// s after its lap started from which a three-wide car keeps its overtaking offset.
constexpr float THREE_WIDE_HOLD_TIME = 10.f;
/// The offset is within this of the line: it is on it.
constexpr float ON_LINE = 0.01f;
}  // namespace

void KALDCarControllerAI::FollowTargetOntoSubTrack(const KALDCarControllerAI& target) {
    KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDNavigateTWaypoints* theirs = target.GetNavigateTWaypoints();
    const KALDManager* root = GetManager();
    if (!tracker || !theirs || !root) return;
    const int k = theirs->currentTrack;
    if (k == 0 || k == tracker->currentTrack || std::size_t(k) > root->mainManager.size()) return;
    const KALDManager::KALDSubTrackData& sub = root->mainManager[std::size_t(k - 1)];
    if (tracker->currentTrack != sub.myMainTrackInitial) return;
    if (tracker->currentWaypoint > sub.mainTrackInitialWaypoint) {
        // Past the split but not beyond the last waypoint from which the route can still
        // be reached: cut onto it at its waypoint nearest the car.
        if (tracker->currentWaypointS > sub.copEntranceWP || sub.waypointsSerialized.empty()) return;
        const Vec3 at = GetTransform().Position();
        int nearest = 0;
        float best = platform::math::MAX_FLOAT;
        for (std::size_t i = 0; i < sub.waypointsSerialized.size(); ++i) {
            const platform::SceneObject* waypoint = sub.waypointsSerialized[i].Get();
            if (!waypoint) continue;
            const float d = platform::math::SqrMagnitude(waypoint->GetTransform().Position() - at);
            if (d < best) {
                best = d;
                nearest = int(i);
            }
        }
        tracker->SwitchTrack(k, false, nearest);
    } else if (std::find(tracker->nextTrackPath.begin(), tracker->nextTrackPath.end(), k) == tracker->nextTrackPath.end()) {
        // Queued once: the tracker takes the queue before the route chosen for the car.
        tracker->nextTrackPath.push_back(k);
    }
}

float KALDCarControllerAI::opponentOvertake(const OpponentResult& o) {
    float& X = overtakeOffsetX;
    copHitBrakes = false;
    // The target itself is let go and taken up again as the steering and the opponent
    // tracking see it; the chase is over only when the car stops pursuing or its target
    // gets out of its range. Routes are queued only to follow a target, so then the car
    // forgets them and keeps to the route chosen for it.
    bool chaseOver = !copMode;
    if (const KALDCarControllerAI* target = copCurrentTarget.Get(); copMode && target) {
        FollowTargetOntoSubTrack(*target);
        copTargetDist = platform::math::SqrMagnitude(target->GetTransform().Position() - GetTransform().Position());
        chaseOver = copTargetDist > frontCollDist * frontCollDist;
        if (chaseOver) copCurrentTarget.Reset();
    } else {
        copTargetDist = 0.f;
        copCurrentTarget.Reset();
    }
    if (KALDNavigateTWaypoints* own = chaseOver ? navigateToWaypoints.Get() : nullptr; own && !own->nextTrackPath.empty())
        own->nextTrackPath.clear();

    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDCarControllInput* hub = carInputs.Get();
    const int o2 = o[2];
    KALDCarControllerAI* opp = OpponentSlot(o2) ? OpponentsVar[std::size_t(o2)].Get() : nullptr;
    bool overlapping = false;
    float oppOffset = 0.f;

    if (!opp || opponentsQty == 0) {
        // Small remainders stay.
        if (!(threeWideStyle && startTime >= THREE_WIDE_HOLD_TIME) && std::fabs(X) > backToLineIncrement)
            X -= std::copysign(backToLineIncrement, X);
    } else if ((flag && &flag->GetTransform() == &opp->GetTransform()) || !opponentToOvertake || !KALDStatistics::GetCanRace()) {
        X = BackToLine(X, backToLineIncrement);
        if (X == 0.f) opponentToOvertake = false;
    } else if (opp->HasCarPhysics() && (opp->onTrack || copMode) && tracker && hub) {
        const KALDNavigateTWaypoints* theirs = opp->navigateToWaypoints.Get();
        const KALDCarControllInput* oppHub = opp->carInputs.Get();
        const std::size_t k = std::size_t(o2);
        const float hw = halfCarWidth;
        const float ow = width[k] * 0.5f;
        const Vec3 oppLeft = theirs ? theirs->RelativeWaypointPositionLeftOnCar : Vec3(0.f);
        const Vec3 oppRight = theirs ? theirs->RelativeWaypointPositionRightOnCar : Vec3(0.f);
        const float roomLeft = std::max(0.f, oppLeft.x - ow);
        const float roomRight = std::min(0.f, ow + oppRight.x);
        opponentToOvertake = false;

        const float w = oppHub ? oppHub->GetCarSpeed() : 0.f;
        const float v = hub->GetCarSpeed();
        float inc = overtakeOffsetIncrement;
        if (w < SLOW_OPPONENT_SPEED) inc = Clamp(inc * 5.f / (w + 1.f), overtakeOffsetIncrementMin, 2.f * overtakeOffsetIncrementMax);
        bool closing = false;
        if (copMode && !opp->copMode) {
            copCurrentTarget = opp;
            closing = v > w + CLOSING_PURSUIT_SPEED;
            if (closing || copTargetBehind) {
                inc *= copAgressivenessMultiplier;
                resetTimer1 = 0.f;
            }
        }
        const float gap = frontDistance[k];
        if (gap < 0.f && gap > -copBrakeRange && std::fabs(catchdist[k]) < hw && w > SLOW_OPPONENT_SPEED && onTrack) copHitBrakes = true;
        oppOffset = theirs ? theirs->RelativeWaypointPositionSideways.x : 0.f;
        if (closing || copTargetBehind) {
            X = oppOffset;
            return X;
        }
        const float ownOffset = tracker->RelativeWaypointPositionSideways.x;
        const float clearance = hw + SIDE_MARGIN + std::max(ow, opp->halfCarWidth);
        const float lat = std::fabs(oppOffset - ownOffset) - clearance;
        overlapping = lat < 0.f && w >= SLOW_OPPONENT_SPEED;
        if (lat < hw || clearance > std::fabs(catchdist[k])) {
            const float a = hw + sideMargin;
            const float need = sideMargin + carDepth;
            const bool leftOpen =
                std::fabs(roomLeft) > need && tracker->relativeLWPosition.x > a && tracker->RelativeWaypointPositionLeftOnCar.x > a;
            const bool rightOpen =
                std::fabs(roomRight) > need && tracker->relativeRWPosition.x < -a && tracker->RelativeWaypointPositionRightOnCar.x < -a;
            const bool slow = w < SLOW_OPPONENT_SPEED;
            KALDSoundController* sound = driving::PackageSound(isExternalCarPhysics, hub);
            const auto moveLeft = [&] {
                X -= X >= 0.f && slow ? std::max(inc, overtakeOffsetIncrementMax) : inc;
                if (sound) sound->overtakingLeft = true;
            };
            const auto moveRight = [&] {
                X += X <= 0.f && slow ? std::max(inc, overtakeOffsetIncrementMax) : inc;
                if (sound) sound->overtakingRight = true;
            };
            if (oppOffset - ownOffset > 0.f) {
                if (leftOpen)
                    moveLeft();
                else if (rightOpen)
                    moveRight();
            } else {
                if (rightOpen)
                    moveRight();
                else if (leftOpen)
                    moveLeft();
            }
        }
    }

    if (opp && !opp->HasCarPhysics()) return X;
    float low = tracker ? -tracker->clampOffsetL : 0.f;
    float high = tracker ? tracker->clampOffsetR : 0.f;
    if (opp) {
        const std::size_t k = std::size_t(o2);
        float bandLow = low, bandHigh = high;
        if (overlapping) {
            bandLow = oppOffset - (width[k] * 0.5f + halfCarWidth) - SIDE_MARGIN;
            bandHigh = oppOffset + (width[k] * 0.5f + halfCarWidth) + SIDE_MARGIN;
        }
        if (OpponentSlot(o[1])) {
            if (opponentInLeft[std::size_t(o[1])]) bandLow -= carWidth;
            if (opponentInRight[std::size_t(o[1])]) bandHigh += carWidth;
        }
        high = std::min(bandHigh, high);
        low = std::max(low, bandLow);
    }
    X = Clamp(X, low, high);
    return X;
}

float KALDCarControllerAI::steerFilterSCollition(int o) {
    float& X1 = overtakeOffsetX1;
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    if (opponentsQty == 0) {
        X1 = 0.f;
    } else if (!OpponentSlot(o) || (!KALDStatistics::GetCanRace() && !rollingStart) || !tracker) {
        X1 = BackToLine(X1, backToLineIncrement);
    } else {
        const std::size_t k = std::size_t(o);
        const KALDCarControllerAI* opp = OpponentsVar[k].Get();
        const float hw = halfCarWidth;
        catchdist[k] = std::max(0.f, std::fabs(catchdist[k]) - (hw + width[k] * 0.5f));
        const float gap = catchdist[k];
        const float step =
            ClampStep(overtakeOffsetIncrement * std::fabs(SIDE_MARGIN / gap), overtakeOffsetIncrementMin, overtakeOffsetIncrementMax);
        const Vec3 a = myBody ? myBody->Velocity() : Vec3(0.f);
        const Vec3 b = opp && opp->myBody ? opp->myBody->Velocity() : Vec3(0.f);
        const float y = a.z * b.x - a.x * b.z;
        const float m = sideMargin + hw;
        const KALDWPManager* track = waypointscharged.Get();
        const bool pushing = copMode && track && track->copModeActive && opp && !opp->copMode;
        if (!pushing) {
            if (opponentInRight[k] && tracker->relativeLWPosition.x > m && (y < -SQUEEZE_CLOSING || gap < SIDE_MARGIN) &&
                tracker->RelativeWaypointPositionLeftOnCar.x > m)
                X1 -= step;
            else if (opponentInLeft[k] && (y > SQUEEZE_CLOSING || SIDE_MARGIN > gap) && tracker->relativeRWPosition.x < -m &&
                     tracker->RelativeWaypointPositionRightOnCar.x < -m)
                X1 += step;
        } else if (opponentInRight[k]) {
            X1 += step * copAgressivenessMultiplier;
        } else if (opponentInLeft[k]) {
            X1 -= step * copAgressivenessMultiplier;
        }
    }
    if (tracker) X1 = Clamp(X1, -tracker->clampOffsetL, tracker->clampOffsetR);
    return X1;
}

float KALDCarControllerAI::steerSideFilter() {
    float& X2 = overtakeOffsetX2;
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    if (!tracker) return X2;
    if (KALDStatistics::GetCanRace() || rollingStart) {
        const float a = sideMargin + halfCarWidth;
        const float inc = overtakeOffsetIncrement;
        if (tracker->RelativeWaypointPositionLeftOnCar.x < a)
            X2 += inc;
        else if (tracker->RelativeWaypointPositionRightOnCar.x > -a)
            X2 -= inc;
        else if (tracker->relativeLWPosition.x < a)
            X2 += inc;
        else if (tracker->relativeRWPosition.x > -a)
            X2 -= inc;
        else
            X2 = BackToLine(X2, backToLineIncrement);
    } else {
        X2 = 0.f;
    }
    X2 = Clamp(X2, -tracker->clampOffsetL, tracker->clampOffsetR);
    return X2;
}

float KALDCarControllerAI::getSteerCorrection() {
    float& X3 = overtakeOffsetX3;
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDCarControllInput* hub = carInputs.Get();
    if (!tracker || tracker->onPits) return X3;
    const platform::Transform* s = driving::WaypointAt(RacingLine(), tracker->currentWaypointS);
    const float sideways = s ? s->InverseTransformPoint(GetTransform().Position()).x : X3;
    if (KALDStatistics::GetCanRace() || rollingStart) {
        // Airborne, the summed target stays where the car is.
        if (hub && hub->allTiresOffGround) X3 = sideways - overtakeOffsetX - overtakeOffsetX1 - overtakeOffsetX2;
        if (onTrack && std::fabs(X3 * 0.5f) < ON_LINE)
            X3 = 0.f;
        else if (X3 > overtakeOffsetIncrementMin)
            X3 -= backToLineIncrement;
        else if (X3 < overtakeOffsetIncrementMin)
            X3 += backToLineIncrement;
    } else {
        // On the grid the car aims straight ahead from its slot.
        X3 = sideways;
    }
    if (!onTrack) overtakeOffsetX = overtakeOffsetX1 = overtakeOffsetX2 = 0.f;
    return X3;
}
