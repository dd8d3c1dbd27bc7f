/*
 * Builds triangles from simple solids and gives each corner its place in the skin texture. Boxes,
 * tubes and bars come down to Loft, which, like Lathe, cuts its surface into flat pieces and hands
 * them to Face. Face uses the paint in force at that moment, so the paint or rule must be set
 * before a shape is added, and later changes leave earlier faces alone. Append copies finished
 * faces from another builder without painting them again, and Build hands the gathered arrays to a
 * mesh.
 */
#include "content/cars/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

using LiveryLayout::Swatch;
using LiveryLayout::UvRect;
using platform::Vec2;
using platform::Vec3;

// With one swatch on all six sides the normal makes no difference, and the clamp in Project keeps
// points outside the unit box within the swatch.
Paint Paint::Solid(Swatch swatch) {
    const UvRect rect = LiveryLayout::SwatchRect(swatch);
    return Paint{platform::Bounds{Vec3(0.f), Vec3(1.f)}, rect, rect, rect, rect, rect, rect};
}

// Parts given the same box share one continuous picture, since Project measures points against the
// box, not against the part.
Paint Paint::Body(const platform::Bounds& box) {
    return Paint{box,
                 LiveryLayout::LEFT_SIDE,
                 LiveryLayout::RIGHT_SIDE,
                 LiveryLayout::TOP,
                 LiveryLayout::SwatchRect(Swatch::Black),
                 LiveryLayout::NOSE,
                 LiveryLayout::TAIL};
}

// Both flanks can share one rectangle because Project runs u opposite ways along z on the two
// sides, so lettering reads unmirrored from either.
Paint Paint::Board(const platform::Bounds& box, const UvRect& flank, Swatch edge) {
    const UvRect e = LiveryLayout::SwatchRect(edge);
    return Paint{box, flank, flank, e, e, e, e};
}

Paint Paint::Plate(const platform::Bounds& box, const UvRect& top, Swatch edge) {
    const UvRect e = LiveryLayout::SwatchRect(edge);
    return Paint{box, e, e, top, e, e, e};
}

// The normal's largest component picks the side; ties go to x, then y. With a box from z -2 to 2,
// a point at z = 1 has s.z = 0.75: u share 0.25 on the left and 0.75 on the right, which puts the
// nose (+z) at the left and right end respectively.
Vec2 MeshBuilder::Project(const Paint& paint, const Vec3& normal, const Vec3& point) const {
    const Vec3 min = paint.box.Min();
    // The floor keeps a box with no thickness from dividing by zero.
    const Vec3 size = glm::max(paint.box.Size(), Vec3(1e-4f));
    const Vec3 s = glm::clamp((point - min) / size, Vec3(0.f), Vec3(1.f));
    const Vec3 a = glm::abs(normal);
    if (a.x >= a.y && a.x >= a.z) return normal.x < 0.f ? paint.left.At({1.f - s.z, s.y}) : paint.right.At({s.z, s.y});
    if (a.y >= a.z) return normal.y > 0.f ? paint.top.At({1.f - s.z, s.x}) : paint.bottom.At({1.f - s.z, 1.f - s.x});
    return normal.z > 0.f ? paint.nose.At({1.f - s.x, s.y}) : paint.tail.At({s.x, s.y});
}

// Corners must go round a flat, convex outline in order, in either direction, because the
// triangles fan out from the first one. Only the side `outward` points to matters, not its length.
void MeshBuilder::Face(const std::vector<Vec3>& corners, const Vec3& outward) {
    std::vector<Vec3> ring;
    ring.reserve(corners.size());
    // Merging coincident neighbours turns a quad with one collapsed edge, as where a Lathe profile
    // touches the axis, into a clean triangle.
    for (const Vec3& p : corners)
        if (ring.empty() || glm::distance(ring.back(), p) > 1e-5f) ring.push_back(p);
    while (ring.size() > 1 && glm::distance(ring.front(), ring.back()) <= 1e-5f) ring.pop_back();
    if (ring.size() < 3) return;
    Vec3 normal(0.f);
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) normal += glm::cross(ring[i] - ring[0], ring[i + 1] - ring[0]);
    const float area = glm::length(normal);
    if (area < 1e-9f) return;
    normal /= area;
    // Corners and normal flip together, so triangles wind counter-clockwise seen from outside.
    if (glm::dot(normal, outward) < 0.f) {
        std::reverse(ring.begin(), ring.end());
        normal = -normal;
    }
    Vec3 centre(0.f);
    for (const Vec3& p : ring) centre += p;
    centre /= static_cast<float>(ring.size());
    // The rule must come after the flip, as it chooses by the final normal.
    const Paint paint = rule_ ? rule_(centre, normal) : paint_;
    const auto first = static_cast<std::uint32_t>(positions_.size());
    // Vertices are not shared between faces, so each keeps its own normal and edges stay hard.
    for (const Vec3& p : ring) {
        positions_.push_back(p);
        normals_.push_back(normal);
        uv_.push_back(Project(paint, normal, p));
    }
    for (std::uint32_t i = 1; i + 1 < ring.size(); ++i) indices_.insert(indices_.end(), {first, first + i, first + i + 1});
}

