// The speed planner: how fast the car may go through each waypoint (corner and crest
// speeds), how much throttle to ask for, how hard to brake for the corners ahead (a
// look-ahead along the racing line with a braking distance that counts the drag), and
// the extra braking for an opponent or an obstacle on a collision course.
#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/driver/DrivingHelpers.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {
using driving::NO_LIMIT;
using platform::math::Clamp;
using platform::math::Clamp01;

constexpr float DEG_TO_RAD = 0.017453292f;
/// s of reaction at the present speed before the brakes bite.
constexpr float REACTION_TIME = 0.9f;
/// The braking look-ahead visits every fifth waypoint.
constexpr int LOOKAHEAD_STRIDE = 5;
/// Pit-lane speeds are the corner speeds over this, and half that near the car's own box.
constexpr float PIT_SPEED_MARGIN = 1.1f;
constexpr float PIT_BOX_SPEED = 8.f;  ///< m/s at most near the box
/// m/s of closing speed, and of an opponent's own speed, that lengthen the stopping distance.
constexpr float FAST_CLOSING_SPEED = 10.f;
constexpr float SLOW_OPPONENT_SPEED = 10.f;
// m/s at which the extra stopping distance for an opponent ahead reaches its full share of one
// metre per m/s; above it the share stays at 1.
constexpr float STOPPING_SPEED_SCALE = 80.f;
/// An opponent slower than this while the car does more than `FAST_CAR_SPEED` doubles the
/// brake.
constexpr float CRAWLING_OPPONENT_SPEED = 5.f;
constexpr float FAST_CAR_SPEED = 10.f;
/// m/s of closing speed below which the opponent filter only lowers the throttle.
constexpr float BRAKE_CLOSING_SPEED = 5.f;

/// m the car needs to slow from its present speed (squared: `vSqr`) to `target` under the
/// braking deceleration `c` and the drag deceleration `d` × v². Without drag (d = 0) the
/// logarithm's form is 0/0; its limit, the plain (v² - t²) / 2c, stands in.
float SlowingDistance(float c, float d, float vSqr, float target) {
    // The braking and drag terms must use the same units as the squared speeds. A target above the
    // present speed gives a negative distance in both forms, which the callers' comparisons read
    // as no need to brake.
    if (d == 0.f || !std::isfinite(d)) return (vSqr - target * target) / (2.f * c);
    // With c = 10, d = 0.001, a present speed of 50 and a target of 20, this is ln(10.4 / 12.5) /
    // -0.002, about 92 m. The form without drag would give 2100 / 20 = 105 m.
    return std::log((c + target * target * d) / (c + d * vSqr)) / (-2.f * d);
}
}  // namespace

// Distance at which braking for a waypoint has to begin. The reaction part uses the hub's speed
// and the slowing part uses `currentSpeedSqr`, so both must describe the same moment. Only the
// slowing part is scaled by `AggressivenessOnBrake`; at 50 m/s the reaction alone takes 45 m.
float KALDCarControllerAI::BrakingDistance(float target) const {
    const KALDCarControllInput* hub = carInputs.Get();
    const float v = hub ? hub->GetCarSpeed() : 0.f;
    return REACTION_TIME * v + AggressivenessOnBrake * SlowingDistance(c, d, currentSpeedSqr, target);
}

// The collision filters use this instead of `BrakingDistance`: there is no reaction time and no
// aggressiveness, just a fixed margin. At equal speeds the logarithm is zero and `LENGTH_MARGIN`
// alone remains; for an object that is faster the result can drop below zero, and the filters then
// leave the brake as it was.
float KALDCarControllerAI::StoppingDistance(float objectSpeed) const {
    return LENGTH_MARGIN + SlowingDistance(c, d, currentSpeedSqr, objectSpeed);
}

// Upper limit for most brake values computed here. With the car's own physics it is the share of
// `tireBrakeForce` that `c` amounts to, never above 1; external physics gets the whole range.
float KALDCarControllerAI::BrakeRatio() const {
    return isExternalCarPhysics ? 1.f : std::min(1.f, c / tireBrakeForce);
}

