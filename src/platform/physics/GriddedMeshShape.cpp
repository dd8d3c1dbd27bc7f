#include "platform/physics/GriddedMeshShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

namespace platform {

namespace {

// A query over more cells than this walks the tree: listing and sorting its
// leaves would cost more than the walk.
constexpr int MAX_QUERY_CELLS = 16;
// A box over more blocks of cells than this is measured by the tree's walk alone.
constexpr int MAX_BOX_CELLS = 64;
// A cell's triangles make a slab when their summed normal keeps this share of
// their summed areas: they face much the same way, as a road's do.
constexpr btScalar MIN_SLAB_ALIGNMENT = 0.9f;
// Cells per axis at most, so that a grid stays a few megabytes at worst.
constexpr int MAX_CELLS_PER_AXIS = 1024;
// A cell is about this many average triangle sizes wide, so that a small query
// meets a handful of leaves.
constexpr double CELL_TRIANGLE_SPAN = 1.0;
// Cells per side of a block that shares one slab: a box measured against the
// slabs meets a quarter of the blocks it would meet as cells.
constexpr int SLAB_CELLS = 2;

int Log2Floor(unsigned value) {
    int bits = -1;
    for (; value; value >>= 1) ++bits;
    return bits;
}

// Meshes whose trees were built last, most recent first: a track built again
// (a race restarted, the same venue raced again) finds its trees built. Four are a
// venue's solid meshes (surface, two walls, infield); keeping a second venue would
// hold another 5-10 MiB through every race for a player who goes back to it.
constexpr std::size_t KEPT_MESHES = 4;

}  // namespace

/// A mesh's triangles as its tree was built from them, with that tree and its
/// grid and, once a contact wanted it, its edge table.
struct GriddedMeshShape::Built {
    std::vector<unsigned char> vertices;
    std::vector<unsigned char> indices;
    int vertexStride = 0;
    int indexStride = 0;
    btVector3 scaling{1, 1, 1};
    /// The bounds a new shape of these triangles finds, as the tree was built in.
    btVector3 localAabbMin, localAabbMax;
    std::shared_ptr<btOptimizedBvh> bvh;
    std::shared_ptr<btTriangleInfoMap> edgeInfo;
    std::shared_ptr<const GridArrays> grid;
};

namespace {

struct BuiltMeshes {
    std::mutex mutex;
    std::vector<std::shared_ptr<GriddedMeshShape::Built>> recent;
};

BuiltMeshes& Kept() {
    static BuiltMeshes kept;
    return kept;
}

}  // namespace

namespace {

/// A single-part mesh of float vertices and 32-bit indices, as read from its interface.
struct MeshArrays {
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
};

bool ReadArrays(btStridingMeshInterface& mesh, MeshArrays& arrays) {
    if (mesh.getNumSubParts() != 1) return false;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&arrays.vertices, arrays.vertexCount, vertexType, arrays.vertexStride, &arrays.indices,
                                          arrays.indexStride, arrays.faceCount, indexType, 0);
    mesh.unLockReadOnlyVertexBase(0);
    return vertexType == PHY_FLOAT && indexType == PHY_INTEGER && arrays.vertexCount > 0 && arrays.faceCount > 0;
}

// A triangle mesh shape starts with no margin; its bounds are widened by it.
constexpr btScalar NEW_SHAPE_MARGIN = 0;

/// The bounds the base class finds for a new shape by asking for the farthest corner six
/// times over every triangle: per axis the lowest and highest scaled coordinate of any
/// triangle's corner, the first met of equals, widened by the new shape's margin.
void TriangleBounds(const MeshArrays& arrays, const btVector3& scaling, btVector3& low, btVector3& high) {
    btScalar lowest[3], highest[3];
    for (int axis = 0; axis < 3; ++axis) {
        lowest[axis] = BT_LARGE_FLOAT;
        highest[axis] = -BT_LARGE_FLOAT;
    }
    for (int face = 0; face < arrays.faceCount; ++face) {
        const auto* index = reinterpret_cast<const std::int32_t*>(arrays.indices + std::size_t(face) * std::size_t(arrays.indexStride));
        for (int j = 0; j < 3; ++j) {
            const auto* vertex = reinterpret_cast<const float*>(arrays.vertices + std::size_t(index[j]) * std::size_t(arrays.vertexStride));
            for (int axis = 0; axis < 3; ++axis) {
                const btScalar value = vertex[axis] * scaling[axis];
                if (value > highest[axis]) highest[axis] = value;
                if (value < lowest[axis]) lowest[axis] = value;
            }
        }
    }
    btScalar margin = NEW_SHAPE_MARGIN;
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = lowest[axis] - margin;
        high[axis] = highest[axis] + margin;
    }
}

}  // namespace

