/*
 * Turns the sampled centreline into vertex and index arrays for the road, its walls, the infield,
 * the ground and the start line. The road and walls are made of rails, rows of one point per
 * sample, which AddLoop joins into closed strips. AddTriangle settles the winding of every face
 * from a wanted front direction, so the builders need not order their corners. The walls derive
 * their normals from the finished faces, while the flat shapes and the road write them directly.
 * ToMesh and ToCollisionMesh then copy the arrays into the platform's types.
 */
#include "content/tracks/TrackMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/tracks/TrackCenterline.h"
#include "content/tracks/TrackRow.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"

namespace math = platform::math;
using platform::Color;
using platform::Vec3;

namespace {

Color Scaled(const Color& color, float factor) {
    // Factors above 1 can push a bright channel past the top, as 0.96 * 1.05 = 1.008, hence the
    // clamp. Alpha becomes 1 whatever the input had.
    return {std::clamp(color.r * factor, 0.f, 1.f), std::clamp(color.g * factor, 0.f, 1.f), std::clamp(color.b * factor, 0.f, 1.f), 1.f};
}

// A loop of rails: rail r holds one point per centreline sample. Neighbouring rails are
// joined into quads whose front faces along `front(sample)`.
struct Rails {
    // Indexed by rail, then by sample. All rails need the same number of points, and `colors` the
    // same shape as `points`, since AddLoop computes indices from the first rail's length.
    std::vector<std::vector<Vec3>> points;
    std::vector<std::vector<Color>> colors;
};

void AddTriangle(TrackMeshData& data, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& front) {
    const Vec3 normal = math::Cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
    // The cross product shows which way the corners wind; if it points away from `front`, swapping
    // two corners turns the face over. In Ground, corners 0, 1, 2 give a normal pointing down, so
    // they are stored as 0, 2, 1. The positions must already be in `data`.
    if (math::Dot(normal, front) < 0.f) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
}

void AddLoop(TrackMeshData& data, const Rails& rails, const std::function<Vec3(std::size_t sample, std::size_t rail)>& front) {
    // Indices start after the vertices already present, so several strips can go into one mesh.
    // Strips never share vertices, even where their rails coincide.
    const auto base = static_cast<std::uint32_t>(data.positions.size());
    const std::size_t count = rails.points.front().size();
    for (std::size_t r = 0; r < rails.points.size(); ++r) {
        data.positions.insert(data.positions.end(), rails.points[r].begin(), rails.points[r].end());
        data.colors.insert(data.colors.end(), rails.colors[r].begin(), rails.colors[r].end());
    }
    // The modulo closes the loop: with 300 samples, sample 300 of rail 1 is sample 0 of that rail,
    // at base + 300.
    const auto at = [&](std::size_t rail, std::size_t sample) { return base + static_cast<std::uint32_t>(rail * count + sample % count); };
    data.indices.reserve(data.indices.size() + 6 * count * (rails.points.size() - 1));
    for (std::size_t r = 0; r + 1 < rails.points.size(); ++r) {
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 facing = front(i, r);
            // Both triangles share the diagonal from this sample on rail r to the next sample on
            // rail r + 1, and each is turned to the same facing.
            AddTriangle(data, at(r, i), at(r, i + 1), at(r + 1, i + 1), facing);
            AddTriangle(data, at(r, i), at(r + 1, i + 1), at(r + 1, i), facing);
        }
    }
}

// Vertex normals from the faces around each vertex, so that curved faces shade smoothly.
void SmoothNormals(TrackMeshData& data) {
    // Starts over for all vertices, so it runs once, after the last strip is added. The cross
    // products are summed unnormalised: their length is twice the face's area, so larger faces
    // weigh more. Each vertex has to belong to a face with some area, or its sum stays zero and
    // has no direction.
    data.normals.assign(data.positions.size(), Vec3(0.f));
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const auto a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        const Vec3 normal = math::Cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
        for (auto index : {a, b, c}) data.normals[index] += normal;
    }
    for (Vec3& normal : data.normals) normal = math::Normalize(normal);
}