// The banked variant, which `GetBrake` uses. The bank in degrees comes from the table when it has
// an entry for `i`, otherwise from the waypoint's own roll, and is 0 if neither exists. An index
// outside the line means no limit rather than a stop.
float KALDCarControllerAI::GetMaxSpeed(int i, float Radius, const std::vector<platform::Handle<platform::SceneObject>>& Waypoints,
                                       const std::vector<float>* bankedAngle) const {
    if (!driving::InRange(Waypoints.size(), i)) return NO_LIMIT;
    float bank = 0.f;
    if (bankedAngle && driving::InRange(bankedAngle->size(), i)) {
        bank = (*bankedAngle)[std::size_t(i)];
    } else if (const platform::Transform* waypoint = driving::WaypointAt(&Waypoints, i)) {
        bank = waypoint->LocalEulerAngles().z;
    }
    return CornerOrCrestSpeed(i, Radius, bank);
}

// The flat variant, used by `GetAccel` and for the pit lane: the same limit with the bank taken as
// 0.
float KALDCarControllerAI::GetMaxSpeed(int i, float Radius, const std::vector<platform::Handle<platform::SceneObject>>& Waypoints) const {
    if (!driving::InRange(Waypoints.size(), i)) return NO_LIMIT;
    return CornerOrCrestSpeed(i, Radius, 0.f);
}

float KALDCarControllerAI::CornerOrCrestSpeed(int i, float Radius, float bankDegrees) const {
    const KALDCarControllInput* hub = carInputs.Get();
    float crest = NO_LIMIT;
    // A car bound for the pits ignores crests. The crest tables belong to the racing line or a
    // second route, while the same index may then refer to a pit waypoint.
    if (!(hub && hub->GetGoPits())) {
        // The crests of the line the car follows: on a second route its own.
        const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
        const KALDWPManager* track = waypointscharged.Get();
        const std::vector<float>* hills = tracker && tracker->currentTrack > 0 ? tracker->radiusHill() : nullptr;
        if (!hills && track) hills = &track->radiusHill1;
        const float hill = driving::ValueAt(hills, i, NO_LIMIT);
        // The largest float marks a waypoint without a crest, and is tested as such: in
        // wider arithmetic g times it would not overflow, every waypoint would get a crest
        // limit of some 10^19 m/s, and nothing would ever brake.
        if (hill < NO_LIMIT) crest = driving::OrIfNaN(std::sqrt(gravity * hill), NO_LIMIT);
    }
    if (std::isnan(Radius)) return NO_LIMIT;
    const float tanBank = std::tan(bankDegrees * DEG_TO_RAD);
    // Highest speed at which grip and bank together hold the car on the arc. On a flat turn of
    // radius 100 with `mu` 1 and gravity 9.81 it is sqrt(981), about 31.3 m/s. When `mu * tanBank`
    // exceeds 1 the root is taken of a negative number, and the resulting NaN is turned into no
    // limit.
    float corner = driving::OrIfNaN(std::sqrt(gravity * Radius * (tanBank + mu) / (1.f - mu * tanBank)), NO_LIMIT);
    // Catches infinity, which arises when the divisor is zero or when a radius of `NO_LIMIT`
    // overflows in the product. The callers can then treat `NO_LIMIT` as the one mark for an
    // unlimited waypoint.
    if (!(corner < NO_LIMIT)) corner = NO_LIMIT;
    // A waypoint with a crest is limited by the crest alone, whatever its turn.
    return crest < NO_LIMIT ? crest : corner;
}