GriddedMeshShape::GriddedMeshShape(btStridingMeshInterface* mesh) : GriddedMeshShape(mesh, UseOrBuildTree(*mesh)) {}

GriddedMeshShape::GriddedMeshShape(btStridingMeshInterface* mesh, std::shared_ptr<Built> built)
    : btBvhTriangleMeshShape(WithBounds(mesh, built.get()), true, false), built_(std::move(built)) {
    if (built_)
        setOptimizedBvh(built_->bvh.get(), built_->scaling);
    else
        buildOptimizedBvh();
    bvh_ = getOptimizedBvh();
    BuildGrid();
}

GriddedMeshShape::~GriddedMeshShape() = default;

btStridingMeshInterface* GriddedMeshShape::WithBounds(btStridingMeshInterface* mesh, const Built* built) {
    // The base class takes premade bounds as they are instead of walking the triangles for them.
    if (built) mesh->setPremadeAabb(built->localAabbMin, built->localAabbMax);
    return mesh;
}

std::shared_ptr<GriddedMeshShape::Built> GriddedMeshShape::UseOrBuildTree(btStridingMeshInterface& mesh) {
    // Only a single-part mesh of float vertices and 32-bit indices is compared; one
    // that brings its own bounds is built as the base class builds it.
    MeshArrays arrays;
    if (mesh.hasPremadeAabb() || !ReadArrays(mesh, arrays)) return nullptr;
    const std::size_t vertexBytes = std::size_t(arrays.vertexCount) * std::size_t(arrays.vertexStride);
    const std::size_t indexBytes = std::size_t(arrays.faceCount) * std::size_t(arrays.indexStride);
    const btVector3& scaling = mesh.getScaling();
    const auto same = [&](const Built& built) {
        return built.vertexStride == arrays.vertexStride && built.indexStride == arrays.indexStride && built.scaling == scaling &&
               built.vertices.size() == vertexBytes && built.indices.size() == indexBytes &&
               std::memcmp(built.vertices.data(), arrays.vertices, vertexBytes) == 0 &&
               std::memcmp(built.indices.data(), arrays.indices, indexBytes) == 0;
    };
    BuiltMeshes& kept = Kept();
    std::lock_guard lock(kept.mutex);
    for (auto at = kept.recent.begin(); at != kept.recent.end(); ++at)
        if (same(**at)) {
            std::rotate(kept.recent.begin(), at, at + 1);
            return kept.recent.front();
        }
    auto built = std::make_shared<Built>();
    built->vertices.assign(arrays.vertices, arrays.vertices + vertexBytes);
    built->indices.assign(arrays.indices, arrays.indices + indexBytes);
    built->vertexStride = arrays.vertexStride;
    built->indexStride = arrays.indexStride;
    built->scaling = scaling;
    TriangleBounds(arrays, scaling, built->localAabbMin, built->localAabbMax);
    void* memory = btAlignedAlloc(sizeof(btOptimizedBvh), 16);
    built->bvh = std::shared_ptr<btOptimizedBvh>(new (memory) btOptimizedBvh(), [](btOptimizedBvh* bvh) {
        bvh->~btOptimizedBvh();
        btAlignedFree(bvh);
    });
    // As the base class builds its own tree, quantized, within the shape's bounds.
    built->bvh->build(&mesh, true, built->localAabbMin, built->localAabbMax);
    kept.recent.insert(kept.recent.begin(), built);
    if (kept.recent.size() > KEPT_MESHES) kept.recent.pop_back();
    return built;
}

void GriddedMeshShape::PrepareEdgeInfo() {
    if (getTriangleInfoMap()) return;
    if (!built_) {
        edgeInfo_ = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(this, edgeInfo_.get());
        return;
    }
    std::lock_guard lock(Kept().mutex);
    if (!built_->edgeInfo) {
        built_->edgeInfo = std::make_shared<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(this, built_->edgeInfo.get());
    } else {
        setTriangleInfoMap(built_->edgeInfo.get());
    }
}

