#include "race/KALDNavigateTWaypoints.h"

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

/// The track data one step reads, checked once.
struct KALDNavigateTWaypoints::Track {
    const KALDWPManager& data;
    int n = 0;  ///< racing-line waypoints

    const platform::Transform* Waypoint(int i) const { return At(data.waypointsSerialized, i); }
    const platform::Transform* Right(int i) const { return At(data.waypointsRightSerialized, i); }
    const platform::Transform* Left(int i) const { return At(data.waypointsLeftSerialized, i); }
    float Distance(int i) const { return Entry(data.SegmentDistanceFromStart1, i, 0.f); }
    int RightFacing(int i) const { return Entry(data.currentWaypointRight1, i, 0); }
    int LeftFacing(int i) const { return Entry(data.currentWaypointLeft1, i, 0); }
    int Wrap(int i) const { return i >= n ? 0 : i; }
    /// One back from `i`: the last waypoint on a closed track, the first on an open one.
    int Back(int i) const { return i - 1 < 0 ? (data.AutoClose ? n - 1 : 0) : i - 1; }

    static const platform::Transform* At(const Waypoints& list, int i) {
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

/// `point` in the frame of `frame`; zero without a frame.
Vec3 In(const platform::Transform* frame, const Vec3& point) {
    return frame ? frame->InverseTransformPoint(point) : Vec3(0.f);
}

}  // namespace

// ---- links ----

KALDManager* KALDNavigateTWaypoints::GetManager() const {
    return manager.Get();
}

void KALDNavigateTWaypoints::SetManager(KALDManager* val) {
    manager = platform::Handle<KALDManager>(val);
    FindTrackData();
}

bool KALDNavigateTWaypoints::SwitchTrack(int, bool, int) {
    return false;
}

KALDWPManager* KALDNavigateTWaypoints::GetWaypointsManager() const {
    return waypointsManager_.Get();
}
const KALDNavigateTWaypoints::Waypoints* KALDNavigateTWaypoints::waypoints() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->waypointsSerialized : nullptr;
}
const KALDNavigateTWaypoints::Waypoints* KALDNavigateTWaypoints::waypointsRight() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->waypointsRightSerialized : nullptr;
}
const KALDNavigateTWaypoints::Waypoints* KALDNavigateTWaypoints::waypointsLeft() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->waypointsLeftSerialized : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::SegmentDistanceFromStart() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->SegmentDistanceFromStart1 : nullptr;
}
const std::vector<std::int32_t>* KALDNavigateTWaypoints::managerCurrentWaypointLeft() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->currentWaypointLeft1 : nullptr;
}
const std::vector<std::int32_t>* KALDNavigateTWaypoints::managerCurrentWaypointRight() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->currentWaypointRight1 : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::radius() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->radius1 : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::radiusHill() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->radiusHill1 : nullptr;
}
const std::vector<float>* KALDNavigateTWaypoints::bankedAngle() const {
    const KALDWPManager* data = GetWaypointsManager();
    return data ? &data->bankedAngle1 : nullptr;
}

void KALDNavigateTWaypoints::OnCreate() {
    if (!manager) manager = platform::Handle<KALDManager>(GetWorld().FindFirst<KALDManager>(true));
    myTransform = &Owner().GetTransform();
    carControllerAI = platform::Handle<KALDCarControllerAI>(Owner().GetComponent<KALDCarControllerAI>());
    carInputs = platform::Handle<KALDCarControllInput>(Owner().GetComponent<KALDCarControllInput>());
    FindTrackData();
}

