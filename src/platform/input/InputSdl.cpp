// The SDL side of Input: turns SDL events into the shared handlers and owns
// the controllers and sensors that SDL opened for us.

#include <SDL.h>

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/input/InputImpl.h"

namespace platform {

namespace {

constexpr float STICK_RANGE = 32767.f;

// Strengths and lengths from game code may be anything; NaN reads as zero.
float Unit(float value) {
    // An infinite strength comes out as 1.
    return value > 0.f ? std::min(value, 1.f) : 0.f;
}

// Flips y to count from the bottom edge: in a window 720 high, an SDL y of 100 becomes 620.
Vec2 FromTopLeft(float x, float y, IVec2 windowSize) {
    return {x, static_cast<float>(windowSize.y) - y};
}

Key MouseKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Key::MouseLeft;
        case SDL_BUTTON_RIGHT:
            return Key::MouseRight;
        case SDL_BUTTON_MIDDLE:
            return Key::MouseMiddle;
        default:
            return Key::None;
    }
}

// Sint16 reaches one step further down than up, so -32768 / 32767 is about -1.00003 and is clamped
// to -1. On a vertical axis that raw value then comes out as +1, fully up.
float AxisValue(Uint8 axis, Sint16 raw) {
    const float value = std::max(static_cast<float>(raw) / STICK_RANGE, -1.f);
    // SDL's sticks grow downward; ours grow upward.
    const bool vertical = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
    return vertical ? -value : value;
}

}  // namespace

// Device handles that live as long as Impl. The event and open functions use impl.sdl unchecked,
// so ProcessSdlEvent and OpenDevices create it first.
struct Input::Impl::Sdl {
    Uint32 subsystems = 0;  ///< the ones we initialised and so must quit
    bool opened = false;
    std::map<int, SDL_GameController*> pads;
    SDL_Sensor* accelerometer = nullptr;
    // No opened sensor has this id, so sensor updates are ignored until OpenAccelerometer sets a
    // real one.
    SDL_SensorID accelerometerId = -1;

    static void OpenPad(Impl& impl, int deviceIndex);
    static void ClosePad(Impl& impl, int id);
    static void OpenAccelerometer(Impl& impl);
    static void OnFinger(Impl& impl, const SDL_TouchFingerEvent& finger, IVec2 windowSize);
    static void OnPadEvent(Impl& impl, const SDL_Event& event);
    static void OnMouseEvent(Impl& impl, const SDL_Event& event, IVec2 windowSize);

    // Handles are closed before their subsystems quit, since quitting may tear down what they
    // refer to. Subsystems that were already up before OpenDevices are left running.
    ~Sdl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (subsystems) SDL_QuitSubSystem(subsystems);
    }
};

// Defined here, where Sdl is complete: the unique_ptr needs the full type to delete it, and the
// header only declares it.
Input::Impl::Impl() = default;
Input::Impl::~Impl() = default;

void Input::Impl::Sdl::OpenPad(Impl& impl, int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(fmt::format("Input: cannot open controller {}: {}", deviceIndex, SDL_GetError()));
        return;
    }
    // A device index can shift as pads come and go; the instance id stays with this pad while it
    // is connected, so it is the key from here on.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!impl.sdl->pads.emplace(id, pad).second) {
        SDL_GameControllerClose(pad);  // already open: SDL announces present pads again at start-up
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    impl.OnController(id, name ? name : "Controller", true);
}

// Takes the instance id, not a device index. The disconnect is reported even if no handle was open
// under that id.
void Input::Impl::Sdl::ClosePad(Impl& impl, int id) {
    auto it = impl.sdl->pads.find(id);
    if (it != impl.sdl->pads.end()) {
        SDL_GameControllerClose(it->second);
        impl.sdl->pads.erase(it);
    }
    impl.OnController(id, {}, false);
}

void Input::Impl::Sdl::OpenAccelerometer(Impl& impl) {
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
    // Stops at the first accelerometer that opens; one that fails leaves the pointer null and the
    // search goes on.
    for (int i = 0; i < SDL_NumSensors() && !impl.sdl->accelerometer; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        impl.sdl->accelerometer = SDL_SensorOpen(i);
        if (impl.sdl->accelerometer) {
            impl.sdl->accelerometerId = SDL_SensorGetInstanceID(impl.sdl->accelerometer);
            impl.hasAccelerometer = true;
        }
    }
}

void Input::Impl::Sdl::OnFinger(Impl& impl, const SDL_TouchFingerEvent& finger, IVec2 windowSize) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of a mouse press, which we already have as finger 0
    // SDL gives finger positions as fractions with y downward: in a 1280x720 window, (0.25, 0.25)
    // becomes (320, 540).
    const Vec2 position{finger.x * static_cast<float>(windowSize.x), (1.f - finger.y) * static_cast<float>(windowSize.y)};
    const std::pair<std::int64_t, std::int64_t> key{finger.touchId, finger.fingerId};
    if (finger.type == SDL_FINGERDOWN) {
        // The id chosen on landing is kept in sdlFingers, so later events of the same finger reach
        // OnTouch under it.
        const int id = impl.FreeFingerId();
        impl.sdlFingers[key] = id;
        impl.OnTouch(id, TouchPhase::Began, position);
        return;
    }
    auto it = impl.sdlFingers.find(key);
    // Motion or lift without a recorded landing has no id of ours and is dropped.
    if (it == impl.sdlFingers.end()) return;
    const int id = it->second;
    if (finger.type == SDL_FINGERUP) impl.sdlFingers.erase(it);
    impl.OnTouch(id, finger.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, position);
}