// One rail along the road at offset `u`, lifted by `lift` along the world's up.
std::vector<Vec3> RailAt(const TrackCenterline& line, float u, float lift) {
    const std::size_t count = line.Samples().size();
    std::vector<Vec3> rail;
    rail.reserve(count);
    // The lift is vertical even on a banked road, so a wall built from two rails at one offset
    // stands upright. Offsets beyond the road's edge continue the slope of the bank.
    for (std::size_t i = 0; i < count; ++i) rail.push_back(line.SampleSurfacePoint(i, u) + Vec3(0.f, lift, 0.f));
    return rail;
}

// A rail at offset `u` at a fixed height.
std::vector<Vec3> RailAtHeight(const TrackCenterline& line, float u, float height) {
    std::vector<Vec3> rail = RailAt(line, u, 0.f);
    // Only the height is replaced. The bank changes nothing but y, so the rail keeps the plan
    // position that RailAt gives for the same offset.
    for (Vec3& point : rail) point.y = height;
    return rail;
}

std::vector<Color> Uniform(std::size_t count, const Color& color) {
    return std::vector<Color>(count, color);
}

Vec3 Outward(const TrackCenterline& line, std::size_t sample) {
    // The road's right is the outside because every turn is to the left; the walls choose their
    // front by the sign of this vector.
    return line.SampleRight(sample);
}

}  // namespace

std::shared_ptr<platform::Mesh> TrackMeshData::ToMesh(const char* name, float tile) const {
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetName(name);
    mesh->SetPositions(positions);
    // Texture coordinates are the world's x and z divided by the tile size, so x = 12 with a tile
    // of 4 gives 3. They ignore height, which suits level faces but not upright ones. A tile of 0
    // or less leaves them out.
    if (tile > 0.f) {
        std::vector<platform::Vec2> uvs;
        uvs.reserve(positions.size());
        for (const Vec3& p : positions) uvs.emplace_back(p.x / tile, p.z / tile);
        mesh->SetUv0(std::move(uvs));
    }
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetTriangles(indices);
    return mesh;
}

std::shared_ptr<const platform::CollisionMesh> TrackMeshData::ToCollisionMesh() const {
    auto mesh = std::make_shared<platform::CollisionMesh>();
    mesh->vertices = positions;
    mesh->indices = indices;
    return mesh;
}

TrackMeshData TrackMeshes::Surface(const TrackCenterline& line, const TrackRow& row, const std::vector<float>& groove) {
    Rails rails;
    const float half = line.HalfWidth();
    const std::size_t count = line.Samples().size();
    // Where the cars run at each sample: the same for every column.
    std::vector<float> lanes = groove;
    // A groove counts only if it has one offset per sample of this very centreline. An empty one,
    // or one made for a different sampling such as a thinned copy, is replaced by the racing line.
    if (lanes.size() != count) {
        lanes.clear();
        for (const auto& sample : line.Samples()) lanes.push_back(line.LineOffsetAt(sample.distance));
    }
    for (int column = 0; column < SURFACE_COLUMNS; ++column) {
        // The columns run from edge to edge inclusive: with a half width of 9, the first lies at
        // -9 and the last at 9. Dividing by the count less one needs at least two columns.
        const float u = -half + 2.f * half * static_cast<float>(column) / static_cast<float>(SURFACE_COLUMNS - 1);
        rails.points.push_back(RailAt(line, u, 0.f));
        std::vector<Color> colors;
        colors.reserve(count);
        const Color loose = math::Lerp(row.clay, Color{0.86f, 0.74f, 0.58f, 1.f}, 0.25f);
        for (std::size_t i = 0; i < count; ++i) {
            // Worn dark where the cars run, loose and light up by the wall.
            const float worn = (u - lanes[i]) / 3.2f;
            // With a half width of 9 the loose band begins at 5.5 m, is half strength at 7 m and
            // full from 8.5 m.
            const float cushion = std::clamp((u - (half - 3.5f)) / 3.f, 0.f, 1.f);
            // The darkening is a bell curve round the lane: the factor is 0.74 at its middle and
            // about 0.90 at 3.2 m to either side. Against the wall, far from the lane, it rises to
            // 1.08.
            colors.push_back(Scaled(math::Lerp(row.clay, loose, cushion), 1.f - 0.26f * std::exp(-worn * worn) + 0.08f * cushion));
        }
        rails.colors.push_back(std::move(colors));
    }
    TrackMeshData data;
    AddLoop(data, rails, [&](std::size_t sample, std::size_t) { return line.SampleNormal(sample); });
    data.normals.clear();
    // The road takes its normals from the centreline instead of from the faces. They are appended
    // column by column, then by sample, the order in which AddLoop stored the positions; changing
    // one order means changing the other.
    for (int column = 0; column < SURFACE_COLUMNS; ++column) {
        for (std::size_t i = 0; i < count; ++i) data.normals.push_back(line.SampleNormal(i));
    }
    return data;
}

