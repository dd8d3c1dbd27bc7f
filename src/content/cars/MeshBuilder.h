#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/cars/LiveryLayout.h"
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

namespace platform {
class Mesh;
}

/// How a shape's faces take texture coordinates: a face goes to the canvas of the side
/// its normal mostly points to (x < 0 left, x > 0 right, y up top, z forward nose, z back
/// tail), its corners projected over `box` (see `LiveryLayout` for which way each reads).
struct Paint {
    platform::Bounds box;
    LiveryLayout::UvRect left, right, top, bottom, nose, tail;

    /// Every face in one swatch.
    static Paint Solid(LiveryLayout::Swatch swatch);
    /// The livery's body canvases over `box`, the underside black.
    static Paint Body(const platform::Bounds& box);
    /// Both flanks on `flank`, the rest in `edge`: a wing board or a panel that carries one canvas.
    static Paint Board(const platform::Bounds& box, const LiveryLayout::UvRect& flank, LiveryLayout::Swatch edge);
    /// The top on `top`, the underside and the edges plain `edge`.
    static Paint Plate(const platform::Bounds& box, const LiveryLayout::UvRect& top, LiveryLayout::Swatch edge);
};

/// A ring of points around a loft's axis, in order around it.
using Ring = std::vector<platform::Vec3>;

/// Builds the car models out of a few shaped primitives: flat faces, lofts through rings,
/// lathes, tubes and bevelled boxes. Every face is flat shaded (its own corners) and takes
/// its texture coordinates from the paint in force when it is added.
class MeshBuilder {
public:
    /// Paint for the faces that follow; a rule, when set, chooses per face from its centre and normal.
    void SetPaint(const Paint& paint) {
        paint_ = paint;
        rule_ = nullptr;
    }
    void SetPaintRule(std::function<Paint(const platform::Vec3& centre, const platform::Vec3& normal)> rule) { rule_ = std::move(rule); }

    /// A flat convex polygon, turned to face along `outward`.
    void Face(const std::vector<platform::Vec3>& corners, const platform::Vec3& outward);
    /// Quads between consecutive rings of equal size, each facing away from the line between
    /// the rings' centres; the first and last ring capped when asked. Rings must be convex.
    void Loft(const std::vector<Ring>& rings, bool capFirst = true, bool capLast = true);
    /// A box with its edges chamfered by `bevel` m.
    void Box(const platform::Vec3& min, const platform::Vec3& max, float bevel = 0.f);
    /// A round bar from `a` to `b`; its ends open unless `capped` (a bar's ends mostly meet
    /// another part, and an open end reads as a pipe).
    void Tube(const platform::Vec3& a, const platform::Vec3& b, float radius, int sides, bool capped = false);
    /// A polyline of open round bars, joints filled by the bars' overlap.
    void Bar(const std::vector<platform::Vec3>& points, float radius, int sides);
    /// Turns a profile about the axis through `centre` along `axis`: each profile point is
    /// (along the axis, distance from it). Consecutive points make a band that faces to the
    /// left of the way the profile runs, so a profile that climbs away from the axis and
    /// then runs along it to positive `along` faces outwards.
    void Lathe(const platform::Vec3& centre, const platform::Vec3& axis, const std::vector<platform::Vec2>& profile, int segments);

    /// Adds another builder's faces carried through `transform`.
    void Append(const MeshBuilder& other, const platform::Mat4& transform);
    void Append(const MeshBuilder& other) { Append(other, platform::Mat4(1.f)); }

    std::size_t TriangleCount() const { return indices_.size() / 3; }
    bool Empty() const { return indices_.empty(); }
    std::shared_ptr<platform::Mesh> Build(const std::string& name) const;

private:
    platform::Vec2 Project(const Paint& paint, const platform::Vec3& normal, const platform::Vec3& point) const;

    Paint paint_ = Paint::Solid(LiveryLayout::Swatch::Black);
    std::function<Paint(const platform::Vec3&, const platform::Vec3&)> rule_;
    std::vector<platform::Vec3> positions_, normals_;
    std::vector<platform::Vec2> uv_;
    std::vector<std::uint32_t> indices_;
};

/// A rectangle across the z axis at depth `z`, `halfWidth` to each side, its corners cut
/// by `chamfer` m: an octagon, or a rectangle when `chamfer` is 0. Corners run clockwise
/// seen from the front.
Ring RectRing(float z, float halfWidthBottom, float halfWidthTop, float bottom, float top, float chamfer = 0.f);
