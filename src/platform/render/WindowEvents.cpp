/*
 * Empties SDL's event queue on each call, notes quit, resize and background changes, and passes
 * every event, those included, on to the input object. Nothing here clears the quit flag, so it
 * outlasts the call that set it.
 */
#include "platform/input/Input.h"
#include "platform/render/WindowPrivate.h"

namespace platform {

// Kept apart from Window.cpp so that a program which draws but never reads
// events does not need the input library.
bool Window::PumpEvents(Input& input) {
    // Goes to the input with each event: 0 without a window, and updated by a size change before
    // that same event is passed on.
    int height = 0;
    if (impl_->window) SDL_GetWindowSize(impl_->window, nullptr, &height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                impl_->quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    impl_->quit = true;
                else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    height = event.window.data2;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Raised only when the flag flips, so a repeated event does not notify twice.
                if (!impl_->backgrounded) {
                    impl_->backgrounded = true;
                    backgroundChanged.Raise(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (impl_->backgrounded) {
                    impl_->backgrounded = false;
                    backgroundChanged.Raise(false);
                }
                break;
            default:
                break;
        }
        input.ProcessSdlEvent(&event, height);
    }
    return !impl_->quit;
}

}  // namespace platform
