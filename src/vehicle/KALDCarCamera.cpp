/*
 * Runs the race camera in two parts that share the target and its body. A routine steers the body
 * from waypoint to waypoint until input is seen, the shared flag is cleared or the racing line is
 * empty. The frame steps do the following: OnFrame works out a damping multiplier, and OnLateFrame
 * uses it to place the camera from the target's drawn pose. Without both a target and a body,
 * which SetCamera supplies, the late step does nothing.
 */
#include "vehicle/KALDCarCamera.h"

#include <algorithm>

#include "online/PlayerAPI.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCameraPosition.h"

namespace {

namespace math = platform::math;
using platform::Quat;
using platform::Vec3;

struct Pose {
    Vec3 position{0.f};
    Quat rotation = math::Identity();
};

// Where `object` is drawn this frame: on or below a body that interpolates, its pose
// relative to that body carried over to the body's interpolated pose; elsewhere its own.
Pose DrawnPose(const platform::SceneObject& object, float alpha) {
    const platform::Transform& transform = object.GetTransform();
    for (const platform::SceneObject* holder = &object; holder; holder = holder->Parent()) {
        const auto* body = holder->GetComponent<platform::Rigidbody>();
        if (!body) continue;
        // The nearest body decides: if it does not interpolate, no body further up is tried and
        // the object's own pose is used.
        if (body->Interpolation() != platform::BodyInterpolation::Interpolate || !body->IsActiveAndEnabled()) break;
        const platform::Transform& frame = holder->GetTransform();
        const Quat toBody = math::Inverse(frame.Rotation());
        // Without rotation, a body at z = 10 and a target at z = 7 give an offset of -3; if the
        // body is drawn at 9.5, the target is drawn at 6.5.
        const Vec3 offset = math::Rotate(toBody, transform.Position() - frame.Position());
        const platform::BodyPose drawn = body->InterpolatedPose(alpha);
        return {drawn.position + math::Rotate(drawn.rotation, offset), drawn.rotation * (toBody * transform.Rotation())};
    }
    return {transform.Position(), transform.Rotation()};
}

bool AnyKeyHeld() {
    const platform::Input* input = platform::Input::Current();
    if (!input) return false;
    if (input->AnyKeyDown() || input->TouchCount() > 0) return true;
    // The held state is polled as well, because the caller runs on physics steps and a key may
    // have gone down before this one.
    for (int key = 1; key < static_cast<int>(platform::Key::Count); ++key)
        if (input->GetKey(static_cast<platform::Key>(key))) return true;
    for (const platform::ControllerState& controller : input->Controllers())
        if (std::ranges::any_of(controller.buttons, [](bool down) { return down; })) return true;
    return false;
}

}  // namespace

void KALDCarCamera::OnCreate() {
    camera_ = platform::Handle<platform::Camera>(Owner().GetComponent<platform::Camera>());
}

// The mount's values are copied, so later edits to it have no effect until it is handed over
// again.
void KALDCarCamera::SetCamera(KALDCameraPosition& mount) {
    height = mount.height;
    distance = mount.distance;
    heightDamping = mount.heightDamping;
    rotationDamping = mount.rotationDamping;
    CameraTarget = platform::Handle<platform::SceneObject>(mount.Owner());
    PlayerAPI* player = PlayerAPI::Instance();
    // The body comes from the player, not from the mount's parents. With no player the handle is
    // emptied and the follow skips its frames.
    targetBody_ = player ? player->RigidbodyInstance : platform::Handle<platform::Rigidbody>();
    if (camera_) camera_->SetFieldOfView(static_cast<float>(mount.fieldOfView));
    KALDStatistics::CurrentCar = player ? player->CarControllerAiInstance : platform::Handle<KALDCarControllerAI>();
}

void KALDCarCamera::OnFirstFrame() {
    raceSettings_ = platform::Handle<KALDLevelLoadVariables>(KALDLevelLoadVariables::Instance());
    if (raceSettings_) initialViewSpeed = raceSettings_->initialViewSpeed;
    if (!initialView) return;
    const auto* line = KALDWPManager::GetWaypointsList();
    // The fly-along drives the body at the target's root, so that one replaces the body SetCamera
    // took.
    if (line && !line->empty() && CameraTarget)
        targetBody_ = platform::Handle<platform::Rigidbody>(CameraTarget->Root()->GetComponent<platform::Rigidbody>());
    StartRoutine(InitialRaceView());
}

platform::Routine KALDCarCamera::InitialRaceView() {
    // The flag is tested again after each step, so SetInitialView(false) also ends the routine,
    // and a key seen by one camera ends it for every camera.
    while (initialView) {
        if (AnyKeyHeld()) {
            // The rest of this pass still runs, so the target may be steered once more before the
            // loop ends.
            initialView = false;
            KALDStatistics::startTime1 = static_cast<float>(GetWorld().GetTime().time);
            platform::Log::Info("Start time!!");
        }
        const auto* line = KALDWPManager::GetWaypointsList();
        if (line && !line->empty())
            FlyTowardsRoadPoint();
        else
            initialView = false;
        co_await platform::NextPhysicsStep();
    }
}

