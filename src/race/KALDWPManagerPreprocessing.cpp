// The authoring routines of the waypoint data: they turn the laid-out lines into the
// per-waypoint arrays that the race reads. The race itself never calls them.

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/MeshRenderer.h"
#include "race/KALDManager.h"
#include "race/KALDMarker.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDSpeedLimits.h"

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec3;

// These arrays are shared between calls and keep their contents. The distance routines add to
// their arc entries, so an entry has to be zeroed before it is computed again, as ProcessAllData
// does for SegmentDistance.
std::vector<float> KALDWPManager::SegmentDistance;
std::vector<float> KALDWPManager::SegmentDistanceC;
std::vector<float> KALDWPManager::SegmentDistanceHill;
std::vector<float> KALDWPManager::SegmentDistanceHillC;
std::vector<bool> KALDWPManager::segmentsIsCurve;
std::vector<std::string> KALDWPManager::isHill;
std::vector<std::int32_t> KALDWPManager::currentWaypointLeftLimit;
std::vector<std::int32_t> KALDWPManager::currentWaypointRightLimit;
std::vector<float> KALDWPManager::waypointsDistanceLeft;
std::vector<float> KALDWPManager::waypointsDistanceRight;

namespace {

// The arc fit spans this many segments from each waypoint.
constexpr int FIT_SEGMENTS = 5;
// The chord is kept this much shorter than its arc, so that a straight span still fits
// a (very large) circle.
constexpr float CHORD_MARGIN = 0.0001f;
// Limit waypoints whose forward axis is closer than this to the waypoint's face its way.
constexpr float PARALLEL_DOT = 0.9f;

// A missing waypoint counts as lying at the world origin, so a gap in a line changes the lengths
// around it instead of stopping the computation.
Vec3 PositionOf(const KALDWPManager::Waypoint& waypoint) {
    return waypoint ? waypoint->GetTransform().Position() : Vec3(0.f);
}

// Height is ignored, so radii fitted from these lengths are those of the road seen from above:
// offsets of 3 in x and 4 in z give 5, whatever the climb.
float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool IsCurveTag(const KALDWPManager::Waypoint& waypoint) {
    return waypoint && (waypoint->CompareTag(KALDWPManager::LEFT_CURVE_TAG) || waypoint->CompareTag(KALDWPManager::RIGHT_CURVE_TAG));
}

// The distance in the z-y plane plus the distance in the x-y plane.
float TwoPlaneDistance(const Vec3& a, const Vec3& b) {
    // Height enters both terms: an offset of 3 in x and 4 in y gives 4 + 5 = 9, not 5. An arc and
    // a chord can be compared only if both use this measure.
    return std::hypot(a.z - b.z, a.y - b.y) + std::hypot(a.x - b.x, a.y - b.y);
}

// Half angle of the circular arc with chord/arc ratio k: the root of sin t = k t.
float HalfAngle(float k) {
    // k must be below 1. At k = 1 the start is 0 and the first Newton step divides 0 by 0; above 1
    // the square root is already NaN. For k = 0.9 the start is about 0.775 and the steps settle
    // near 0.787.
    float t = std::sqrt(6.f - 6.f * k);  // from sin t / t ~ 1 - t^2 / 6
    for (int step = 0; step < 6; ++step) t -= (std::sin(t) - k * t) / (std::cos(t) - k);
    return t;
}

std::int32_t NearestOf(const platform::Transform& waypoint, int count, bool checkIfAreParallel,
                       const std::function<const platform::Transform*(int)>& transformAt) {
    std::int32_t best = 0;
    float bestLength = math::INFINITY_F;
    // The last entry never counts: on a closed line it lies on the first.
    for (int j = 0; j + 1 < count; ++j) {
        const platform::Transform* candidate = transformAt(j);
        if (!candidate) continue;
        const float length = math::Magnitude(waypoint.InverseTransformPoint(candidate->Position()));
        const float dot = checkIfAreParallel ? math::Dot(waypoint.Forward(), candidate->Forward()) : 1.f;
        // A dot of 0.9 between unit vectors is an angle of about 26 degrees, which keeps out limit
        // waypoints on a nearby stretch that runs another way. Without the check the dot is fixed
        // at 1 and passes. The strict length comparison keeps the lower index on a tie.
        if (dot > PARALLEL_DOT && length < bestLength) {
            bestLength = length;
            best = j;
        }
    }
    return best;
}

}  // namespace

