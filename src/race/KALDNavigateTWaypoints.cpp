/*
 * Tracks one car along the racing line and derives its steering aim, lap count, route changes and
 * ranking value. Each frame Navigate measures the car in the local frames of nearby waypoints,
 * where positive z means passed and x is the sideways offset, then moves separate cursors for
 * progress, laps, steering, speed planning and pits. Cursors and measures are shared members, so
 * order matters: measuring comes first, a change of track last, and ranking after both. Track
 * gives these steps one view of the main line or a sub-track, and results go to the AI controller.
 */
#include "race/KALDNavigateTWaypoints.h"

#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/log/VOQDebug.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

using platform::Vec3;
using VOQ::Log::VOQDebug;

/// The lines and arrays one step reads, checked once: the main track's, or those of the
/// sub-track the car is on, which are laid out alike.
struct KALDNavigateTWaypoints::Track {
    // The members are references into the race's own lists, so a Track is built for one step and
    // must not be kept beyond it. Main and Sub fill it by position, which ties their argument
    // order to the order of the fields here.
    const KALDWPManager& data;  ///< the main track
    const Waypoints& line;
    const Waypoints& right;
    const Waypoints& left;
    const std::vector<float>& distances;
    const std::vector<std::int32_t>& rightFacing;
    const std::vector<std::int32_t>& leftFacing;
    const std::vector<float>& radii;
    const std::vector<float>& banks;
    bool closed = true;  ///< the line is a loop: one back from the first is the last
    int n = 0;           ///< racing-line waypoints
    bool sub = false;    ///< a sub-track: an open line that ends where it rejoins the main track

    static Track Main(const KALDWPManager& data) {
        return {data,
                data.waypointsSerialized,
                data.waypointsRightSerialized,
                data.waypointsLeftSerialized,
                data.SegmentDistanceFromStart1,
                data.currentWaypointRight1,
                data.currentWaypointLeft1,
                data.radius1,
                data.bankedAngle1,
                data.AutoClose,
                static_cast<int>(data.waypointsSerialized.size())};
    }
    // A sub-track is never closed, and its last argument sets `sub`, which makes Wrap stop at the
    // end instead of starting over.
    static Track Sub(const KALDWPManager& data, const KALDManager::KALDSubTrackData& sub) {
        return {data,
                sub.waypointsSerialized,
                sub.waypointsRightSerialized,
                sub.waypointsLeftSerialized,
                sub.SegmentDistanceFromStart1,
                sub.currentWaypointRight1,
                sub.currentWaypointLeft1,
                sub.radius1,
                sub.bankedAngle1,
                false,
                static_cast<int>(sub.waypointsSerialized.size()),
                true};
    }

    const platform::Transform* Waypoint(int i) const { return At(line, i); }
    const platform::Transform* Right(int i) const { return At(right, i); }
    const platform::Transform* Left(int i) const { return At(left, i); }
    float Distance(int i) const { return Entry(distances, i, 0.f); }
    int RightFacing(int i) const { return Entry(rightFacing, i, 0); }
    int LeftFacing(int i) const { return Entry(leftFacing, i, 0); }
    // Going past the end leads to 0 on the main track but stays on the last waypoint of a
    // sub-track: with n = 10, index 10 becomes 0 or 9.
    int Wrap(int i) const { return i >= n ? (sub ? n - 1 : 0) : i; }
    /// One back from `i`: the last waypoint on a closed track, the first on an open one.
    int Back(int i) const { return i - 1 < 0 ? (closed ? n - 1 : 0) : i - 1; }

    static const platform::Transform* At(const Waypoints& list, int i) {
        // An index out of range and a waypoint object that is gone both give null, which In turns
        // into a zero vector.
        if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
        const platform::SceneObject* object = list[static_cast<std::size_t>(i)].Get();
        return object ? &object->GetTransform() : nullptr;
    }
    template <class T>
    static T Entry(const std::vector<T>& list, int i, T fallback) {
        return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : fallback;
    }
};

