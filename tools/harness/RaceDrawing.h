#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Window;
class World;
}  // namespace platform

/// A race drawn as the game's window would show it, into an off-screen window: the world
/// through the renderer and its enabled cameras (the race camera in a race), then the
/// interface's canvases on top. It keeps the per-frame figures of what was drawn and the
/// wall-clock time spent drawing, so that a run can report frames per second of drawing
/// apart from the simulation's own time.
///
/// Open it before the world is made: the first window settles the video driver for the
/// rest of the process. One at a time, on the main thread.
class RaceDrawing {
public:
    struct Figures {
        int frames = 0;
        double seconds = 0.0;  ///< wall-clock time of drawing, summed over the frames
        double drawCallsMean = 0.0;
        int drawCallsMax = 0;
        double trianglesMean = 0.0;
        int trianglesMax = 0;

        /// Frames drawn per wall-clock second of drawing; 0 before the first frame.
        double FramesPerSecond() const { return seconds > 0.0 ? frames / seconds : 0.0; }
    };

    /// Opens the off-screen window of `size` pixels; throws std::runtime_error, saying
    /// why, when no GL context can be had.
    explicit RaceDrawing(platform::IVec2 size);
    ~RaceDrawing();
    RaceDrawing(const RaceDrawing&) = delete;
    RaceDrawing& operator=(const RaceDrawing&) = delete;

    /// Draws one frame of `world` and finishes it.
    void Draw(platform::World& world);
    /// Writes the last drawn frame as a PNG; false with `error` filled when it cannot.
    bool Screenshot(const std::string& path, std::string& error) const;

    platform::IVec2 Size() const { return size_; }
    Figures Totals() const;

private:
    platform::IVec2 size_;
    std::unique_ptr<platform::Window> window_;
    std::vector<unsigned char> pixels_;  ///< the last frame, bottom row first as GL reads it
    platform::IVec2 pixelsSize_{0};
    int frames_ = 0;
    double seconds_ = 0.0;
    double drawCalls_ = 0.0;
    double triangles_ = 0.0;
    int drawCallsMax_ = 0;
    int trianglesMax_ = 0;
};

/// The process's peak resident memory so far, in MiB.
double PeakResidentMiB();