// Throttle demand from 0 to 1. It first settles a target speed from the waypoint limit, the
// override and the police modes, then compares the present speed with it. Without hub, tracker or
// track it asks for no throttle.
float KALDCarControllerAI::GetAccel() {
    const KALDCarControllInput* hub = carInputs.Get();
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    if (!hub || !tracker || !track) return 0.f;
    const float v = hub->GetCarSpeed();
    const int s = tracker->currentWaypointS;

    float a = 0.f;
    if (tracker->onPits) {
        const driving::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
        const int count = pits ? int(pits->size()) : 0;
        // Looks one pit waypoint ahead; past the end of the lane it starts again at index 1, as
        // `GetPitLaneBrake` does.
        const int i = tracker->currentWaypointPit + 1 < count ? tracker->currentWaypointPit + 1 : 1;
        // While the car is pitting, `maxSpeedPit` applies as it stands; the margin divides only
        // the corner speed of the other branch.
        a = isPitting ? maxSpeedPit
                      : (pits ? GetMaxSpeed(i, driving::ValueAt(KALDWPManager::radiusPit.Get(), i, NO_LIMIT), *pits) : NO_LIMIT) /
                            PIT_SPEED_MARGIN;
    } else {
        a = driving::ValueAt(&maxSpeed, s, 0.f) * CorneringSpeedFactorDAC;
        // An entry of zero or less in `maxSpeed` means not computed yet. The limit is worked out
        // from the line being followed and kept for later calls, so the table has to be cleared
        // when that line changes its meaning.
        if (a <= 0.f) {
            if (tracker->currentTrack > 0 && tracker->waypoints())
                a = GetMaxSpeed(s, driving::ValueAt(tracker->radius(), s, NO_LIMIT), *tracker->waypoints());
            else
                a = GetMaxSpeed(s, driving::ValueAt(&track->radius1, s, NO_LIMIT), track->waypointsSerialized);
            if (driving::InRange(maxSpeed.size(), s)) maxSpeed[std::size_t(s)] = a;
        }
    }
    // The override can only lower the limit; zero or a negative value switches it off.
    float target = speedOverride > 0.f && speedOverride < a ? speedOverride : a;
    const float planned = target;
    // A patrol is capped at its patrol speed. Off the track, a pursuer takes the speed stored in
    // the second trail sample, the point `PursuitSteer` aims at, plus a fifth: 20 becomes 24, and
    // 10 or less becomes 10. Samples taken on straights hold `NO_LIMIT`, so they lead to full
    // throttle.
    if (copMode) {
        if (copPatrolMode && target > copPatrolSpeed)
            target = copPatrolSpeed;
        else if (!onTrack && copTrail.size() >= 2)
            target = copTrail[1].speed > 10.f ? copTrail[1].speed * 1.2f : 10.f;
    }

    const float margin = FullAccelMaring;
    const float k1 = std::max(0.f, v + margin);
    const float k2 = std::max(0.f, planned - margin);
    platform::Random& random = GetWorld().GetRandom();
    // The throttle fades out over the last m/s before the target less the margin. With a margin of
    // 2, a target of 30 and no human error, 20 m/s gives full throttle, 27.5 gives 0.5 and 28
    // gives none from this branch.
    if (k1 < target) return Clamp01(random.Range(0.f, humanError) + target - k1);
    if (target == 0.f) return 0.f;
    if (v <= k2) return Clamp01(random.Range(-humanError, humanError) + 1.f - target / v);
    return 0.f;
}

