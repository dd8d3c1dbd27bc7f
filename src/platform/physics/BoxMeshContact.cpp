#include "platform/physics/BoxMeshContact.h"

#include "platform/physics/GriddedMeshShape.h"

#include <cmath>
#include <cstring>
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

// Whether `pose` leaves every point where it is, as a track's meshes, built in place, do:
// the full test then finds a box in the mesh's frame at the box's own pose, to the
// same numbers but the sign of a zero, which no distance or bound tells apart. Compared
// bit for bit, which costs less than comparing twelve numbers; a pose that differs only
// in the sign of a zero takes the general way.
bool AtOrigin(const btTransform& pose) {
    static const btTransform IDENTITY = btTransform::getIdentity();
    const auto same = [](const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; };
    const btMatrix3x3& basis = pose.getBasis();
    return same(pose.getOrigin(), IDENTITY.getOrigin()) && same(basis[0], IDENTITY.getBasis()[0]) &&
           same(basis[1], IDENTITY.getBasis()[1]) && same(basis[2], IDENTITY.getBasis()[2]);
}

}  // namespace

bool BoxMeshContact::StaysClear(const btBoxShape& box, const btTransform& boxPose, const btConcaveShape& mesh, const btTransform& meshPose,
                                const btPersistentManifold& manifold) {
    // The same bounds as the full test gathers its triangles in.
    const btTransform boxInMesh = AtOrigin(meshPose) ? boxPose : meshPose.inverse() * boxPose;
    btVector3 boundsMin;
    btVector3 boundsMax;
    box.getAabb(boxInMesh, boundsMin, boundsMax);
    return StaysClearInMesh(box, boxInMesh, boundsMin, boundsMax, mesh, manifold);
}

bool BoxMeshContact::StaysClearInMesh(const btBoxShape& box, const btTransform& boxInMesh, btVector3 boundsMin, btVector3 boundsMax,
                                      const btConcaveShape& mesh, const btPersistentManifold& manifold) {
    const btScalar triangleMargin = mesh.getMargin();
    const btVector3 extra(triangleMargin, triangleMargin, triangleMargin);
    boundsMin -= extra;
    boundsMax += extra;

    // A contact is kept within the breaking threshold of the triangle grown by its margin.
    const btScalar reach = triangleMargin + manifold.getContactBreakingThreshold() + REACH_SLACK;
    // A mesh collider's triangles are always gridded; comparing the type costs less than a cast.
    const auto* gridded = typeid(mesh) == typeid(GriddedMeshShape) ? static_cast<const GriddedMeshShape*>(&mesh) : nullptr;
    if (gridded && gridded->ClearOfBox(boxInMesh, box.getHalfExtentsWithMargin(), boundsMin, boundsMax, reach)) return true;
    ReachCallback look(boxInMesh, box.getHalfExtentsWithMargin(), boundsMin, boundsMax, reach);
    look.Look(mesh, gridded);
    return !look.Found();
}

btPersistentManifold* BoxMeshContact::EmptyManifold() {
    // Kept from call to call, so that asking for the one manifold allocates nothing.
    thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    getAllContactManifolds(manifolds);
    return manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0 ? manifolds[0] : nullptr;
}