namespace {

/// `point` in the frame of `frame`; zero without a frame. Inline: a tracker asks this
/// about a dozen times a frame, and the call would cost as much as the product.
inline Vec3 In(const platform::Transform* frame, const Vec3& point) {
    // A zero result fails the strict `z > 0` tests, so a missing waypoint does not count as
    // passed.
    return frame ? frame->InverseTransformPoint(point) : Vec3(0.f);
}

}  // namespace

// ---- links ----

KALDManager* KALDNavigateTWaypoints::GetManager() const {
    return manager.Get();
}

void KALDNavigateTWaypoints::SetManager(KALDManager* val) {
    // The track data hangs on the race root, so it is fetched again whenever the root is replaced.
    manager = platform::Handle<KALDManager>(val);
    FindTrackData();
}

const KALDManager::KALDSubTrackData* KALDNavigateTWaypoints::SubTrack(int number) const {
    const KALDManager* root = manager.Get();
    // Numbers start at 1, with 0 standing for the main track: number 1 is mainManager[0]. Zero,
    // negative and too large numbers give null.
    if (!root || number < 1 || static_cast<std::size_t>(number) > root->mainManager.size()) return nullptr;
    return &root->mainManager[static_cast<std::size_t>(number - 1)];
}

const KALDManager::KALDSubTrackData* KALDNavigateTWaypoints::CurrentSubTrack() const {
    return currentTrack > 0 ? SubTrack(currentTrack) : nullptr;
}

bool KALDNavigateTWaypoints::SwitchTrack(int trackToNumber, bool returningFromSubtrack, int wpNumber) {
    const KALDWPManager* data = GetWaypointsManager();
    const KALDManager::KALDSubTrackData* sub = SubTrack(trackToNumber);
    // Refused without track data, for a number that names no sub-track, and for a move from the
    // main track to itself. Nothing has been changed at this point, so a false result leaves the
    // car's cursors as they were.
    if (!data || (trackToNumber != 0 && !sub) || (trackToNumber == 0 && currentTrack == 0)) return false;
    const Track target = sub ? Track::Sub(*data, *sub) : Track::Main(*data);
    if (target.n == 0) return false;
    const int at = std::clamp(wpNumber, 0, target.n - 1);
    currentTrack = trackToNumber;
    // Clearing the chosen route on return keeps the car from being sent down the same sub-track
    // again at its next entrance.
    if (returningFromSubtrack) nextTrack = 0;
    // However the route was reached, its place in the queue is used up.
    if (const auto queued = std::find(nextTrackPath.begin(), nextTrackPath.end(), trackToNumber); queued != nextTrackPath.end())
        nextTrackPath.erase(queued);
    // Every cursor on the line restarts at one waypoint, because indices of the old line mean
    // nothing on the new one. The lap cursor is left alone: it counts main-track waypoints
    // whichever line the car drives.
    currentWaypoint = previousWaypointSteer = at;
    currentWaypointS = currentWaypointB = at;
    previousWaypoint = target.sub ? std::max(0, at - 1) : target.Back(at);
    // With both speed cursors equal, RefreshSpeedTable returns without touching an entry.
    currentWaypointsForSpeed = lastWaypointsForSpeed = at;
    // The speed plan was made for the other line; it is planned again as it is read.
    if (KALDCarControllerAI* car = carControllerAI.Get()) std::fill(car->maxSpeed.begin(), car->maxSpeed.end(), 0.f);
    // Both refreshes read the cursors set above, so they come last; otherwise the measures would
    // still describe the old line until the next frame.
    MeasureProgress(target);
    RefreshSteering(target);
    return true;
}