// Brake demand for the line ahead. It also scales down the `throttle` member when it brakes, so a
// throttle written after this call loses that reduction. The first waypoint found to need braking
// decides the result, and later ones are not examined.
float KALDCarControllerAI::GetBrake() {
    KALDCarControllInput* hub = carInputs.Get();
    KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    if (!hub || !tracker || !track || !center) return 0.f;
    // A standing car is set to 1 m/s before the speed is read, which keeps the reaction distance,
    // and with it the divisor `needed`, from being zero when the planned speed is zero too.
    if (hub->GetCarSpeed() == 0.f) hub->SetCarSpeed(1.f);
    const float v = hub->GetCarSpeed();
    // On a sub-track the look-ahead runs along that sub-track's line and arrays.
    const bool sub = tracker->currentTrack > 0 && tracker->waypoints();
    const driving::Waypoints& line = sub ? *tracker->waypoints() : track->waypointsSerialized;
    const std::vector<float>& radii = sub ? *tracker->radius() : track->radius1;
    const std::vector<float>& banks = sub ? *tracker->bankedAngle() : track->bankedAngle1;
    const int n = int(line.size());
    const int s = tracker->currentWaypointS;
    // A reference, not a copy: each step of the look-ahead moves the tracker's own braking cursor.
    // It restarts from the speed waypoint on every call, also before the pit lane takes over.
    int& b = tracker->currentWaypointB;
    b = s < n ? s : 0;
    if (tracker->onPits) return GetPitLaneBrake();
    if (n == 0) return 0.f;

    const float ratio = BrakeRatio();
    float m = 0.f;
    if (s + 1 >= n) {
        b = 1;
        m = driving::ValueAt(&maxSpeed, 1, 0.f);
    } else {
        m = driving::ValueAt(&maxSpeed, s + 1, 0.f);
    }
    const bool tableHasS = driving::InRange(maxSpeed.size(), s);
    if (tableHasS) maxSpeed[std::size_t(s)] = m;
    if (m <= 0.f) {
        m = GetMaxSpeed(s, driving::ValueAt(&radii, s, NO_LIMIT), line, &banks);
        if (tableHasS) maxSpeed[std::size_t(s)] = m;
    }

    // Distance to a full stop without drag, plus the reaction. At 50 m/s with `c` = 10 and
    // aggressiveness 1 it is 125 + 45 = 170 m. Drag only shortens braking, so a waypoint farther
    // off than this cannot call for the brakes yet.
    float look = AggressivenessOnBrake * currentSpeedSqr / (2.f * c) + REACTION_TIME * v;
    const bool obstacleAhead = driving::InRange(obstaclesInRange.size(), nearestObstacleIndex);
    // A farther obstacle stretches the look-ahead, so that the loop below can get as far as the
    // waypoints near it.
    if (obstacleAhead && obstaclesInRange[std::size_t(nearestObstacleIndex)].distanceWeight > look)
        look = obstaclesInRange[std::size_t(nearestObstacleIndex)].distanceWeight;
    if (speedOverride > 0.f && speedOverride < m) m = speedOverride;

    const platform::Transform& centre = center->GetTransform();
    const platform::Transform* cursor = driving::WaypointAt(&line, b);
    const float z = cursor ? centre.InverseTransformPoint(cursor->Position()).z : 0.f;

    if (v >= m) {
        // The car is already at or over the limit, so no look-ahead is needed. Half of the excess
        // in m/s becomes the brake: 1 m/s over the table's entry gives 0.5 and 2 m/s gives 1,
        // before the cap slightly above the brake ratio.
        const float value = Clamp(Clamp01(std::fabs((v - driving::ValueAt(&maxSpeed, b, m)) * 0.5f)), 0.f, ratio + 0.1f);
        throttle *= 1.f - value;
        return value;
    }
    if (z >= look) return 0.f;

    const std::vector<float>& distances = sub ? *tracker->SegmentDistanceFromStart() : track->SegmentDistanceFromStart1;
    const float lap = driving::ValueAt(&distances, n - 1, 0.f);
    const float fromStartS = driving::ValueAt(&distances, s, 0.f);
    const driving::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
    int pitCursor = 0;
    float nearestObstacle = NO_LIMIT;
    for (int pass = 0; pass < n; ++pass) {
        // Records which visited waypoint lies closest to the obstacle. Only every fifth waypoint
        // is compared, and the search ends when the method returns, so the index is approximate.
        if (obstacleAhead) {
            KALDobstaclesInRange& record = obstaclesInRange[std::size_t(nearestObstacleIndex)];
            const ObstacleView view = ViewOf(record);
            const platform::Transform* at = driving::WaypointAt(&line, b);
            if (view.valid && at) {
                const float q = platform::math::SqrMagnitude(view.position - at->Position());
                if (q < nearestObstacle) {
                    nearestObstacle = q;
                    record.waypointIndex = b;
                }
            }
        }
        b += LOOKAHEAD_STRIDE;
        // Wraps past the start line: with 100 waypoints, 98 is followed by 3. A single subtraction
        // is enough as long as the line has at least `LOOKAHEAD_STRIDE` waypoints.
        if (b >= n) b -= n;

        float t = driving::ValueAt(&maxSpeed, b, 0.f);
        if (t <= 0.f) {
            t = GetMaxSpeed(b, driving::ValueAt(&radii, b, NO_LIMIT), line, &banks);
            if (driving::InRange(maxSpeed.size(), b)) maxSpeed[std::size_t(b)] = t;
        }
        if (speedOverride > 0.f && speedOverride < t) t = speedOverride;

        float gap = 0.f;
        if (hub->GetGoPits() && b > KALDWPManager::pitEntrance) {
            // Bound for the pits: the look-ahead follows the pit lane.
            const int pitCount = pits ? int(pits->size()) : 0;
            // With no pit waypoints left, or no pit list, the current `brake` is kept. This test
            // must stay ahead of the dereference of `pits` below.
            if (pitCursor >= pitCount) return brake;
            t = GetMaxSpeed(pitCursor, driving::ValueAt(KALDWPManager::radiusPit.Get(), pitCursor, NO_LIMIT), *pits) / PIT_SPEED_MARGIN;
            const platform::Transform* pit = driving::WaypointAt(pits, pitCursor);
            gap = pit ? centre.InverseTransformPoint(pit->Position()).z : 0.f;
            ++pitCursor;
            if (pitCursor >= pitCount) return brake;
        } else {
            const float fromStartB = driving::ValueAt(&distances, b, 0.f);
            // Distance along the line, not straight ahead. If the cursor has wrapped, the rest of
            // the lap is added: on a lap of 1000 m, from 950 to 30 is 50 + 30 = 80 m.
            gap = b >= s ? fromStartB - fromStartS : lap - fromStartS + fromStartB;
        }

        const float needed = BrakingDistance(t);
        if (v >= t && needed >= gap) {
            // Grows with the missing distance and with the excess speed. At 30 m/s for a limit of
            // 26, with 50 m needed and 40 m left, it is 0.2 × 2 = 0.4, and the throttle keeps 0.6
            // of its value.
            const float value = Clamp01((1.f - gap / needed) * std::fabs((v - t) * 0.5f));
            throttle = Clamp01(throttle * (1.f - value));
            return Clamp(value, 0.f, ratio);
        }
        if (gap >= look) return 0.f;
    }
    return 0.f;
}

