#pragma once

// A triangle mesh shape whose short casts look in a grid instead of walking
// the mesh's tree. For this module's .cpp files only.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics/BulletPrivate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

/// Bullet's quantized-tree triangle mesh, with a uniform grid over the tree's
/// two widest axes whose cells list the leaves that reach into them, in the
/// tree's order. A ray that covers few cells tests only the leaves listed there,
/// by the same two tests as the tree's ray walk and in the walk's order, so it
/// hands its callback the same triangles in the same order and hits exactly
/// what the walk would; a long slanting ray walks the tree. A wheel's ray on a
/// track covers one cell, where the walk descends some twenty levels.
///
/// Queries by bounds (contacts, the edge table) keep the tree's own walk, which
/// for a car's bounds costs less than gathering the cells' leaves, but walk it
/// here, reading each triangle straight from the mesh's arrays.
///
/// Only a single-part mesh of float vertices and 32-bit indices gets a grid;
/// any other answers through the tree alone.
class GriddedMeshShape : public btBvhTriangleMeshShape {
public:
    /// Builds the tree, then the grid. `mesh` must outlive the shape. A mesh
    /// of the same triangles as one of the last few built shares their bounds,
    /// tree and grid, and later their edge table, instead of building them again.
    explicit GriddedMeshShape(btStridingMeshInterface* mesh);
    ~GriddedMeshShape() override;

    /// What is kept of a mesh built lately; known only to the .cpp file.
    struct Built;

    /// Every triangle whose leaf the segment `from`-`to` (in the shape's frame)
    /// crosses, in the tree's order, as `performRaycast` reports them. The
    /// callback is called as a `Callback`, so a final class is called directly,
    /// and with a `Triangle` where the grid answers; it must treat one as the
    /// same triangle's corners.
    template <class Callback>
    void Raycast(Callback* callback, const btVector3& from, const btVector3& to);

    /// What the tree's walk reports, through VisitOverlapping.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override;

    /// The base class's bounds, kept for the last pose: a track's mesh is asked for them
    /// at the same pose by every pair each step.
    void getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const override;

    bool Gridded() const { return !grid_.leaves.empty(); }

    /// Calls `visit(corners, partId, triangleIndex)` for every triangle whose
    /// leaf overlaps the bounds (in the shape's frame), as the tree's walk
    /// reports them and in its order, until `visit` returns true. The same
    /// walk, without a call through the mesh per triangle. False, having
    /// visited nothing, for a mesh without a grid.
    template <class Visit>
    bool VisitOverlapping(const btVector3& aabbMin, const btVector3& aabbMax, Visit&& visit) const;

    /// Whether a box (`box`: its pose in the shape's frame; `halfExtents` from its
    /// centre) lies farther than `reach` from every triangle whose leaf overlaps the
    /// bounds, shown by the slabs of the grid's cells under the bounds. False when
    /// that cannot be shown, and for a mesh without a grid. A car's body riding over a
    /// road is shown clear by a few cells, where the walk of the tree meets dozens of
    /// triangles.
    bool ClearOfBox(const btTransform& box, const btVector3& halfExtents, const btVector3& aabbMin, const btVector3& aabbMax,
                    btScalar reach) const;

    /// Builds the table that smooths contacts over the mesh's internal edges,
    /// on the first call. Only contacts read it, so a mesh that nothing
    /// touches never pays for it.
    void PrepareEdgeInfo();

    /// A triangle as a ray's test reads it: its corners, with what the test works
    /// out from the corners alone, so that a grid works it out once per leaf.
    struct Triangle {
        btVector3 corners[3];
        btVector3 normal;            ///< (corner 1 - corner 0) × (corner 2 - corner 0), not unit
        btScalar offset = 0;         ///< corner 0 · normal
        btScalar edgeTolerance = 0;  ///< the normal's squared length times -0.0001
        static Triangle Of(const btVector3* corners) {
            Triangle triangle;
            for (int j = 0; j < 3; ++j) triangle.corners[j] = corners[j];
            triangle.normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
            triangle.offset = corners[0].dot(triangle.normal);
            triangle.edgeTolerance = triangle.normal.length2();
            triangle.edgeTolerance *= btScalar(-0.0001);
            return triangle;
        }
    };

private:
    GriddedMeshShape(btStridingMeshInterface* mesh, std::shared_ptr<Built> built);
    /// The kept tree of the mesh's triangles, built and kept now if none is; null for a
    /// mesh that is not kept.
    static std::shared_ptr<Built> UseOrBuildTree(btStridingMeshInterface& mesh);
    /// `mesh`, given the kept bounds, so that the base class need not find them.
    static btStridingMeshInterface* WithBounds(btStridingMeshInterface* mesh, const Built* built);