void KALDNavigateTWaypoints::FollowSubTracks(const Track& track) {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) {
        const int last = track.n - 1;
        // On a sub-track the progress cursor stops at the last waypoint, so reaching it is not
        // enough: the car's centre must also have passed it before the car rejoins the main track.
        if (currentWaypointS == last && In(track.Waypoint(last), CarCentre()).z > 0.f) SwitchTrack(0, true, sub->mainTrackEndWaypoint);
        return;
    }
    // A route the AI queued (a pursuer following its target) goes before the one chosen
    // for the car; one the race root does not have is dropped.
    while (!nextTrackPath.empty() && !SubTrack(nextTrackPath.front())) nextTrackPath.erase(nextTrackPath.begin());
    const int wanted = nextTrackPath.empty() ? nextTrack : nextTrackPath.front();
    const KALDManager::KALDSubTrackData* next = SubTrack(wanted);
    if (!next || next->waypointsSerialized.empty() || track.n <= 0) return;
    // Counts how many waypoints the car is past the entrance, across the lap's end. The remainder
    // of a negative number is negative in C++, hence the added n: with n = 100, entrance 98 and S
    // = 1, -97 becomes 3. A car just short of the entrance gets a large number and is not let in.
    const int past = ((currentWaypointS - next->mainTrackInitialWaypoint) % track.n + track.n) % track.n;
    if (past <= SUB_TRACK_ENTRY_WINDOW) SwitchTrack(wanted, false, next->myEntranceWP);
}

KALDWPManager* KALDNavigateTWaypoints::GetWaypointsManager() const {
    return waypointsManager_.Get();
}
// This and the accessors below follow the car: they give the sub-track's list while it is on one,
// otherwise the main track's, and null without track data. The pointer leads into the race's own
// list, so ask again after a change of track.
const KALDNavigateTWaypoints::Waypoints* KALDNavigateTWaypoints::waypoints() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->waypointsSerialized;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->waypointsSerialized : nullptr;
}
const KALDNavigateTWaypoints::Waypoints* KALDNavigateTWaypoints::waypointsRight() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->waypointsRightSerialized;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->waypointsRightSerialized : nullptr;
}
const KALDNavigateTWaypoints::Waypoints* KALDNavigateTWaypoints::waypointsLeft() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->waypointsLeftSerialized;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->waypointsLeftSerialized : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::SegmentDistanceFromStart() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->SegmentDistanceFromStart1;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->SegmentDistanceFromStart1 : nullptr;
}
const std::vector<std::int32_t>* KALDNavigateTWaypoints::managerCurrentWaypointLeft() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->currentWaypointLeft1;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->currentWaypointLeft1 : nullptr;
}
const std::vector<std::int32_t>* KALDNavigateTWaypoints::managerCurrentWaypointRight() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->currentWaypointRight1;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->currentWaypointRight1 : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::radius() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->radius1;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->radius1 : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::radiusHill() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->radiusHill1;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->radiusHill1 : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::bankedAngle() const {
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack()) return &sub->bankedAngle1;
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->bankedAngle1 : nullptr;
}

void KALDNavigateTWaypoints::OnCreate() {
    // A root set beforehand is kept; the world is searched only when there is none. FindTrackData
    // needs the root and so runs last.
    if (!manager) manager = platform::Handle<KALDManager>(GetWorld().FindFirst<KALDManager>(true));
    myTransform = &Owner().GetTransform();
    carControllerAI = platform::Handle<KALDCarControllerAI>(Owner().GetComponent<KALDCarControllerAI>());
    carInputs = platform::Handle<KALDCarControllInput>(Owner().GetComponent<KALDCarControllInput>());
    FindTrackData();
}

void KALDNavigateTWaypoints::FindTrackData() {
    KALDManager* root = manager.Get();
    if (!root) return;
    // A waypoint manager found here is stored on the race root, so the next car that asks finds it
    // there without a search.
    if (!root->waypointsManager) root->waypointsManager = platform::Handle<KALDWPManager>(GetWorld().FindFirst<KALDWPManager>(true));
    waypointsManager_ = root->waypointsManager;
}

// ---- frame ----

void KALDNavigateTWaypoints::OnFrame() {
    FrameStep();
}

void KALDNavigateTWaypoints::FrameStep() {
    if (!CheckRaceRoot()) return;
    Navigate(true);
}

