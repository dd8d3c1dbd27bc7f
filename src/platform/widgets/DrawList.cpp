/*
 * Collects triangles into shared vertex and index arrays and cuts them into batches. SetClip
 * stores state that later additions pick up, so it has to be called before the triangles it
 * governs. Both add methods ask BatchFor for a batch before they append indices, because a new
 * batch starts at the current end of the index array.
 */
#include "platform/widgets/DrawList.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Clamps first, so values above 1 cannot spill into the neighbouring byte; 0.5 becomes 128.
std::uint32_t Byte(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
}

}  // namespace

std::uint32_t DrawList::PackColor(const Color& color) {
    // Memory order R, G, B, A on a little-endian machine, as GL reads four bytes.
    return Byte(color.r) | (Byte(color.g) << 8) | (Byte(color.b) << 16) | (Byte(color.a) << 24);
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clipped_ = false;
}

// The rectangle is blanked when clipping is off, so that two unclipped stretches compare equal in
// BatchFor and can share a batch.
void DrawList::SetClip(bool clipped, const CanvasRect& clip) {
    clipped_ = clipped;
    clip_ = clipped ? clip : CanvasRect{};
}

// Looks only at the last batch: joining an older one would change the draw order. The reference
// holds until the next batch is added.
WidgetBatch& DrawList::BatchFor(const Texture* texture) {
    if (!batches_.empty()) {
        WidgetBatch& last = batches_.back();
        if (last.texture == texture && last.clipped == clipped_ && last.clip == clip_) return last;
    }
    batches_.push_back({texture, clipped_, clip_, static_cast<std::uint32_t>(indices_.size()), 0});
    return batches_.back();
}

void DrawList::AddQuad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color) {
    if (color.a <= 0.f || max.x <= min.x || max.y <= min.y) return;
    // Anything wholly outside the clip costs nothing on the GPU.
    if (clipped_ && (max.x <= clip_.min.x || min.x >= clip_.max.x || max.y <= clip_.min.y || min.y >= clip_.max.y)) return;
    WidgetBatch& batch = BatchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint32_t packed = PackColor(color);
    vertices_.push_back({min, uvMin, packed});
    vertices_.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, packed});
    vertices_.push_back({max, uvMax, packed});
    vertices_.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, packed});
    // Two triangles share the diagonal from min to max; with base 4 the indices are 4, 5, 6, 4, 6,
    // 7.
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + corner);
    batch.indexCount += 6;
}

void DrawList::AddTriangles(const Texture* texture, const std::vector<WidgetVertex>& vertices) {
    if (vertices.size() < 3) return;
    WidgetBatch& batch = BatchFor(texture);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // Drops an incomplete last triangle: 7 vertices give 6.
    const std::size_t count = vertices.size() - vertices.size() % 3;
    for (std::size_t i = 0; i < count; ++i) {
        vertices_.push_back(vertices[i]);
        indices_.push_back(base + static_cast<std::uint32_t>(i));
    }
    batch.indexCount += static_cast<std::uint32_t>(count);
}

}  // namespace platform