// The pit-lane counterpart of the look-ahead in `GetBrake`, which calls it after resetting the
// cursor. It visits each pit waypoint instead of every fifth and measures gaps along the car's
// forward axis.
float KALDCarControllerAI::GetPitLaneBrake() {
    const KALDCarControllInput* hub = carInputs.Get();
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const driving::Waypoints* pits = KALDWPManager::GetWaypointsPitsList();
    if (!hub || !tracker || !pits || pits->empty() || !center) return 0.f;
    const int count = int(pits->size());
    const int current = tracker->currentWaypointPit;
    const int sector = KALDWPManager::pitStopSector;
    const auto* pitRadii = KALDWPManager::radiusPit.Get();
    const float v = hub->GetCarSpeed();
    const float ratio = BrakeRatio();
    const float look = AggressivenessOnBrake * currentSpeedSqr / (2.f * c) + REACTION_TIME * v;
    const platform::Transform& centre = center->GetTransform();

    const int i = current + 1 < count ? current + 1 : 1;
    float g = isPitting ? maxSpeedPit : GetMaxSpeed(i, driving::ValueAt(pitRadii, i, NO_LIMIT), *pits) / PIT_SPEED_MARGIN;
    // Approaching its own box, the car halves its limit and stays at or below `PIT_BOX_SPEED`.
    // With a sector of 3 and box 10 this holds from waypoint 7 to 10; a limit of 22 becomes 8 and
    // one of 12 becomes 6.
    if (!driveThroughPits && current + sector >= myPit && myPit >= current) g = std::min(PIT_BOX_SPEED, g * 0.5f);
    if (v > g) return 2.f * (1.f - g / v);
    if (g == 0.f) return std::min(1.f, ratio);
    const platform::Transform* next = driving::WaypointAt(pits, i);
    const float z = next ? centre.InverseTransformPoint(next->Position()).z : 0.f;
    if (v == g) {
        const float value = Clamp(Clamp01(std::fabs((v - driving::ValueAt(&maxSpeed, i, g)) * 0.5f)), 0.f, ratio + 0.1f);
        throttle *= 1.f - value;
        return value;
    }
    if (z >= look) return 0.f;
    // At the end of the lane the index stays on the last waypoint instead of wrapping, and `pass`
    // bounds the loop.
    for (int r = i + 1, pass = 0; pass < count; ++pass, r = std::min(r + 1, count - 1)) {
        // This window also reaches past the box: with a sector of 3 and box 10 it covers waypoints
        // 7 to 12.
        const bool nearBox = !driveThroughPits && r + sector >= myPit && myPit > r - sector;
        const float t = nearBox ? std::min(PIT_BOX_SPEED, KALDWPManager::pitMaxSpeed * 0.5f)
                                : GetMaxSpeed(r, driving::ValueAt(pitRadii, r, NO_LIMIT), *pits) / PIT_SPEED_MARGIN;
        const platform::Transform* at = driving::WaypointAt(pits, r);
        const float gap = at ? centre.InverseTransformPoint(at->Position()).z : 0.f;
        const float needed = BrakingDistance(t);
        if (v >= t && needed >= gap) {
            const float value = Clamp01(needed * std::fabs((v - t) * 0.5f) / gap);
            throttle = Clamp01(throttle * (1.f - value));
            return Clamp(value, 0.f, ratio);
        }
        if (gap >= look) return 0.f;
    }
    return 0.f;
}