void GriddedMeshShape::BuildGrid() {
    if (!bvh_ || !bvh_->isQuantized() || m_meshInterface->getNumSubParts() != 1) return;
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    m_meshInterface->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride, faceCount,
                                                      indexType, 0);
    m_meshInterface->unLockReadOnlyVertexBase(0);
    if (vertexType != PHY_FLOAT || indexType != PHY_INTEGER || faceCount < 1) return;

    // The tree is walked from its root over as many nodes as the root spans.
    QuantizedNodeArray& nodes = bvh_->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    const int nodeCount = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    if (nodeCount < 1 || nodeCount > nodes.size()) return;
    vertexBase_ = vertices;
    vertexStride_ = vertexStride;
    indexBase_ = indices;
    indexStride_ = indexStride;
    nodes_ = &nodes[0];
    nodeCount_ = nodeCount;
    if (built_) {
        std::lock_guard lock(Kept().mutex);
        if (built_->grid) {
            gridArrays_ = built_->grid;
            grid_ = gridArrays_->grid;
            return;
        }
    }
    std::vector<btQuantizedBvhNode> leaves;
    for (int i = 0; i < nodeCount; ++i)
        if (nodes[i].isLeafNode()) leaves.push_back(nodes[i]);
    if (leaves.empty()) return;

    // The grid lies across the two axes along which the mesh is widest.
    const btQuantizedBvhNode& root = nodes[0];
    const btVector3 low = bvh_->unQuantize(root.m_quantizedAabbMin);
    const btVector3 high = bvh_->unQuantize(root.m_quantizedAabbMax);
    const btVector3 size = high - low;
    int narrow = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (size[axis] < size[narrow]) narrow = axis;
    grid_.axisU = narrow == 0 ? 1 : 0;
    grid_.axisV = narrow == 2 ? 1 : 2;
    const double area = std::max(double(size[grid_.axisU]) * double(size[grid_.axisV]), 1e-12);
    const double cell = CELL_TRIANGLE_SPAN * std::sqrt(area / double(leaves.size()));
    const auto shiftFor = [&](int axis, unsigned short& origin, int& cells) {
        origin = root.m_quantizedAabbMin[axis];
        const unsigned span = unsigned(root.m_quantizedAabbMax[axis] - origin) + 1u;
        const double wanted = std::clamp(double(size[axis]) / cell, 1.0, double(MAX_CELLS_PER_AXIS));
        const int shift = std::max(Log2Floor(unsigned(double(span) / wanted)), 0);
        cells = int((span - 1u) >> shift) + 1;
        return shift;
    };
    grid_.shiftU = shiftFor(grid_.axisU, grid_.originU, grid_.cellsU);
    grid_.shiftV = shiftFor(grid_.axisV, grid_.originV, grid_.cellsV);

    // Counted first, then filled, so that each cell's leaves lie together in tree order.
    const auto forEachCell = [&](const btQuantizedBvhNode& leaf, auto&& use) {
        const CellRange range = CellsOf(leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax);
        for (int v = range.v0; v <= range.v1; ++v)
            for (int u = range.u0; u <= range.u1; ++u) use(std::size_t(v) * std::size_t(grid_.cellsU) + std::size_t(u));
    };
    auto arrays = std::make_shared<GridArrays>();
    arrays->cellStart.assign(std::size_t(grid_.cellsU) * std::size_t(grid_.cellsV) + 1, 0u);
    std::vector<std::uint32_t>& cellStart = arrays->cellStart;
    for (const btQuantizedBvhNode& leaf : leaves) forEachCell(leaf, [&](std::size_t cell) { ++cellStart[cell + 1]; });
    for (std::size_t i = 1; i < cellStart.size(); ++i) cellStart[i] += cellStart[i - 1];
    std::vector<std::uint32_t>& cellLeaves = arrays->cellLeaves;
    cellLeaves.resize(cellStart.back());
    std::vector<std::uint32_t> next(cellStart.begin(), cellStart.end() - 1);
    for (std::uint32_t leaf = 0; leaf < leaves.size(); ++leaf)
        forEachCell(leaves[leaf], [&](std::size_t cell) { cellLeaves[next[cell]++] = leaf; });
    arrays->cellBoxes.resize(cellLeaves.size());
    for (std::size_t at = 0; at < cellLeaves.size(); ++at) {
        const btQuantizedBvhNode& leaf = leaves[cellLeaves[at]];
        std::copy(leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMin + 3, arrays->cellBoxes[at].lanes);
        std::copy(leaf.m_quantizedAabbMax, leaf.m_quantizedAabbMax + 3, arrays->cellBoxes[at].lanes + 3);
    }
    arrays->leaves = std::move(leaves);
    arrays->leafBounds.resize(2 * int(arrays->leaves.size()));
    for (std::size_t leaf = 0; leaf < arrays->leaves.size(); ++leaf) {
        arrays->leafBounds[int(2 * leaf)] = bvh_->unQuantize(arrays->leaves[leaf].m_quantizedAabbMin);
        arrays->leafBounds[int(2 * leaf + 1)] = bvh_->unQuantize(arrays->leaves[leaf].m_quantizedAabbMax);
    }
    arrays->leafTriangles.reserve(arrays->leaves.size());
    for (const btQuantizedBvhNode& leaf : arrays->leaves) {
        btVector3 corners[3];
        Corners(leaf, m_meshInterface->getScaling(), corners);
        arrays->leafTriangles.push_back(Triangle::Of(corners));
    }
    BuildSlabs(*arrays);
    grid_.leaves = arrays->leaves;
    grid_.leafBounds = std::span<const btVector3>(&arrays->leafBounds[0], std::size_t(arrays->leafBounds.size()));
    grid_.leafTriangles = arrays->leafTriangles;
    grid_.cellStart = arrays->cellStart;
    grid_.cellLeaves = arrays->cellLeaves;
    grid_.cellBoxes = arrays->cellBoxes;
    grid_.slabs = arrays->slabs;
    arrays->grid = grid_;
    gridArrays_ = std::move(arrays);
    if (built_) {
        std::lock_guard lock(Kept().mutex);
        if (!built_->grid) built_->grid = gridArrays_;
    }
}