// Each time the target comes within reach of its waypoint it is sent on towards it, with
// a lift that keeps the view above the road, and the next waypoint becomes the aim.
void KALDCarCamera::FlyTowardsRoadPoint() {
    const auto& line = *KALDWPManager::GetWaypointsList();
    // The list is fetched anew at each step and may have become shorter, so an index past its end
    // starts over.
    if (currentRoadPoint_ >= static_cast<int>(line.size())) currentRoadPoint_ = 0;
    platform::SceneObject* target = CameraTarget.Get();
    platform::SceneObject* point = line[static_cast<std::size_t>(currentRoadPoint_)].Get();
    // The index is left alone here, so the routine tries the same waypoint again at the next step.
    if (!target || !point) return;
    platform::Transform& aim = target->GetTransform();
    const platform::Transform& waypoint = point->GetTransform();
    relativeWaypointPosition_ = waypoint.InverseTransformPoint(aim.Position());
    const float reach = math::Magnitude(relativeWaypointPosition_);
    if (reach > ROAD_POINT_REACH) return;
    const Vec3 towards = aim.InverseTransformPoint(waypoint.Position());
    const float dt = GetWorld().GetTime().deltaTime;
    // While the share is below 1 the distance cancels out: at 10 m and dt = 0.02 s it is 0.2, and
    // 10 * 0.2 * 50 gives 100 m/s, plus a lift of 10. At zero distance the full share avoids a
    // division by zero.
    const float share = reach > 0.f ? math::Clamp01(100.f / reach * dt) : 1.f;
    const Vec3 velocity = towards * share * initialViewSpeed;
    // The velocity is in the target's own frame, so it must be turned to world space before LookAt
    // changes that frame; the other way round it would point elsewhere.
    if (targetBody_) targetBody_->SetVelocity(aim.TransformDirection({velocity.x, velocity.y + initialViewSpeed / 5.f, velocity.z}));
    aim.LookAt(waypoint.Position(), useTargetUpVector ? waypoint.Up() : math::UP);
    currentRoadPoint_ = (currentRoadPoint_ + 1) % static_cast<int>(line.size());
}

void KALDCarCamera::OnFrame() {
    const PlayerAPI* player = PlayerAPI::Instance();
    // Without a player the multiplier keeps its last value.
    if (!player) return;
    float multiplier = 1.f;
    if (player->CarControllerAiInstance && activateDampingSpeed) {
        // The player car's body is the one its input hub measures.
        const platform::Rigidbody* body = player->RigidbodyInstance.Get();
        const float squaredSpeed = body ? math::SqrMagnitude(body->Velocity()) : 0.f;
        // With the defaults, 4 m/s gives (16 - 5) / 20 = 0.55 and a multiplier of 0.595; at 5 m/s
        // it reaches 1.
        multiplier = math::Lerp(dampingSpeedMultiplierMin, dampingSpeedMultiplierMax, (squaredSpeed - dampingMinSpeed) / dampingMaxSpeed);
    }
    currentDampingSpeedMultiplier = multiplier;
}

void KALDCarCamera::OnLateFrame() {
    const platform::SceneObject* target = CameraTarget.Get();
    if (!target || !targetBody_) return;
    const platform::Time& time = GetWorld().GetTime();
    if (time.timeScale == 0.f && !ignoreTimeScale) return;
    // Unscaled time keeps advancing at time scale 0, where the scaled step would be zero and
    // freeze the damping.
    const float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    const Pose aim = DrawnPose(*target, time.physicsAlpha);
    platform::Transform& self = GetTransform();
    // A fixed view takes the drawn pose as it is, with no damping and no external rotation.
    if (distance <= 0.f) {
        self.SetPositionAndRotation(aim.position, aim.rotation);
        return;
    }
    const float m = currentDampingSpeedMultiplier;
    // At 60 frames a second, damping 3 and multiplier 1, the share is 0.05: from 350 to 10 degrees
    // the yaw goes the short way round, by 1 degree to 351.
    const float yaw = math::LerpAngle(self.EulerAngles().y, math::EulerAngles(aim.rotation).y, rotationDamping * dt * m);
    const float y = math::Lerp(self.Position().y, aim.position.y + height, heightDamping * dt * m);
    const Quat follow = math::AngleAxis(yaw + externalRotation.y, math::UP);
    // The offset uses the damped yaw, not the target's own, so the camera swings round behind a
    // turning car with a delay. Its y is then replaced, because the height has its own damping.
    Vec3 position = aim.position - math::Rotate(follow, {0.f, 0.f, distance});
    position.y = y;
    self.SetPosition(position);
    // Must follow SetPosition, since the direction is taken from where the camera now stands.
    self.LookAt(aim.position, math::UP);
    // Added after LookAt, which would otherwise overwrite these angles.
    if (externalRotation.x != 0.f || externalRotation.z != 0.f)
        self.SetLocalEulerAngles(self.LocalEulerAngles() + Vec3(externalRotation.x, 0.f, externalRotation.z));
}
