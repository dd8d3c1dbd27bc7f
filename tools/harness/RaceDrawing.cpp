/*
 * Draws a world into an off-screen window and adds up what each frame cost. `Draw` renders the
 * scene, then the canvases over it, and reads the pixels back; `Screenshot` saves that last
 * read-back and `Totals` turns the running sums into means. Only the drawing is timed, not the
 * simulation between frames.
 */
#include "harness/RaceDrawing.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/widgets/CanvasRenderer.h"

RaceDrawing::RaceDrawing(platform::IVec2 size) : size_(size), window_(std::make_unique<platform::Window>()) {
    platform::WindowSettings settings;
    settings.size = size;
    settings.offscreen = true;
    // Waiting for a display's refresh would be counted as drawing time.
    settings.vsync = false;
    settings.resizable = false;
    std::string error;
    if (!window_->Open(settings, error)) throw std::runtime_error("cannot draw off-screen: " + error);
    // The window may come out at another size than asked for; drawing uses the real one.
    size_ = window_->DrawableSize();
}

// Defined here because `platform::Window` is only forward-declared in the header, and unique_ptr
// needs the full type to delete it.
RaceDrawing::~RaceDrawing() = default;

void RaceDrawing::Draw(platform::World& world) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    platform::Renderer& renderer = world.GetService<platform::Renderer>();
    renderer.Render(size_);
    world.GetService<platform::CanvasRenderer>().Draw(world, size_);
    // An off-screen surface has no buffers to swap, so the driver may hold the frame's
    // work back; reading the frame waits for it, and its time counts as drawing.
    window_->ReadPixels(pixels_, pixelsSize_, platform::Window::Rows::BottomFirst);
    window_->SwapBuffers();
    seconds_ += std::chrono::duration<double>(Clock::now() - start).count();

    const platform::RenderStats& stats = renderer.Stats();
    ++frames_;
    // The sums are doubles: 300,000 triangles over 10,000 frames make 3 billion, more than an int
    // holds.
    drawCalls_ += stats.drawCalls;
    triangles_ += stats.triangles;
    drawCallsMax_ = std::max(drawCallsMax_, stats.drawCalls);
    trianglesMax_ = std::max(trianglesMax_, stats.triangles);
}

bool RaceDrawing::Screenshot(const std::string& path, std::string& error) const {
    if (pixels_.empty()) {
        error = "nothing drawn yet";
        return false;
    }
    // Flipped in a copy, since the stored frame stays bottom row first and a PNG starts at the
    // top.
    std::vector<unsigned char> picture = pixels_;
    platform::FlipRowsInPlace(picture, pixelsSize_);
    return platform::WritePng(path, picture, pixelsSize_, error);
}

RaceDrawing::Figures RaceDrawing::Totals() const {
    Figures figures;
    figures.frames = frames_;
    figures.seconds = seconds_;
    figures.drawCallsMax = drawCallsMax_;
    figures.trianglesMax = trianglesMax_;
    if (frames_ > 0) {
        figures.drawCallsMean = drawCalls_ / frames_;
        figures.trianglesMean = triangles_ / frames_;
    }
    return figures;
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}
