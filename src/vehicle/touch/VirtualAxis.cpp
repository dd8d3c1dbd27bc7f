/*
 * Combines counted presses, a key direction and an optional analogue value into one ramped value.
 * Presses and analogue values are only stored when they arrive; `Update` applies them.
 */
#include "vehicle/touch/VirtualAxis.h"

#include <algorithm>
#include <cmath>

namespace {

float MoveToward(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void VirtualAxis::SetRampTimes(float rampUp, float rampDown) {
    rampUp_ = std::max(rampUp, 0.f);
    rampDown_ = std::max(rampDown, 0.f);
}

void VirtualAxis::Press(int direction) {
    ++(direction > 0 ? positive_ : negative_);
}

void VirtualAxis::Release(int direction) {
    int& count = direction > 0 ? positive_ : negative_;
    // Stops at 0, since a negative count would swallow the next press.
    count = std::max(count - 1, 0);
}

int VirtualAxis::PressedDirection() const {
    return (positive_ > 0 ? 1 : 0) - (negative_ > 0 ? 1 : 0);
}

void VirtualAxis::ReleaseAll() {
    positive_ = negative_ = 0;
    analogue_.reset();
    value_ = 0.f;
}

void VirtualAxis::Update(float seconds, int keyDirection) {
    const int target = std::clamp(PressedDirection() + keyDirection, -1, 1);
    // Opposite pushes cancel to 0, so they let the analogue value through as well.
    if (target == 0 && analogue_) {
        value_ = std::clamp(*analogue_, -1.f, 1.f);
        return;
    }
    float remaining = std::max(seconds, 0.f);
    // Falling back to rest comes first, also on the way to the other side.
    if (value_ != 0.f && (target == 0 || (value_ > 0.f) != (target > 0))) {
        // Time left over after reaching rest goes into the ramp up. With ramps of 1 s up and 0.5 s
        // down, going from 0.6 toward -1 for 0.4 s spends 0.3 s falling and ends at -0.1.
        const float needed = std::abs(value_) * rampDown_;
        if (remaining >= needed) {
            value_ = 0.f;
            remaining -= needed;
        } else {
            value_ = MoveToward(value_, 0.f, remaining / rampDown_);
            remaining = 0.f;
        }
    }
    if (target == 0) return;
    if (rampUp_ <= 0.f)
        value_ = static_cast<float>(target);
    else
        value_ = MoveToward(value_, static_cast<float>(target), remaining / rampUp_);
}