    /// A leaf's quantized bounds, as a cell lists them beside the leaf, laid out so
    /// that one comparison of all lanes measures them against a ray's.
    struct alignas(16) QuantizedBox {
        unsigned short lanes[8] = {};  ///< the lowest corner in 0-2, the highest in 3-5; 6 and 7 unused
    };
    /// A segment as the tree's ray walk measures it against a box.
    struct Ray {
        btVector3 from;
        btVector3 inverse;  ///< of the unit direction, huge where it is 0
        unsigned sign[3] = {};
        btScalar length = 0;
        /// The segment's quantized bounds as a box's lanes meet them: a box overlaps
        /// them when no lane lies above `upper` or below `lower` (Overlaps).
        QuantizedBox upper, lower;
    };
    struct CellRange {
        int u0 = 0, u1 = -1, v0 = 0, v1 = -1;
        int Count() const { return (u1 - u0 + 1) * (v1 - v0 + 1); }
    };

    /// Per block of cells, a slab that holds every corner of the triangles listed there: the
    /// corners lie from `low` to `high` along `normal`, a unit vector, or zero where the
    /// triangles face too many ways for a slab to say anything.
    struct Slab {
        btScalar normal[3] = {0, 0, 0};
        btScalar low = 0, high = 0;
        bool empty = true;  ///< no triangle listed
    };
    /// The grid over the tree's leaves: the same for every shape of the same
    /// triangles, so a kept mesh keeps it too. It reads its arrays from a
    /// GridArrays, which every shape that uses it holds.
    struct Grid {
        std::span<const btQuantizedBvhNode> leaves;  ///< the tree's leaves in its order; empty without a grid
        /// Per leaf, its bounds unquantized as the ray walk unquantizes them: lowest, then highest corner.
        std::span<const btVector3> leafBounds;
        /// Per leaf, its triangle from the corners Corners builds, so that a ray reads it in one place.
        std::span<const Triangle> leafTriangles;
        std::span<const std::uint32_t> cellStart;   ///< per cell, its first entry in cellLeaves; one more at the end
        std::span<const std::uint32_t> cellLeaves;  ///< indexes into leaves, ascending within a cell
        std::span<const QuantizedBox> cellBoxes;    ///< beside cellLeaves, the bounds of each entry's leaf
        /// Per block of SLAB_CELLS by SLAB_CELLS cells: a box spans fewer blocks than cells.
        std::span<const Slab> slabs;
        int slabsU = 0;
        int axisU = 0, axisV = 2;
        int shiftU = 0, shiftV = 0;
        int cellsU = 0, cellsV = 0;
        unsigned short originU = 0, originV = 0;  ///< quantized coordinates of the grid's first cell
    };
    /// The arrays a grid reads, with the grid over them.
    struct GridArrays {
        std::vector<btQuantizedBvhNode> leaves;
        btAlignedObjectArray<btVector3> leafBounds;
        std::vector<Triangle> leafTriangles;
        std::vector<std::uint32_t> cellStart;
        std::vector<std::uint32_t> cellLeaves;
        std::vector<QuantizedBox> cellBoxes;
        std::vector<Slab> slabs;
        Grid grid;
    };

