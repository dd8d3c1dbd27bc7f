#pragma once

// The state behind Input. Every feed, injected or from SDL, ends in one of
// the On* handlers, so tests exercise the same code as the game.

#include <bitset>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/input/Input.h"

namespace platform {

inline constexpr int KEY_COUNT = static_cast<int>(Key::Count);
inline constexpr int PAD_BUTTON_COUNT = static_cast<int>(PadButton::Count);

/// Maps an SDL scancode to our key; Key::None when we have no name for it.
Key KeyFromScancode(int scancode);

struct Input::Impl {
    struct Sdl;  // opened devices; defined next to the SDL code

    Impl();
    ~Impl();

    void BeginFrame();

    void OnTouch(int fingerId, TouchPhase phase, Vec2 position);
    void OnKey(Key key, bool down);
    void OnMouseMove(Vec2 position);
    void OnMouseButton(Key button, bool down);
    void OnText(const std::string& utf8);
    void OnScroll(float amount);
    void OnAcceleration(Vec3 g);
    void OnController(int id, const std::string& name, bool connected);
    void OnPadButton(int id, PadButton button, bool down);
    void OnPadAxis(int id, PadAxis axis, float value);
    void ReleaseAll();

    Touch* FindTouch(int fingerId);
    ControllerState* FindController(int id);
    int FreeFingerId() const;

    std::vector<Touch> touches;
    std::map<int, TouchPhase> pendingEnds;  ///< touches that began and ended in one frame
    std::bitset<KEY_COUNT> held, down, up;
    bool anyDown = false;
    std::string text;
    Vec2 mouse{0.f};
    float scroll = 0.f;
    Vec3 acceleration{0.f, -1.f, 0.f};
    bool hasAccelerometer = false;
    std::vector<ControllerState> controllers;
    std::map<int, std::bitset<PAD_BUTTON_COUNT>> padPressed;
    std::function<void(int, bool)> controllerListener;
    bool textActive = false;
    /// SDL's (touch device, finger) to our finger id, for fingers still down.
    std::map<std::pair<std::int64_t, std::int64_t>, int> sdlFingers;
    std::unique_ptr<Sdl> sdl;
};

}  // namespace platform
