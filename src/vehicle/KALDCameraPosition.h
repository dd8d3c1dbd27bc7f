#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

/// One camera view of a car: a child object of the car that the race camera follows.
///
/// A mount with a `distance` is a chase view: after each frame's updates it sits straight
/// above the car's root point at its own height, whatever the car's pitch and roll, and
/// the camera trails it. A mount with `distance` 0 keeps its pose on the car and the
/// camera sits exactly on it. Mounts update before the camera in every frame.
class KALDCameraPosition : public platform::Component {
public:
    /// Mounts run their late-frame step before the race camera runs its own.
    static constexpr int EXECUTION_ORDER = 9000;

    float height = 0.f;           ///< m the camera stays above the mount
    float distance = 0.f;         ///< m the camera stays behind the mount; 0 or less puts it on the mount
    float heightDamping = 0.f;    ///< 1/s, rate of the camera's height follow
    float rotationDamping = 0.f;  ///< 1/s, rate of the camera's yaw follow
    int fieldOfView = 50;         ///< degrees, vertical, given to the camera

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    platform::Transform* root_ = nullptr;  ///< the car's root, cached on the first frame
    platform::Handle<platform::SceneObject> rootObject_;
    float localHeight_ = 0.f;  ///< m, the mount's local y, cached on the first frame
};