    void BuildGrid();
    void BuildSlabs(GridArrays& arrays);
    CellRange CellsOf(const unsigned short* quantizedMin, const unsigned short* quantizedMax) const {
        const auto cellOf = [](unsigned short value, unsigned short origin, int shift, int cells) {
            return value <= origin ? 0 : std::min(int(unsigned(value - origin) >> shift), cells - 1);
        };
        CellRange range;
        range.u0 = cellOf(quantizedMin[grid_.axisU], grid_.originU, grid_.shiftU, grid_.cellsU);
        range.u1 = cellOf(quantizedMax[grid_.axisU], grid_.originU, grid_.shiftU, grid_.cellsU);
        range.v0 = cellOf(quantizedMin[grid_.axisV], grid_.originV, grid_.shiftV, grid_.cellsV);
        range.v1 = cellOf(quantizedMax[grid_.axisV], grid_.originV, grid_.shiftV, grid_.cellsV);
        return range;
    }
    /// Sets up a short segment's look in the grid: its quantized bounds, the
    /// cells they cover and the segment as the walk measures it. False when the
    /// segment is for the tree's walk.
    bool PrepareRay(const btVector3& from, const btVector3& to, unsigned short* quantizedMin, unsigned short* quantizedMax,
                    CellRange& cells, Ray& ray) const;
    /// The tree's test of quantized bounds, each lowest bound against the other's
    /// highest, made on all lanes at once.
    static bool Overlaps(const QuantizedBox& box, const Ray& ray) {
#if defined(__SSE2__)
        // SSE2 compares 16-bit lanes as signed, so each lane is shifted by half its range first.
        const __m128i bias = _mm_set1_epi16(short(0x8000));
        const auto lanes = [&](const QuantizedBox& b) {
            return _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(b.lanes)), bias);
        };
        const __m128i value = lanes(box);
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi16(value, lanes(ray.upper)), _mm_cmpgt_epi16(lanes(ray.lower), value));
        return _mm_movemask_epi8(outside) == 0;
#else
        for (int i = 0; i < 8; ++i)
            if (box.lanes[i] > ray.upper.lanes[i] || box.lanes[i] < ray.lower.lanes[i]) return false;
        return true;
#endif
    }
    /// Whether the walk passes the leaf of cell entry `at` for `ray`: its bounds
    /// overlap the ray's quantized box, and `ray` crosses its box.
    /// Always inlined: it runs for every listed leaf of every short ray, and a call costs as much as its first test.
    [[gnu::always_inline]] bool Passes(std::uint32_t at, const Ray& ray) const {
        if (!Overlaps(grid_.cellBoxes[at], ray)) return false;
        btScalar enter = 1.0;
        return btRayAabb2(ray.from, ray.inverse, ray.sign, &grid_.leafBounds[2 * std::size_t(grid_.cellLeaves[at])], enter, 0.0,
                          ray.length);
    }
    /// Calls `callback` for each listed leaf of `cells` that passes, in tree
    /// order. False, having called nothing, when more leaves pass than a short ray meets.
    template <class Callback>
    bool ProcessCrossed(Callback* callback, const CellRange& cells, const Ray& ray) const;
    /// Hands `callback` the triangle kept for leaf number `leaf`.
    template <class Callback>
    void ProcessLeaf(Callback* callback, std::uint32_t leaf) const {
        const btQuantizedBvhNode& node = grid_.leaves[leaf];
        callback->processTriangle(grid_.leafTriangles[leaf], node.getPartId(), node.getTriangleIndex());
    }
    /// The leaf's triangle as the tree's walk builds it: scaled vertices, filled from the last.
    void Corners(const btQuantizedBvhNode& leaf, const btVector3& scaling, btVector3* corners) const {
        const auto* index =
            reinterpret_cast<const std::int32_t*>(indexBase_ + std::size_t(leaf.getTriangleIndex()) * std::size_t(indexStride_));
        for (int j = 2; j >= 0; --j) {
            const auto* vertex = reinterpret_cast<const float*>(vertexBase_ + std::size_t(index[j]) * std::size_t(vertexStride_));
            corners[j] = btVector3(vertex[0] * scaling.getX(), vertex[1] * scaling.getY(), vertex[2] * scaling.getZ());
        }
    }

    /// The last bounds asked for, with the pose, local bounds and margin they came from.
    struct Bounds {
        btTransform pose;
        btVector3 localMin, localMax;
        btScalar margin = 0;
        btVector3 min, max;
        bool known = false;
    };
    mutable Bounds bounds_;
    std::unique_ptr<btTriangleInfoMap> edgeInfo_;  ///< for a mesh that is not kept
    std::shared_ptr<Built> built_;                 ///< the kept tree this shape uses, if any
    btOptimizedBvh* bvh_ = nullptr;
    /// The grid's arrays, shared with every other shape of the same kept mesh.
    std::shared_ptr<const GridArrays> gridArrays_;
    Grid grid_;                                  ///< a copy of gridArrays_'s grid, read without going through the pointer
    const btQuantizedBvhNode* nodes_ = nullptr;  ///< the tree's nodes, in its order
    int nodeCount_ = 0;
    const unsigned char* vertexBase_ = nullptr;
    int vertexStride_ = 0;
    const unsigned char* indexBase_ = nullptr;
    int indexStride_ = 0;
};