bool KALDNavigateTWaypoints::CheckRaceRoot() {
    // The usual frame ends here. The rest runs only when the race root is gone: it looks for
    // another one and leaves the race if there is none, and the false result then stops the frame
    // before any navigation.
    if (manager) return true;
    const platform::Scene* scene = GetWorld().ActiveScene();
    const std::string sceneName = scene ? scene->Name() : std::string();
    VOQDebug::LogError(platform::Format("A. KALD Manager is null on scene: {0}.", sceneName), this);
    manager = platform::Handle<KALDManager>(GetWorld().FindFirst<KALDManager>(true));
    if (KALDManager* root = manager.Get(); root && !root->waypointsManager) {
        root->waypointsManager = platform::Handle<KALDWPManager>(GetWorld().FindFirst<KALDWPManager>(true));
        VOQDebug::LogError(platform::Format("B. KALD WP Manager is null on scene: {0}.", sceneName), this);
    }
    if (!manager) {
        if (ApplicationManager* application = ApplicationManager::Instance()) application->ExitRace(false, true, true, false, false);
        return false;
    }
    FindTrackData();
    VOQDebug::Log("C. KALD Manager was null but problem resolved", this);
    return true;
}

// Runs one full step. CountLaps calls it once more with `allowLapRerun` false after a completed
// lap, and that flag keeps the nesting to a single level.
void KALDNavigateTWaypoints::Navigate(bool allowLapRerun) {
    const KALDWPManager* data = GetWaypointsManager();
    KALDCarControllerAI* car = carControllerAI.Get();
    if (data && car) {
        const KALDManager::KALDSubTrackData* sub = CurrentSubTrack();
        const Track main = Track::Main(*data);
        const Track track = sub ? Track::Sub(*data, *sub) : main;
        if (currentWaypoint >= 0 && currentWaypoint < track.n && track.Waypoint(currentWaypoint)) {
            MeasureAll(track);
            const float d = car->respawnOutOfLimitMaxDistance;
            // Past the left edge x is negative, past the right edge positive. With a limit of 20,
            // a car at -21 from the left edge or 21 from the right is flipped; a limit of 0 turns
            // the test off.
            if (d != 0.f && (RelativeWaypointPositionLeftOnCar.x < -d || RelativeWaypointPositionRightOnCar.x > d)) car->FlipCar();
            RefreshSpeedTable(track);
            RelativeWaypointPositionPrevious = In(track.Waypoint(previousWaypoint), CarCentre());
            StepProgress(track);
            // Laps are counted along the main track's waypoints, which a sub-track runs beside.
            CountLaps(main, allowLapRerun);
            // The lap event runs foreign code that can take the track data away, and the steps
            // below read through references into that data.
            if (!GetWaypointsManager()) return;  // a lap handler ended the race
            MoveSteering(track);
            // Inside the track the aim has positive x from the left edge and negative x from the
            // right one. Beyond an edge the value is cut to 0, which reads as no room left on that
            // side.
            if (relativeLWPosition.x < 0.f) relativeLWPosition.x = 0.f;
            if (relativeRWPosition.x > 0.f) relativeRWPosition.x = 0.f;
            // The pit lane overwrites RelativeWaypointPosition, which MoveSteering reads as a
            // racing-line measure, so it has to come after it. The next frame's MeasureAll puts
            // the racing-line value back.
            FollowPitLane(track);
            // Switching track makes the local `track` describe the line just left, so no step that
            // uses it may follow.
            FollowSubTracks(track);
        }
    }
    UpdateDistanceAndRanking();
}

