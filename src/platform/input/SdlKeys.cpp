// Our keys by SDL scancode: scancodes name physical positions, which is what
// a driving game wants (WASD stays WASD on any layout).

#include <SDL_scancode.h>

#include "platform/input/InputImpl.h"

namespace platform {

namespace {

struct ScancodeRange {
    SDL_Scancode first;
    SDL_Scancode last;
    Key firstKey;
};

constexpr ScancodeRange RANGES[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, Key::A},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, Key::Alpha1},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, Key::F1},
};

struct ScancodeKey {
    SDL_Scancode scancode;
    Key key;
};

constexpr ScancodeKey SINGLES[] = {
    {SDL_SCANCODE_0, Key::Alpha0},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    // Android's back button arrives as this scancode; the game treats it as Escape.
    {SDL_SCANCODE_AC_BACK, Key::Escape},
};

}  // namespace

Key KeyFromScancode(int scancode) {
    for (const ScancodeRange& range : RANGES)
        if (scancode >= range.first && scancode <= range.last) return Key(static_cast<int>(range.firstKey) + (scancode - range.first));
    for (const ScancodeKey& single : SINGLES)
        if (single.scancode == scancode) return single.key;
    return Key::None;
}

}  // namespace platform
