/*
 * Turns one finger's movement around the wheel's centre into a steering angle and publishes it as
 * an analogue axis value. `Grab` only records where the finger is, `Drag` adds the change since
 * the last event, and `OnFrame` brings the wheel back once it is let go. Each of these changes of
 * angle goes through `Publish`, which sets the axis and moves the marker together.
 */
#include "vehicle/touch/TouchWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "vehicle/touch/VirtualInput.h"

namespace {

// A finger this close to the centre (as a share of the wheel's radius) turns nothing: its angle jumps about.
constexpr float DEAD_CENTRE = 0.15f;

// Takes the short way round where the angle jumps at straight down: from 175 to -175 the
// difference is -350, which becomes +10.
float Wrap180(float degrees) {
    return std::remainder(degrees, 360.f);
}

}  // namespace

void TouchWheel::SetAxisName(std::string name) {
    ReleaseAll();
    axisName_ = std::move(name);
}

void TouchWheel::SetMaxTurnAngle(float degrees) {
    // At least 1 degree, since `Value` divides by it.
    maxTurnAngle_ = std::max(degrees, 1.f);
    angle_ = std::clamp(angle_, -maxTurnAngle_, maxTurnAngle_);
}

float TouchWheel::Value() const {
    return std::clamp(angle_ / maxTurnAngle_, -1.f, 1.f);
}

void TouchWheel::SetMarker(platform::SceneObject* marker) {
    marker_ = marker;
    Publish();
}

void TouchWheel::SetColors(platform::Color normal, platform::Color pressed) {
    normal_ = normal;
    pressed_ = pressed;
    ShowState();
}

bool TouchWheel::FingerAngle(platform::Vec2 canvasPoint, float& degrees) const {
    const platform::RectTransform* rect = platform::RectOf(Owner());
    if (!rect) return false;
    const platform::CanvasRect area = rect->Rect();
    const platform::Vec2 offset = canvasPoint - area.Center();
    const float radius = 0.5f * std::min(area.Size().x, area.Size().y);
    if (glm::length(offset) <= DEAD_CENTRE * radius) return false;
    // The arguments are x then y, so straight up is 0 and a point to the right is +90.
    degrees = glm::degrees(std::atan2(offset.x, offset.y));
    return true;
}

void TouchWheel::Grab(int finger, platform::Vec2 canvasPoint) {
    if (IsHeld()) return;
    finger_ = finger;
    hasFingerAngle_ = FingerAngle(canvasPoint, lastFingerAngle_);
    ShowState();
}

void TouchWheel::Drag(int finger, platform::Vec2 canvasPoint) {
    if (finger != finger_) return;
    float now = 0.f;
    if (!FingerAngle(canvasPoint, now)) {
        // Forgetting the angle makes the next drag outside the centre a fresh start, so crossing
        // the middle does not spin the wheel.
        hasFingerAngle_ = false;
        return;
    }
    // Only the wheel's angle is clamped, while the finger's is still followed. After overshooting
    // the 200 degree stop, turning back by 10 gives 190 at once.
    if (hasFingerAngle_) angle_ = std::clamp(angle_ + Wrap180(now - lastFingerAngle_), -maxTurnAngle_, maxTurnAngle_);
    lastFingerAngle_ = now;
    hasFingerAngle_ = true;
    Publish();
}

void TouchWheel::Release(int finger) {
    if (finger != finger_) return;
    finger_ = -1;
    hasFingerAngle_ = false;
    ShowState();
}

void TouchWheel::ReleaseAll() {
    if (IsHeld()) Release(finger_);
}

void TouchWheel::OnCreate() {
    Publish();
    ShowState();
}

void TouchWheel::OnDisable() {
    ReleaseAll();
    angle_ = 0.f;
    Publish();
    // Must follow `Publish`, which has just set the value to 0; a value left there would override
    // the axis's ramp down to rest.
    if (!axisName_.empty()) GetWorld().GetService<VirtualInput>().Axis(axisName_).ClearAnalogue();
}

void TouchWheel::OnFrame() {
    if (!IsHeld() && angle_ != 0.f) {
        const float step = returnSpeed_ * GetWorld().GetTime().deltaTime;
        angle_ = angle_ > 0.f ? std::max(angle_ - step, 0.f) : std::min(angle_ + step, 0.f);
        Publish();
    }
}

void TouchWheel::Publish() {
    if (!axisName_.empty()) GetWorld().GetService<VirtualInput>().Axis(axisName_).SetAnalogue(Value());
    platform::SceneObject* marker = marker_.Get();
    platform::RectTransform* markerRect = marker ? platform::RectOf(*marker) : nullptr;
    const platform::RectTransform* rect = platform::RectOf(Owner());
    if (!markerRect || !rect) return;
    // The marker rides the rim, its centre inset by its own half size.
    const float radius = 0.5f * (std::min(rect->Size().x, rect->Size().y) - std::max(markerRect->Size().x, markerRect->Size().y));
    const float radians = glm::radians(angle_);
    markerRect->SetAnchors(platform::Vec2(0.5f), platform::Vec2(0.5f));
    markerRect->SetAnchoredPosition(radius * platform::Vec2(std::sin(radians), std::cos(radians)));
}

void TouchWheel::ShowState() {
    if (platform::Image* image = Owner().GetComponent<platform::Image>()) image->SetColor(IsHeld() ? pressed_ : normal_);
}