// Takes the brake planned so far and returns it unchanged or adjusted for other cars, cutting the
// throttle on the way. `o[0]` indexes the car ahead, with -1 for none, and `o[2]` the car checked
// for a police block.
float KALDCarControllerAI::collisionPreventBrakeFilter(float brakeValue, const OpponentResult& o) {
    if (opponentsQty == 0) return brakeValue;
    const KALDCarControllInput* hub = carInputs.Get();
    const float v = hub ? hub->GetCarSpeed() : 0.f;

    const KALDCarControllerAI* chased = driving::InRange(OpponentsVar.size(), o[2]) ? OpponentsVar[std::size_t(o[2])].Get() : nullptr;
    // A police car on the track whose target is behind it and slower brakes fully to block it.
    // Both flags are cleared once used, so they must be set again for the braking to go on.
    const bool hit = chased && copMode && !chased->copMode && copTargetBehind && v > driving::ValueAt(&oppSpeed, o[2], 0.f) && onTrack;
    if (hit || copHitBrakes) {
        copTargetBehind = false;
        throttle = 0.f;
        copHitBrakes = false;
        resetTimer1 = 0.f;
        return 1.f;
    }
    copTargetBehind = false;
    if (o[0] == -1 || !driving::InRange(OpponentsVar.size(), o[0]) || !driving::InRange(frontDistance.size(), o[0])) return brakeValue;
    const KALDCarControllerAI* ahead = OpponentsVar[std::size_t(o[0])].Get();
    if (!ahead) return brakeValue;
    const KALDWPManager* track = waypointscharged.Get();
    // While the police mode is active, police and other cars do not brake for each other, which
    // lets them make contact; cars of the same kind still do.
    if (track && track->copModeActive && copMode != ahead->copMode) return brakeValue;

    const KALDCarControllInput* aheadHub = ahead->carInputs.Get();
    const float u = aheadHub ? aheadHub->GetCarSpeed() : 0.f;
    float s = StoppingDistance(u);
    // Fast closing or a slow car ahead adds distance: at 40 m/s the share is 0.5, which makes 20 m
    // more.
    if (v - u > FAST_CLOSING_SPEED || (u < SLOW_OPPONENT_SPEED && v > 1.f)) s += Clamp01(v / STOPPING_SPEED_SCALE) * v;
    const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    if (tracker && tracker->onPits && !ahead->isPitting) {
        const float vOrOne = std::max(1.f, v);
        // In the pit lane the added room shrinks as the speeds match: with both cars at 20 m/s the
        // blend is 1 - 0.1 = 0.9, or 1.2 car depths. `vOrOne` keeps the divisions defined at a
        // standstill.
        s += platform::math::Lerp(3.f * carDepth, carDepth, u / vOrOne - Clamp(2.f / vOrOne, 0.f, 0.5f));
    }
    const float gap = frontDistance[std::size_t(o[0])];
    if (s < gap) return brakeValue;
    float e = (1.f - gap / s) + (v / u != 0.f ? u : 1.f);
    if (u < CRAWLING_OPPONENT_SPEED && v > FAST_CAR_SPEED) e *= 2.f;
    throttle = Clamp01(throttle / (e * 10.f));
    if (v - u < BRAKE_CLOSING_SPEED) return brakeValue;
    // The stronger of the two demands wins, then the brake ratio caps it, which can also trim the
    // slightly higher value `GetBrake` allows.
    return Clamp(std::max(e, brakeValue), 0.f, BrakeRatio());
}

float KALDCarControllerAI::GetObstacleCollisionPrevent(float brakeValue) {
    if (!driving::InRange(obstaclesInRange.size(), nearestCollObstacleIndex)) return brakeValue;
    const KALDobstaclesInRange& record = obstaclesInRange[std::size_t(nearestCollObstacleIndex)];
    if (!record.coll) return brakeValue;
    const ObstacleView view = ViewOf(record);
    // An obstacle without a valid view counts as standing still, which gives the longest stopping
    // distance for one that is not approaching.
    const float s = StoppingDistance(view.valid ? view.speed.z : 0.f);
    if (s < record.distanceWeight) return brakeValue;
    // The share of the stopping distance that is missing: 20 m needed with 15 m left gives 0.25.
    // The return above ensures that it is not negative.
    const float e = 1.f - record.distanceWeight / s;
    throttle = Clamp01(throttle / (e * 10.f));
    return Clamp(std::max(e, brakeValue), 0.f, BrakeRatio());
}
