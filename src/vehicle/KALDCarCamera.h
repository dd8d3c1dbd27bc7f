#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Rigidbody;
class SceneObject;
}  // namespace platform

class KALDCameraPosition;
class KALDLevelLoadVariables;

/// The race camera: one per track scene, on the object of the scene's camera. It follows
/// `CameraTarget` with a damped yaw and a damped height, at `height` above and `distance`
/// behind it, and looks at it; with `distance` 0 or less it sits exactly on the target.
/// The targets are the player car's mounts, handed over by `SetCamera`.
///
/// The camera sees a target where it is drawn: on a body that interpolates between
/// physics steps, at the interpolated pose, so the view moves smoothly at any frame rate.
/// The follow skips a frame without a target or target body, and holds still while the
/// game is paused unless `ignoreTimeScale` is set.
///
/// Before the race the opening fly-along can run (`initialView`, shared by every camera):
/// from the camera's first frame, after every physics step, the target's body is steered
/// along the racing line until any key, button or touch is held. The countdown waits for
/// it to end.
class KALDCarCamera : public platform::Component {
public:
    /// After the mounts' late-frame step, and after anything else that moves what it follows.
    static constexpr int EXECUTION_ORDER = 10000;
    /// m from the current racing-line waypoint within which the fly-along steers its target.
    static constexpr float ROAD_POINT_REACH = 15.f;

    // clang-format off
    float height = 1.f;                            ///< m above the target
    float distance = 4.f;                          ///< m behind the target
    platform::Handle<platform::SceneObject> CameraTarget;  ///< the followed object
    float heightDamping = 3.f;                     ///< 1/s, rate of the height follow
    float rotationDamping = 3.f;                   ///< 1/s, rate of the yaw follow
    bool forceFreeCamera = false;                  ///< cleared when a held race is released
    float initialViewSpeed = 50.f;                 ///< m/s of the fly-along; the race settings' value on the first frame
    bool activateDampingSpeed = false;             ///< scale the damping by the player car's speed
    float dampingSpeedMultiplierMin = 0.1f;        ///< multiplier at low speed
    float dampingSpeedMultiplierMax = 1.f;         ///< multiplier at high speed
    float dampingMinSpeed = 5.f;                   ///< m²/s², squared speed where the multiplier starts to rise
    float dampingMaxSpeed = 20.f;                  ///< m²/s², squared-speed width of the rise
    float currentDampingSpeedMultiplier = 0.f;     ///< worked out each frame; 1 without speed scaling
    platform::Vec3 externalRotation{0.f};          ///< degrees: y adds to the follow yaw, x and z to the final local angles
    bool useTargetUpVector = false;                ///< the fly-along aims its target with the waypoint's up
    bool ignoreTimeScale = false;                  ///< keep following, in real time, while the game is paused
    // clang-format on

    // Settings a template may carry for road views, zoom and collision correction; the
    // race camera follows its mounts without them.
    bool roadCamera = false;
    platform::Handle<platform::SceneObject> roadPoints;
    platform::LayerMask ignoreLayers = platform::ALL_LAYERS;
    int zoomFactorMin = 5;
    int zoomFactorMax = 25;
    int zoomingDistance = 100;
    float delayStartTime = 0.f;
    bool isColliding = false;
    bool overrideLookAt = false;
    bool overridePosition = false;
    bool overrideCollisionCorrection = false;
    platform::Vec3 distanceSides{0.f};
    float sidesDamping = 0.f;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    /// Follows `mount` from now on: takes its height, distance, damping and field of view,
    /// the player car's body as the target body, and makes the player's car the followed
    /// car of the standings. The follow starts from the camera's current pose.
    void SetCamera(KALDCameraPosition& mount);

    /// The opening fly-along is on; true when the program starts.
    static bool GetInitialView() { return initialView; }
    static void SetInitialView(bool value) { initialView = value; }

    float GetHeight() const { return height; }
    void SetHeight(float value) { height = value; }
    float GetDistance() const { return distance; }
    void SetDistance(float value) { distance = value; }
    float GetHeightDamping() const { return heightDamping; }
    void SetHeightDamping(float value) { heightDamping = value; }
    float GetRotationDamping() const { return rotationDamping; }
    void SetRotationDamping(float value) { rotationDamping = value; }
    platform::SceneObject* GetTarget() const { return CameraTarget.Get(); }
    /// The body whose presence the follow needs and whose velocity the fly-along drives.
    platform::Rigidbody* TargetBody() const { return targetBody_.Get(); }

    /// The fly-along; started on the first frame while `initialView` is set.
    platform::Routine InitialRaceView();

    static inline bool initialView = true;  ///< the opening fly-along runs; shared by every camera

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void FlyTowardsRoadPoint();

    platform::Handle<platform::Camera> camera_;
    platform::Handle<platform::Rigidbody> targetBody_;
    platform::Handle<KALDLevelLoadVariables> raceSettings_;
    int currentRoadPoint_ = 0;                      ///< racing-line waypoint the fly-along heads for
    platform::Vec3 relativeWaypointPosition_{0.f};  ///< m, the target in that waypoint's frame
};
