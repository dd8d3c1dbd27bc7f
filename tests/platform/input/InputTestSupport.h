#pragma once

// Builders for the SDL events that the window would hand to Input, so tests
// go through the same translation as the game.

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/input/Input.h"

namespace platform::testing {

inline constexpr IVec2 WINDOW{800, 600};

inline void Send(Input& input, const SDL_Event& event) {
    input.ProcessSdlEvent(&event, WINDOW);
}

inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

inline SDL_Event TextEvent(const std::string& utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8.c_str(), sizeof(event.text.text) - 1);
    return event;
}

/// `x`, `y` normalised 0..1 from the top left, as SDL gives them.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

/// `x`, `y` in window pixels from the top left.
inline SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event MouseMotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event PadButtonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

inline SDL_Event PadAxisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

}  // namespace platform::testing