template <class Callback>
void GriddedMeshShape::Raycast(Callback* callback, const btVector3& from, const btVector3& to) {
    unsigned short quantizedMin[3], quantizedMax[3];
    CellRange cells;
    Ray ray;
    if (!PrepareRay(from, to, quantizedMin, quantizedMax, cells, ray) || !ProcessCrossed(callback, cells, ray))
        performRaycast(callback, from, to);
}

template <class Callback>
bool GriddedMeshShape::ProcessCrossed(Callback* callback, const CellRange& cells, const Ray& ray) const {
    if (cells.Count() == 1) {
        const std::size_t cell = std::size_t(cells.v0) * std::size_t(grid_.cellsU) + std::size_t(cells.u0);
        for (std::uint32_t at = grid_.cellStart[cell]; at < grid_.cellStart[cell + 1]; ++at)
            if (Passes(at, ray)) ProcessLeaf(callback, grid_.cellLeaves[at]);
        return true;
    }
    // A leaf that spans several cells is listed in each; the walk meets it once,
    // in tree order. Few of the listed leaves pass, so only those are sorted.
    std::uint32_t found[256];
    std::size_t count = 0;
    for (int v = cells.v0; v <= cells.v1; ++v)
        for (int u = cells.u0; u <= cells.u1; ++u) {
            const std::size_t cell = std::size_t(v) * std::size_t(grid_.cellsU) + std::size_t(u);
            for (std::uint32_t at = grid_.cellStart[cell]; at < grid_.cellStart[cell + 1]; ++at) {
                if (!Passes(at, ray)) continue;
                const std::uint32_t leaf = grid_.cellLeaves[at];
                if (count == std::size(found)) return false;  // more than a short ray meets
                found[count++] = leaf;
            }
        }
    std::sort(found, found + count);
    const std::uint32_t* end = std::unique(found, found + count);
    for (const std::uint32_t* leaf = found; leaf != end; ++leaf) ProcessLeaf(callback, *leaf);
    return true;
}

template <class Visit>
bool GriddedMeshShape::VisitOverlapping(const btVector3& aabbMin, const btVector3& aabbMax, Visit&& visit) const {
    if (!Gridded()) return false;
    unsigned short quantizedMin[3], quantizedMax[3];
    bvh_->quantizeWithClamp(quantizedMin, aabbMin, 0);
    bvh_->quantizeWithClamp(quantizedMax, aabbMax, 1);
    const btVector3& scaling = m_meshInterface->getScaling();
    // The tree's stackless walk: a node that misses the bounds skips its branch.
    const btQuantizedBvhNode* node = nodes_;
    const btQuantizedBvhNode* const end = nodes_ + nodeCount_;
    while (node < end) {
        const bool overlap =
            testQuantizedAabbAgainstQuantizedAabb(quantizedMin, quantizedMax, node->m_quantizedAabbMin, node->m_quantizedAabbMax) != 0;
        if (node->isLeafNode()) {
            if (overlap) {
                btVector3 corners[3];
                Corners(*node, scaling, corners);
                if (visit(corners, node->getPartId(), node->getTriangleIndex())) return true;
            }
            ++node;
        } else {
            node += overlap ? 1 : node->getEscapeIndex();
        }
    }
    return true;
}

}  // namespace platform
