/*
 * Turns the first finger down and the last finger up into one press and one release on an axis
 * looked up by name, and repaints the button after every change of the count.
 */
#include "vehicle/touch/TouchButton.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "vehicle/touch/VirtualInput.h"

void TouchButton::SetAxis(std::string axisName, int direction) {
    // Lets go under the old name and direction first; otherwise the old axis would keep a press
    // that no later release reaches. A `direction` of 0 counts as +1.
    ReleaseAll();
    axisName_ = std::move(axisName);
    direction_ = direction >= 0 ? 1 : -1;
}

void TouchButton::SetColors(platform::Color normal, platform::Color pressed) {
    normal_ = normal;
    pressed_ = pressed;
    ShowState();
}

VirtualAxis* TouchButton::TargetAxis() const {
    return axisName_.empty() ? nullptr : &GetWorld().GetService<VirtualInput>().Axis(axisName_);
}

void TouchButton::Press() {
    if (fingers_++ == 0)
        if (VirtualAxis* axis = TargetAxis()) axis->Press(direction_);
    ShowState();
}

void TouchButton::Release() {
    // The rig may still release a finger after `ReleaseAll` has brought the count to 0; ignoring
    // it keeps the count from going negative.
    if (fingers_ == 0) return;
    if (--fingers_ == 0)
        if (VirtualAxis* axis = TargetAxis()) axis->Release(direction_);
    ShowState();
}

void TouchButton::ReleaseAll() {
    while (fingers_ > 0) Release();
}

void TouchButton::OnCreate() {
    ShowState();
}

void TouchButton::OnDisable() {
    ReleaseAll();
}

void TouchButton::ShowState() const {
    platform::Image* image = Owner().GetComponent<platform::Image>();
    if (image) image->SetColor(IsHeld() ? pressed_ : normal_);
    // Icons and captions turn dark on the bright pressed colour, to keep their contrast.
    const platform::Color ink = IsHeld() ? platform::Color{0.08f, 0.09f, 0.11f, 1.f} : platform::Color{};
    for (platform::Graphic* graphic : Owner().GetComponentsInChildren<platform::Graphic>(true))
        if (graphic != image) graphic->SetTint(ink);
}
