#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

/// An on-screen steering wheel that a finger turns around its centre.
///
/// The angle follows the finger's turn about the wheel's centre, clockwise
/// positive (steering right), up to `MaxTurnAngle` either way; the axis reads
/// angle / `MaxTurnAngle`. Let go, the wheel returns to the centre at
/// `ReturnSpeed`. A marker child (`SetMarker`) rides round the rim to show the
/// angle, and the rim takes the pressed colour while held. Hidden, it lets go
/// and snaps straight.
class TouchWheel : public platform::Component {
public:
    static constexpr float DEFAULT_MAX_TURN_ANGLE = 200.f;  ///< degrees
    static constexpr float DEFAULT_RETURN_SPEED = 540.f;    ///< degrees per second

    const std::string& AxisName() const { return axisName_; }
    void SetAxisName(std::string name);
    /// Degrees of wheel turn that give full steering.
    float MaxTurnAngle() const { return maxTurnAngle_; }
    void SetMaxTurnAngle(float degrees);
    float ReturnSpeed() const { return returnSpeed_; }
    void SetReturnSpeed(float degreesPerSecond) { returnSpeed_ = degreesPerSecond; }
    /// Degrees turned now, clockwise positive.
    float Angle() const { return angle_; }
    float Value() const;

    void SetMarker(platform::SceneObject* marker);
    void SetColors(platform::Color normal, platform::Color pressed);

    bool IsHeld() const { return finger_ >= 0; }
    /// A finger takes hold at a canvas point; a second finger is ignored while one holds.
    void Grab(int finger, platform::Vec2 canvasPoint);
    void Drag(int finger, platform::Vec2 canvasPoint);
    void Release(int finger);
    void ReleaseAll();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    /// Degrees clockwise from straight up of a point about the centre; false at the centre.
    bool FingerAngle(platform::Vec2 canvasPoint, float& degrees) const;
    void Publish();
    void ShowState();

    std::string axisName_ = "Horizontal";
    float maxTurnAngle_ = DEFAULT_MAX_TURN_ANGLE;
    float returnSpeed_ = DEFAULT_RETURN_SPEED;
    float angle_ = 0.f;
    int finger_ = -1;
    float lastFingerAngle_ = 0.f;
    bool hasFingerAngle_ = false;
    platform::Handle<platform::SceneObject> marker_;
    platform::Color normal_{0.11f, 0.13f, 0.16f, 0.72f};
    platform::Color pressed_{1.f, 0.84f, 0.31f, 0.95f};
};
