#pragma once

#include <string_view>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class CarKit;
class MeshRenderer;
}  // namespace platform

/// Poses the driver figure after the car's steering: each frame it plays the figure's
/// state "Right" when the front wheels point straight or right, "Left" otherwise, on
/// every layer, at the share of full lock the wheels are turned (steer angle / maximum,
/// 0..1). Its animator's playback speed is set to 0 at creation, so the pose follows
/// the wheel and never runs on by itself.
///
/// The three references are wired by the car's template; creation throws naming the
/// first one missing, and a figure that failed so stays as it is. The player facade hides `PilotHelmetMeshRenderer` while the
/// camera sits inside the car. Main thread only.
class PilotAnimator : public platform::Component {
public:
    static constexpr std::string_view LEFT_ANIMATION_KEY = "Left";
    static constexpr std::string_view RIGHT_ANIMATION_KEY = "Right";

    platform::Handle<platform::Animator> AnimatorInstance;             ///< the figure's animator
    platform::Handle<platform::MeshRenderer> PilotHelmetMeshRenderer;  ///< the helmet's renderer
    platform::Handle<platform::CarKit> CarController;                  ///< the car's kit controller

    /// The state and normalised time that a steer angle of `steerAngle` degrees out of
    /// `maxSteerAngle` asks for: "Right" (true) at or right of centre, else "Left".
    /// A maximum of 0, or an angle that is not a number, reads as straight ahead.
    static bool IsRight(float steerAngle, float maxSteerAngle);
    static float SteerShare(float steerAngle, float maxSteerAngle);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    int _leftSteeringHash = 0;
    int _rightSteeringHash = 0;
    bool ready_ = false;  ///< creation found every reference
};
