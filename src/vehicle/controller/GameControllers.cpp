/*
 * Binds to one input at a time and turns its controller changes into events. Binding is lazy: the
 * constructor, IsReady and GetPlayer each try the current input while none is held. Attach moves
 * the listener and takes stock of the pads present, and OnChange then keeps that list in step
 * before raising an event.
 */
#include "vehicle/controller/GameControllers.h"

#include <algorithm>

#include "platform/input/Input.h"

GameControllers::GameControllers(platform::World& world) {
    (void)world;
    Attached();
}

GameControllers::~GameControllers() {
    // An input that went before us is no longer current, and must not be touched.
    if (input_ && input_ == platform::Input::Current()) input_->SetControllerListener({});
}

void GameControllers::SetInput(platform::Input* input) {
    Attach(input ? input : platform::Input::Current());
}

bool GameControllers::IsReady() {
    return Attached() != nullptr;
}

ControllerPlayer GameControllers::GetPlayer(int index) {
    // Any other index gets a player without an input, which reads 0 or false.
    return ControllerPlayer(index == 0 ? Attached() : nullptr);
}

platform::Input* GameControllers::Attached() {
    if (!input_) Attach(platform::Input::Current());
    return input_;
}

void GameControllers::Attach(platform::Input* input) {
    // Attaching the same input again keeps the listener and the known pads.
    if (input == input_) return;
    if (input_ && input_ == platform::Input::Current()) input_->SetControllerListener({});
    input_ = input;
    known_.clear();
    if (!input_) return;
    // Filled without raising events, so pads already present can be named when they leave.
    known_ = ControllerPlayer(input_).Joysticks();
    // The listener holds only a weak reference; once this object is destroyed the lock fails and
    // the call does nothing.
    input_->SetControllerListener([self = std::weak_ptr<GameControllers*>(self_)](int id, bool connected) {
        if (auto alive = self.lock()) (*alive)->OnChange(id, connected);
    });
}

void GameControllers::OnChange(int id, bool connected) {
    auto it = std::find_if(known_.begin(), known_.end(), [id](const ControllerJoystick& pad) { return pad.id == id; });
    if (connected) {
        const platform::ControllerState* pad = input_->FindController(id);
        ControllerJoystick joystick{id, pad ? pad->name : std::string(), ControllerJoystick::STANDARD_HARDWARE_NAME};
        // A repeated connect for a known id replaces its entry instead of adding a second, yet
        // still raises the event.
        if (it != known_.end())
            *it = joystick;
        else
            known_.push_back(joystick);
        controllerConnected.Raise(joystick);
        return;
    }
    // An id that was not known is still reported, with an empty name.
    ControllerJoystick gone{id, {}, ControllerJoystick::STANDARD_HARDWARE_NAME};
    if (it != known_.end()) {
        // Copied before the erase, which invalidates `it`.
        gone = *it;
        known_.erase(it);
    }
    controllerDisconnected.Raise(gone);
}