namespace {

Vec3 Centroid(const Ring& ring) {
    Vec3 c(0.f);
    for (const Vec3& p : ring) c += p;
    return c / static_cast<float>(std::max<std::size_t>(ring.size(), 1));
}

// The point of segment ab nearest to p.
Vec3 Nearest(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    if (length2 < 1e-10f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / length2, 0.f, 1.f);
}

}  // namespace

// Corner j of one ring joins corner j of the next, so rings need equal counts and matching starts.
// Walls face away from the line between the two centroids, so each ring should surround its own.
void MeshBuilder::Loft(const std::vector<Ring>& rings, bool capFirst, bool capLast) {
    if (rings.size() < 2) return;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const Ring& a = rings[r];
        const Ring& b = rings[r + 1];
        const Vec3 ca = Centroid(a), cb = Centroid(b);
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            const std::vector<Vec3> quad{a[j], a[k], b[k], b[j]};
            const Vec3 centre = (a[j] + a[k] + b[k] + b[j]) * 0.25f;
            Face(quad, centre - Nearest(ca, cb, centre));
        }
    }
    if (capFirst) Face(rings.front(), Centroid(rings.front()) - Centroid(rings[1]));
    if (capLast) Face(rings.back(), Centroid(rings.back()) - Centroid(rings[rings.size() - 2]));
}

// Gives four corners without a chamfer and eight with one, so rings lofted together must agree on
// having it.
Ring RectRing(float z, float halfWidthBottom, float halfWidthTop, float bottom, float top, float chamfer) {
    const float hb = halfWidthBottom, ht = halfWidthTop, c = chamfer;
    if (c <= 0.f) return {{-hb, bottom, z}, {-ht, top, z}, {ht, top, z}, {hb, bottom, z}};
    return {{-hb + c, bottom, z}, {-hb, bottom + c, z}, {-ht, top - c, z},   {-ht + c, top, z},
            {ht - c, top, z},     {ht, top - c, z},     {hb, bottom + c, z}, {hb - c, bottom, z}};
}

void MeshBuilder::Box(const Vec3& min, const Vec3& max, float bevel) {
    const float hw = 0.5f * (max.x - min.x), cx = 0.5f * (max.x + min.x);
    // The 45% limit leaves a tenth of the shortest extent between opposite bevels: 0.5 asked of a
    // 1 x 0.2 x 1 box becomes 0.09.
    const float b = std::min({bevel, 0.45f * (max.x - min.x), 0.45f * (max.y - min.y), 0.45f * (max.z - min.z)});
    std::vector<Ring> rings;
    if (b <= 0.f) {
        rings = {RectRing(min.z, hw, hw, min.y, max.y), RectRing(max.z, hw, hw, min.y, max.y)};
    } else {
        const float e = 0.4f * b;  // the end faces' own small chamfer keeps the rings of one size
        rings = {RectRing(min.z, hw - b, hw - b, min.y + b, max.y - b, e), RectRing(min.z + b, hw, hw, min.y, max.y, b),
                 RectRing(max.z - b, hw, hw, min.y, max.y, b), RectRing(max.z, hw - b, hw - b, min.y + b, max.y - b, e)};
    }
    // RectRing centres its rings on x = 0, so they are shifted into place here.
    for (Ring& ring : rings)
        for (Vec3& p : ring) p.x += cx;
    Loft(rings);
}