void Input::Impl::Sdl::OnPadEvent(Impl& impl, const SDL_Event& event) {
    switch (event.type) {
        // For an added device SDL's `which` is a device index; for the other controller events
        // handled here it is the instance id.
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(impl, event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(impl, event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's first buttons sit in the same order as ours; the rest
            // (paddles, touchpad) have no name here.
            if (event.cbutton.button < PAD_BUTTON_COUNT)
                impl.OnPadButton(event.cbutton.which, PadButton(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The cast is direct, so PadAxis must keep SDL's axis order.
            if (event.caxis.axis < static_cast<int>(PadAxis::Count))
                impl.OnPadAxis(event.caxis.which, PadAxis(event.caxis.axis), AxisValue(event.caxis.axis, event.caxis.value));
            break;
        default:
            break;
    }
}

void Input::Impl::Sdl::OnMouseEvent(Impl& impl, const SDL_Event& event, IVec2 windowSize) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL made from touches. OnFinger handles
            // those fingers, so taking both would count a touch twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                impl.OnMouseMove(FromTopLeft(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), windowSize));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || MouseKey(event.button.button) == Key::None) break;
            // Position first, so the button handler runs with the pointer where the click
            // happened, even if no motion event came before.
            impl.OnMouseMove(FromTopLeft(static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowSize));
            impl.OnMouseButton(MouseKey(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, so negating it gives the same sign for
            // the same physical turn: -1.5 becomes 1.5.
            if (event.wheel.which != SDL_TOUCH_MOUSEID)
                impl.OnScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY);
            break;
        default:
            break;
    }
}

void Input::ProcessSdlEvent(const void* sdlEvent, IVec2 windowSize) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    Impl& impl = *impl_;
    // Events may arrive before OpenDevices, and the sensor and controller branches dereference
    // sdl.
    if (!impl.sdl) impl.sdl = std::make_unique<Impl::Sdl>();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat arrives as further SDL_KEYDOWN events and is passed on unfiltered; a key
            // we have no name for goes on as Key::None.
            impl.OnKey(KeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            impl.OnText(event.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Impl::Sdl::OnFinger(impl, event.tfinger, windowSize);
            break;
        case SDL_SENSORUPDATE:
            // SDL reports m/s² pointing away from the earth; ours is in g along gravity.
            if (event.sensor.which == impl.sdl->accelerometerId)
                impl.OnAcceleration(-Vec3{event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]} / SDL_STANDARD_GRAVITY);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never arrive here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) impl.ReleaseAll();
            break;
        default:
            Impl::Sdl::OnMouseEvent(impl, event, windowSize);
            Impl::Sdl::OnPadEvent(impl, event);
            break;
    }
}

void Input::ProcessSdlEvent(const void* sdlEvent, int windowHeight) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    IVec2 size{0, windowHeight};
    // Only finger positions, which SDL normalises, need the width.
    const bool finger = event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
    SDL_Window* window = finger ? SDL_GetWindowFromID(event.tfinger.windowID) : nullptr;
    if (finger && !window) window = SDL_GetKeyboardFocus();
    // Only the width is overwritten; the height stays the caller's. With no window found the width
    // stays 0, and so does the finger's x.
    if (window) SDL_GetWindowSize(window, &size.x, nullptr);
    ProcessSdlEvent(sdlEvent, size);
}

void Input::OpenDevices() {
    Impl& impl = *impl_;
    if (!impl.sdl) impl.sdl = std::make_unique<Impl::Sdl>();
    if (impl.sdl->opened) return;
    // Set before anything can fail, so a failed start is not tried again on later calls.
    impl.sdl->opened = true;
    const Uint32 wanted = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
    // If the program already started controllers, only the sensor bit is left here, and only that
    // bit is quit in ~Sdl.
    const Uint32 missing = wanted & ~SDL_WasInit(wanted);
    if (missing && SDL_InitSubSystem(missing) == 0)
        impl.sdl->subsystems = missing;
    else if (missing)
        Log::Warning(fmt::format("Input: no controllers or sensors: {}", SDL_GetError()));
    // A failed start does not end the function: a subsystem that was already up is still used.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (int i = 0; i < SDL_NumJoysticks(); ++i) Impl::Sdl::OpenPad(impl, i);
    Impl::Sdl::OpenAccelerometer(impl);
}

void Input::Rumble(int controllerId, float low, float high, float seconds) {
    ControllerState* controller = impl_->FindController(controllerId);
    if (!controller) return;
    // The clamped request is stored even when no SDL pad stands behind the id. A low of 0.5
    // reaches SDL as 32767, and the longest time as 60000 ms.
    controller->rumbleLow = Unit(low);
    controller->rumbleHigh = Unit(high);
    controller->rumbleSeconds = seconds > 0.f ? std::min(seconds, 60.f) : 0.f;
    if (!impl_->sdl) return;
    auto pad = impl_->sdl->pads.find(controllerId);
    if (pad != impl_->sdl->pads.end())
        SDL_GameControllerRumble(pad->second, static_cast<Uint16>(controller->rumbleLow * 0xFFFF),
                                 static_cast<Uint16>(controller->rumbleHigh * 0xFFFF),
                                 static_cast<Uint32>(controller->rumbleSeconds * 1000.f));
}

void Input::StartTextInput() {
    // The flag changes even without SDL video, so it follows the calls when no window system is
    // running.
    impl_->textActive = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    impl_->textActive = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace platform
