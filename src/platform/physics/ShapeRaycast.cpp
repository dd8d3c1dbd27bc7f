/*
 * Finds where a ray first enters one collider, and measures a shape's world bounds and a mesh
 * point's corner weights. RaycastCollider moves the ray into the shape's frame, hands it to the
 * solver for that kind of shape, then turns the local normal back to world space and fills the
 * hit. The solvers share a contract: they return false on a miss, otherwise a distance along the
 * unit direction and a normal of any non-zero length. Hulls are the exception, being cast in world
 * space through Bullet.
 */
#include "platform/physics/ShapeRaycast.h"

#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/GriddedMeshShape.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsCore.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

namespace {

constexpr float NO_HIT = std::numeric_limits<float>::infinity();

// Ray against a box centred on the origin: the latest entry through the
// three slabs. A ray that starts inside enters before 0 and so misses.
bool RayBox(const Vec3& o, const Vec3& d, float length, const Vec3& half, float& t, Vec3& normal) {
    float enter = -NO_HIT;
    float exit = NO_HIT;
    int axis = -1;
    float side = 0.f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if it lies outside,
        // and otherwise the pair sets no limit. Handling it here also avoids a division by 0.
        if (d[i] == 0.f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        // With half 1, a ray from x = -3 heading +x gets near 2 and far 4, entering by the -x
        // face. From x = 3 heading -x the values come out as 4 and 2, so they are swapped and the
        // face becomes +x.
        float near = (-half[i] - o[i]) / d[i];
        float far = (half[i] - o[i]) / d[i];
        float face = -1.f;
        if (near > far) {
            std::swap(near, far);
            face = 1.f;
        }
        // Only a strictly later entry takes over, so a ray that meets an edge exactly keeps the
        // normal of the lower axis.
        if (near > enter) {
            enter = near;
            axis = i;
            side = face;
        }
        exit = std::min(exit, far);
    }
    // An entry after the earliest exit means the slabs are never all occupied at once: entering x
    // at 2 but leaving y at 1 is a miss. The axis is still -1 only if no direction component set
    // an entry.
    if (axis < 0 || enter > exit || enter < 0.f || enter > length) return false;
    t = enter;
    normal = Vec3(0.f);
    normal[axis] = side;
    return true;
}

bool RaySphere(const Vec3& o, const Vec3& d, float length, float radius, float& t, Vec3& normal) {
    // The direction has unit length, so the quadratic's leading factor is 1 and drops out. From z
    // = -5 heading +z at a ball of radius 1, b is -5, c is 24 and disc is 1, so the ray enters at
    // 5 - 1 = 4.
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - radius * radius;
    if (c < 0.f || (c > 0.f && b > 0.f)) return false;  // inside, or outside and heading away
    const float disc = b * b - c;
    if (disc < 0.f) return false;
    const float enter = -b - std::sqrt(disc);
    if (enter < 0.f || enter > length) return false;
    t = enter;
    // The length is the radius here; RaycastCollider normalises it.
    normal = o + d * enter;
    return true;
}

// The capsule is the union of a finite cylinder and two balls, all inside it:
// from outside, the ray enters the union where it first enters any of them.
bool RayCapsule(const Vec3& o, const Vec3& d, float length, const ColliderShape& shape, float& t, Vec3& normal) {
    const int axis = shape.axis;
    const float r = shape.radius;
    const float half = shape.halfLength;
    Vec3 onAxis(0.f);
    // This is the point of the capsule's core segment nearest to the ray's start. A start closer
    // to it than the radius is inside the capsule and misses.
    onAxis[axis] = std::clamp(o[axis], -half, half);
    if (glm::dot(o - onAxis, o - onAxis) < r * r) return false;
    float best = NO_HIT;
    Vec3 across = o;
    Vec3 dAcross = d;
    across[axis] = 0.f;
    dAcross[axis] = 0.f;
    const float a = glm::dot(dAcross, dAcross);
    // Here a is the squared part of the direction that runs across the axis. When it is almost 0
    // the ray runs along the axis, the division below would blow up, and the end balls alone
    // decide.
    if (a > 1e-12f) {
        const float b = glm::dot(across, dAcross);
        const float c = glm::dot(across, across) - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0.f) {
            const float enter = (-b - std::sqrt(disc)) / a;
            const float along = o[axis] + d[axis] * enter;
            // The quadratic describes an endless cylinder, so an entry beyond either end is
            // dropped. The flat ends need no test, since each disc lies within a ball.
            if (enter >= 0.f && enter <= length && std::abs(along) <= half) {
                best = enter;
                normal = across + dAcross * enter;
            }
        }
    }
    for (float sign : {-1.f, 1.f}) {
        Vec3 cap(0.f);
        cap[axis] = sign * half;
        float capT = 0.f;
        Vec3 capNormal;
        // Moving the start by -cap centres the ball on the origin, as RaySphere expects. On a tie
        // the earlier normal stays.
        if (RaySphere(o - cap, d, length, r, capT, capNormal) && capT < best) {
            best = capT;
            normal = capNormal;
        }
    }
    if (best == NO_HIT) return false;
    t = best;
    return true;
}

