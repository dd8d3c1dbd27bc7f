#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Input;

struct WindowSettings {
    std::string title = "Vostrel";
    IVec2 size{1280, 720};  ///< pixels
    bool fullscreen = false;
    bool resizable = true;
    /// No window at all: draw into an off-screen surface of `size`.
    bool offscreen = false;
    bool vsync = true;
};

/// The window and its GLES 3.0 context. Without a display, `Open` fails with
/// a clear message instead of aborting.
class Window {
public:
    Window();
    ~Window();

    /// False, with `error` filled, when no window or GL context can be had.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool IsOpen() const;

    IVec2 DrawableSize() const;  ///< pixels
    /// Pumps the window's events into `input`; false once the user asked to close.
    /// `focusLost`/`backgrounded` report the platform's state changes.
    bool PumpEvents(Input& input);
    bool Backgrounded() const;
    void SwapBuffers();
    /// The window's pixels as RGBA, top row first.
    bool ReadPixels(std::vector<unsigned char>& rgba, IVec2& size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
