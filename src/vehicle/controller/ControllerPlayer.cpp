/*
 * Answers each query by asking the input afresh about every connected pad, with ControllerActions
 * translating the action number into axes and buttons. The object holds nothing but a pointer to
 * the input, which it does not own, so copies are cheap but must not outlive that input. A null
 * pointer is a valid state that reads as no pads.
 */
#include "vehicle/controller/ControllerPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "vehicle/controller/ControllerActions.h"

std::vector<ControllerJoystick> ControllerPlayer::Joysticks() const {
    std::vector<ControllerJoystick> joysticks;
    if (!input_) return joysticks;
    for (const platform::ControllerState& pad : input_->Controllers())
        joysticks.push_back({pad.id, pad.name, ControllerJoystick::STANDARD_HARDWARE_NAME});
    return joysticks;
}

int ControllerPlayer::JoystickCount() const {
    return input_ ? static_cast<int>(input_->Controllers().size()) : 0;
}

float ControllerPlayer::GetAxis(int action) const {
    if (!input_) return 0.f;
    const auto axis = ControllerActions::AxisOf(action);
    const auto buttons = ControllerActions::ButtonsOf(action);
    float strongest = 0.f;
    auto offer = [&strongest](float value) {
        // The larger magnitude wins with its sign kept: -0.7 beats 0.4. The comparison is strict,
        // so on a tie the first offer stays.
        if (std::abs(value) > std::abs(strongest)) strongest = value;
    };
    for (const platform::ControllerState& pad : input_->Controllers()) {
        if (axis) offer(input_->GetPadAxis(pad.id, *axis));
        // Steering is handled apart because its buttons carry a direction, which the plain button
        // branch would lose. With both d-pad sides held, left is offered first and the tie keeps
        // -1.
        if (action == ControllerActions::STEERING) {
            if (input_->GetPadButton(pad.id, platform::PadButton::DpadLeft)) offer(-1.f);
            if (input_->GetPadButton(pad.id, platform::PadButton::DpadRight)) offer(1.f);
        } else if (!axis) {
            // A button action has no axis, so any held button offers 1.
            for (platform::PadButton button : buttons)
                if (input_->GetPadButton(pad.id, button)) offer(1.f);
        }
    }
    return strongest;
}

bool ControllerPlayer::GetButton(int action) const {
    if (!input_) return false;
    const auto buttons = ControllerActions::ButtonsOf(action);
    return std::any_of(input_->Controllers().begin(), input_->Controllers().end(), [&](const platform::ControllerState& pad) {
        return std::any_of(buttons.begin(), buttons.end(), [&](platform::PadButton b) { return input_->GetPadButton(pad.id, b); });
    });
}

// The press is judged per pad and button, so it counts even while another pad already holds the
// same action.
bool ControllerPlayer::GetButtonDown(int action) const {
    if (!input_) return false;
    const auto buttons = ControllerActions::ButtonsOf(action);
    return std::any_of(input_->Controllers().begin(), input_->Controllers().end(), [&](const platform::ControllerState& pad) {
        return std::any_of(buttons.begin(), buttons.end(), [&](platform::PadButton b) { return input_->GetPadButtonDown(pad.id, b); });
    });
}

void ControllerPlayer::Vibrate(float strength, float seconds) const {
    // The emptiness test must come before `front()`, which is undefined on an empty list.
    if (!input_ || input_->Controllers().empty()) return;
    input_->Rumble(input_->Controllers().front().id, strength, strength, seconds);
}
