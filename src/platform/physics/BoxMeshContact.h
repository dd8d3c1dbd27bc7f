#pragma once

// Contacts between a box and a triangle mesh, for this module's .cpp files only.

#include "platform/physics/BulletPrivate.h"

namespace platform {

/// Bullet's convex-against-mesh contacts for a box, with a cheap look first.
///
/// A car's body box rides on its springs above the road, yet its bounds
/// reach triangles all the time: on banking and at a slant the axis-aligned
/// bounds sink below the box. Bullet would run a full convex test against
/// each of those triangles and find them all out of reach. While the pair
/// holds no contact, this first asks the mesh's grid whether the box clears
/// the slabs of every cell under the bounds; failing that, it measures every
/// triangle in the same bounds against the box along the triangle's normal.
/// Both give lower limits of the distance; when no triangle comes near enough
/// to make a contact, it does what the full test would have done with no
/// triangle in reach, and no more. Otherwise the full test runs, so contacts
/// are exactly Bullet's.
class BoxMeshContact : public btConvexConcaveCollisionAlgorithm {
public:
    using btConvexConcaveCollisionAlgorithm::btConvexConcaveCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

    /// Makes the algorithm for a box against a triangle mesh (`swapped`: the mesh first).
    struct Maker : btCollisionAlgorithmCreateFunc {
        explicit Maker(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// Has `dispatcher` use this for boxes against triangle meshes; `makers` must outlive it.
    static void Register(btCollisionDispatcher& dispatcher, Maker& boxFirst, Maker& meshFirst);
};

}  // namespace platform
