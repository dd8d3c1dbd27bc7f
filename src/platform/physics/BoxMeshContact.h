#pragma once

// Contacts between a box, or a body's compound of boxes, and a triangle mesh, for this
// module's .cpp files only.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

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

    /// Whether the full test of `box` at `boxPose` against `mesh` at `meshPose`, for a pair
    /// whose `manifold` holds no contact, would find no triangle in reach: then it adds no
    /// contact, and the pair is left as `LeaveClear` leaves it.
    static bool StaysClear(const btBoxShape& box, const btTransform& boxPose, const btConcaveShape& mesh, const btTransform& meshPose,
                           const btPersistentManifold& manifold);
    /// The same, for `box` at `boxInMesh` in the mesh's frame, with the bounds that its
    /// `getAabb` gives there.
    static bool StaysClearInMesh(const btBoxShape& box, const btTransform& boxInMesh, btVector3 boundsMin, btVector3 boundsMax,
                                 const btConcaveShape& mesh, const btPersistentManifold& manifold);
    static void LeaveClear(btPersistentManifold& manifold, const btCollisionObject* box, const btCollisionObject* mesh,
                           btManifoldResult& result);
    /// The pair's one manifold while it holds no contact, else null.
    btPersistentManifold* EmptyManifold();

    /// Makes the algorithm for a box against a triangle mesh (`swapped`: the mesh first).
    struct Maker : btCollisionAlgorithmCreateFunc {
        explicit Maker(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// Has `dispatcher` use this for boxes against triangle meshes; `makers` must outlive it.
    static void Register(btCollisionDispatcher& dispatcher, Maker& boxFirst, Maker& meshFirst);
};

/// Bullet's compound-against-mesh contacts, with the same cheap look first: a body's
/// compound of boxes whose every box the mesh leaves clear is left as Bullet would leave
/// it, without its pass through the children. Whenever that cannot be shown (a child
/// would gain or lose its algorithm, holds a contact, is no box, or comes near a
/// triangle) Bullet's own pass runs, so contacts are exactly Bullet's.
class CompoundMeshContact : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

    /// Makes the algorithm for a compound against a triangle mesh (`swapped`: the mesh first).
    struct Maker : btCollisionAlgorithmCreateFunc {
        explicit Maker(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// Has `dispatcher` use this for compounds against triangle meshes; `makers` must outlive it.
    static void Register(btCollisionDispatcher& dispatcher, Maker& compoundFirst, Maker& meshFirst);

private:
    /// Leaves the pair as Bullet's pass would when every child is clear; false, having changed nothing, otherwise.
    bool LeftClear(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* meshWrap, btManifoldResult& result);
};

}  // namespace platform
