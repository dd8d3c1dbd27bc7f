// The opponent tracking of every AI-driven physics step: where each other car is along the
// track and beside this one, and which of them to brake for, to keep clear of or to
// overtake.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {
using driving::NO_LIMIT;
using platform::Vec3;

/// s since the lap started before an AI car may be marked for overtaking on lap 1.
constexpr float OVERTAKE_START_DELAY = 10.f;
/// s after which a decision for a car off the steering path is undone.
constexpr float OVERTAKE_HOLD_TIME = 2.f;
/// m/s under which the overtaking decision reaches a fixed 20 m ahead.
constexpr float SLOW_CAR_SPEED = 5.f;
constexpr float SLOW_CAR_REACH = 20.f;
constexpr float MIN_CLOSING_SPEED = 1.5f;
constexpr float STOPPED_OPPONENT_SPEED = 2.f;  ///< m/s under which an opponent counts as stopped
/// Pit lane: a car within this many degrees ahead, or this far past the own length, is ahead.
constexpr float PIT_AHEAD_ANGLE = 60.f;
constexpr float PIT_AHEAD_EXTRA = 10.f;
constexpr float PIT_AHEAD_RANGE = 100.f;
constexpr float PIT_SIDE_EXTRA = 1.f;
/// m/s standing in for an opponent at rest in the overtaking weights.
constexpr float RESTING_SPEED = 0.001f;
}  // namespace

// The steering input scaled by maxSteerLock, about the up axis. It is negated because
// CheckOpponentIn turns the opponent's position and not this car: after the turn, x reads as if
// the car already pointed where it steers.
platform::Quat KALDCarControllerAI::SteeringTurn() const {
    return platform::math::AngleAxis(-(steering * maxSteerLock), platform::math::UP);
}

platform::Vec3 KALDCarControllerAI::RotateAroundPoint(const platform::Vec3& point, const platform::Vec3& pivot,
                                                      const platform::Quat& angle) {
    return pivot + platform::math::Rotate(angle, point - pivot);
}

// Whether every per-opponent list has an entry i. The lists run parallel to OpponentsVar and may
// be longer but not shorter, so one call with the last index vouches for all the lower ones.
bool KALDCarControllerAI::OpponentSlot(int i) const {
    const std::size_t count = OpponentsVar.size();
    return driving::InRange(count, i) && opponentInFront.size() >= count && opponentInRight.size() >= count &&
           opponentInLeft.size() >= count && opponentColl.size() >= count && overTakeOP.size() >= count &&
           lastOvertakeTime.size() >= count && frontDistance.size() >= count && width.size() >= count && oppSpeed.size() >= count &&
           catchdist.size() >= count && sidedist.size() >= count;
}

// Gathers what is the same for every opponent, so that a loop over them reads it once. The result
// holds raw pointers into this car's parts, the track and the centre's matrix, so it is meant for
// the current step and not for keeping.
KALDCarControllerAI::OpponentPass KALDCarControllerAI::StartOpponentPass() const {
    OpponentPass pass;
    pass.now = float(GetWorld().GetTime().time);
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    pass.line = tracker ? driving::WaypointAt(RacingLine(), tracker->currentWaypointS) : nullptr;
    pass.turn = SteeringTurn();
    pass.centre = center ? &center->GetTransform() : nullptr;
    if (pass.centre) pass.toCentre = &pass.centre->WorldToLocal();
    if (pass.line) pass.lineForward = pass.line->Forward();
    pass.hub = carInputs.Get();
    pass.sound = driving::PackageSound(isExternalCarPhysics, pass.hub);
    pass.tracker = tracker;
    pass.track = waypointscharged.Get();
    pass.speed = pass.hub ? pass.hub->GetCarSpeed() : 0.f;
    return pass;
}

void KALDCarControllerAI::checkOpponentState(int i) {
    if (OpponentSlot(i)) CheckOpponentIn(i, StartOpponentPass());
}

