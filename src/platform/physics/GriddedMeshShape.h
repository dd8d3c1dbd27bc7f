#pragma once

// A triangle mesh shape whose short casts look in a grid instead of walking
// the mesh's tree. For this module's .cpp files only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletPrivate.h"

namespace platform {

/// Bullet's quantized-tree triangle mesh, with a uniform grid over the tree's
/// two widest axes whose cells list the leaves that reach into them, in the
/// tree's order. A ray that covers few cells tests only the leaves listed there,
/// by the same two tests as the tree's ray walk and in the walk's order, so it
/// hands its callback the same triangles in the same order and hits exactly
/// what the walk would; a long slanting ray walks the tree. A wheel's ray on a
/// track covers one cell, where the walk descends some twenty levels.
///
/// Contacts keep the tree's own walk: for a car's bounds it costs no more than
/// gathering the cells' leaves would.
///
/// Only a single-part mesh of float vertices and 32-bit indices gets a grid;
/// any other answers through the tree alone.
class GriddedMeshShape : public btBvhTriangleMeshShape {
public:
    /// Builds the tree, then the grid. `mesh` must outlive the shape.
    explicit GriddedMeshShape(btStridingMeshInterface* mesh);

    /// Every triangle whose leaf the segment `from`-`to` (in the shape's frame)
    /// crosses, in the tree's order, as `performRaycast` reports them.
    void Raycast(btTriangleCallback* callback, const btVector3& from, const btVector3& to);

    bool Gridded() const { return !leaves_.empty(); }

    /// Builds the table that smooths contacts over the mesh's internal edges,
    /// on the first call. Only contacts read it, so a mesh that nothing
    /// touches never pays for it.
    void PrepareEdgeInfo();

private:
    /// A segment as the tree's ray walk measures it against a box.
    struct Ray {
        btVector3 from;
        btVector3 inverse;  ///< of the unit direction, huge where it is 0
        unsigned sign[3] = {};
        btScalar length = 0;
    };
    struct CellRange {
        int u0 = 0, u1 = -1, v0 = 0, v1 = -1;
        int Count() const { return (u1 - u0 + 1) * (v1 - v0 + 1); }
    };

    void BuildGrid();
    CellRange CellsOf(const unsigned short* quantizedMin, const unsigned short* quantizedMax) const;
    /// Calls `callback` for each listed leaf of `cells` whose bounds overlap the
    /// quantized box of `ray` and whose box `ray` crosses, in tree order. False,
    /// having called nothing, when more leaves pass than a short ray meets.
    bool ProcessCrossed(btTriangleCallback* callback, const CellRange& cells, const unsigned short* quantizedMin,
                        const unsigned short* quantizedMax, const Ray& ray) const;
    void ProcessLeaf(btTriangleCallback* callback, const btQuantizedBvhNode& leaf) const;

    std::unique_ptr<btTriangleInfoMap> edgeInfo_;
    btOptimizedBvh* bvh_ = nullptr;
    std::vector<btQuantizedBvhNode> leaves_;  ///< the tree's leaves in its order; empty without a grid
    std::vector<std::uint32_t> cellStart_;    ///< per cell, its first entry in cellLeaves_; one more at the end
    std::vector<std::uint32_t> cellLeaves_;   ///< indexes into leaves_, ascending within a cell
    int axisU_ = 0, axisV_ = 2;
    int shiftU_ = 0, shiftV_ = 0;
    int cellsU_ = 0, cellsV_ = 0;
    unsigned short originU_ = 0, originV_ = 0;  ///< quantized coordinates of the grid's first cell
    const unsigned char* vertexBase_ = nullptr;
    int vertexStride_ = 0;
    const unsigned char* indexBase_ = nullptr;
    int indexStride_ = 0;
};

}  // namespace platform
