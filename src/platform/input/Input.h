#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger (or the mouse, which acts as finger 0 with the left button).
/// Positions are in window pixels with the origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

/// Keys by what they mean on a US layout, independent of SDL.
enum class Key : std::uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    MouseLeft,
    MouseRight,
    MouseMiddle,
    Count
};

/// Controller inputs by position on a standard pad.
enum class PadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct ControllerState {
    int id = -1;  ///< stable for as long as the controller stays connected
    std::string name;
    std::array<bool, static_cast<int>(PadButton::Count)> buttons{};
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};  ///< sticks -1..1 (y up positive), triggers 0..1
    float rumbleLow = 0.f;                                       ///< 0..1, low-frequency strength of the last rumble asked for
    float rumbleHigh = 0.f;                                      ///< 0..1, high-frequency strength of the last rumble asked for
    float rumbleSeconds = 0.f;                                   ///< s, length of the last rumble asked for
};

/// Every input device, read once a frame. Real events (from the window) and
/// injected ones (from tests and tools) take the same path.
///
/// Call `BeginFrame` before the frame's events arrive: it turns last frame's
/// Began and Moved into Stationary, turns a touch that both began and ended
/// last frame into Ended (so a short tap still shows its Began), drops Ended
/// touches and clears the pressed and released sets.
///
/// The mouse is finger 0 while its left button is down; other fingers take
/// the lowest free id. Controllers are addressed by `ControllerState::id`.
class Input {
public:
    /// A stick or trigger moved past this (in either direction from rest)
    /// counts as a key press in the frame it crosses.
    static constexpr float AXIS_PRESS_THRESHOLD = 0.5f;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The input of the running game; null when there is none.
    static Input* Current();
    static void SetCurrent(Input* input);

    void BeginFrame();

    // ---- reading ----
    const std::vector<Touch>& Touches() const;
    int TouchCount() const;
    /// The touch with this finger id, or null.
    const Touch* FindTouch(int fingerId) const;
    bool GetKey(Key key) const;      ///< held
    bool GetKeyDown(Key key) const;  ///< went down this frame
    bool GetKeyUp(Key key) const;    ///< went up this frame
    /// Any key, mouse button or touch went down, or a controller button went
    /// down, or a stick or trigger crossed AXIS_PRESS_THRESHOLD this frame.
    bool AnyKeyDown() const;
    /// Text typed this frame, UTF-8.
    const std::string& TextInput() const;
    Vec2 MousePosition() const;  ///< window pixels, origin bottom left
    float MouseScroll() const;   ///< wheel notches this frame, positive away from the user
    /// Acceleration in g along device axes (x right, y up, z toward the
    /// player), pointing the way gravity pulls: a phone held upright at rest
    /// reads (0, -1, 0), which is also the reading without an accelerometer.
    Vec3 Acceleration() const;
    bool HasAccelerometer() const;
    const std::vector<ControllerState>& Controllers() const;
    /// The connected controller with this id, or null.
    const ControllerState* FindController(int controllerId) const;
    bool GetPadButton(int controllerId, PadButton button) const;
    bool GetPadButtonDown(int controllerId, PadButton button) const;
    float GetPadAxis(int controllerId, PadAxis axis) const;

    /// Raised when a controller is connected (true) or removed (false).
    void SetControllerListener(std::function<void(int controllerId, bool connected)> listener);
    /// Rumble: low and high frequency strengths 0..1 for `seconds`.
    void Rumble(int controllerId, float low, float high, float seconds);

    // ---- feeding ----
    /// Hands one SDL_Event (given as a pointer to keep SDL out of this
    /// header). `windowSize` is in the pixels that SDL's mouse events use;
    /// it turns top-left and normalised positions into bottom-left pixels.
    void ProcessSdlEvent(const void* sdlEvent, IVec2 windowSize);
    /// The same, taking the width from the event's SDL window.
    void ProcessSdlEvent(const void* sdlEvent, int windowHeight);
    /// Positions here are already in window pixels, origin bottom left.
    void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
    void InjectKey(Key key, bool down);
    void InjectText(const std::string& utf8);
    void InjectMouse(Vec2 position, bool leftDown);
    void InjectScroll(float amount);
    /// Also makes HasAccelerometer true, as on a phone.
    void InjectAcceleration(Vec3 g);
    void InjectControllerConnected(int id, const std::string& name, bool connected);
    void InjectPadButton(int id, PadButton button, bool down);
    void InjectPadAxis(int id, PadAxis axis, float value);
    /// Releases every held key, button and touch, as when the window loses focus.
    void ReleaseAll();
    /// Opens SDL's controllers and sensors; without SDL only injection works.
    void OpenDevices();

    /// Text entry mode (on-screen keyboard on phones).
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