TrackMeshData TrackMeshes::OuterWall(const TrackCenterline& line, const TrackRow& row) {
    const float u = line.HalfWidth();
    const std::size_t count = line.Samples().size();
    std::vector<Vec3> foot = RailAt(line, u, 0.f);
    std::vector<Vec3> top = RailAt(line, u, row.wallHeight);
    // At the wall's back the bank is carried on past the road's edge, so the top slopes with the
    // road.
    std::vector<Vec3> backTop = RailAt(line, u + WALL_THICKNESS, row.wallHeight);
    // The back reaches down to the ground's height rather than the road's, so it also closes the
    // side of the raised bank.
    std::vector<Vec3> backFoot = RailAtHeight(line, u + WALL_THICKNESS, GROUND_HEIGHT);
    TrackMeshData data;
    // Separate strips keep the edges between the faces sharp.
    AddLoop(data, {{foot, top}, {Uniform(count, Scaled(row.wall, 0.9f)), Uniform(count, row.wall)}},
            [&](std::size_t i, std::size_t) { return -Outward(line, i); });
    AddLoop(data, {{top, backTop}, {Uniform(count, row.wall), Uniform(count, row.wall)}},
            [](std::size_t, std::size_t) { return math::UP; });
    AddLoop(data, {{backTop, backFoot}, {Uniform(count, Scaled(row.wall, 0.8f)), Uniform(count, Scaled(row.wall, 0.6f))}},
            [&](std::size_t i, std::size_t) { return Outward(line, i); });
    SmoothNormals(data);
    return data;
}

namespace {

// The inner wall's face, top and back, `height` m above the road's inner edge.
TrackMeshData InnerWallOfHeight(const TrackCenterline& line, const TrackRow& row, float height) {
    // At this offset the bank adds no height, so the road's edge is at 0 and fixed heights meet it
    // exactly. Behind it the bank's slope would run below 0, which is why these rails do not use
    // RailAt.
    const float u = -line.HalfWidth();
    const std::size_t count = line.Samples().size();
    std::vector<Vec3> foot = RailAtHeight(line, u, 0.f);
    std::vector<Vec3> top = RailAtHeight(line, u, height);
    std::vector<Vec3> backTop = RailAtHeight(line, u - TrackMeshes::WALL_THICKNESS, height);
    std::vector<Vec3> backFoot = RailAtHeight(line, u - TrackMeshes::WALL_THICKNESS, 0.f);
    // Alternating bands, so that the inside of the turns reads at speed.
    std::vector<Color> band;
    for (const auto& sample : line.Samples()) {
        // Bands are 4 m long measured on the centreline: 0 to 4 m is red, 4 to 8 m plain, 8 to 12
        // m red again. On the inner wall of a turn they come out shorter; at a radius of 40 m and
        // a half width of 9, about 3.1 m. Colours are per vertex, so an edge blends over the gap
        // between two samples.
        const bool red = sample.inCorner && static_cast<int>(sample.distance / 4.f) % 2 == 0;
        band.push_back(red ? Color::FromHex(0xc8362b) : row.wall);
    }
    TrackMeshData data;
    AddLoop(data, {{foot, top}, {band, band}}, [&](std::size_t i, std::size_t) { return Outward(line, i); });
    AddLoop(data, {{top, backTop}, {Uniform(count, row.wall), Uniform(count, row.wall)}},
            [](std::size_t, std::size_t) { return math::UP; });
    AddLoop(data, {{backTop, backFoot}, {Uniform(count, Scaled(row.wall, 0.8f)), Uniform(count, Scaled(row.wall, 0.7f))}},
            [&](std::size_t i, std::size_t) { return -Outward(line, i); });
    SmoothNormals(data);
    return data;
}

}  // namespace