void KALDNavigateTWaypoints::FindTrackData() {
    KALDManager* root = manager.Get();
    if (!root) return;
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

void KALDNavigateTWaypoints::Navigate(bool allowLapRerun) {
    const KALDWPManager* data = GetWaypointsManager();
    KALDCarControllerAI* car = carControllerAI.Get();
    if (data && car) {
        const Track track{*data, static_cast<int>(data->waypointsSerialized.size())};
        if (currentWaypoint >= 0 && currentWaypoint < track.n && track.Waypoint(currentWaypoint)) {
            MeasureAll(track);
            const float d = car->respawnOutOfLimitMaxDistance;
            if (d != 0.f && (RelativeWaypointPositionLeftOnCar.x < -d || RelativeWaypointPositionRightOnCar.x > d)) car->FlipCar();
            RefreshSpeedTable(track);
            RelativeWaypointPositionPrevious = In(track.Waypoint(previousWaypoint), CarCentre());
            StepProgress(track);
            CountLaps(track, allowLapRerun);
            if (!GetWaypointsManager()) return;  // a lap handler ended the race
            MoveSteering(track);
            if (relativeLWPosition.x < 0.f) relativeLWPosition.x = 0.f;
            if (relativeRWPosition.x > 0.f) relativeRWPosition.x = 0.f;
        }
    }
    UpdateDistanceAndRanking();
}

void KALDNavigateTWaypoints::MeasureAll(const Track& track) {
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
    if (L > F) {
        for (int j = L; j < n; ++j) RefreshSpeedEntry(track, j);
        for (int j = 0; j < F; ++j) RefreshSpeedEntry(track, j);
    } else if (L < F) {
        for (int j = L; j < F; ++j) RefreshSpeedEntry(track, j);
    }
    const int S = currentWaypointS;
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
    if (car->yellowFlag) {
        if (InSpeedRestriction(j)) entry = car->spdLimit;
        return;
    }
    if (static_cast<std::size_t>(j) >= track.data.radius1.size()) return;
    entry = car->GetMaxSpeed(j, track.data.radius1[static_cast<std::size_t>(j)], track.data.waypointsSerialized, &track.data.bankedAngle1);
}

// S moves on past every waypoint the car has passed since the last frame, or one back when
// the car is behind P.
bool KALDNavigateTWaypoints::StepProgress(const Track& track) {
    bool moved = false;
    for (int guard = 0; guard < track.n && RelativeWaypointPositionSideways.z > 0.f; ++guard) {
        previousWaypoint = currentWaypointS;
        currentWaypointS = track.Wrap(currentWaypointS + 1);
        previousWaypoint = track.Wrap(previousWaypoint);
        MeasureProgress(track);
        moved = true;
    }
    if (moved) return true;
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
        if (!(laps.z > 0.f && (std::abs(laps.x) < width || width == 0.f))) return;
        ++currentWaypointLaps;
        if (currentWaypointLaps <= track.n - 1) {
            RelativeWaypointPositionLaps = In(track.Waypoint(currentWaypointLaps), CarCentre());
            continue;
        }
        currentWaypointLaps = 0;
        RelativeWaypointPositionLaps = In(track.Waypoint(0), CarCentre());
        KALDCarControllerAI* car = carControllerAI.Get();
        if (!car) return;
        car->getEllapsedTime();
        car->TimerStart();
        if (car->GetEndRace()) continue;
        car->SetLap(car->GetLap() + 1);
        const float lastLap = car->GetEllapsedTime();
        car->SetTotalTime(car->GetTotalTime() + lastLap);
        if (car->fastestLapTime == 0.f || car->fastestLapTime > lastLap) car->fastestLapTime = lastLap;
        RelativeWaypointPositionPrevious = In(track.Waypoint(previousWaypoint), CarCentre());
        RelativeWaypointPositionSideways = In(track.Waypoint(currentWaypointS), CarCentre());
        RelativeWaypointPosition = In(track.Waypoint(currentWaypoint), CarPosition());
        // Distance and ranking reflect the new lap before anyone hears of it.
        if (allowLapRerun) Navigate(false);
        car->TriggerOnLapCompleted();
        return;
    }
}

void KALDNavigateTWaypoints::MoveSteering(const Track& track) {
    KALDCarControllerAI* car = carControllerAI.Get();
    const float lookAhead = car ? car->lookAheadDistance : 0.f;
    // One waypoint each way a frame: the aim moves on smoothly rather than jumping.
    if (RelativeWaypointPosition.z > -lookAhead) {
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
    clampOffsetL = std::abs(In(left, at).x);
    clampOffsetR = std::abs(In(right, at).x);
}

void KALDNavigateTWaypoints::UpdateDistanceAndRanking() {
    KALDCarControllerAI* car = carControllerAI.Get();
    const KALDWPManager* data = GetWaypointsManager();
    if (!car || !data || data->SegmentDistanceFromStart1.empty()) return;
    const Track track{*data, static_cast<int>(data->waypointsSerialized.size())};
    const int S = currentWaypointS;
    const int P = previousWaypoint;
    if (P < S) {
        const float sz = RelativeWaypointPositionSideways.z;
        const float pz = RelativeWaypointPositionPrevious.z;
        const float f = sz - pz == 0.f ? 0.f : sz / (sz - pz);
        car->myDistance = f * (track.Distance(S) - track.Distance(P)) - track.Distance(S);
    } else {
        car->myDistance = -track.Distance(S);
    }
    if (car->GetEndRace()) return;
    const std::vector<float>& D = data->SegmentDistanceFromStart1;
    const int last = data->numSegments - 1;
    const float lapLength = last >= 0 && static_cast<std::size_t>(last) < D.size() ? D[static_cast<std::size_t>(last)] : D.back();
    car->SetPosition(car->myDistance + static_cast<float>(car->GetLap() - 1) * -1.5f * lapLength + car->GetCarDepth() * -0.5f);
    if (currentWaypointLaps == 0 && car->GetLap() == 1) car->SetPosition(platform::math::Magnitude(RelativeWaypointPositionLaps));
}

Vec3 KALDNavigateTWaypoints::CarPosition() const {
    return myTransform ? myTransform->Position() : GetTransform().Position();
}

Vec3 KALDNavigateTWaypoints::CarCentre() const {
    if (const KALDCarControllerAI* car = carControllerAI.Get())
        if (const platform::Transform* centre = car->GetCenter()) return centre->Position();
    return CarPosition();
}
