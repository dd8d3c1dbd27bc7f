#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/widgets/CanvasRect.h"

namespace platform {

class Texture;

/// One corner of a widget triangle, in drawable pixels (origin bottom-left).
struct WidgetVertex {
    Vec2 position{0.f};
    Vec2 uv{0.f};
    std::uint32_t color = 0xffffffff;  ///< straight alpha, bytes R G B A in memory order
};

/// A run of triangles that share a texture and a clip.
struct WidgetBatch {
    const Texture* texture = nullptr;
    bool clipped = false;
    CanvasRect clip;  ///< pixels, when clipped
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// The triangles of every widget of a frame, in draw order. Consecutive
/// triangles with the same texture and clip join one batch, so a screen of
/// panels and text costs few draw calls.
class DrawList {
public:
    void Clear();
    /// Clip for what follows, in pixels; with `clipped` false everything draws.
    void SetClip(bool clipped, const CanvasRect& clip = {});
    bool Clipped() const { return clipped_; }
    const CanvasRect& Clip() const { return clip_; }

    /// An axis-aligned quad: corners and texture coordinates low and high.
    void AddQuad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color);
    /// Any triangles, three vertices each.
    void AddTriangles(const Texture* texture, const std::vector<WidgetVertex>& vertices);

    const std::vector<WidgetVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<WidgetBatch>& Batches() const { return batches_; }

    static std::uint32_t PackColor(const Color& color);

private:
    WidgetBatch& BatchFor(const Texture* texture);

    std::vector<WidgetVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<WidgetBatch> batches_;
    bool clipped_ = false;
    CanvasRect clip_;
};

}  // namespace platform
