// Which route a car takes on its next lap where the track splits into sub-tracks. The
// choice lands in the tracker's next-track field (0 = the main track, k = sub-track k).
#include <limits>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "platform/math/Random.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"

namespace {
using Modes = KALDCarControllerAI::SubTrackChooseModes;
using SubTracks = std::vector<KALDManager::KALDSubTrackData>;

// An index outside the table, negative ones included, reads as 0, so callers may pass "size minus
// one" of an empty list without a check of their own.
float At(const std::vector<float>& values, int index) {
    return index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)] : 0.f;
}

// A route must beat both its own stretch of the main track and the best route so far. With radii
// 40, 60 and 60 against main-track radii 50, 50 and 30, the first fails against the main track,
// the second is taken, and the third only ties with it, so the result is 2. No winner leaves 0.
int Fastest(const SubTracks& subs) {
    int choice = 0;
    float best = std::numeric_limits<float>::denorm_min();
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const float radius = subs[i].avarageRadiusForSpeedSubTrack;
        if (radius > best && radius > subs[i].avarageRadiusForSpeedMainTrack) {
            best = radius;
            choice = int(i) + 1;
        }
    }
    return choice;
}

// Both comparisons are strict, so a tie keeps the earlier route. Lengths 900, 800 and 800 with a
// lap of 850 give 2; an empty list gives 0.
int Shortest(const SubTracks& subs, float lapLength) {
    int choice = 0;
    float best = platform::math::MAX_FLOAT;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const float length = subs[i].myTotalDistance;
        if (length < best && length < lapLength) {
            best = length;
            choice = int(i) + 1;
        }
    }
    return choice;
}

int FastestAndShortest(const SubTracks& subs, const std::vector<float>& distances) {
    int choice = 0;
    float best = platform::math::MAX_FLOAT;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const KALDManager::KALDSubTrackData& sub = subs[i];
        // Length over average radius is the cost, and the lower one wins. A route of 300 with
        // radius 60 costs 5; if it replaces 400 of main track with radius 50, which costs 8, it is
        // taken. A positive length over a zero radius is infinite and loses.
        const float q = sub.myTotalDistance / sub.avarageRadiusForSpeedSubTrack;
        const float replaced = At(distances, sub.myRealMainTrackEndWaypoint) - At(distances, sub.myRealMainTrackInitialWaypoint);
        if (q < best && q < replaced / sub.avarageRadiusForSpeedMainTrack) {
            choice = int(i) + 1;
            // What is kept differs from what was compared: the route's own length over its radius.
            best = At(sub.SegmentDistanceFromStart1, sub.numSegments - 1) / sub.avarageRadiusForSpeedSubTrack;
        }
    }
    return choice;
}
}  // namespace

void KALDCarControllerAI::SubTrackChoose() {
    KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDManager* root = GetManager();
    const KALDWPManager* track = waypointscharged.Get();
    if (!tracker || !root || !track) return;
    const SubTracks& subs = root->mainManager;
    platform::Random& random = GetWorld().GetRandom();
    Modes mode = subTrackChoosedMode;
    // The drawn mode stays in the local variable, so the setting remains All and the next call
    // draws again.
    if (mode == Modes::All) mode = Modes(random.Range(0, 4));
    // A car already on a sub-track is sent back to the main track next. The test follows the draw,
    // so it judges the mode that was drawn.
    if (tracker->currentTrack != 0 && mode != Modes::Randomly) {
        tracker->nextTrack = 0;
        return;
    }
    const std::vector<float>& distances = track->SegmentDistanceFromStart1;
    // The distances are running totals from the start, so the last waypoint's entry serves as the
    // lap length.
    const float lapLength = At(distances, int(track->waypointsSerialized.size()) - 1);
    switch (mode) {
        case Modes::Fastest:
            tracker->nextTrack = Fastest(subs);
            break;
        case Modes::Shortest:
            tracker->nextTrack = Shortest(subs, lapLength);
            break;
        case Modes::Fastest_and_Shortest:
            tracker->nextTrack = FastestAndShortest(subs, distances);
            break;
        default:
            tracker->nextTrack = random.Range(0, int(subs.size()) + 1);
            break;
    }
}