TrackMeshData TrackMeshes::InnerWall(const TrackCenterline& line, const TrackRow& row) {
    return InnerWallOfHeight(line, row, row.innerWallHeight);
}

TrackMeshData TrackMeshes::InnerWallSolid(const TrackCenterline& line, const TrackRow& row) {
    // Differs from InnerWall in height alone, and is never the lower of the two.
    return InnerWallOfHeight(line, row, std::max(row.innerWallHeight, INNER_WALL_SOLID_HEIGHT));
}

TrackMeshData TrackMeshes::Infield(const TrackCenterline& line, const TrackRow& row) {
    TrackMeshData data;
    // The same offset and height as the foot of the inner wall's back, so the two meshes meet
    // without a gap.
    const std::vector<Vec3> edge = RailAtHeight(line, -line.HalfWidth() - WALL_THICKNESS, 0.f);
    Vec3 centre(0.f);
    for (const Vec3& point : edge) centre += point;
    centre /= static_cast<float>(edge.size());
    // Every oval is convex, so a fan from the middle covers it.
    data.positions.push_back(centre);
    data.colors.push_back(Scaled(row.infield, 1.05f));
    for (const Vec3& point : edge) {
        data.positions.push_back(point);
        data.colors.push_back(Scaled(row.infield, 0.92f));
    }
    const auto count = static_cast<std::uint32_t>(edge.size());
    // Vertex 0 is the middle and the edge begins at 1. The modulo joins the last edge point to the
    // first: with 5 points, i = 4 gives 0, 5, 1.
    for (std::uint32_t i = 0; i < count; ++i) AddTriangle(data, 0, 1 + i, 1 + (i + 1) % count, math::UP);
    data.normals.assign(data.positions.size(), math::UP);
    return data;
}

TrackMeshData TrackMeshes::Ground(const TrackCenterline& line, const TrackRow& row) {
    Vec3 low(math::INFINITY_F), high(-math::INFINITY_F);
    for (const auto& sample : line.Samples()) {
        low = glm::min(low, sample.position);
        high = glm::max(high, sample.position);
    }
    // The box encloses the centreline, not the walls, so the margin has to cover half the road and
    // the outer wall as well. The height is widened too but goes unused, as the corners take
    // GROUND_HEIGHT.
    low -= Vec3(GROUND_MARGIN);
    high += Vec3(GROUND_MARGIN);
    TrackMeshData data;
    data.positions = {
        {low.x, GROUND_HEIGHT, low.z}, {high.x, GROUND_HEIGHT, low.z}, {high.x, GROUND_HEIGHT, high.z}, {low.x, GROUND_HEIGHT, high.z}};
    data.colors.assign(4, row.outfield);
    data.normals.assign(4, math::UP);
    AddTriangle(data, 0, 1, 2, math::UP);
    AddTriangle(data, 0, 2, 3, math::UP);
    return data;
}

TrackMeshData TrackMeshes::StartLine(const TrackCenterline& line) {
    TrackMeshData data;
    constexpr float DEPTH = 0.6f;   // m along the road
    constexpr float LIFT = 0.015f;  // m above the road, clear of it in depth
    const float half = line.HalfWidth();
    // The line is centred on distance 0, so its near edge lies at -0.3 m, which wraps to the end
    // of the lap. These distances need not fall on a sample, hence SurfacePoint rather than the
    // per-sample calls.
    for (float s : {-DEPTH * 0.5f, DEPTH * 0.5f}) {
        // Two points span the whole width because the road's height changes linearly across it, so
        // a straight edge follows the bank.
        for (float u : {-half, half}) {
            data.positions.push_back(line.SurfacePoint(s, u) + line.SurfaceNormal(s) * LIFT);
            data.colors.push_back(Color{0.96f, 0.96f, 0.94f, 1.f});
            data.normals.push_back(line.SurfaceNormal(s));
        }
    }
    const Vec3 up = line.SurfaceNormal(0.f);
    // Vertices 0 and 1 are the inner and outer ends of the near edge, 2 and 3 those of the far
    // edge; the two triangles share the diagonal from 0 to 3.
    AddTriangle(data, 0, 2, 3, up);
    AddTriangle(data, 0, 3, 1, up);
    return data;
}
