// The driver's life outside the physics step: what it finds and builds at creation and on
// its first frame, the car's measures, the opponent arrays, and the frame step that holds
// a human car on the grid and releases every car at the start.
#include <algorithm>
#include <cmath>
#include <string>

#include "ai/KALDCarControllerAI.h"
#include "core/log/VOQDebug.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/StandardCarInput.h"

namespace {
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

/// The steering cursor of the speed-table refresh runs this share of the lap ahead.
constexpr int SPEED_WINDOW_DIVISOR = 5;
/// An AI car's anti-lock threshold is never looser than this.
constexpr float AI_ABS_SLIP = 0.45f;

// Markers are named after a number unique to each car for the whole run.
int nextMarkerId = 1;

/// Runs `measure` with the car's root at the origin and unturned, so that what it creates
/// and reads is in the car's own frame; restores the pose afterwards.
template <class F>
void InOwnFrame(Transform& car, F&& measure) {
    // Position and rotation are the whole of what is put aside. The car's scale stays in force
    // while measure runs.
    const Vec3 position = car.Position();
    const platform::Quat rotation = car.Rotation();
    car.SetPositionAndRotation(Vec3(0.f), platform::math::Identity());
    measure();
    car.SetPositionAndRotation(position, rotation);
}
}  // namespace

KALDCarControllerAI::KALDCarControllerAI() = default;
KALDCarControllerAI::~KALDCarControllerAI() = default;

// The order matters: the siblings come first, then the marker, then the track that sizes the speed
// table. Without a track the method stops early, and maxSpeed is left as it was.
void KALDCarControllerAI::OnCreate() {
    platform::World& world = GetWorld();
    myTransform = &GetTransform();
    myBody = Owner().GetComponent<platform::Rigidbody>();
    // The sign is turned so that the field holds a positive pull: a world gravity of -9.81 is
    // stored as 9.81. Without a physics service the field keeps its earlier value.
    if (const auto* physics = world.FindService<platform::PhysicsWorld>()) gravity = -physics->Gravity().y;
    // Squared in place, so 30 becomes 900. From here on the field must be compared with squared
    // distances, and a second run would square it again.
    copLockOnDistance *= copLockOnDistance;
    FindSiblings();
    stats = world.FindFirst<KALDStatistics>(true);

    SceneObject& marker = world.CreateObject(std::to_string(nextMarkerId++) + "_CurrentWP_" + Owner().Name());
    currentWaypointTransform = marker;
    KALDManager* root = KALDManager::Instance();
    if (root) {
        marker.SetParent(&root->Owner());
        waypointscharged = root->waypointsManager;
    }
    // The manager's own track goes first; the search through the world is for a race without a
    // manager, or one whose manager has no track set.
    if (!waypointscharged) waypointscharged = world.FindFirst<KALDWPManager>(true);
    KALDWPManager* track = waypointscharged.Get();
    if (!track) return;

    // One speed table serves the main track and the sub-tracks, so it takes the longest waypoint
    // list. With 200 on the main track and 80 and 230 on two sub-tracks it gets 230 entries, and a
    // waypoint index from any of them fits.
    std::size_t longest = track->waypointsSerialized.size();
    if (root)
        for (const KALDManager::KALDSubTrackData& sub : root->mainManager) longest = std::max(longest, sub.waypointsSerialized.size());
    maxSpeed.assign(longest, 0.f);
    marker.SetParent(&track->Owner());
}

// A handle that is already filled is left alone, so the method can be called again at any time to
// pick up what was not there before.
void KALDCarControllerAI::FindSiblings() {
    // Also run at use: a template may add the driver before its siblings.
    if (!carInputs) carInputs = Owner().GetComponent<KALDCarControllInput>();
    if (!KALDCarControllInputPelkoInstance) KALDCarControllInputPelkoInstance = Owner().GetComponent<KALDCarControllInputPelko>();
    if (!navigateToWaypoints) navigateToWaypoints = Owner().GetComponent<KALDNavigateTWaypoints>();
    if (!drivetrain) drivetrain = Owner().GetComponent<KALDDrivetrain>();
}

