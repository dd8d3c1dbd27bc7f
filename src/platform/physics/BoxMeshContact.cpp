#include "platform/physics/BoxMeshContact.h"

#include "platform/physics/GriddedMeshShape.h"

#include <cmath>
#include <new>
#include <typeinfo>

namespace platform {
namespace {

// Added to the reach of a contact: covers rounding in the plane measure and in
// the full test's distance, so a triangle the full test could touch is never
// passed over.
constexpr btScalar REACH_SLACK = 0.05f;

// Looks for a triangle that the box could touch: one within the bounds that the
// full test uses whose plane is no farther from the box than `reach`.
class ReachCallback : public btTriangleCallback {
public:
    ReachCallback(const btTransform& box, const btVector3& halfExtents, const btVector3& boundsMin, const btVector3& boundsMax,
                  btScalar reach)
        : box_(box), halfExtents_(halfExtents), boundsMin_(boundsMin), boundsMax_(boundsMax), reach_(reach) {}

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        (void)partId;
        (void)triangleIndex;
        if (!found_) found_ = Reaches(triangle);
    }

    /// Whether the box could touch this triangle.
    bool Reaches(const btVector3* triangle) const {
        if (!TestTriangleAgainstAabb2(triangle, boundsMin_, boundsMax_)) return false;
        btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        const btScalar length = normal.length();
        if (!(length > SIMD_EPSILON)) return true;  // a sliver has no plane to measure: leave it to the full test
        normal /= length;
        const btMatrix3x3& axes = box_.getBasis();
        const btScalar extent = std::fabs(normal.dot(axes.getColumn(0))) * halfExtents_.x() +
                                std::fabs(normal.dot(axes.getColumn(1))) * halfExtents_.y() +
                                std::fabs(normal.dot(axes.getColumn(2))) * halfExtents_.z();
        const btScalar gap = std::fabs(normal.dot(box_.getOrigin() - triangle[0])) - extent;
        return !(gap > reach_);
    }

    /// Looks through the triangles of `mesh` in the bounds; `gridded` is the same mesh, when it is one.
    void Look(const btConcaveShape& mesh, const GriddedMeshShape* gridded) {
        // Any one triangle in reach settles it, so the look ends there.
        if (gridded && gridded->VisitOverlapping(boundsMin_, boundsMax_,
                                                 [this](const btVector3* triangle, int, int) { return found_ = Reaches(triangle); }))
            return;
        mesh.processAllTriangles(this, boundsMin_, boundsMax_);
    }

    bool Found() const { return found_; }

private:
    btTransform box_;  ///< in the mesh's frame
    btVector3 halfExtents_;
    btVector3 boundsMin_;
    btVector3 boundsMax_;
    btScalar reach_;
    bool found_ = false;
};

}  // namespace

void BoxMeshContact::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo& info, btManifoldResult* result) {
    const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* boxWrap = boxFirst ? body0 : body1;
    const btCollisionObjectWrapper* meshWrap = boxFirst ? body1 : body0;
    // Kept from call to call, so that asking for the one manifold allocates nothing.
    thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    getAllContactManifolds(manifolds);
    if (manifolds.size() != 1 || manifolds[0]->getNumContacts() != 0 || result->m_closestPointDistanceThreshold > 0 ||
        boxWrap->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        meshWrap->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    btPersistentManifold* manifold = manifolds[0];
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const auto* mesh = static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());

    // The same bounds as the full test gathers its triangles in.
    const btTransform boxInMesh = meshWrap->getWorldTransform().inverse() * boxWrap->getWorldTransform();
    btVector3 boundsMin;
    btVector3 boundsMax;
    box->getAabb(boxInMesh, boundsMin, boundsMax);
    const btScalar triangleMargin = mesh->getMargin();
    const btVector3 extra(triangleMargin, triangleMargin, triangleMargin);
    boundsMin -= extra;
    boundsMax += extra;

    // A contact is kept within the breaking threshold of the triangle grown by its margin.
    const btScalar reach = triangleMargin + manifold->getContactBreakingThreshold() + REACH_SLACK;
    // A mesh collider's triangles are always gridded; comparing the type costs less than a cast.
    const auto* gridded = typeid(*mesh) == typeid(GriddedMeshShape) ? static_cast<const GriddedMeshShape*>(mesh) : nullptr;
    const bool clear = gridded && gridded->ClearOfBox(boxInMesh, box->getHalfExtentsWithMargin(), boundsMin, boundsMax, reach);
    ReachCallback look(boxInMesh, box->getHalfExtentsWithMargin(), boundsMin, boundsMax, reach);
    if (!clear) look.Look(*mesh, gridded);
    if (look.Found()) {
        btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    // What the full test leaves behind when it finds nothing.
    result->setPersistentManifold(manifold);
    manifold->setBodies(boxWrap->getCollisionObject(), meshWrap->getCollisionObject());
}

btCollisionAlgorithm* BoxMeshContact::Maker::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                      const btCollisionObjectWrapper* body0,
                                                                      const btCollisionObjectWrapper* body1) {
    static_assert(sizeof(BoxMeshContact) == sizeof(btConvexConcaveCollisionAlgorithm), "fits the dispatcher's pool");
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxMeshContact));
    return new (memory) BoxMeshContact(info, body0, body1, m_swapped);
}

void BoxMeshContact::Register(btCollisionDispatcher& dispatcher, Maker& boxFirst, Maker& meshFirst) {
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &boxFirst);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &meshFirst);
}

}  // namespace platform