void KALDNavigateTWaypoints::MeasureAll(const Track& track) {
    // Steering is measured from the car's position, the edges and the lap gate from its centre.
    // The two edge offsets of the aim are taken from the controller's target object instead, and
    // keep their old values when there is none.
    const Vec3 position = CarPosition();
    const Vec3 centre = CarCentre();
    RelativeWaypointPosition = In(track.Waypoint(currentWaypoint), position);
    if (const KALDCarControllerAI* car = carControllerAI.Get(); car && car->currentWaypointTransform) {
        const Vec3 target = car->currentWaypointTransform->GetTransform().Position();
        relativeRWPosition = In(track.Right(currentWaypointRight), target);
        relativeLWPosition = In(track.Left(currentWaypointLeft), target);
    }
    RelativeWaypointPositionRightOnCar = In(track.Right(currentWaypointRightOnCar), centre);
    RelativeWaypointPositionLeftOnCar = In(track.Left(currentWaypointLeftOnCar), centre);
    RelativeWaypointPositionSideways = In(track.Waypoint(currentWaypointS), position);
    RelativeWaypointPositionLaps = In(track.Waypoint(currentWaypointLaps), centre);
}

// After S or P moved: the measures that hang on them, all from the car centre.
void KALDNavigateTWaypoints::MeasureProgress(const Track& track) {
    const Vec3 centre = CarCentre();
    RelativeWaypointPositionSideways = In(track.Waypoint(currentWaypointS), centre);
    // The edge cursors depend on the progress cursor, so they are looked up before the edges are
    // measured.
    currentWaypointLeftOnCar = track.LeftFacing(currentWaypointS);
    currentWaypointRightOnCar = track.RightFacing(currentWaypointS);
    RelativeWaypointPositionRightOnCar = In(track.Right(currentWaypointRightOnCar), centre);
    RelativeWaypointPositionLeftOnCar = In(track.Left(currentWaypointLeftOnCar), centre);
    RelativeWaypointPositionPrevious = In(track.Waypoint(previousWaypoint), centre);
}

void KALDNavigateTWaypoints::RefreshSpeedTable(const Track& track) {
    const int n = track.n;
    int& F = currentWaypointsForSpeed;
    int& L = lastWaypointsForSpeed;
    if (F == L) return;
    if (F >= n) F = 0;
    if (L >= n) L = 0;
    // Fills the entries from L up to but not including F, in two runs when the range crosses the
    // end: with n = 100, L = 98 and F = 3 these are 98, 99, 0, 1 and 2.
    if (L > F) {
        for (int j = L; j < n; ++j) RefreshSpeedEntry(track, j);
        for (int j = 0; j < F; ++j) RefreshSpeedEntry(track, j);
    } else if (L < F) {
        for (int j = L; j < F; ++j) RefreshSpeedEntry(track, j);
    }
    const int S = currentWaypointS;
    // Waypoints from the car to the planning cursor, across the lap's end: S = 95, F = 5 and n =
    // 100 give 10. That is under n / 5 = 20, so F moves on to 6. F may end up equal to n here, and
    // the next call folds it back to 0.
    const int ahead = S <= F ? F - S : n - S + F;
    L = F;
    if (ahead < n / 5) F = F + 1;
}

bool KALDNavigateTWaypoints::InSpeedRestriction(int j) const {
    const KALDCarControllerAI* car = carControllerAI.Get();
    if (!car) return false;
    const int first = car->firstWaypointSpdRest;
    const int last = car->lastWaypointSpdRest;
    // A range whose end lies before its start wraps past the end of the lap.
    return first <= last ? (j >= first && j <= last) : (j >= first || j <= last);
}

void KALDNavigateTWaypoints::RefreshSpeedEntry(const Track& track, int j) {
    KALDCarControllerAI* car = carControllerAI.Get();
    if (!car || j < 0 || static_cast<std::size_t>(j) >= car->maxSpeed.size()) return;
    float& entry = car->maxSpeed[static_cast<std::size_t>(j)];
    // Under a yellow flag only restricted entries change; the others keep their planned speed, and
    // no new speed is worked out.
    if (car->yellowFlag) {
        if (InSpeedRestriction(j)) entry = car->spdLimit;
        return;
    }
    if (static_cast<std::size_t>(j) >= track.radii.size()) return;
    entry = car->GetMaxSpeed(j, track.radii[static_cast<std::size_t>(j)], track.line, &track.banks);
}

