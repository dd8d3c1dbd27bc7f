#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/widgets/DrawList.h"

namespace platform {

class Canvas;
class World;

/// Draws every canvas of a world over what is already on screen (after the
/// 3D pass). Canvases go in sort order, widgets in hierarchy order (parents
/// under children, earlier siblings under later ones); masks become scissor
/// clips, canvas groups multiply alpha. Blending is premultiplied throughout:
/// textures and colours are straight, the shader premultiplies.
class CanvasRenderer {
public:
    explicit CanvasRenderer(World& world);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    /// Lays out and draws every canvas for a drawable area of `drawableSize`
    /// pixels. Without a GL context it only builds the triangles.
    void Draw(World& world, IVec2 drawableSize);

    /// The triangles of the last `Draw`, in pixels.
    const DrawList& LastFrame() const { return list_; }
    /// Appends one canvas's triangles (already laid out) to `list`.
    static void Build(const Canvas& canvas, DrawList& list, double time);

private:
    struct Gpu;
    void Submit(IVec2 drawableSize);

    DrawList list_;
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace platform