void GriddedMeshShape::BuildSlabs(GridArrays& arrays) {
    const btVector3& scaling = m_meshInterface->getScaling();
    std::vector<Slab>& slabs = arrays.slabs;
    grid_.slabsU = (grid_.cellsU + SLAB_CELLS - 1) / SLAB_CELLS;
    const int slabsU = grid_.slabsU;
    const int slabsV = (grid_.cellsV + SLAB_CELLS - 1) / SLAB_CELLS;
    slabs.assign(std::size_t(slabsU) * std::size_t(slabsV), Slab{});
    // Each leaf goes to every block of the cells that list it.
    const auto forEachLeaf = [&](auto&& use) {
        for (const btQuantizedBvhNode& leaf : arrays.leaves) {
            btVector3 corners[3];
            Corners(leaf, scaling, corners);
            const CellRange cells = CellsOf(leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax);
            for (int v = cells.v0 / SLAB_CELLS; v <= cells.v1 / SLAB_CELLS; ++v)
                for (int u = cells.u0 / SLAB_CELLS; u <= cells.u1 / SLAB_CELLS; ++u)
                    use(slabs[std::size_t(v) * std::size_t(slabsU) + std::size_t(u)], corners);
        }
    };
    std::vector<btVector3> summed(slabs.size(), btVector3(0, 0, 0));
    std::vector<btScalar> areas(slabs.size(), 0);
    forEachLeaf([&](Slab& slab, const btVector3* corners) {
        const std::size_t at = std::size_t(&slab - slabs.data());
        const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
        summed[at] += normal;
        areas[at] += normal.length();
        slab.empty = false;
    });
    for (std::size_t at = 0; at < slabs.size(); ++at) {
        Slab& slab = slabs[at];
        const btScalar length = summed[at].length();
        if (slab.empty || !(areas[at] > 0) || length < MIN_SLAB_ALIGNMENT * areas[at]) continue;
        const btVector3 normal = summed[at] / length;
        for (int i = 0; i < 3; ++i) slab.normal[i] = normal[i];
        slab.low = BT_LARGE_FLOAT;
        slab.high = -BT_LARGE_FLOAT;
    }
    forEachLeaf([&](Slab& slab, const btVector3* corners) {
        const btVector3 normal(slab.normal[0], slab.normal[1], slab.normal[2]);
        if (normal.isZero()) return;
        for (int j = 0; j < 3; ++j) {
            slab.low = std::min(slab.low, normal.dot(corners[j]));
            slab.high = std::max(slab.high, normal.dot(corners[j]));
        }
    });
}