// Besides its arc output, this writes the shared curve flag and chord at the same index, whichever
// list it is given. `arc` must already have an entry for i. In a list of fewer than five waypoints
// the span runs round more than once.
void KALDWPManager::GetDistanceOfSegments(int i, const Waypoints& list, std::vector<float>& arc) {
    const int n = static_cast<int>(list.size());
    if (i < 0 || i >= n) return;
    int from = i;
    int to = (i + 1) % n;
    for (int step = 0; step < FIT_SEGMENTS; ++step) {
        arc[i] += HorizontalDistance(PositionOf(list[from]), PositionOf(list[to]));
        from = (from + 1) % n;
        to = (to + 1) % n;
    }
    if (i < static_cast<int>(segmentsIsCurve.size())) {
        GetSegmentIsCurve(i, list, segmentsIsCurve);
        // The resize has to come before the reference below is taken, since growing the vector
        // could leave that reference dangling.
        if (SegmentDistanceC.size() < segmentsIsCurve.size()) SegmentDistanceC.resize(segmentsIsCurve.size(), 0.f);
        float& chord = SegmentDistanceC[i];
        chord = HorizontalDistance(PositionOf(list[i]), PositionOf(list[(i + FIT_SEGMENTS) % n]));
        // On a straight the chord can equal the arc, or exceed it by rounding, and HalfAngle has
        // no solution for that. A zero arc gets a negative chord and ends as NaN, which GetRadius
        // handles.
        if (arc[i] <= chord) chord = arc[i] - CHORD_MARGIN;
    }
}

void KALDWPManager::GetSegmentIsCurve(int i, const Waypoints& list, std::vector<bool>& flags) {
    flags[i] = IsCurveTag(list[i]);
}

std::vector<float> KALDWPManager::GetRadius(const Waypoints& list, int n, const std::vector<float>& arc, const std::vector<float>& chord) {
    std::vector<float> radii(static_cast<std::size_t>(std::max(n, 0)), 0.f);
    for (int i = 0; i < n; ++i) {
        // An arc of length s and half angle t has radius s / (2t), and its chord divided by s is
        // sin t / t, the ratio that HalfAngle solves. An arc of 10 with a chord of 9 gives t near
        // 0.787 and a radius near 6.4.
        const float s = arc[i];
        const float k = chord[i] / s;
        radii[i] = s / (2.f * HalfAngle(k));
        // A span without a solution, such as one of zero length, takes over the radius of the
        // waypoint before it.
        if (std::isnan(radii[i]) && i >= 1) radii[i] = radii[i - 1];
    }
    // Waypoint 0 has no predecessor to fall back on, so it takes the radius of waypoint 1 whatever
    // its own fit gave.
    if (n >= 2) radii[0] = radii[1];

    // Ease each curve's entry halfway towards its apex, so that the AI starts to slow
    // for the tightest point instead of for the first one it sees.
    const auto tagOf = [&](int index) -> const std::string* { return list[index] ? &list[index]->Tag() : nullptr; };
    for (int first = 0; first < n;) {
        if (!IsCurveTag(list[first])) {
            ++first;
            continue;
        }
        // The run ends at the first different tag, so a left curve that flows into a right one is
        // cut there. The index wraps, which follows a curve across the start of the lap, and the
        // cap at n ends the search on a line that is one curve throughout.
        const std::string tag = *tagOf(first);
        int length = 0;
        while (length < n) {
            const std::string* next = tagOf((first + length) % n);
            if (!next || *next != tag) break;
            ++length;
        }
        int apex = first;
        for (int step = 1; step < length; ++step) {
            const int index = (first + step) % n;
            if (radii[index] < radii[apex]) apex = index;
        }
        // Each radius before the apex loses half its excess over the apex: 100 ahead of an apex of
        // 40 becomes 70. The waypoints after the apex keep their fitted radii.
        for (int index = first; index != apex; index = (index + 1) % n) radii[index] -= 0.5f * (radii[index] - radii[apex]);
        first += length + 1;
    }
    return radii;
}