// Both objects are parented to the track or the manager rather than to the car, so they have to be
// destroyed explicitly. The tests cover one that was not created or is already gone.
void KALDCarControllerAI::OnDestroy() {
    if (SceneObject* marker = currentWaypointTransform.Get()) GetWorld().Destroy(*marker);
    if (SceneObject* trail = currentTrail.Get()) GetWorld().Destroy(*trail);
}

// The siblings are looked up before the car is measured, because the size comes from the hub. The
// measuring is done before the manager is checked, so that a car without a manager still gets the
// centre that OnFrame waits for.
void KALDCarControllerAI::OnFirstFrame() {
    FindSiblings();
    SetCarCenter();
    SceneObject& trail = GetWorld().CreateObject(Owner().Name() + "_TargetTrail");
    currentTrail = trail;
    KALDManager* root = GetManager();
    if (!root) {
        VOQ::Log::VOQDebug::LogWarningFormat("KALD is null on {0}", Owner().Name());
        return;
    }
    trail.SetParent(&root->Owner());
    checkPointTimer = root->checkPointStartTime;

    KALDCarControllInput* hub = carInputs.Get();
    if (isExternalCarPhysics && hub) {
        if (const platform::Rigidbody* body = myBody.Get()) mass = body->Mass();
        hub->targetGearExtarnelPhysics = FIRST_GEAR;
        // Replaces the height h by a factor that falls as the height grows: 0 gives 2, and 0.4
        // gives x = 0.6^4 = 0.13 and a factor of about 1.36. The field is overwritten, so this
        // must run once per car, and before CA is computed from it.
        const float x = std::pow(h * 1.5f, 4.f);
        h = 2.f * std::exp(-3.f * x);
        CA = h * cl + 4.f * wingca;
        getOpponents();
        UpdateOppQuantity();
        if (KALDDrivetrain* engine = drivetrain.Get()) {
            // A kit car that also carries the package's drivetrain: the kit moves it, so
            // the drivetrain's tank is not drawn on, and the AI drives its gearbox.
            engine->fuelConsumption = false;
            if (!hub->carPilot) {
                engine->automatic = false;
                hub->startEngine = true;
                hub->absEnable = true;
                // Taking the smaller value keeps a stricter setting: 0.3 stays 0.3, while 0.6
                // becomes 0.45.
                hub->ABSSlip = std::min(hub->ABSSlip, AI_ABS_SLIP);
                engine->automaticClucth = true;
            }
        }
        doitOnce = true;
        // Read before a rolling start clears carPilot below, so a human car keeps a cornering
        // factor of 1 here even though the AI will drive it up to the start.
        const bool aiThrottle = !hub->carPilot || autoThrottle;
        mu = kFriction[0] * (aiThrottle ? CorneringSpeedFactor : 1.f);
        c = kFriction[1] * gravity;
        if (drivetrain) c = std::min(c, tireBrakeForce);
        // Depends on CA and mass from the steps above; moved ahead of them it would use their old
        // values.
        d = (CA * kFriction[1] + CW) / mass;
        // isPlayer remembers that a human owns the car. In a rolling start carPilot is then
        // cleared so that the AI steers, and ReleaseAtStart uses isPlayer to give control back.
        if (hub->carPilot) {
            isPlayer = true;
            if (rollingStart) hub->carPilot = false;
        }
    }
    PlaceOnPath();
    if (const KALDWPManager* track = waypointscharged.Get(); track && track->pitsActive) getWaypointsPits();
    // Because carPilot may just have been cleared, a human car in a rolling start also gets a
    // route here. A pursuing car gets one only while on patrol.
    if (!root->mainManager.empty() && SteeredByAI() && (!copMode || copPatrolMode)) SubTrackChoose();
    // Must be saved before the first HoldOnGrid, which forces autoBrake on; ReleaseAtStart
    // restores this copy.
    originalAutoBrake = autoBrake;
}