// Rebuilds slot i from scratch: first the distance along the lap, then whether the car is near
// enough to matter, then whether it is ahead, beside or behind. The index is not checked here, so
// callers go through OpponentSlot first. An early return leaves width, sidedist, catchdist and
// oppSpeed at their previous values, with the flags cleared.
void KALDCarControllerAI::CheckOpponentIn(int i, const OpponentPass& pass) {
    const std::size_t k = std::size_t(i);
    // Cleared ahead of every early return, so a car that has gone or is out of range leaves no
    // flag standing.
    opponentColl[k] = opponentInLeft[k] = opponentInRight[k] = opponentInFront[k] = false;
    // The sound component's overtaking and avoiding flags belong to cars with the racing
    // package's own drivetrain; a kit car leaves them alone.
    KALDSoundController* sound = pass.sound;
    if (sound)
        sound->avoidingLeft = sound->avoidingRight = sound->avoiding = sound->overtaking = sound->overtakingLeft = sound->overtakingRight =
            false;
    const float now = pass.now;
    // Read before the decisions below stamp the slot with now. Read later, the age would be zero
    // for a car that was just noted, and the hold time could not run out.
    const float noted = lastOvertakeTime[k];
    overTakeOP[k] = false;
    KALDCarControllerAI* opp = OpponentsVar[k].Get();
    const platform::SceneObject* oppCentreObject = opp ? opp->center.Get() : nullptr;
    if (!oppCentreObject || !pass.centre) return;
    const platform::Transform& oppCentre = oppCentreObject->GetTransform();

    // As the centre's InverseTransformPoint, through the matrix the pass took once.
    const Vec3 p = platform::math::TransformPoint(*pass.toCentre, oppCentre.Position());
    const float dist = driving::SignedLength(p);

    const KALDNavigateTWaypoints* mine = pass.tracker;
    const KALDNavigateTWaypoints* theirs = opp->navigateToWaypoints.Get();
    const KALDWPManager* track = pass.track;
    // The way ahead to the opponent is a and the way back to it is e; the shorter one wins, and
    // the way back is stored as negative. Adding a lap carries the difference over the start line:
    // with a lap of 1000, myDistance 10 here and 990 there, and the higher waypoint here, a is 20
    // and e is 980, so the opponent is 20 ahead.
    if (mine && theirs && track && !track->SegmentDistanceFromStart1.empty()) {
        const float lap = track->SegmentDistanceFromStart1.back();
        float a = 0.f, e = 0.f;
        if (mine->currentWaypointS < theirs->currentWaypointS) {
            a = myDistance - opp->myDistance;
            e = lap + opp->myDistance - myDistance;
        } else {
            a = lap + myDistance - opp->myDistance;
            e = opp->myDistance - myDistance;
        }
        frontDistance[k] = e < a ? -e : a;
    } else {
        frontDistance[k] = dist;
    }
    // Lap distances compare only between cars on the same track, with this car on it. Otherwise
    // the straight-line distance stands in.
    if (!mine || !theirs || mine->currentTrack != theirs->currentTrack || !onTrack) frontDistance[k] = dist;

    if (dist > frontCollDist || dist < -backCollDist) return;
    // The distance along the lap has to fit as well, since a car close by in a straight line can
    // be far off along the track. The negated form also returns for a value that is not a number.
    if (!(-backCollDist < frontDistance[k] && frontDistance[k] < frontCollDist)) return;

    KALDCarControllInput* hub = pass.hub;
    // A single car in range that is no cop ends the patrol for this pass; GetOpponentsAvoidance
    // sets the patrol again when the next one starts.
    if (copMode && !opp->copMode) {
        copPatrolMode = false;
        if (hub) hub->activatePoliceSiren = true;
    }
    const KALDCarControllInput* oppHub = opp->carInputs.Get();
    const float v = pass.speed;
    const float w = oppHub ? oppHub->GetCarSpeed() : 0.f;
    sidedist[k] = p.x;
    oppSpeed[k] = w;
    // Both half lengths, which turn a distance between centres into a gap between the cars. With
    // an opponent 5 deep and halfCarDepth 2.5, l is 5, and a distance of 12 becomes a gap of 7.
    const float l = opp->carDepth * 0.5f + halfCarDepth;
    frontDistance[k] -= l;
    if (pass.line) width[k] = WidthFacing(*opp, pass.lineForward);

    const float gap = frontDistance[k];
    if (gap > 0.f) {
        // The floor keeps this positive behind an opponent that is as fast or faster, which the
        // two reaches below multiply by.
        const float closing = std::max(MIN_CLOSING_SPEED, v - (w + overtakeSpeedDiference));
        const float reach = v < SLOW_CAR_SPEED ? SLOW_CAR_REACH : LENGTH_MARGIN * closing;
        // Either reach is enough. The first grows with the difference of the squared speeds, as a
        // braking distance from v down to w does.
        const bool near = gap < (v * v - w * w) / (2.f * c) + closing * LENGTH_MARGIN || gap < reach;
        const float oppLimit =
            theirs && theirs->onPits ? 1.f : driving::ValueAt(&maxSpeed, theirs ? theirs->currentWaypointS : -1, NO_LIMIT);
        const float oppWithMargin = w < STOPPED_OPPONENT_SPEED ? 0.f : w + overtakeSpeedDiference;
        // One of three is enough: the opponent keeps within its own limit, it is slower than this
        // car by the margin, or this car is below its limit without full torque, as when it is
        // held up.
        const bool slower =
            w <= oppLimit || oppWithMargin <= v ||
            (hub && hub->inputTorque() < 0.9f && driving::ValueAt(&maxSpeed, mine ? mine->currentWaypoint : -1, NO_LIMIT) > v);
        if (near && slower) {
            // In the opening seconds of lap 1 a near car is still noted as in front, but it is not
            // marked for overtaking here unless its carPilot is set.
            if (now - startTime > OVERTAKE_START_DELAY || Lap > 1 || (oppHub && oppHub->carPilot)) {
                overTakeOP[k] = true;
                if (sound) sound->overtaking = true;
            }
            opponentInFront[k] = true;
            lastOvertakeTime[k] = now;
            catchdist[k] = sidedist[k];
        }
    }

    // Three zones follow. With halfCarDepth 2.5 and l 5, a gap from -2.5 up is ahead, one below
    // -10 is behind, and what lies between is beside.
    const float placed = frontDistance[k];
    if (placed >= -halfCarDepth) {
        opponentInFront[k] = true;
        // The turned position matters only for a car ahead.
        if (p.z > 0.f && std::fabs(RotateAroundPoint(p, Vec3(0.f), pass.turn).x) < halfCarWidth + width[k] * 0.5f) {
            // For a car in the steered path the straight-line gap replaces the one along the lap,
            // and it is this gap that GetOpponentsAvoidance compares.
            frontDistance[k] = dist - l;
            opponentColl[k] = true;
            if (frontDistance[k] < LENGTH_MARGIN * 3.f) {
                if (sound) sound->overtaking = true;
                overTakeOP[k] = true;
                lastOvertakeTime[k] = now;
            }
        } else {
            opponentColl[k] = false;
            if (now - noted > OVERTAKE_HOLD_TIME) overTakeOP[k] = false;
        }
    } else if (placed < -2.f * l) {
        // Marked for overtaking but not in front: this pair is what the blue-flag and chase branch
        // of GetOpponentsAvoidance looks for.
        opponentColl[k] = false;
        overTakeOP[k] = true;
        opponentInFront[k] = false;
    } else {
        overTakeOP[k] = true;
        // The offset in metres is saved first, because the next line reduces sidedist to the
        // sideways share of the direction, between -1 and 1.
        catchdist[k] = sidedist[k];
        sidedist[k] = platform::math::Normalize(p).x;
        // An opponent on the right means avoiding to the left. At exactly zero neither side is
        // set, here or in the flags below.
        if (sound && sidedist[k] != 0.f) {
            sound->avoiding = true;
            (sidedist[k] > 0.f ? sound->avoidingLeft : sound->avoidingRight) = true;
        }
        if (sidedist[k] > 0.f) {
            opponentInLeft[k] = false;
            opponentInRight[k] = true;
        } else if (sidedist[k] < 0.f) {
            opponentInLeft[k] = true;
            opponentInRight[k] = false;
        }
    }
}

