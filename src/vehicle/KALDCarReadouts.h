#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "vehicle/KALDCarHUDSettings.h"

namespace platform {
class Rigidbody;
class SceneObject;
class Text;
class Texture;
}  // namespace platform

class KALDCarControllInput;

/// A readout of the car the standings keeper follows (its current car). Each measures once
/// a frame and, when its object carries a text widget, shows the value there. Without a
/// current car it keeps its value.
class FollowedCarReadout : public platform::Component {
protected:
    void OnCreate() override;
    /// Shows `value` on the object's text widget, if it has one.
    void Show(float value) const;

private:
    platform::Handle<platform::Text> text_;
};

/// The followed car's change of forward speed, in g: a fifth of the change since the
/// last frame at a physics step of 0.02 s.
class LongitudinalGForce : public FollowedCarReadout {
public:
    float TotalGForce() const { return gForce_; }

protected:
    void OnFrame() override;

private:
    float gForce_ = 0.f;
    float lastForwardVelocity_ = 0.f;
};

/// Seconds the followed car has spent below `minSpd` without a break.
class TimeBellowSpeed : public FollowedCarReadout {
public:
    float minSpd = 0.f;  ///< m/s
    float EllapsedTime() const { return elapsed_; }

protected:
    void OnFrame() override;

private:
    float elapsed_ = 0.f;
};

/// Seconds the followed car's wheels have all stayed below `minWheelSpinPercentage` of
/// their peak slips (slip angle and slip ratio shares added). A car without package
/// wheels never slips.
class TimeWheelSpin : public FollowedCarReadout {
public:
    float minWheelSpinPercentage = 0.f;
    float EllapsedTime() const { return elapsed_; }

protected:
    void OnFrame() override;

private:
    float elapsed_ = 0.f;
};

/// Scales the inertia of the rigid body on its object, component by component, while
/// enabled; disabled, the body's inertia follows its colliders again.
class ScaleInertia : public platform::Component {
public:
    platform::Vec3 scale{1.f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Handle<platform::Rigidbody> body_;
};

/// The racing package's gauge layout for one car. On its first frame it fits the layout
/// made for a 1500-pixel-wide screen to the screen: every gauge's anchor is the screen
/// size less its dial size scaled by width / 1500.
class KALDPerCarGUI : public platform::Component {
public:
    static constexpr float LAYOUT_WIDTH = 1500.f;  ///< px the layout was made for

    bool useGlobalCarHUD = true;
    KALDCarHUDSettings carHud;
    /// px of the screen; 0 takes the main camera's.
    platform::IVec2 screenPixels{0, 0};

    /// Fits `carHud` to a screen of `pixels`.
    void FitToScreen(platform::IVec2 pixels);

protected:
    void OnFirstFrame() override;
};

/// Template data for a car's set-up screen; nothing reads it.
class KALDCarSetup : public platform::Component {
public:
    std::vector<std::shared_ptr<platform::Texture>> logos;
    bool individualTireSettings = false;
    int selection = 0;
};

namespace KALD::UI {

/// Turns gauge needles.
class KALDUIUtility {
public:
    enum class Axis { yAxis = 0, xAxis = 1, zAxis = 2 };

    /// Sets the object's local z angle to the share `mainCurrent` / `mainTotal` (clamped
    /// to 0..1) of the way from `stopangle` to `topAngle`, keeping its other angles.
    static void UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle, float topAngle);
    /// The same about `axis`.
    static void UpdateRotation(platform::SceneObject* objectoToRotate, float mainCurrent, float mainTotal, float stopangle, float topAngle,
                               Axis axis);
};

}  // namespace KALD::UI