void MeshBuilder::Tube(const Vec3& a, const Vec3& b, float radius, int sides, bool capped) {
    const Vec3 axis = b - a;
    if (glm::length(axis) < 1e-5f) return;
    const Vec3 dir = glm::normalize(axis);
    // The helper must not be nearly parallel to the tube, or the cross product would vanish.
    const Vec3 helper = std::abs(dir.y) < 0.9f ? Vec3(0.f, 1.f, 0.f) : Vec3(1.f, 0.f, 0.f);
    const Vec3 u = glm::normalize(glm::cross(dir, helper));
    const Vec3 w = glm::cross(dir, u);
    Ring ra, rb;
    for (int i = 0; i < sides; ++i) {
        // The half step turns flats, not corners, towards u and w: four sides have corners at 45,
        // 135, 225 and 315 degrees.
        const float angle = 2.f * platform::math::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const Vec3 offset = (u * std::cos(angle) + w * std::sin(angle)) * radius;
        ra.push_back(a + offset);
        rb.push_back(b + offset);
    }
    Loft({ra, rb}, capped, capped);
}

void MeshBuilder::Bar(const std::vector<Vec3>& points, float radius, int sides) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Each piece reaches a little past its joints so the bend shows no gap.
        const Vec3 d = points[i + 1] - points[i];
        const float length = glm::length(d);
        if (length < 1e-5f) continue;
        // Only inner joints are extended; the bar's two ends stay exact. Radius 0.1 gives a reach
        // of 0.07, but a piece 0.1 long gets just 0.03.
        const Vec3 reach = d / length * std::min(radius * 0.7f, 0.3f * length);
        Tube(points[i] - (i > 0 ? reach : Vec3(0.f)), points[i + 1] + (i + 2 < points.size() ? reach : Vec3(0.f)), radius, sides);
    }
}

// Profile x runs along the axis from `centre` and y is the radius. No caps are added, so a closed
// solid needs a profile that starts and ends at radius 0 or returns to its start.
void MeshBuilder::Lathe(const Vec3& centre, const Vec3& axis, const std::vector<Vec2>& profile, int segments) {
    const Vec3 a = glm::normalize(axis);
    const Vec3 helper = std::abs(a.y) < 0.9f ? Vec3(0.f, 1.f, 0.f) : Vec3(0.f, 0.f, 1.f);
    const Vec3 u = glm::normalize(glm::cross(helper, a));
    const Vec3 w = glm::cross(a, u);
    const auto at = [&](const Vec2& p, float angle) { return centre + a * p.x + (u * std::cos(angle) + w * std::sin(angle)) * p.y; };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vec2 run = profile[k + 1] - profile[k];
        // The surface faces left of the profile's run: going along +axis, run (1, 0) gives out (0,
        // 1), away from the axis; going back gives an inner wall.
        const Vec2 out{-run.y, run.x};
        for (int j = 0; j < segments; ++j) {
            const float a0 = 2.f * platform::math::PI * static_cast<float>(j) / static_cast<float>(segments);
            const float a1 = 2.f * platform::math::PI * static_cast<float>(j + 1) / static_cast<float>(segments);
            const float mid = 0.5f * (a0 + a1);
            const Vec3 dir = a * out.x + (u * std::cos(mid) + w * std::sin(mid)) * out.y;
            Face({at(profile[k], a0), at(profile[k], a1), at(profile[k + 1], a1), at(profile[k + 1], a0)}, dir);
        }
    }
}

void MeshBuilder::Append(const MeshBuilder& other, const platform::Mat4& transform) {
    const auto first = static_cast<std::uint32_t>(positions_.size());
    // The inverse transpose keeps normals square to their faces under uneven scaling; the
    // transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    for (std::size_t i = 0; i < other.positions_.size(); ++i) {
        positions_.push_back(Vec3(transform * platform::Vec4(other.positions_[i], 1.f)));
        normals_.push_back(glm::normalize(normalMatrix * other.normals_[i]));
        uv_.push_back(other.uv_[i]);
    }
    for (std::size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        const std::uint32_t a = first + other.indices_[i], b = first + other.indices_[i + 1], c = first + other.indices_[i + 2];
        // Mirroring reverses the winding, so two corners swap to keep the front outside.
        if (mirrored)
            indices_.insert(indices_.end(), {a, c, b});
        else
            indices_.insert(indices_.end(), {a, b, c});
    }
}

std::shared_ptr<platform::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetName(name);
    mesh->SetPositions(positions_);
    mesh->SetNormals(normals_);
    mesh->SetUv0(uv_);
    mesh->SetTriangles(indices_);
    return mesh;
}
