/*
 * Registers itself with the device while enabled and copies its transform's pose each late frame,
 * deriving a velocity from the movement.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

AudioListener::~AudioListener() {
    if (device_) device_->SetListener(this, false);
}

void AudioListener::OnEnable() {
    device_ = &GetWorld().GetService<AudioDevice>();
    // The pose is refreshed before registering, so the device does not pick up a stale one.
    FollowTransform(true);
    device_->SetListener(this, true);
}

void AudioListener::OnDisable() {
    if (device_) device_->SetListener(this, false);
}

void AudioListener::OnLateFrame() {
    FollowTransform(false);
}

void AudioListener::OnApplicationPause(bool paused) {
    GetWorld().GetService<AudioDevice>().SetPaused(paused);
}

void AudioListener::FollowTransform(bool resetVelocity) {
    const Vec3 position = GetTransform().Position();
    const float deltaTime = GetWorld().GetTime().deltaTime;
    // A delta of 0 keeps the last velocity and avoids dividing by zero; 0.5 m in 0.02 s gives 25
    // m/s.
    if (resetVelocity)
        velocity_ = Vec3(0.f);
    else if (deltaTime > 0.f)
        velocity_ = (position - position_) / deltaTime;
    position_ = position;
    rotation_ = GetTransform().Rotation();
}

}  // namespace platform