void KALDCarControllerAI::getOpponentWidth(int i) {
    OpponentWidthAlong(i, StartOpponentPass().line);
}

void KALDCarControllerAI::OpponentWidthAlong(int i, const platform::Transform* line) {
    if (line) OpponentWidthFacing(i, line->Forward());
}

void KALDCarControllerAI::OpponentWidthFacing(int i, const platform::Vec3& forward) {
    if (const KALDCarControllerAI* opp = OpponentsVar[std::size_t(i)].Get()) width[std::size_t(i)] = WidthFacing(*opp, forward);
}

// How much of the track the opponent takes up across the given direction, blended between its
// width and its depth. A car 2 wide and 5 deep counts as 2 when parallel, 5 when square across and
// 3.5 at 60 degrees, where k is 0.5. Facing the opposite way counts as parallel.
float KALDCarControllerAI::WidthFacing(const KALDCarControllerAI& opp, const platform::Vec3& forward) {
    const float k = std::fabs(platform::math::Dot(forward, opp.GetTransform().Forward()));
    return std::fabs(k * opp.carWidth + (1.f - k) * opp.carDepth);
}

// Refreshes every slot through CheckOpponentIn and returns three indexes into OpponentsVar: the
// car to brake for, the one to keep clear of and the one to overtake, each -1 when there is none.
// It raises opponentToOvertake but does not lower it.
KALDCarControllerAI::OpponentResult KALDCarControllerAI::GetOpponentsAvoidance() {
    OpponentResult o{-1, -1, -1};
    KALDCarControllInput* hub = carInputs.Get();
    // Done before the return for an empty field, so a car without opponents also gets its patrol
    // and siren state reset.
    copPatrolMode = copMode;
    if (!copMode && hub) hub->activatePoliceSiren = false;
    if (opponentsQty == 0) return o;

    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    const float v = hub ? hub->GetCarSpeed() : 0.f;
    // Strictly smaller wins, so the first of equals is kept and a value that is not a
    // number never is.
    float best0 = NO_LIMIT, best1 = NO_LIMIT, best2 = NO_LIMIT;
    // The lists keep their sizes through the loop, so every slot of it is there or none is.
    const bool slots = OpponentsVar.empty() || OpponentSlot(int(OpponentsVar.size()) - 1);
    const OpponentPass pass = StartOpponentPass();
    // This car's side of the pit-lane rules holds for the whole pass.
    const bool inPitLane = track && track->pitsActive && tracker && tracker->onPits;
    const bool headingForPits = tracker && tracker->currentWaypointPit > 0 && hub && hub->GetGoPits();
    for (int i = 0; i < int(OpponentsVar.size()); ++i) {
        if (!slots) continue;  // as each opponent's own check would find
        CheckOpponentIn(i, pass);
        const std::size_t k = std::size_t(i);
        const KALDCarControllerAI* opp = OpponentsVar[k].Get();
        const KALDNavigateTWaypoints* theirs = opp ? opp->navigateToWaypoints.Get() : nullptr;

        // In the pit lane this replaces the verdict of the check above, with a distance from
        // centre to centre that does not take off the half lengths.
        if (inPitLane && theirs && theirs->onPits && center && opp->GetCenter()) {
            const Vec3 p = center->GetTransform().InverseTransformPoint(opp->GetCenter()->Position());
            frontDistance[k] = p.z;
            const float side = halfCarWidth + opp->halfCarWidth + PIT_SIDE_EXTRA;
            const float angle = std::atan2(p.x, p.z) * platform::math::RAD_TO_DEG;
            // Close up, the angle does not matter: at x 2 and z 1 it is about 63 degrees, yet the
            // car is ahead as long as x is within side.
            const bool ahead = ((std::fabs(angle) < PIT_AHEAD_ANGLE && std::fabs(p.x) < side) || p.z < carDepth + PIT_AHEAD_EXTRA) &&
                               p.z > 0.f && p.z < PIT_AHEAD_RANGE && std::fabs(p.x) < side;
            opponentInFront[k] = opponentColl[k] = ahead;
            if (ahead) resetTimer1 = 0.f;
        } else if (headingForPits) {
            // Not in front means that it can be neither the car to brake for nor one ahead to
            // overtake.
            opponentInFront[k] = false;
        }

        if (opponentInFront[k] && opponentColl[k] && frontDistance[k] < best0) {
            o[0] = i;
            best0 = frontDistance[k];
        }
        // Ranked by catchdist, in metres, because sidedist holds only a direction for a car
        // beside.
        if ((opponentInRight[k] || opponentInLeft[k]) && std::fabs(catchdist[k]) < best1) {
            o[1] = i;
            best1 = std::fabs(catchdist[k]);
        }
        // A speed of zero would make every weight ahead zero whatever the distance, and it is the
        // divisor in the weight for cars behind.
        const float w = oppSpeed[k] == 0.f ? RESTING_SPEED : oppSpeed[k];
        if (opponentInFront[k] && overTakeOP[k] && !yellowFlag) {
            // Smaller for a slower or nearer car. At v 19, a car at 10 with a gap of 20 weighs 10
            // and one at 20 with a gap of 12 weighs 12, so the slower one is chosen although it is
            // farther off.
            const float h = w / (v + 1.f) * frontDistance[k];
            if (h < best2) {
                o[2] = i;
                opponentToOvertake = true;
                best2 = h;
            }
        }
        const bool chasing = opp && copMode && !opp->copMode;
        // A car that is not in front is chosen under a blue flag when it is on a later lap, or by
        // a cop whatever the lap. With v 19, w 20 and a distance of -8 the weight is -8, below
        // that of any car with a positive gap ahead.
        if ((blueFlag || chasing) && !opponentInFront[k] && overTakeOP[k] && (opp && (Lap < opp->Lap || copMode))) {
            const float h = (v + 1.f) / w * frontDistance[k];
            if (h < best2) {
                o[2] = i;
                opponentToOvertake = true;
                copTargetBehind = copMode && onTrack;
                best2 = h;
            }
        }
    }
    return o;
}