// S moves on past every waypoint the car has passed since the last frame, or one back when
// the car is behind P.
bool KALDNavigateTWaypoints::StepProgress(const Track& track) {
    bool moved = false;
    // The guard ends the loop where the z test cannot: past the end of a sub-track the cursor
    // stays on the last waypoint, whose z remains positive. On the main track it limits one call
    // to a single round.
    for (int guard = 0; guard < track.n && RelativeWaypointPositionSideways.z > 0.f; ++guard) {
        previousWaypoint = currentWaypointS;
        currentWaypointS = track.Wrap(currentWaypointS + 1);
        previousWaypoint = track.Wrap(previousWaypoint);
        MeasureProgress(track);
        moved = true;
    }
    if (moved) return true;
    // Going back puts both cursors on the same waypoint: with P = 6 and S = 7, a car that falls
    // behind 6 gets 6 and 6, and passing 6 again restores 6 and 7. The first waypoint of a
    // sub-track has nothing before it.
    if (RelativeWaypointPositionPrevious.z < 0.f && !(currentTrack > 0 && currentWaypointS < 1)) {
        currentWaypointS = track.Back(currentWaypointS);
        previousWaypoint = currentWaypointS;
        MeasureProgress(track);
        return true;
    }
    return false;
}

// The lap cursor moves on past every waypoint of the gate the car has passed, in order.
void KALDNavigateTWaypoints::CountLaps(const Track& track, bool allowLapRerun) {
    const float width = lapCounterWidth;
    for (int guard = 0; guard <= track.n; ++guard) {
        const Vec3& laps = RelativeWaypointPositionLaps;
        // A waypoint counts only when passed within the gate's width, and a width of 0 accepts any
        // sideways offset. Since the cursor waits for each waypoint in turn, a car that cuts a
        // corner too widely gets no lap until it has gone back through the one it missed.
        if (!(laps.z > 0.f && (std::abs(laps.x) < width || width == 0.f))) return;
        ++currentWaypointLaps;
        if (currentWaypointLaps <= track.n - 1) {
            RelativeWaypointPositionLaps = In(track.Waypoint(currentWaypointLaps), CarCentre());
            continue;
        }
        // The last waypoint has been passed: the lap is complete and the cursor starts over at
        // waypoint 0.
        currentWaypointLaps = 0;
        RelativeWaypointPositionLaps = In(track.Waypoint(0), CarCentre());
        KALDCarControllerAI* car = carControllerAI.Get();
        if (!car) return;
        car->getEllapsedTime();
        car->TimerStart();
        // After the race has ended the cursor keeps going round, but lap number, total time and
        // best lap stay as they were.
        if (car->GetEndRace()) continue;
        car->SetLap(car->GetLap() + 1);
        const float lastLap = car->GetEllapsedTime();
        car->SetTotalTime(car->GetTotalTime() + lastLap);
        // Zero means no lap has been timed yet, so the first one is taken as the fastest whatever
        // its length.
        if (car->fastestLapTime == 0.f || car->fastestLapTime > lastLap) car->fastestLapTime = lastLap;
        RelativeWaypointPositionPrevious = In(track.Waypoint(previousWaypoint), CarCentre());
        RelativeWaypointPositionSideways = In(track.Waypoint(currentWaypointS), CarCentre());
        RelativeWaypointPosition = In(track.Waypoint(currentWaypoint), CarPosition());
        // Distance and ranking reflect the new lap before anyone hears of it.
        if (allowLapRerun) Navigate(false);
        // The event comes last because a handler may end the race. Returning at once lets Navigate
        // check that the track data is still there.
        car->TriggerOnLapCompleted();
        return;
    }
}