// Puts the tracker's cursors at the waypoint nearest the car, so that a car may start anywhere on
// the lap. Nothing is changed without both a tracker and a track.
void KALDCarControllerAI::PlaceOnPath() {
    KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get();
    const KALDWPManager* track = waypointscharged.Get();
    if (!tracker || !track) return;
    const int n = int(track->waypointsSerialized.size());
    const int nearest = GetNearestWaypoint(track->waypointsSerialized);
    tracker->currentWaypoint = nearest;
    tracker->currentWaypointsForSpeed = nearest + n / SPEED_WINDOW_DIVISOR;
    // Wraps the cursor past the end of the lap: with 200 waypoints and the nearest at 180, 180 +
    // 40 = 220 becomes 20. One subtraction is enough, since the lead is a fifth of the lap.
    if (tracker->currentWaypointsForSpeed >= n) tracker->currentWaypointsForSpeed -= n;
    tracker->lastWaypointsForSpeed = nearest;
    tracker->currentWaypointB = nearest;
    tracker->currentWaypointS = nearest;
    // A track whose limit lists are shorter than its waypoint list yields limit 0 instead of
    // reading past the end.
    const auto limit = [nearest](const std::vector<std::int32_t>& indices) {
        return std::size_t(nearest) < indices.size() ? indices[std::size_t(nearest)] : 0;
    };
    tracker->currentWaypointLeft = tracker->currentWaypointLeftOnCar = limit(track->currentWaypointLeft1);
    tracker->currentWaypointRight = tracker->currentWaypointRightOnCar = limit(track->currentWaypointRight1);
}

// Returns 0 also when the list is empty or holds no live waypoint, so 0 does not prove that one
// was found. Equal distances keep the earlier waypoint.
int KALDCarControllerAI::GetNearestWaypoint(const std::vector<platform::Handle<SceneObject>>& list) const {
    int nearest = 0;
    float best = platform::math::MAX_FLOAT;
    const Vec3 position = GetTransform().Position();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SceneObject* waypoint = list[i].Get();
        if (!waypoint) continue;
        // Measured in the waypoint's own frame, so its scale counts.
        const float distance = glm::length(waypoint->GetTransform().InverseTransformPoint(position));
        if (distance < best) {
            best = distance;
            nearest = int(i);
        }
    }
    return nearest;
}

// The box comes from the hub, with x as the width, y as the height and z as the depth. The half
// sizes are stored copies, so whoever changes a size must update its half too.
void KALDCarControllerAI::SetCarCenter() {
    const KALDCarControllInput* hub = carInputs.Get();
    const platform::Bounds bounds = hub ? hub->carSize : platform::Bounds{};
    InOwnFrame(GetTransform(), [&] {
        SceneObject& made = GetWorld().CreateObject("Center", Owner());
        // With the root at the origin, this world position is the centre's offset from the car.
        made.GetTransform().SetPosition(bounds.center);
        center = made;
    });
    const Vec3 size = bounds.Size();
    carDepth = size.z;
    carWidth = size.x;
    carHeight = size.y;
    halfCarWidth = carWidth * 0.5f;
    halfCarDepth = carDepth * 0.5f;
}

// The first entry must be set, because its position seeds the box; later null entries are skipped.
// The fallback copies center, so SetCarCenter has to run before this.
void KALDCarControllerAI::KALDWheelsCenter(const std::vector<Transform*>& frontWheels) {
    if (frontWheels.empty() || !frontWheels.front()) {
        // The steering aims from the front wheels; the body centre is the nearest stand-in.
        VOQ::Log::VOQDebug::LogError("No front wheels set - return.");
        wheelsCenter = center;
        return;
    }
    InOwnFrame(GetTransform(), [&] {
        // Starting the box at a wheel keeps the car's origin out of it; a box begun at zero would
        // stretch back to the root and shift the centre.
        platform::Bounds box{frontWheels.front()->Position(), Vec3(0.f)};
        for (const Transform* wheel : frontWheels) {
            if (!wheel) continue;
            box.Encapsulate(wheel->Position());
            for (const platform::MeshRenderer* renderer : wheel->Owner().GetComponentsInChildren<platform::MeshRenderer>())
                box.Encapsulate(renderer->WorldBounds());
        }
        SceneObject& made = GetWorld().CreateObject("FrontKALDWheelsCenter", Owner());
        made.GetTransform().SetPosition(box.center);
        wheelsCenter = made;
    });
}