void BoxMeshContact::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo& info, btManifoldResult* result) {
    const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* boxWrap = boxFirst ? body0 : body1;
    const btCollisionObjectWrapper* meshWrap = boxFirst ? body1 : body0;
    btPersistentManifold* manifold = EmptyManifold();
    if (!manifold || result->m_closestPointDistanceThreshold > 0 || boxWrap->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        meshWrap->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE ||
        !StaysClear(*static_cast<const btBoxShape*>(boxWrap->getCollisionShape()), boxWrap->getWorldTransform(),
                    *static_cast<const btConcaveShape*>(meshWrap->getCollisionShape()), meshWrap->getWorldTransform(), *manifold)) {
        btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    LeaveClear(*manifold, boxWrap->getCollisionObject(), meshWrap->getCollisionObject(), *result);
}

void BoxMeshContact::LeaveClear(btPersistentManifold& manifold, const btCollisionObject* box, const btCollisionObject* mesh,
                                btManifoldResult& result) {
    // What the full test leaves behind when it finds nothing.
    result.setPersistentManifold(&manifold);
    manifold.setBodies(box, mesh);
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

void CompoundMeshContact::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    if (!LeftClear(m_isSwapped ? body1 : body0, m_isSwapped ? body0 : body1, *result))
        btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
}

bool CompoundMeshContact::LeftClear(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* meshWrap,
                                    btManifoldResult& result) {
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const btCollisionShape* meshShape = meshWrap->getCollisionShape();
    const int children = compound->getNumChildShapes();
    // Bullet's pass rebuilds the children's algorithms after a change of the compound,
    // culls through a tree or a callback, and widens bounds for a closest-point query.
    if (compound->getUpdateRevision() != m_compoundShapeRevision || compound->getDynamicAabbTree() || gCompoundChildShapePairCallback ||
        result.m_closestPointDistanceThreshold != 0 || children == 0 || m_childCollisionAlgorithms.size() != children ||
        meshShape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return false;
    const auto& mesh = *static_cast<const btConcaveShape*>(meshShape);
    const btTransform& meshPose = meshWrap->getWorldTransform();
    btVector3 meshMin, meshMax;
    mesh.getAabb(meshPose, meshMin, meshMax);
    // A mesh at the origin takes each child's pose and bounds as they are found here.
    const bool meshAtOrigin = AtOrigin(meshPose);
    // A child's box that overlaps the mesh's bounds meets it through its algorithm, one that
    // does not loses its algorithm: only children whose state that leaves unchanged pass.
    constexpr int MAX_CHILDREN = 8;
    btPersistentManifold* clear[MAX_CHILDREN];
    int count = 0;
    for (int i = 0; i < children; ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        const btTransform childPose = compoundWrap->getWorldTransform() * compound->getChildTransform(i);
        btVector3 childMin, childMax;
        child->getAabb(childPose, childMin, childMax);
        btCollisionAlgorithm* algorithm = m_childCollisionAlgorithms[i];
        if (!TestAabbAgainstAabb2(childMin, childMax, meshMin, meshMax)) {
            if (algorithm) return false;
            continue;
        }
        if (!algorithm || count == MAX_CHILDREN || child->getShapeType() != BOX_SHAPE_PROXYTYPE ||
            typeid(*algorithm) != typeid(BoxMeshContact))
            return false;
        btPersistentManifold* manifold = static_cast<BoxMeshContact*>(algorithm)->EmptyManifold();
        if (!manifold) return false;
        const auto& box = *static_cast<const btBoxShape*>(child);
        if (meshAtOrigin ? !BoxMeshContact::StaysClearInMesh(box, childPose, childMin, childMax, mesh, *manifold)
                         : !BoxMeshContact::StaysClear(box, childPose, mesh, meshPose, *manifold))
            return false;
        clear[count++] = manifold;
    }
    for (int i = 0; i < count; ++i)
        BoxMeshContact::LeaveClear(*clear[i], compoundWrap->getCollisionObject(), meshWrap->getCollisionObject(), result);
    return true;
}

btCollisionAlgorithm* CompoundMeshContact::Maker::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                           const btCollisionObjectWrapper* body0,
                                                                           const btCollisionObjectWrapper* body1) {
    static_assert(sizeof(CompoundMeshContact) == sizeof(btCompoundCollisionAlgorithm), "fits the dispatcher's pool");
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshContact));
    return new (memory) CompoundMeshContact(info, body0, body1, m_swapped);
}

void CompoundMeshContact::Register(btCollisionDispatcher& dispatcher, Maker& compoundFirst, Maker& meshFirst) {
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundFirst);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &meshFirst);
}

}  // namespace platform
