#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioDevice;

/// The ears of the world, usually on the camera. The most recently enabled
/// listener hears; with none, the ears sit at the origin facing +z.
/// While the application is in the background, all sound pauses.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    Vec3 Position() const { return position_; }
    Quat Rotation() const { return rotation_; }
    /// m/s in world space, from the change of position over the last frame.
    Vec3 Velocity() const { return velocity_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioDevice;
    void FollowTransform(bool resetVelocity);

    AudioDevice* device_ = nullptr;
    Vec3 position_{0.f};
    Quat rotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 velocity_{0.f};
};

}  // namespace platform