// May return null while neither centre has been created, so callers need to test the result.
platform::SceneObject* KALDCarControllerAI::WheelsCenter() const {
    if (SceneObject* front = wheelsCenter.Get()) return front;
    return center.Get();
}

void KALDCarControllerAI::getOpponents() {
    OpponentsVar.clear();
    const KALDManager* root = GetManager();
    if (!root) return;
    for (const platform::Handle<KALDCarControllerAI>& handle : root->OpponentsVar) {
        KALDCarControllerAI* other = handle.Get();
        // Skips dead handles and the car itself, which is also in the manager's list.
        if (!other || &other->Owner() == &Owner()) continue;
        if (other->playerNumber == 0) player1IndexDAC = opponentsQty;
        if (other->HasCarPhysics()) OpponentsVar.emplace_back(other);
        ++opponentsQty;
    }
}

void KALDCarControllerAI::UpdateOppQuantity() {
    const KALDManager* root = GetManager();
    const std::size_t cars = root ? root->OpponentsVar.size() : 0;
    // The arrays are sized for the manager's whole list less this car. The test for zero matters
    // because the count is unsigned, and 0 - 1 would wrap to a huge size.
    ResizeOpponentArrays(cars > 0 ? cars - 1 : 0);
}

void KALDCarControllerAI::UpdateOppVarsQty() {
    const int count = int(OpponentsVar.size());
    // Worked out before the resize, which overwrites opponentsQty. With a count of 7 and 5 listed
    // opponents the arrays get 5 entries and the count stays 7, so the count is no bound for
    // indexing them.
    const int kept = std::max(opponentsQty, count);
    ResizeOpponentArrays(OpponentsVar.size());
    opponentsQty = kept;
}

// Gives all the per-opponent arrays one length, so that an index valid in one is valid in the
// others. The contents are cleared even when the length stays the same, the overtaking times
// included.
void KALDCarControllerAI::ResizeOpponentArrays(std::size_t count) {
    opponentsQty = int(count);
    for (OpponentFlags* flags : {&opponentInRight, &opponentInLeft, &opponentInFront, &opponentColl, &overTakeOP}) flags->assign(count, 0);
    for (std::vector<float>* values : {&width, &catchdist, &frontDistance, &oppSpeed, &sidedist, &lastOvertakeTime})
        values->assign(count, 0.f);
}

// A kit car counts by its flag alone; any other car needs a hub that has a drivetrain.
bool KALDCarControllerAI::HasCarPhysics() const {
    const KALDCarControllInput* hub = carInputs.Get();
    return isExternalCarPhysics || (hub && hub->GetDrivetrain());
}

// A car without a hub has no human input to follow and so counts as steered by the AI.
bool KALDCarControllerAI::SteeredByAI() const {
    const KALDCarControllInput* hub = carInputs.Get();
    return !hub || !hub->carPilot || autoSteering;
}

// Without engage the drivetrain is only asked for the gear; with it the current gear is set at
// once as well. A kit car goes through the hub even if it also carries a drivetrain.
void KALDCarControllerAI::SelectGear(int gear, bool engage) {
    if (KALDDrivetrain* engine = isExternalCarPhysics ? nullptr : drivetrain.Get()) {
        engine->gearWanted = gear;
        if (engage) engine->gear = gear;
        return;
    }
    // Kit cars carry their gear in the hub.
    if (KALDCarControllInput* hub = carInputs.Get(); hub && hub->targetGearExtarnelPhysics != gear) hub->targetGearExtarnelPhysics = gear;
}