void KALDNavigateTWaypoints::MoveSteering(const Track& track) {
    KALDCarControllerAI* car = carControllerAI.Get();
    const float lookAhead = car ? car->lookAheadDistance : 0.f;
    // One waypoint each way a frame: the aim moves on smoothly rather than jumping.
    if (RelativeWaypointPosition.z > -lookAhead) {
        // The limit is written straight into the table for the aimed waypoint and the progress
        // waypoint, without waiting for the speed cursors to reach them.
        if (car && car->yellowFlag && InSpeedRestriction(currentWaypoint)) {
            for (int index : {currentWaypoint, currentWaypointS})
                if (index >= 0 && static_cast<std::size_t>(index) < car->maxSpeed.size())
                    car->maxSpeed[static_cast<std::size_t>(index)] = car->spdLimit;
        }
        previousWaypointSteer = currentWaypoint;
        currentWaypoint = track.Wrap(currentWaypoint + 1);
        RefreshSteering(track);
    }
    if (RelativeWaypointPosition.z < -2.f * lookAhead && !(currentTrack > 0 && currentWaypoint == 0)) {
        previousWaypointSteer = currentWaypoint;
        currentWaypoint = track.Back(currentWaypoint);
        RefreshSteering(track);
    }
}

void KALDNavigateTWaypoints::RefreshSteering(const Track& track) {
    const Vec3 position = CarPosition();
    // The edge waypoints belong to the aimed waypoint, so they are looked up anew before anything
    // is measured against them.
    currentWaypointLeft = track.LeftFacing(currentWaypoint);
    currentWaypointRight = track.RightFacing(currentWaypoint);
    const platform::Transform* left = track.Left(currentWaypointLeft);
    const platform::Transform* right = track.Right(currentWaypointRight);
    if (const KALDCarControllerAI* car = carControllerAI.Get(); car && car->currentWaypointTransform) {
        const Vec3 target = car->currentWaypointTransform->GetTransform().Position();
        relativeLWPosition = In(left, target);
        relativeRWPosition = In(right, target);
    }
    const platform::Transform* waypoint = track.Waypoint(currentWaypoint);
    RelativeWaypointPosition = In(waypoint, position);
    RelativeWaypointPositionRight = In(right, position);
    RelativeWaypointPositionLeft = In(left, position);
    const Vec3 at = waypoint ? waypoint->Position() : position;
    // The room on each side of the racing line at the aimed waypoint: one lying 4 from the left
    // edge and 6 from the right gives 4 and 6. A missing edge gives 0.
    clampOffsetL = std::abs(In(left, at).x);
    clampOffsetR = std::abs(In(right, at).x);
}

void KALDNavigateTWaypoints::FollowPitLane(const Track& track) {
    const KALDWPManager& data = track.data;
    const Waypoints& pits = data.waypointsPitsSerialized;
    KALDCarControllerAI* car = carControllerAI.Get();
    KALDCarControllInput* hub = carInputs.Get();
    if (!data.pitsActive || pits.empty() || !car || !hub || track.n <= 0) return;
    const int count = static_cast<int>(pits.size());
    if (!onPits) {
        if (!hub->GetGoPits()) return;
        // The same wrapped count as for a sub-track's entrance: with n = 100, entrance 97 and S =
        // 1 the car is 4 past it. Beyond the window the request stays set and is tried again on
        // the next lap.
        const int past = ((currentWaypointS - data.pitEntrance1) % track.n + track.n) % track.n;
        if (past > PIT_ENTRY_WINDOW) return;
        onPits = true;
        currentWaypointPit = 0;
    }
    const float depth = car->GetCarDepth();
    // A third of the look-ahead, held between half a car's depth and three depths. For a depth of
    // 4, a look-ahead of 30 gives 10, while 60 would give 20 and is cut to 12.
    const float reach = platform::math::Clamp(car->lookAheadDistance / 3.f, 0.5f * depth, 3.f * depth);
    const Vec3 centre = CarCentre();
    for (; currentWaypointPit < count - 1; ++currentWaypointPit)
        if (!(In(Track::At(pits, currentWaypointPit), centre).z > -reach)) break;
    // This turns the steering aim to the pit lane. The racing-line cursors have already moved on
    // in this frame, so they are up to date when the car comes out.
    RelativeWaypointPosition = In(Track::At(pits, currentWaypointPit), CarPosition());
    // The lane ends only when the car's centre has passed the last pit waypoint. Withdrawing the
    // request as well keeps the next frame from starting the lane again.
    if (currentWaypointPit == count - 1 && In(Track::At(pits, count - 1), centre).z > 0.f) {
        onPits = false;
        currentWaypointPit = 0;
        hub->SetGoPits(false);
        car->alreadyPit = false;
        car->isPitting = false;
    }
}