// Keeps the nearest triangle that the ray hits. The mesh calls it as this
// class, so each triangle's test is made here, not through Bullet's callbacks.
struct MeshRayCallback final : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;

    void processTriangle(btVector3* corners, int partId, int triangleIndex) override {
        processTriangle(GriddedMeshShape::Triangle::Of(corners), partId, triangleIndex);
    }

    // Bullet's own test of the ray against one triangle, step for step in the
    // same arithmetic, so that it hits what that test hits at the same fraction
    // with the same normal. What depends on the corners alone (the normal, its
    // offset, the edge tolerance) comes worked out, once per leaf in a grid.
    void processTriangle(const GriddedMeshShape::Triangle& triangle, int partId, int triangleIndex) {
        const btVector3& vert0 = triangle.corners[0];
        const btVector3& vert1 = triangle.corners[1];
        const btVector3& vert2 = triangle.corners[2];
        btVector3 triangleNormal = triangle.normal;
        const btScalar dist = triangle.offset;
        btScalar distA = triangleNormal.dot(m_from);
        distA -= dist;
        btScalar distB = triangleNormal.dot(m_to);
        distB -= dist;
        // The normal need not have unit length, so distA and distB are scaled distances to the
        // plane. An end exactly on the plane gives a product of 0 and counts as a miss.
        if (distA * distB >= btScalar(0.0)) return;  // both ends on one side
        if ((m_flags & kF_FilterBackfaces) != 0 && distA <= btScalar(0.0)) return;
        const btScalar projected = distA - distB;
        // The scale cancels out: distances 6 and -2 give 6 / 8 = 0.75 of the way along the ray.
        const btScalar distance = distA / projected;
        // m_hitFraction holds the nearest hit so far, so a triangle at the same distance or
        // farther cannot replace it.
        if (!(distance < m_hitFraction)) return;
        // The point may lie a little outside an edge, in proportion to the triangle's size.
        const btScalar edgeTolerance = triangle.edgeTolerance;
        btVector3 point;
        point.setInterpolate3(m_from, m_to, distance);
        const btVector3 v0p = vert0 - point;
        const btVector3 v1p = vert1 - point;
        // Each cross product checks one edge. Writing the test as a negated >= also rejects a NaN,
        // which a plain < would let through.
        if (!(btScalar(v0p.cross(v1p).dot(triangleNormal)) >= edgeTolerance)) return;
        const btVector3 v2p = vert2 - point;
        if (!(btScalar(v1p.cross(v2p).dot(triangleNormal)) >= edgeTolerance)) return;
        if (!(btScalar(v2p.cross(v0p).dot(triangleNormal)) >= edgeTolerance)) return;
        // This has to wait until the edge tests are done, because they compare against a tolerance
        // using the normal at its given length.
        triangleNormal.normalize();
        // A ray coming from behind gets the normal turned round, so that it faces the ray's start.
        if ((m_flags & kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0))
            m_hitFraction = reportHit(-triangleNormal, distance, partId, triangleIndex);
        else
            m_hitFraction = reportHit(triangleNormal, distance, partId, triangleIndex);
    }

    // Later calls overwrite earlier ones, which leaves the nearest hit because processTriangle has
    // already refused farther ones. The returned fraction becomes the new limit.
    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int partId, int triangleIndex) override {
        (void)partId;
        normal = hitNormal;
        triangle = triangleIndex;
        return fraction;
    }
    btVector3 normal{0, 0, 0};
    // Stays -1 until something is hit, which is how RayMesh recognises a miss.
    int triangle = -1;
};