// Works on the published racing line, not on a list passed in, and writes nothing if none is
// published. An index past the end is taken as waypoint 0; a negative one must not be passed.
void KALDWPManager::GetDistanceOfSegmentsHill(int i) {
    const Waypoints* line = waypoints.Get();
    if (!line || line->empty()) return;
    const int n = static_cast<int>(line->size());
    if (i >= n) i = 0;
    const auto size = static_cast<std::size_t>(n);
    if (SegmentDistanceHill.size() < size) SegmentDistanceHill.resize(size, 0.f);
    if (SegmentDistanceHillC.size() < size) SegmentDistanceHillC.resize(size, 0.f);
    if (isHill.size() < size) isHill.resize(size, STRAIGHT_TAG);
    const auto textAt = [&](int index) -> const std::string& { return isHill[index]; };
    if (textAt(i) == DOWNHILL_TEXT) {
        // The segment into the closing "STR" waypoint belongs to the run: with "DOWN" at 4 and 5
        // and "STR" at 6, the arc sums 4 to 5 and 5 to 6, and the chord joins 4 to 6.
        int from = i;
        // A run ends at the first "STR" waypoint; a loop with none ends after one lap.
        for (int step = 0; step < n && textAt(from) != STRAIGHT_TAG; ++step) {
            const int to = (from + 1) % n;
            SegmentDistanceHill[i] += TwoPlaneDistance(PositionOf((*line)[from]), PositionOf((*line)[to]));
            from = to;
        }
        SegmentDistanceHillC[i] = TwoPlaneDistance(PositionOf((*line)[i]), PositionOf((*line)[from]));
    }
    // A waypoint that starts no run, with both entries still 0, also passes here and gets a chord
    // of -0.0001.
    if (SegmentDistanceHill[i] <= SegmentDistanceHillC[i]) SegmentDistanceHillC[i] = SegmentDistanceHill[i] - CHORD_MARGIN;
}

std::int32_t KALDWPManager::GetNearWaytpointTrackLimit(const platform::Transform& waypoint, const Waypoints& limits,
                                                       bool checkIfAreParallel) {
    return NearestOf(waypoint, static_cast<int>(limits.size()), checkIfAreParallel,
                     [&](int j) -> const platform::Transform* { return limits[j] ? &limits[j]->GetTransform() : nullptr; });
}

std::int32_t KALDWPManager::GetNearWaytpointTrackLimit(const platform::Transform& waypoint,
                                                       const std::vector<platform::Handle<KALDMarker>>& markers) {
    return NearestOf(waypoint, static_cast<int>(markers.size()), false,
                     [&](int j) -> const platform::Transform* { return markers[j] ? &markers[j]->GetTransform() : nullptr; });
}

void KALDWPManager::ActivateMarkerRenderers() {
    const auto show = [this](const platform::Handle<SceneObject>& container) {
        if (!container) return;
        container->VisitDepthFirst(true, [&](const SceneObject& constObject) {
            // The visitor hands out const objects, but showing or hiding a marker adds or changes
            // its renderer, hence the cast.
            auto& object = const_cast<SceneObject&>(constObject);
            if (&object == container.Get()) return true;
            auto* renderer = object.GetComponent<platform::MeshRenderer>();
            if (!renderer) renderer = &object.AddComponent<platform::MeshRenderer>();
            // Mesh and material are assigned only in edit mode. Outside it a renderer is still
            // added where none exists, and then disabled.
            if (EditMode) {
                renderer->SetMesh(Marker);
                renderer->SetSharedMaterial(MarkerMaterial);
            }
            renderer->SetEnabled(EditMode);
            return true;
        });
    };
    show(waypointContainer);
    show(waypointPitsContainer);
    show(roadCameraPositionContainer);
    show(trackCenterContainer);
    for (const auto& extra : AditionalPointsToShow) show(extra);
    if (const KALDManager* root = manager.Get())
        for (const KALDManager::KALDSubTrackData& sub : root->mainManager) {
            if (!sub.trackCenter) continue;
            show(sub.waypointContainer);
            show(sub.trackCenterContainer);
        }
}

