#pragma once

// The window's SDL state, shared by Window.cpp and WindowEvents.cpp.

#include <SDL.h>

#include "platform/render/Window.h"

namespace platform {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quit = false;
    bool backgrounded = false;
};

}  // namespace platform