bool RayMesh(const ColliderShape& shape, const Vec3& o, const Vec3& d, const ShapeRay& ray, float& t, Vec3& normal, RaycastHit& hit) {
    const btVector3 from = ToBt(o);
    const btVector3 to = ToBt(o + d * ray.length);
    MeshRayCallback callback(from, to, ray.backfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces));
    // The cast is unchecked, so a shape of kind TriangleMesh must hold a GriddedMeshShape.
    static_cast<GriddedMeshShape&>(*shape.shape).Raycast(&callback, from, to);
    if (callback.triangle < 0) return false;
    // Bullet works in fractions of the segment: 0.25 of an 8 m ray is 2 m.
    t = callback.m_hitFraction * ray.length;
    normal = ToVec(callback.normal);
    hit.triangleIndex = callback.triangle;
    if (ray.barycentric) hit.barycentricCoordinate = MeshBarycentric(shape, callback.triangle, o + d * t);
    return true;
}

// Hulls have no closed form here; Bullet's convex cast is close enough for an optional shape.
bool RayHull(const Collider& collider, const btTransform& pose, const ShapeRay& ray, float& t, Vec3& worldNormal) {
    const ColliderState& state = StateOf(collider);
    const auto& convex = static_cast<const btConvexShape&>(*state.shape.shape);
    btGjkEpaSolver2::sResults inside;
    // A negative signed distance means that the ray starts inside the hull, which is a miss as for
    // the closed-form solids.
    if (btGjkEpaSolver2::SignedDistance(ToBt(ray.origin), 0.f, &convex, pose, inside) < 0.f) return false;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * ray.length);
    // A collider within a compound has its body's collision object stand for it; otherwise its own
    // object does.
    const btCollisionObject* object =
        state.inCompound ? static_cast<btCollisionObject*>(StateOf(*state.body).body.get()) : state.object.get();
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // The wrapper presents this one hull at its own pose, so a compound's other children take no
    // part in the test.
    btCollisionObjectWrapper wrapper(nullptr, &convex, object, pose, -1, -1);
    btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                            &wrapper, callback);
    if (!callback.hasHit()) return false;
    t = callback.m_closestHitFraction * ray.length;
    worldNormal = ToVec(callback.m_hitNormalWorld);
    return true;
}

}  // namespace