void KALDNavigateTWaypoints::UpdateDistanceAndRanking() {
    KALDCarControllerAI* car = carControllerAI.Get();
    const KALDWPManager* data = GetWaypointsManager();
    if (!car || !data || data->SegmentDistanceFromStart1.empty()) return;
    const Track track = Track::Main(*data);
    int S = currentWaypointS;
    int P = previousWaypoint;
    if (const KALDManager::KALDSubTrackData* sub = CurrentSubTrack(); sub && !sub->waypointsSerialized.empty()) {
        // On a sub-track the cursors stand for the main-track waypoints beside them.
        const float count = static_cast<float>(sub->waypointsSerialized.size());
        // Spreads the sub-track's waypoints evenly over the main-track stretch beside it: with 10
        // waypoints beside main waypoints 20 to 40, index 5 stands for 30 and index 9 for 38.
        // Rounding can give both cursors the same waypoint, which the second case below handles.
        const auto onMain = [&](int i) {
            return static_cast<int>(std::lround(platform::math::Lerp(float(sub->myRealMainTrackInitialWaypoint),
                                                                     float(sub->myRealMainTrackEndWaypoint), float(i) / count)));
        };
        S = onMain(S);
        P = onMain(P);
    }
    if (P < S) {
        const float sz = RelativeWaypointPositionSideways.z;
        const float pz = RelativeWaypointPositionPrevious.z;
        // The share of the segment still to go. With sz = -3 and pz = 7 it is 0.3; for distances
        // 40 at P and 50 at S this gives 0.3 * 10 - 50 = -47, so the car is 47 along the line and
        // the value falls as it advances.
        const float f = sz - pz == 0.f ? 0.f : sz / (sz - pz);
        car->myDistance = f * (track.Distance(S) - track.Distance(P)) - track.Distance(S);
    } else {
        // The cursors are equal after a step back, or P is the last waypoint and S the first, so
        // there is no rising segment to interpolate over.
        car->myDistance = -track.Distance(S);
    }
    // A finished car keeps the ranking value it ended with; only its distance goes on changing.
    if (car->GetEndRace()) return;
    const std::vector<float>& D = data->SegmentDistanceFromStart1;
    const int last = data->numSegments - 1;
    const float lapLength = last >= 0 && static_cast<std::size_t>(last) < D.size() ? D[static_cast<std::size_t>(last)] : D.back();
    // Lower means further ahead. For lap 3, a lap length of 1000, a distance of -47 and a depth of
    // 4, the value is -47 - 3000 - 2 = -3049. Each lap weighs 1.5 lap lengths, more than the
    // distance within one lap can make up, so a car a lap ahead stays in front.
    car->SetPosition(car->myDistance + static_cast<float>(car->GetLap() - 1) * -1.5f * lapLength + car->GetCarDepth() * -0.5f);
    // Before the first gate waypoint is passed, the plain distance to it ranks the car, so on the
    // grid the nearest is in front. The value is never negative, which puts such a car behind
    // those already on their way.
    if (currentWaypointLaps == 0 && car->GetLap() == 1) car->SetPosition(platform::math::Magnitude(RelativeWaypointPositionLaps));
}

Vec3 KALDNavigateTWaypoints::CarPosition() const {
    // The cached transform is set in OnCreate; until then the component's own is used.
    return myTransform ? myTransform->Position() : GetTransform().Position();
}

Vec3 KALDNavigateTWaypoints::CarCentre() const {
    // Without a controller, or without a centre on it, the car's position stands in.
    if (const KALDCarControllerAI* car = carControllerAI.Get())
        if (const platform::Transform* centre = car->GetCenter()) return centre->Position();
    return CarPosition();
}
