/*
 * Owns the axes by name and moves them all at the end of each frame, passing each the direction
 * its keys ask for. Touch widgets reach an axis through `Axis`, which creates it if needed, while
 * `GetAxis` only looks it up, so reading an unknown name adds nothing.
 */
#include "vehicle/touch/VirtualInput.h"

#include "platform/scene/World.h"
#include "platform/widgets/CanvasInput.h"

VirtualInput::VirtualInput(platform::World& world) : world_(world) {
    // The widgets deliver the frame's pointers at its end; the axes move after them.
    world_.GetService<platform::CanvasInput>();
    frameEndedId_ = world_.frameEnded.Add([this] { Update(world_.GetTime().deltaTime); });
}

VirtualInput::~VirtualInput() {
    // The callback holds `this`, so it must go before the service does; the world has to outlive
    // it.
    world_.frameEnded.Remove(frameEndedId_);
}

VirtualAxis& VirtualInput::Axis(std::string_view name) {
    auto it = axes_.find(name);
    // Each axis has its own allocation, so references handed out stay valid as others are added.
    if (it == axes_.end()) it = axes_.emplace(std::string(name), std::make_unique<VirtualAxis>(std::string(name))).first;
    return *it->second;
}

const VirtualAxis* VirtualInput::FindAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it != axes_.end() ? it->second.get() : nullptr;
}

float VirtualInput::GetAxis(std::string_view name) const {
    const VirtualAxis* axis = FindAxis(name);
    return axis ? axis->Value() : 0.f;
}

platform::Input* VirtualInput::GetInput() const {
    return input_ ? input_ : platform::Input::Current();
}

bool VirtualInput::GetKey(platform::Key key) const {
    const platform::Input* input = GetInput();
    return input && input->GetKey(key);
}

bool VirtualInput::GetKeyDown(platform::Key key) const {
    const platform::Input* input = GetInput();
    return input && input->GetKeyDown(key);
}

int VirtualInput::KeyDirection(std::string_view axis) const {
    using platform::Key;
    // Opposite keys held together cancel to 0.
    if (axis == HORIZONTAL) return (GetKey(Key::Right) ? 1 : 0) - (GetKey(Key::Left) ? 1 : 0);
    if (axis == VERTICAL) return (GetKey(Key::Up) ? 1 : 0) - (GetKey(Key::Down) ? 1 : 0);
    if (axis == JUMP) return GetKey(Key::Space) ? 1 : 0;
    return 0;
}

void VirtualInput::Update(float seconds) {
    // The keyboard's axes exist from the start, so keys work before any rig is built.
    Axis(HORIZONTAL);
    Axis(VERTICAL);
    Axis(JUMP);
    // Axes without keys get direction 0 and still move by their touch presses or analogue value.
    for (auto& [name, axis] : axes_) axis->Update(seconds, KeyDirection(name));
}