// The caller's hit is written only on success; a miss leaves it as it was.
bool RaycastCollider(const Collider& collider, const ShapeRay& ray, RaycastHit& hit) {
    const ColliderShape& shape = StateOf(collider).shape;
    const btTransform pose = ShapeWorldTransform(collider);
    // Bullet inverts by transposing the basis, so the pose must be a rotation and a position
    // without scale. Distances are then the same in both frames, and t applies directly to the
    // world ray below.
    const btTransform toLocal = pose.inverse();
    const Vec3 o = ToVec(toLocal * ToBt(ray.origin));
    const Vec3 d = ToVec(toLocal.getBasis() * ToBt(ray.direction));
    RaycastHit found;
    float t = 0.f;
    Vec3 normal(0.f);
    bool ok = false;
    switch (shape.kind) {
        case ShapeKind::Box:
            ok = RayBox(o, d, ray.length, shape.halfExtents, t, normal);
            break;
        case ShapeKind::Sphere:
            ok = RaySphere(o, d, ray.length, shape.radius, t, normal);
            break;
        case ShapeKind::Capsule:
            ok = RayCapsule(o, d, ray.length, shape, t, normal);
            break;
        case ShapeKind::TriangleMesh:
            ok = RayMesh(shape, o, d, ray, t, normal, found);
            break;
        case ShapeKind::Empty:
            break;
        case ShapeKind::ConvexHull: {
            Vec3 worldNormal(0.f);
            ok = RayHull(collider, pose, ray, t, worldNormal);
            // RayHull answers in world space, so its normal is turned to local only for the shared
            // code below to turn it back.
            normal = ToVec(toLocal.getBasis() * ToBt(worldNormal));
            break;
        }
    }
    if (!ok) return false;
    found.distance = t;
    found.point = ray.origin + ray.direction * t;
    found.normal = math::Normalize(ToVec(pose.getBasis() * ToBt(normal)));
    found.collider = const_cast<Collider*>(&collider);
    found.rigidbody = collider.AttachedRigidbody();
    hit = found;
    return true;
}

void ShapeBounds(const ColliderShape& shape, const btTransform& pose, Vec3& min, Vec3& max) {
    btVector3 half;
    switch (shape.kind) {
        case ShapeKind::Box:
            half = ToBt(shape.halfExtents);
            break;
        case ShapeKind::Sphere:
            half = btVector3(shape.radius, shape.radius, shape.radius);
            break;
        case ShapeKind::Capsule:
            half = btVector3(shape.radius, shape.radius, shape.radius);
            // A radius of 0.5 and a halfLength of 1 reach 1.5 along the axis and 0.5 across it.
            half[shape.axis] += shape.halfLength;
            break;
        // The remaining kinds are measured by Bullet, so they need a built shape.
        default: {
            btVector3 low, high;
            shape.shape->getAabb(pose, low, high);
            min = ToVec(low);
            max = ToVec(high);
            return;
        }
    }
    // Taking absolute values adds up each local axis's reach along a world axis: half sizes (1, 1,
    // 1) turned 45° about z reach about 1.41 in x and y, and 1 in z.
    const btVector3 extent = pose.getBasis().absolute() * half;
    min = ToVec(pose.getOrigin() - extent);
    max = ToVec(pose.getOrigin() + extent);
}

Vec3 MeshBarycentric(const ColliderShape& shape, int triangle, const Vec3& localPoint) {
    // Triangle 4 uses indices 12 to 14, so at least 15 must exist. Without a mesh or a valid
    // triangle the weights are all 0.
    if (!shape.mesh || triangle < 0 || std::size_t(triangle) * 3 + 2 >= shape.mesh->indices.size()) return Vec3(0.f);
    const auto& mesh = *shape.mesh;
    const std::size_t first = std::size_t(triangle) * 3;
    const Vec3 a = mesh.vertices[mesh.indices[first]] * shape.meshScale;
    const Vec3 b = mesh.vertices[mesh.indices[first + 1]] * shape.meshScale;
    const Vec3 c = mesh.vertices[mesh.indices[first + 2]] * shape.meshScale;
    const Vec3 ab = b - a, ac = c - a, ap = localPoint - a;
    const float d00 = glm::dot(ab, ab), d01 = glm::dot(ab, ac), d11 = glm::dot(ac, ac);
    const float d20 = glm::dot(ap, ab), d21 = glm::dot(ap, ac);
    const float denom = d00 * d11 - d01 * d01;
    // A triangle without area has no unique weights, so the first corner takes everything.
    if (denom == 0.f) return Vec3(1.f, 0.f, 0.f);
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    // The weights follow corner order and sum to 1. With corners (0,0,0), (1,0,0) and (0,1,0), the
    // point (0.25, 0.5, 0) gives v = 0.25 and w = 0.5, hence (0.25, 0.25, 0.5).
    return Vec3(1.f - v - w, v, w);
}

}  // namespace platform
