#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKit;
class CarKitEffects;
class Rigidbody;
struct WheelRecord;
}  // namespace platform

/// A networked car's state exchange. The owner's copy writes its state as one message of
/// 26 little-endian floats; every other copy reads the newest message, poses its wheels,
/// fills the kit's wheel records (so the tyre marks, dust and sound follow the remote tyres)
/// and, once set up as a remote car, glides each frame toward where the owner's car is
/// predicted to be by now.
///
/// The message, float by float: position x y z; rotation x y z w; the rolling angle (local
/// Euler x, degrees) of wheels 0 and 1; the steer angle (wheel 0's local Euler y, folded to
/// a signed angle); the rolling angles of wheels 2 and 3; wheel 0's contact velocity x y z
/// (m/s); the downforce ratios of wheels 0 and 2; the combined slip of the four wheels; the
/// throttle (0..1); the sender's average ping (s); the body's velocity x y z (m/s, world).
/// Wheels are numbered as the kit numbers them; 0 and 1 steer.
///
/// Main thread only. The frame's smoothing casts one ray into a buffer kept by the component.
class CarSmoothing : public platform::Component {
public:
    static constexpr std::size_t MESSAGE_BYTES = 104;
    /// 1/s: how fast the position and the rotation close on their targets.
    static constexpr float SMOOTHING_POS_DELAY = 6.f;
    static constexpr float SMOOTHING_ROT_DELAY = 5.f;
    /// m: the ground below a remote car is looked for this far down from its predicted place...
    static constexpr float GROUND_RAY_LENGTH = 2.f;
    /// ...starting this far above it, so that a car on the banking finds the surface it rides on
    /// rather than one under it.
    static constexpr float GROUND_RAY_RAISE = 0.5f;
    /// m: a state this far from where the previous one had the car by now is a jump (a car
    /// put back on the track, or an owner whose game stood still): the copy is put there at once
    /// instead of gliding across.
    static constexpr float TELEPORT_DISTANCE = 15.f;
    /// s: a state is run on for at most this long. Without newer ones (an owner whose game
    /// stalls or whose line drops out) the copy waits where that leaves it instead of driving
    /// on by itself.
    static constexpr float MAX_PREDICTION_AGE = 0.5f;

    /// A wheel 0 local Euler y (degrees, 0..360) as a signed steer angle, whichever way the
    /// wheel model is mounted: 50..230 (230 excluded) is turned round by 180, above 230 by 360.
    static float FoldSteerAngle(float eulerY);
    /// Where a remote car aims: the last position plus twice the lag's worth of its last
    /// velocity, the lag being the sender's ping plus the message's age (at most
    /// MAX_PREDICTION_AGE).
    static platform::Vec3 PredictedPosition(const platform::Vec3& pastPosition, const platform::Vec3& velocity, float averagePing,
                                            float messageAge);

    /// The share of the way to its target that a frame of `frameSeconds` moves a remote car:
    /// by SMOOTHING_POS_DELAY a second, all of it from a sixth of a second; the rotation by
    /// SMOOTHING_ROT_DELAY, all of it from a fifth.
    static float PositionBlend(float frameSeconds);
    static float RotationBlend(float frameSeconds);

    /// This car is a remote copy moved by the smoothing (set by the network car's set-up). A
    /// copy that has heard from its owner before then starts exactly where the owner's car is:
    /// until the set-up it was a body of its own that may have rolled or fallen anywhere.
    bool ShouldHandlePosition() const { return _shouldHandlePosition; }
    void SetShouldHandlePosition(bool value);

    /// The car's state now, as the message above.
    std::vector<std::uint8_t> GetMessage() const;
    /// Takes a received message. A message that is not exactly MESSAGE_BYTES long, holds a
    /// float that is not finite or a rotation of no length is dropped whole: false. One that
    /// jumps (TELEPORT_DISTANCE) puts the copy at its new place and rotation on the next frame.
    bool ParseMessage(std::span<const std::uint8_t> message);

    /// Wheel `index`'s local Euler angle x, keeping its y and z; or x and y, keeping z.
    void SetWheelLocalEuler(int index, float x);
    void SetWheelLocalEuler(int index, float x, float y);
    /// Fills wheel `index`'s kit record of a car whose kit is switched off: the motion the
    /// message gave, the ground under the wheel and the slip angle of that motion against
    /// the wheel's heading.
    void UpdateNetworkedWheelData(int index, const platform::Vec3& velocity, float downforce, float slip);

    /// The owner has left: the car stops where it is instead of being predicted onward.
    void StopPrediction();

    const platform::Vec3& PastPosition() const { return _pastPosition; }
    const platform::Quat& PastRotation() const { return _pastRotation; }
    const platform::Vec3& CurrentVelocity() const { return _currentVelocity; }
    float AveragePing() const { return _averagePing; }
    double UpdateTime() const { return _updateTime; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    /// Moves the car one frame toward its predicted place and rotation.
    void Smooth(float frameSeconds);
    /// Layers the ground ray meets: the kit's ground, never another networked car.
    platform::LayerMask GroundLayers() const;

    bool _shouldHandlePosition = false;
    platform::Handle<platform::Rigidbody> _rigidBody;
    platform::Handle<platform::CarKit> _vehicleController;
    platform::Handle<platform::CarKitEffects> _vehicleTireEffects;
    double _updateTime = 0.0;   ///< s of game time when the last message arrived
    bool _hasState = false;     ///< a message has arrived
    bool _snapPending = false;  ///< the next frame puts the car on its target instead of gliding
    float _averagePing = 0.f;   ///< s
    platform::Vec3 _pastPosition{0.f};
    platform::Vec3 _currentVelocity{0.f};  ///< m/s
    platform::Quat _pastRotation{1.f, 0.f, 0.f, 0.f};
    std::array<platform::RaycastHit, 1> _hitResults{};
};