void KALDWPManager::ProcessAllData() {
    const Waypoints& line = waypointsSerialized;
    const int n = static_cast<int>(line.size());
    const auto size = static_cast<std::size_t>(n);
    numSegments = n;

    // Measured in space, height included, unlike the horizontal lengths of the radius fit.
    // Waypoints 10 m apart give 0, 10, 20; no segment from the last waypoint back to the first is
    // added.
    SegmentDistanceFromStart1.assign(size, 0.f);
    for (int i = 1; i < n; ++i) {
        SegmentDistanceFromStart1[i] = SegmentDistanceFromStart1[i - 1] + math::Distance(PositionOf(line[i - 1]), PositionOf(line[i]));
    }

    SegmentDistance.assign(size, 0.f);
    SegmentDistanceC.assign(size, 0.f);
    segmentsIsCurve.assign(size, false);
    for (int i = 0; i < n; ++i) GetDistanceOfSegments(i, line, SegmentDistance);
    // This has to come before the pit loop, where GetDistanceOfSegments writes pit chords and
    // flags over the same shared entries.
    radius1 = GetRadius(line, n, SegmentDistance, SegmentDistanceC);

    const Waypoints& pits = waypointsPitsSerialized;
    const int pitCount = static_cast<int>(pits.size());
    radiusPit1.clear();
    if (pitCount > 0) {
        std::vector<float> pitArc(static_cast<std::size_t>(pitCount), 0.f);
        std::vector<float> pitChord(static_cast<std::size_t>(pitCount), 0.f);
        for (int i = 0; i < pitCount; ++i) {
            GetDistanceOfSegments(i, pits, pitArc);
            // The pit line needs its own chords, because the shared array is filled only for
            // indices that the racing line has too.
            pitChord[i] = HorizontalDistance(PositionOf(pits[i]), PositionOf(pits[(i + FIT_SEGMENTS) % pitCount]));
            if (pitArc[i] <= pitChord[i]) pitChord[i] = pitArc[i] - CHORD_MARGIN;
        }
        radiusPit1 = GetRadius(pits, pitCount, pitArc, pitChord);
    }

    radiusHill1.assign(size, math::MAX_FLOAT);
    bankedAngle1.assign(size, 0.f);
    currentWaypointLeft1.assign(size, 0);
    currentWaypointRight1.assign(size, 0);
    for (int i = 0; i < n; ++i) {
        // A missing waypoint keeps the defaults set above: no crest, no bank and limit index 0.
        if (!line[i]) continue;
        const platform::Transform& transform = line[i]->GetTransform();
        if (const auto* marker = line[i]->GetComponent<KALDSpeedLimits>()) radiusHill1[i] = marker->getHillRadius();
        if (CalculateBanked) bankedAngle1[i] = math::DeltaAngle(0.f, transform.EulerAngles().z);
        // The limit lists are read as stored, so they have to be filled beforehand; an empty list
        // gives index 0.
        currentWaypointLeft1[i] = GetNearWaytpointTrackLimit(transform, waypointsLeftSerialized, true);
        currentWaypointRight1[i] = GetNearWaytpointTrackLimit(transform, waypointsRightSerialized, true);
    }
    // The arrays were filled in place, so if this manager is already published, its readers see
    // the new values without another Publish.
    dataNotProcessed = false;
}
