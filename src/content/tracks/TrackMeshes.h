#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace platform {
class Mesh;
struct CollisionMesh;
}  // namespace platform

class TrackCenterline;
struct TrackRow;

/// Triangles for one element of a track, drawn and solid alike. Triangles face the way
/// the platform expects (corners clockwise seen from the front).
struct TrackMeshData {
    std::vector<platform::Vec3> positions;
    std::vector<platform::Vec3> normals;
    std::vector<platform::Color> colors;
    std::vector<std::uint32_t> indices;

    /// With `tile` above 0, texture coordinates run over the ground plane, one repeat every
    /// `tile` m of x and z, so a surface round the lap has no seam.
    std::shared_ptr<platform::Mesh> ToMesh(const char* name, float tile = 0.f) const;
    std::shared_ptr<const platform::CollisionMesh> ToCollisionMesh() const;
};

/// The meshes of a track, made along its centreline samples so that every edge runs
/// smoothly round the lap.
class TrackMeshes {
public:
    static constexpr int SURFACE_COLUMNS = 13;     ///< vertices across the road
    static constexpr float WALL_THICKNESS = 0.6f;  ///< m
    static constexpr float GROUND_HEIGHT = -0.3f;  ///< m, the land around the track
    static constexpr float GROUND_MARGIN = 120.f;  ///< m of land beyond the track's extent
    /// m above the road's inner edge that the inner wall stands for a car, whatever its drawn
    /// height: clear above the body of every car. The wheels stand on everything but the
    /// walls, so a face lower than a car's body is a ramp: pushed into it nose down, the car
    /// slides up over its slick edge into the infield and is shut in there.
    static constexpr float INNER_WALL_SOLID_HEIGHT = 2.f;

    /// The road from the inner to the outer wall, darker along the racing groove and lighter
    /// in the loose cushion by the outer wall. The groove follows `groove` (metres across
    /// the road at each sample, as many as the line has), else the line's target.
    static TrackMeshData Surface(const TrackCenterline& line, const TrackRow& row, const std::vector<float>& groove = {});
    /// The outer wall: a face towards the road, a top, and a back down to the ground.
    static TrackMeshData OuterWall(const TrackCenterline& line, const TrackRow& row);
    /// The inner wall between the road and the infield, as drawn: the row's `innerWallHeight`
    /// tall, striped in the corners.
    static TrackMeshData InnerWall(const TrackCenterline& line, const TrackRow& row);
    /// The inner wall as the cars meet it: the drawn wall's place and thickness, its face
    /// and back rising to `INNER_WALL_SOLID_HEIGHT` (or the drawn height, when that is more).
    static TrackMeshData InnerWallSolid(const TrackCenterline& line, const TrackRow& row);
    /// The flat infield inside the inner wall.
    static TrackMeshData Infield(const TrackCenterline& line, const TrackRow& row);
    /// The land around and below the track.
    static TrackMeshData Ground(const TrackCenterline& line, const TrackRow& row);
    /// A white band across the road at the start line.
    static TrackMeshData StartLine(const TrackCenterline& line);
};
