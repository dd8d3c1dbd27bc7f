/*
 * Makes one track's stored lines, per-waypoint arrays and pit settings readable through class-wide
 * state as soon as the manager is created. OnCreate calls Publish, which points the shared
 * references at the instance's own vectors and copies the pit numbers. A line stored with fewer
 * than two waypoints is refilled from scene objects beside the manager, which FindLine looks up by
 * name. Missing data is logged and publishing goes on, so readers can meet empty lists.
 */
#include "race/KALDWPManager.h"

#include "core/log/VOQDebug.h"
#include "race/KALDCheckPoints.h"
#include "race/KALDManager.h"

using VOQ::Log::VOQDebug;

KALDWPManager::Published<KALDWPManager::Waypoints> KALDWPManager::waypoints;
KALDWPManager::Published<KALDWPManager::Waypoints> KALDWPManager::waypointsRight;
KALDWPManager::Published<KALDWPManager::Waypoints> KALDWPManager::waypointsLeft;
KALDWPManager::Published<KALDWPManager::Waypoints> KALDWPManager::waypointsPits;
KALDWPManager::Published<std::vector<float>> KALDWPManager::SegmentDistanceFromStart;
KALDWPManager::Published<std::vector<float>> KALDWPManager::radius;
KALDWPManager::Published<std::vector<float>> KALDWPManager::radiusHill;
KALDWPManager::Published<std::vector<float>> KALDWPManager::radiusPit;
KALDWPManager::Published<std::vector<float>> KALDWPManager::bankedAngle;
KALDWPManager::Published<std::vector<std::int32_t>> KALDWPManager::currentWaypointLeft;
KALDWPManager::Published<std::vector<std::int32_t>> KALDWPManager::currentWaypointRight;
// Unlike the references above, these are copies: they keep their values after the manager is
// destroyed, and a later change to its fields shows only after another Publish.
std::int32_t KALDWPManager::pitStopSector = 0;
std::int32_t KALDWPManager::initalPitNumber = 0;
std::int32_t KALDWPManager::finalPitNumber = 0;
std::int32_t KALDWPManager::pitEntrance = 0;
std::int32_t KALDWPManager::pitExit = 0;
std::int32_t KALDWPManager::numsegmentsPit = 0;
float KALDWPManager::pitoffset = 0.f;
float KALDWPManager::pitMaxSpeed = 0.f;

namespace {

// Stands where an editor would stop in the debugger; a running game carries on.
void RequestDebuggerPause() {}

void ReportError(const char* message, const platform::Object* context) {
    VOQDebug::LogError(message, context);
    RequestDebuggerPause();
}

}  // namespace

void KALDWPManager::OnCreate() {
    Publish();
}

void KALDWPManager::Publish() {
    // This only reports. The arrays are published as they stand, even if the authoring step has
    // not filled them.
    if (dataNotProcessed) {
        ReportError(
            "Track Waypoints Data has not been pre-processed! Please go to the herarchy view and select the KALDManager object on "
            "the scene, this would process all the track data",
            this);
    }

    SegmentDistanceFromStart.Set(*this, SegmentDistanceFromStart1);
    radius.Set(*this, radius1);
    radiusHill.Set(*this, radiusHill1);
    radiusPit.Set(*this, radiusPit1);
    currentWaypointLeft.Set(*this, currentWaypointLeft1);
    currentWaypointRight.Set(*this, currentWaypointRight1);
    bankedAngle.Set(*this, bankedAngle1);
    initalPitNumber = initalPitNumber_;
    finalPitNumber = finalPitNumber_;
    pitStopSector = pitStopSector1;
    PublishPitSettings();

    // Publishing before the refill works because FindLine assigns into the same vector object, and
    // the reference keeps that object's address.
    waypoints.Set(*this, waypointsSerialized);
    if (waypointsSerialized.size() <= 1) GetWaypoinsInitial();

    waypointsLeft.Set(*this, waypointsLeftSerialized);
    waypointsRight.Set(*this, waypointsRightSerialized);
    // The limits are refilled as a pair: a right list of 40 waypoints beside a left list of 1 has
    // both replaced, provided both lines are found.
    if (waypointsLeftSerialized.empty() || waypointsRightSerialized.size() < 2 || waypointsLeftSerialized.size() <= 1) {
        GetTrackLimitsInitial();
    }

    if (pitsActive) {
        waypointsPits.Set(*this, waypointsPitsSerialized);
        if (waypointsPitsSerialized.size() <= 1) GetWaypoinsPitsInitial();
        PublishPitSettings();
    }
}

void KALDWPManager::PublishPitSettings() {
    pitMaxSpeed = pitMaxSpeed1;
    pitEntrance = pitEntrance1;
    pitExit = pitExit1;
    numsegmentsPit = numsegmentsPit1;
    pitoffset = pitoffset1;
}

// Searches the manager's siblings and takes the first match; a manager without a parent finds
// nothing. `list` is replaced only on a match. A match without descendants still counts as found,
// so it leaves the list empty and the callers log no error.
bool KALDWPManager::FindLine(const char* name, Waypoints& list, platform::SceneObject*& found) const {
    found = nullptr;
    if (platform::SceneObject* parent = Owner().Parent()) {
        for (platform::SceneObject* child : parent->Children()) {
            if (child->Name() == name) {
                found = child;
                break;
            }
        }
    }
    if (!found) return false;
    Waypoints rebuilt;
    found->VisitDepthFirst(false, [&](const platform::SceneObject& object) {
        // The matched object is the container, not a waypoint, so it is left out. The order of the
        // visit becomes the order of the waypoints.
        if (&object != found) rebuilt.emplace_back(const_cast<platform::SceneObject*>(&object));
        return true;
    });
    list = std::move(rebuilt);
    return true;
}

void KALDWPManager::GetWaypoinsInitial() {
    platform::SceneObject* found = nullptr;
    if (!FindLine(RACING_LINE_NAME, waypointsSerialized, found)) {
        ReportError("No racing line found, please Add the racing line on KALDManager Object", this);
    }
}

void KALDWPManager::GetTrackLimitsInitial() {
    platform::SceneObject* right = nullptr;
    Waypoints rightList;
    if (!FindLine(TRACK_LIMIT_RIGHT_NAME, rightList, right)) {
        ReportError("No trackLimitRight line found, please Add the racing line on KALDManager Object", this);
        return;
    }
    trackLimitRight = right;
    platform::SceneObject* left = nullptr;
    Waypoints leftList;
    if (!FindLine(TRACK_LIMIT_LEFT_NAME, leftList, left)) {
        ReportError("No trackLimitLeft line found, please Add the racing line on KALDManager Object", this);
        return;
    }
    trackLimitLeft = left;
    // Stored only after both lookups succeed, so a missing left line leaves the stored pair
    // unchanged, although trackLimitRight is already set by then.
    waypointsRightSerialized = std::move(rightList);
    waypointsLeftSerialized = std::move(leftList);
}

void KALDWPManager::GetWaypoinsPitsInitial() {
    platform::SceneObject* found = nullptr;
    if (!FindLine(PIT_LINE_NAME, waypointsPitsSerialized, found)) {
        ReportError("No Pit line found, please Add the Pit line on KALDManager Object", this);
    }
}