bool GriddedMeshShape::ClearOfBox(const btTransform& box, const btVector3& halfExtents, const btVector3& aabbMin, const btVector3& aabbMax,
                                  btScalar reach) const {
    if (!Gridded()) return false;
    // The walk's leaves overlap the same quantized bounds, so each is listed in one of
    // these cells, and its corners lie in the slab of that cell's block.
    unsigned short quantizedMin[3], quantizedMax[3];
    bvh_->quantizeWithClamp(quantizedMin, aabbMin, 0);
    bvh_->quantizeWithClamp(quantizedMax, aabbMax, 1);
    const CellRange cells = CellsOf(quantizedMin, quantizedMax);
    if (cells.Count() > MAX_BOX_CELLS * SLAB_CELLS * SLAB_CELLS) return false;
    const btMatrix3x3& axes = box.getBasis();
    const btVector3 x = axes.getColumn(0) * halfExtents.x();
    const btVector3 y = axes.getColumn(1) * halfExtents.y();
    const btVector3 z = axes.getColumn(2) * halfExtents.z();
    for (int v = cells.v0 / SLAB_CELLS; v <= cells.v1 / SLAB_CELLS; ++v)
        for (int u = cells.u0 / SLAB_CELLS; u <= cells.u1 / SLAB_CELLS; ++u) {
            const Slab& slab = grid_.slabs[std::size_t(v) * std::size_t(grid_.slabsU) + std::size_t(u)];
            if (slab.empty) continue;
            const btVector3 normal(slab.normal[0], slab.normal[1], slab.normal[2]);
            if (normal.isZero()) return false;
            // The box spans this stretch along the normal; clear of the slab by more
            // than `reach` on either side, it is that far from every corner's triangle.
            const btScalar centre = normal.dot(box.getOrigin());
            const btScalar extent = std::fabs(normal.dot(x)) + std::fabs(normal.dot(y)) + std::fabs(normal.dot(z));
            if (!(centre - extent > slab.high + reach || centre + extent < slab.low - reach)) return false;
        }
    return true;
}

bool GriddedMeshShape::PrepareRay(const btVector3& from, const btVector3& to, unsigned short* quantizedMin, unsigned short* quantizedMax,
                                  CellRange& cells, Ray& ray) const {
    if (!Gridded()) return false;
    // The tree's ray walk passes a leaf whose quantized bounds overlap the
    // segment's, and whose unquantized box the segment then crosses; the same
    // two tests in the same terms pass the same leaves.
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    bvh_->quantizeWithClamp(quantizedMin, low, 0);
    bvh_->quantizeWithClamp(quantizedMax, high, 1);
    cells = CellsOf(quantizedMin, quantizedMax);
    if (cells.Count() > MAX_QUERY_CELLS) return false;
    // A box lane above the segment's highest corner, or below its lowest, is outside;
    // the lanes that hold the other corner, and the unused ones, pass any value.
    for (int i = 0; i < 3; ++i) {
        ray.upper.lanes[i] = quantizedMax[i];
        ray.upper.lanes[3 + i] = 0xffff;
        ray.lower.lanes[i] = 0;
        ray.lower.lanes[3 + i] = quantizedMin[i];
    }
    ray.upper.lanes[6] = ray.upper.lanes[7] = 0xffff;
    ray.lower.lanes[6] = ray.lower.lanes[7] = 0;
    ray.from = from;
    btVector3 direction = to - from;
    direction.normalize();
    ray.length = direction.dot(to - from);
    for (int i = 0; i < 3; ++i) {
        ray.inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        ray.sign[i] = ray.inverse[i] < btScalar(0.0);
    }
    return true;
}

void GriddedMeshShape::getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const {
    // Compared bit for bit, so that a kept answer is the one the base would give.
    const auto same = [](const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; };
    const auto samePose = [&](const btTransform& a, const btTransform& b) {
        return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) && same(a.getBasis()[1], b.getBasis()[1]) &&
               same(a.getBasis()[2], b.getBasis()[2]);
    };
    const btScalar margin = getMargin();
    if (!bounds_.known || !samePose(bounds_.pose, pose) || !same(bounds_.localMin, m_localAabbMin) ||
        !same(bounds_.localMax, m_localAabbMax) || std::memcmp(&bounds_.margin, &margin, sizeof margin) != 0) {
        btBvhTriangleMeshShape::getAabb(pose, bounds_.min, bounds_.max);
        bounds_.pose = pose;
        bounds_.localMin = m_localAabbMin;
        bounds_.localMax = m_localAabbMax;
        bounds_.margin = margin;
        bounds_.known = true;
    }
    aabbMin = bounds_.min;
    aabbMax = bounds_.max;
}

void GriddedMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const {
    const auto report = [callback](btVector3* corners, int part, int triangle) {
        callback->processTriangle(corners, part, triangle);
        return false;
    };
    if (!VisitOverlapping(aabbMin, aabbMax, report)) btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
}

}  // namespace platform
