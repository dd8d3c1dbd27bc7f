#pragma once

#include "platform/math/Math.h"

namespace platform {

/// An axis-aligned rectangle in canvas units, y up, origin bottom-left.
struct CanvasRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    /// Edges included, so a touch on the border still counts.
    bool Contains(Vec2 point) const { return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y; }
    CanvasRect Intersect(const CanvasRect& other) const {
        CanvasRect result{glm::max(min, other.min), glm::min(max, other.max)};
        result.max = glm::max(result.max, result.min);
        return result;
    }
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

}  // namespace platform
