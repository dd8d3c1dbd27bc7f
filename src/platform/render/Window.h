#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/math/Math.h"

namespace platform {

class Input;

struct WindowSettings {
    std::string title = "Vostrel";
    IVec2 size{1280, 720};  ///< window pixels
    bool fullscreen = false;
    bool resizable = true;
    /// No visible window: draw into an off-screen surface of `size`, with no display needed.
    bool offscreen = false;
    bool vsync = true;
};

/// The window and its GLES 3.0 context; one open at a time. Without a display
/// or GL, `Open` fails with one clear line instead of aborting. The first
/// window to open settles the video driver (off-screen or not) for the rest of
/// the process. Losing focus is not a background change: only the system
/// sending the game away is.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// False, with `error` filled, when no window or GL context can be had.
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool IsOpen() const;

    IVec2 Size() const;          ///< window pixels
    IVec2 DrawableSize() const;  ///< framebuffer pixels (more than Size on high-density screens)
    /// Hands each pending event to `input`; false once the user or the system asked to quit.
    bool PumpEvents(Input& input);
    bool QuitRequested() const;
    bool Backgrounded() const;
    /// True when the game was sent to the background, false when it came back.
    Event<bool> backgroundChanged;

    void SwapBuffers();
    /// The order of the rows that ReadPixels hands back.
    enum class Rows { TopFirst, BottomFirst };
    /// The window's last drawn pixels as RGBA, top row first unless asked for GL's own
    /// order, which saves turning the picture over when only some frames are looked at.
    bool ReadPixels(std::vector<unsigned char>& rgba, IVec2& size, Rows rows = Rows::TopFirst) const;
    /// Writes the window's pixels as a PNG.
    bool Screenshot(const std::string& path, std::string& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
