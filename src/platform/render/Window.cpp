/*
 * Opens an SDL window with an OpenGL ES 3.0 context and reads its pixels back. Open starts video
 * once per process, creates the window and context, makes the context current and then announces
 * it through gl::ContextMade. Close undoes this in reverse, and also serves reopening, failed
 * opening and destruction. openWindow holds the one Window that may have a context at a time.
 */
#include "platform/render/Window.h"

#include <cstdlib>

#include "platform/render/GlPrivate.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WindowPrivate.h"

namespace platform {

namespace {

// GL names are tracked for one context at a time.
const Window* openWindow = nullptr;

// A driver named explicitly is taken at its word; variables set to nothing count as unset.
bool DisplayReachable() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Once started, video and the GL library stay loaded for the life of the
// process: unloading a GL driver strands the allocations it keeps, and loading
// it again costs time. So the first window also settles the video driver.
bool StartVideo(bool offscreen, std::string& error) {
    // Set only once both video and the GL library have started, so a failed attempt is tried
    // afresh next time.
    static bool resident = false;
#if defined(__linux__) && !defined(__ANDROID__)
    // Tested ahead of resident, so a visible window without a display is refused even after an
    // offscreen one has started video.
    if (!offscreen && !DisplayReachable()) {
        error = "No display available: set DISPLAY or run under Xvfb";
        return false;
    }
    if (resident) return true;
    // SDL picks its driver while video starts, so the hint has to come first.
    if (offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
#else
    (void)offscreen;
    if (resident) return true;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("Cannot start video: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("Cannot load OpenGL ES: ") + SDL_GetError();
        // Balances the start above, so that a retry begins from nothing.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    resident = true;
    return true;
}

// Must run before the window is created, as SDL chooses the window's pixel format from these
// attributes.
void RequestEs3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Offscreen outranks fullscreen: with both set, the window is merely hidden.
Uint32 WindowFlags(const WindowSettings& settings) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !settings.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.offscreen) flags |= SDL_WINDOW_HIDDEN;
    return flags;
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    Close();
}

bool Window::Open(const WindowSettings& settings, std::string& error) {
    // Releases this object's own claim, so the test below stops only a different Window. An
    // earlier window is gone even if opening then fails.
    Close();
    if (!StartVideo(settings.offscreen, error)) return false;
    if (openWindow) {
        error = "Another window is already open";
        return false;
    }
    RequestEs3();
    impl_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.size.x,
                                     settings.size.y, WindowFlags(settings));
    if (impl_->window) impl_->context = SDL_GL_CreateContext(impl_->window);
    // A failed window leaves the context null too, so one test covers both failures. The error
    // text is copied before Close makes further SDL calls.
    if (!impl_->context) {
        error = std::string("Cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    impl_->quit = false;
    impl_->backgrounded = false;
    gl::ContextMade();
    openWindow = this;
    return true;
}

// Can be called repeatedly, since each handle is cleared once released. GL tracking hears of the
// loss before the context goes, and the context goes before its window.
void Window::Close() {
    // A Window that never opened must not clear another one's claim.
    if (openWindow == this) openWindow = nullptr;
    if (impl_->context) {
        gl::ContextLost();
        SDL_GL_DeleteContext(impl_->context);
        impl_->context = nullptr;
    }
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
}

bool Window::IsOpen() const {
    return impl_->context != nullptr;
}

IVec2 Window::Size() const {
    IVec2 size{0};
    if (impl_->window) SDL_GetWindowSize(impl_->window, &size.x, &size.y);
    return size;
}

// Counts pixels, where Size counts screen units: on a display scaled by 2, an 800x600 window can
// have a 1600x1200 drawable. Without a window both give zero.
IVec2 Window::DrawableSize() const {
    IVec2 size{0};
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
    return size;
}

bool Window::QuitRequested() const {
    return impl_->quit;
}

bool Window::Backgrounded() const {
    return impl_->backgrounded;
}

void Window::SwapBuffers() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

// When closed, returns false and leaves both outputs untouched. Otherwise it leaves the window's
// own framebuffer bound.
bool Window::ReadPixels(std::vector<unsigned char>& rgba, IVec2& size, Rows rows) const {
    if (!IsOpen()) return false;
    size = DrawableSize();
    rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);  // every byte is read back
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // RGBA rows are multiples of 4 bytes, so GL adds no padding and the buffer size fits exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL returns the bottom row first, so only top-first output needs turning over.
    if (rows == Rows::TopFirst) FlipRowsInPlace(rgba, size);
    return true;
}

bool Window::Screenshot(const std::string& path, std::string& error) const {
    std::vector<unsigned char> rgba;
    IVec2 size;
    if (!ReadPixels(rgba, size)) {
        error = "No window to take a screenshot of";
        return false;
    }
    return WritePng(path, rgba, size, error);
}

}  // namespace platform