void KALDCarControllerAI::OnFrame() {
    const bool canRace = KALDStatistics::GetCanRace();
    // After its release a human car needs nothing more from this step than the check for lying
    // flipped, until endRace is set.
    if (canRace && isPlayer && !endRace && _runOnce) {
        CheckIfCarIsFlipped(GetWorld().GetTime().deltaTime);
        return;
    }
    // A paused game changes nothing, and a car is left alone until SetCarCenter has created its
    // centre.
    if (GetWorld().GetTime().timeScale == 0.f || !center) return;
    // A car without a tracker (a car on a test rig or a showroom stand) is still held and
    // released; one with a tracker waits until its path is ready.
    if (const KALDNavigateTWaypoints* tracker = navigateToWaypoints.Get()) {
        const KALDWPManager* track = waypointscharged.Get();
        if (!track || tracker->currentWaypointB < 0 || std::size_t(tracker->currentWaypointB) >= track->waypointsSerialized.size() ||
            !track->waypointsSerialized[std::size_t(tracker->currentWaypointB)])
            return;
    }
    if (!isExternalCarPhysics && !drivetrain) return;
    KALDCarControllInput* hub = carInputs.Get();
    // Only before the start: racing may be disallowed again mid-race (the debug
    // autopilot clears it for every car), and a human car must not be braked then.
    if (hub && hub->carPilot && !autoThrottle && !autoSteering && !canRace && !_runOnce) HoldOnGrid();
    // Release happens on the first frame that gets this far with racing allowed, and _runOnce
    // keeps it from happening again. Holding needs canRace to be false, so one frame cannot do
    // both.
    if (!canRace || _runOnce) return;
    ReleaseAtStart();
}

// Repeated on each frame of waiting, so the brakes stay on whatever other input writes in between.
// The hub is used without a test, since OnFrame calls this only when there is one.
void KALDCarControllerAI::HoldOnGrid() {
    autoBrake = true;
    SelectGear(NEUTRAL);
    KALDCarControllInput* hub = carInputs.Get();
    hub->handbrake = 1.f;
    hub->SetBrake(1.f);
}

void KALDCarControllerAI::ReleaseAtStart() {
    _runOnce = true;
    FindSiblings();
    KALDCarControllInput* hub = carInputs.Get();
    // Gives the car back to the human after a rolling start and swaps the input source: the
    // standard input is switched on and the adapter off.
    if (isPlayer && !endRace) {
        if (hub) hub->carPilot = true;
        if (KALDCarControllInputPelko* adapter = KALDCarControllInputPelkoInstance.Get()) {
            if (StandardCarInput* standard = adapter->StandardInput()) standard->SetEnabled(true);
            adapter->SetEnabled(false);
        }
    }
    // Undoes the forced braking of HoldOnGrid; the handbrake and the brake follow below.
    autoBrake = originalAutoBrake;
    resetTimer1 = 0.f;
    resetTimer = 0.f;
    speedOverride = 0.f;
    if (hub) {
        hub->handbrake = 0.f;
        hub->SetBrake(0.f);
        hub->setThrottleInput(1.f);
        const KALDDrivetrain* engine = isExternalCarPhysics ? nullptr : drivetrain.Get();
        // First gear goes to cars with AI throttle or an automatic gearbox. A human with a manual
        // gearbox stays in the neutral set on the grid and shifts for himself, and after a rolling
        // start the gear already engaged is kept. carPilot is read after it was given back above.
        if ((!hub->carPilot || autoThrottle || (engine && engine->automatic)) && !rollingStart) SelectGear(FIRST_GEAR);
    }
    // Raised last, so that listeners find the car already released, with its brakes off and its
    // gear chosen.
    onRaceStart.Raise();
}
