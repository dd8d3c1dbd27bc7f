/*
 * Keeps the state behind Input: the On handlers change it as events arrive, the Inject methods
 * forward to those handlers, and the getters only read it. Held keys, touches, and controller
 * buttons and axes last from frame to frame, while presses, releases, typed text and scroll gather
 * until BeginFrame clears them. BeginFrame must therefore run before the frame's events, or it
 * would wipe them before they are read. The left mouse button also drives finger 0 in the touch
 * list, so one click shows up both as a key and as a touch.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputImpl.h"

namespace platform {

namespace {

// Not owned: the destructor clears it if it still points to the dying object.
Input* currentInput = nullptr;

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

bool IsMouseButton(Key key) {
    return key == Key::MouseLeft || key == Key::MouseRight || key == Key::MouseMiddle;
}

bool IsTrigger(PadAxis axis) {
    return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
}

int Index(Key key) {
    return static_cast<int>(key);
}

// None has index 0 and would pass the range check alone, so it is ruled out by name.
bool IsValid(Key key) {
    return key != Key::None && Index(key) < KEY_COUNT;
}

}  // namespace

// ---- state changes ----

void Input::Impl::BeginFrame() {
    // Finished touches go before pending ends are applied, so a touch that ends below stays
    // visible for this whole frame. A tap within frame 1 reads Began in frame 1, Ended in frame 2
    // and is gone in frame 3.
    std::erase_if(touches, [](const Touch& touch) { return IsOver(touch.phase); });
    for (Touch& touch : touches) {
        auto pending = pendingEnds.find(touch.fingerId);
        touch.phase = pending != pendingEnds.end() ? pending->second : TouchPhase::Stationary;
        touch.deltaPosition = Vec2{0.f};
    }
    pendingEnds.clear();
    down.reset();
    up.reset();
    for (auto& [id, pressed] : padPressed) pressed.reset();
    anyDown = false;
    text.clear();
    scroll = 0.f;
}

void Input::Impl::OnTouch(int fingerId, TouchPhase phase, Vec2 position) {
    Touch* touch = FindTouch(fingerId);
    if (phase == TouchPhase::Began) {
        // A Began for a finger still listed restarts it in place, so its id stays unique. An end
        // left pending by the earlier touch is forgotten, or it would finish the new one next
        // frame.
        pendingEnds.erase(fingerId);
        const Touch began{fingerId, position, Vec2{0.f}, TouchPhase::Began};
        if (touch)
            *touch = began;
        else
            touches.push_back(began);
        anyDown = true;
        return;
    }
    // A pending end counts as over, although the phase still reads Began.
    if (!touch || IsOver(touch->phase) || pendingEnds.contains(fingerId)) return;
    const Vec2 step = position - touch->position;
    // Moves within a frame add up: steps of 3 and 4 pixels give a delta of 7. The step of an
    // ending event counts too.
    touch->deltaPosition += step;
    touch->position = position;
    if (IsOver(phase)) {
        // A touch that began this frame keeps Began until the next, so that a
        // tap shorter than a frame is still seen going down.
        if (touch->phase == TouchPhase::Began)
            pendingEnds[fingerId] = phase;
        else
            touch->phase = phase;
    } else if (phase == TouchPhase::Moved && step != Vec2{0.f} && touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
}

void Input::Impl::OnKey(Key key, bool isDown) {
    // Repeated downs and doubled releases stop here, so down and up record only real changes. A
    // press and release within one frame set both.
    if (!IsValid(key) || held[Index(key)] == isDown) return;
    held[Index(key)] = isDown;
    if (isDown) {
        down.set(Index(key));
        anyDown = true;
    } else {
        up.set(Index(key));
    }
}

void Input::Impl::OnMouseMove(Vec2 position) {
    mouse = position;
    if (held[Index(Key::MouseLeft)]) OnTouch(0, TouchPhase::Moved, position);
}

void Input::Impl::OnMouseButton(Key button, bool isDown) {
    // Compared before OnKey, which updates held: afterwards the two would be equal, and finger 0
    // would neither begin nor end.
    if (held[Index(button)] == isDown) return;
    OnKey(button, isDown);
    if (button == Key::MouseLeft) OnTouch(0, isDown ? TouchPhase::Began : TouchPhase::Ended, mouse);
}

void Input::Impl::OnText(const std::string& utf8) {
    text += utf8;
}

void Input::Impl::OnScroll(float amount) {
    scroll += amount;
}

void Input::Impl::OnAcceleration(Vec3 g) {
    acceleration = g;
    hasAccelerometer = true;
}

void Input::Impl::OnController(int id, const std::string& name, bool connected) {
    // True when nothing changes: a known id connects again or an unknown one is removed. The
    // listener is not called then.
    if ((FindController(id) != nullptr) == connected) return;
    if (connected) {
        ControllerState state;
        state.id = id;
        state.name = name;
        controllers.push_back(std::move(state));
        padPressed[id].reset();
    } else {
        std::erase_if(controllers, [id](const ControllerState& c) { return c.id == id; });
        padPressed.erase(id);
    }
    // The list is already up to date, so the listener can find a new controller and no longer
    // finds a removed one.
    if (auto listener = controllerListener)  // a copy: the listener may replace itself
        listener(id, connected);
}

void Input::Impl::OnPadButton(int id, PadButton button, bool isDown) {
    ControllerState* controller = FindController(id);
    const int index = static_cast<int>(button);
    if (!controller || index >= PAD_BUTTON_COUNT || controller->buttons[index] == isDown) return;
    controller->buttons[index] = isDown;
    if (isDown) {
        padPressed[id].set(index);
        anyDown = true;
    }
}

void Input::Impl::OnPadAxis(int id, PadAxis axis, float value) {
    ControllerState* controller = FindController(id);
    // NaN is turned away before clamp, whose comparisons would not catch it.
    if (!controller || axis >= PadAxis::Count || std::isnan(value)) return;
    value = std::clamp(value, IsTrigger(axis) ? 0.f : -1.f, 1.f);
    // Holds the old value until the comparison is done. Going from 0.4 to 0.6 is a press; from 0.6
    // to -0.6 is not, as no value below the threshold came between.
    float& current = controller->axes[static_cast<int>(axis)];
    // Crossing the threshold is what counts, so a stick held over it does not
    // press again every frame.
    if (std::abs(current) < AXIS_PRESS_THRESHOLD && std::abs(value) >= AXIS_PRESS_THRESHOLD) anyDown = true;
    current = value;
}

// Keys and touches go through the ordinary handlers, so readers see these releases like any
// others.
void Input::Impl::ReleaseAll() {
    for (int i = 0; i < KEY_COUNT; ++i)
        if (held[i]) IsMouseButton(Key(i)) ? OnMouseButton(Key(i), false) : OnKey(Key(i), false);
    // If the mouse held finger 0, its touch has already ended above or has its end pending, and
    // OnTouch ignores this Cancelled.
    for (const Touch& touch : std::vector<Touch>(touches)) OnTouch(touch.fingerId, TouchPhase::Cancelled, touch.position);
    sdlFingers.clear();
    // Reset directly, as pads have no per-frame set of releases. A stick still pushed past the
    // threshold counts as a new press at its next event.
    for (ControllerState& controller : controllers) {
        controller.buttons.fill(false);
        controller.axes.fill(0.f);
    }
}

// ---- lookups ----

Touch* Input::Impl::FindTouch(int fingerId) {
    // The pointer leads into the vector and holds only until touches are added or removed.
    auto it = std::find_if(touches.begin(), touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it != touches.end() ? &*it : nullptr;
}

ControllerState* Input::Impl::FindController(int id) {
    auto it = std::find_if(controllers.begin(), controllers.end(), [id](const ControllerState& c) { return c.id == id; });
    return it != controllers.end() ? &*it : nullptr;
}

int Input::Impl::FreeFingerId() const {
    // With ids 0 and 2 in use this gives 1. An ended touch keeps its id taken until BeginFrame
    // drops it.
    for (int id = 0;; ++id)
        if (std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; })) return id;
}

// ---- public face ----

Input::Input() : impl_(std::make_unique<Impl>()) {}

Input::~Input() {
    if (currentInput == this) currentInput = nullptr;
}

Input* Input::Current() {
    return currentInput;
}
void Input::SetCurrent(Input* input) {
    currentInput = input;
}

void Input::BeginFrame() {
    impl_->BeginFrame();
}

// This is the live list, not a snapshot: later events and BeginFrame change it.
const std::vector<Touch>& Input::Touches() const {
    return impl_->touches;
}
int Input::TouchCount() const {
    return static_cast<int>(impl_->touches.size());
}
const Touch* Input::FindTouch(int fingerId) const {
    return impl_->FindTouch(fingerId);
}
bool Input::GetKey(Key key) const {
    return IsValid(key) && impl_->held[Index(key)];
}
bool Input::GetKeyDown(Key key) const {
    return IsValid(key) && impl_->down[Index(key)];
}
bool Input::GetKeyUp(Key key) const {
    return IsValid(key) && impl_->up[Index(key)];
}
bool Input::AnyKeyDown() const {
    return impl_->anyDown;
}
const std::string& Input::TextInput() const {
    return impl_->text;
}
Vec2 Input::MousePosition() const {
    return impl_->mouse;
}
float Input::MouseScroll() const {
    return impl_->scroll;
}
Vec3 Input::Acceleration() const {
    return impl_->acceleration;
}
bool Input::HasAccelerometer() const {
    return impl_->hasAccelerometer;
}
const std::vector<ControllerState>& Input::Controllers() const {
    return impl_->controllers;
}
const ControllerState* Input::FindController(int controllerId) const {
    return impl_->FindController(controllerId);
}

bool Input::GetPadButton(int controllerId, PadButton button) const {
    const ControllerState* controller = impl_->FindController(controllerId);
    return controller && button < PadButton::Count && controller->buttons[static_cast<int>(button)];
}

bool Input::GetPadButtonDown(int controllerId, PadButton button) const {
    // Uses find because operator[] would add an entry for an unknown id. A removed controller has
    // no entry, so it reads as not pressed.
    auto it = impl_->padPressed.find(controllerId);
    return it != impl_->padPressed.end() && button < PadButton::Count && it->second[static_cast<int>(button)];
}

float Input::GetPadAxis(int controllerId, PadAxis axis) const {
    const ControllerState* controller = impl_->FindController(controllerId);
    // An unknown controller reads 0, the same as a stick at rest.
    return controller && axis < PadAxis::Count ? controller->axes[static_cast<int>(axis)] : 0.f;
}

void Input::SetControllerListener(std::function<void(int, bool)> listener) {
    // Replaces the previous listener; an empty function turns the calls off.
    impl_->controllerListener = std::move(listener);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
    impl_->OnTouch(fingerId, phase, position);
}

void Input::InjectKey(Key key, bool down) {
    // OnKey alone would set the left button's key without moving finger 0, so mouse buttons take
    // their own route.
    if (IsMouseButton(key))
        impl_->OnMouseButton(key, down);
    else
        impl_->OnKey(key, down);
}

void Input::InjectText(const std::string& utf8) {
    impl_->OnText(utf8);
}

void Input::InjectMouse(Vec2 position, bool leftDown) {
    // The position goes first, so that a press or release takes place at the new point and not the
    // previous one.
    impl_->OnMouseMove(position);
    impl_->OnMouseButton(Key::MouseLeft, leftDown);
}

void Input::InjectScroll(float amount) {
    impl_->OnScroll(amount);
}
void Input::InjectAcceleration(Vec3 g) {
    impl_->OnAcceleration(g);
}
void Input::InjectControllerConnected(int id, const std::string& name, bool connected) {
    impl_->OnController(id, name, connected);
}
void Input::InjectPadButton(int id, PadButton button, bool down) {
    impl_->OnPadButton(id, button, down);
}
void Input::InjectPadAxis(int id, PadAxis axis, float value) {
    impl_->OnPadAxis(id, axis, value);
}
void Input::ReleaseAll() {
    impl_->ReleaseAll();
}
bool Input::TextInputActive() const {
    return impl_->textActive;
}

}  // namespace platform
