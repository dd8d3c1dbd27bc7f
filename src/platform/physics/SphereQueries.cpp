// Sphere queries go through Bullet's own contact test and convex sweep, with
// our filters: a sphere that starts overlapping a collider hits it at 0.

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCore.h"
#include "platform/physics/ShapeRaycast.h"

namespace platform {

using bullet::ToBt;
using bullet::ToVec;

namespace {

// One collider's deepest contact with the query sphere.
struct Overlap {
    Collider* collider = nullptr;
    Vec3 point{0.f};   ///< on the collider's surface
    Vec3 normal{0.f};  ///< out of the collider, towards the sphere
    // Lower is deeper, and below 0 the surfaces interpenetrate.
    float separation = 0.f;
};

// An early filter on whole collision objects. A body passes unexamined because the collider that
// was touched is known only once a contact is reported; both callbacks filter again at that point.
bool Wanted(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    const PhysicsProxy* owner = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!owner) return false;
    return owner->kind == PhysicsProxy::Kind::Body || filter.Accepts(*owner->collider);
}

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& query, const QueryFilter& filter, std::vector<Overlap>& found)
        : query_(query), filter_(filter), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Wanted(proxy, filter_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int, const btCollisionObjectWrapper* wrap1,
                             int, int) override {
        // Bullet may pass the query sphere as either side of the pair, so the collider, its
        // surface point and the normal's sign all depend on which side it took.
        const bool queryIs0 = wrap0->getCollisionObject() == &query_;
        Collider* collider = ResolveCollider(queryIs0 ? wrap1 : wrap0);
        if (!collider || !filter_.Accepts(*collider)) return 0;
        // Bullet's normal points from B towards A. That is already out of the collider when the
        // sphere is A, and needs flipping when it is B.
        Overlap overlap{collider, ToVec(queryIs0 ? point.getPositionWorldOnB() : point.getPositionWorldOnA()),
                        ToVec(point.m_normalWorldOnB) * (queryIs0 ? 1.f : -1.f), point.getDistance()};
        // A collider can report several contacts, so they are merged into one entry: separations
        // of -0.02 and then -0.05 leave -0.05.
        auto known = std::find_if(found_.begin(), found_.end(), [&](const Overlap& o) { return o.collider == collider; });
        if (known == found_.end())
            found_.push_back(overlap);
        else if (overlap.separation < known->separation)
            *known = overlap;
        return 0;
    }

private:
    const btCollisionObject& query_;
    const QueryFilter& filter_;
    std::vector<Overlap>& found_;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const QueryFilter& filter, const std::vector<Overlap>& skip, float length, bool all, std::vector<RaycastHit>& hits)
        : filter_(filter), skip_(skip), length_(length), all_(all), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Wanted(proxy, filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const auto* info = result.m_localShapeInfo;
        // Shapes that send no local info are resolved with -1 for both part and triangle.
        Collider* collider = ResolveCollider(result.m_hitCollisionObject, info ? info->m_shapePart : -1, info ? info->m_triangleIndex : -1);
        // Returning the limit unchanged keeps a refused collider from hiding a wanted one behind
        // it.
        if (!collider || !filter_.Accepts(*collider) || Skipped(collider)) return m_closestHitFraction;
        RaycastHit hit;
        hit.distance = result.m_hitFraction * length_;
        // Despite the field's name this point is used as world space; the barycentric step below
        // moves it into the shape's frame.
        hit.point = ToVec(result.m_hitPointLocal);
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = math::Normalize(ToVec(normal));
        hit.collider = collider;
        hit.rigidbody = collider->AttachedRigidbody();
        const ColliderState& state = StateOf(*collider);
        // In a compound Bullet may use the same index field for the child shape, so it is read as
        // a triangle only when the mesh stands alone.
        if (state.shape.kind == ShapeKind::TriangleMesh && !state.inCompound && info) {
            hit.triangleIndex = info->m_triangleIndex;
            const Vec3 local = ToVec(ShapeWorldTransform(*collider).inverse() * ToBt(hit.point));
            hit.barycentricCoordinate = MeshBarycentric(state.shape, hit.triangleIndex, local);
        }
        Keep(hit);
        // Shrinking the limit makes Bullet pass over anything farther. When all hits are wanted it
        // stays put, so that colliders behind the first are still reported.
        if (!all_) m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    bool Skipped(const Collider* collider) const {
        return std::any_of(skip_.begin(), skip_.end(), [&](const Overlap& o) { return o.collider == collider; });
    }
    void Keep(const RaycastHit& hit) {
        // Replacing without comparing distances relies on the shrinking limit: a report that
        // arrives later is no farther than the one it replaces.
        if (!all_) {
            hits_.assign(1, hit);
            return;
        }
        // A mesh can be hit on many triangles in one sweep; the nearest hit stands for the
        // collider.
        auto known = std::find_if(hits_.begin(), hits_.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
        if (known == hits_.end())
            hits_.push_back(hit);
        else if (hit.distance < known->distance)
            *known = hit;
    }

    const QueryFilter& filter_;
    const std::vector<Overlap>& skip_;
    float length_;
    bool all_;
    std::vector<RaycastHit>& hits_;
};

// Appends one entry per accepted collider that touches the sphere. The query object lives on the
// stack for this test and is never added to the world.
void FindOverlaps(PhysicsCore& core, const Vec3& center, float radius, const QueryFilter& filter, std::vector<Overlap>& found) {
    // The overlap queries pass their radius unchecked, so a negative one becomes a point here.
    btSphereShape sphere(std::max(radius, 0.f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(query, filter, found);
    core.dynamics->contactTest(&query, callback);
}

RaycastHit StartingHit(const Overlap& overlap) {
    RaycastHit hit;
    hit.point = overlap.point;
    hit.normal = math::Normalize(overlap.normal);
    hit.distance = 0.f;
    hit.collider = overlap.collider;
    hit.rigidbody = overlap.collider->AttachedRigidbody();
    return hit;
}

// Starting overlaps, then a sweep past them; `all` keeps one hit per collider.
int SphereCastInto(PhysicsCore& core, const Vec3& origin, float radius, const Vec3& direction, float maxDistance, bool all,
                   std::vector<RaycastHit>& hits, const QueryFilter& filter) {
    hits.clear();
    const float speed = glm::length(direction);
    // Written as negations so that NaN is refused too. The list has already been cleared, so a
    // refused cast leaves it empty.
    if (!(speed > 0.f) || !(maxDistance >= 0.f) || !(radius >= 0.f)) return 0;
    // Also turns an infinite maxDistance into a finite end point for the sweep.
    const float length = std::min(maxDistance, core.settings.maxRayLength);
    std::vector<Overlap> overlaps;
    FindOverlaps(core, origin, radius, filter, overlaps);
    // Nothing can be nearer than a hit at distance 0, so the sweep is skipped and the deepest
    // overlap wins.
    if (!all && !overlaps.empty()) {
        auto deepest = std::min_element(overlaps.begin(), overlaps.end(),
                                        [](const Overlap& a, const Overlap& b) { return a.separation < b.separation; });
        hits.push_back(StartingHit(*deepest));
        return 1;
    }
    for (const Overlap& overlap : overlaps) hits.push_back(StartingHit(overlap));
    if (length > 0.f) {
        std::vector<RaycastHit> swept;
        btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        // Dividing by the length lets callers pass any non-zero direction: (0, 0, 4) with a length
        // of 10 ends 10 m away, and a hit fraction of 0.3 then means 3 m.
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction / speed * length));
        // The overlaps go in as the skip list; otherwise a collider touched at the start could
        // appear a second time from the sweep. The callback keeps references, so both lists must
        // outlive it.
        SweepCallback callback(filter, overlaps, length, all, swept);
        core.dynamics->convexSweepTest(&sphere, from, to, callback);
        hits.insert(hits.end(), swept.begin(), swept.end());
    }
    // Stability keeps starting overlaps ahead of swept hits that are also at distance 0.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return int(hits.size());
}

}  // namespace

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                              TriggerQuery triggers) const {
    std::vector<RaycastHit> hits;
    // On a miss the caller's hit is left untouched.
    if (SphereCastInto(*core_, origin, radius, direction, maxDistance, false, hits, core_->MakeFilter(mask, triggers)) == 0) return false;
    hit = hits.front();
    return true;
}

int PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                                LayerMask mask, TriggerQuery triggers) const {
    return SphereCastInto(*core_, origin, radius, direction, maxDistance, true, hits, core_->MakeFilter(mask, triggers));
}

// Each collider appears once, in the order found, because FindOverlaps has merged its contacts.
int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders, LayerMask mask,
                                TriggerQuery triggers) const {
    colliders.clear();
    std::vector<Overlap> overlaps;
    FindOverlaps(*core_, center, radius, core_->MakeFilter(mask, triggers), overlaps);
    for (const Overlap& overlap : overlaps) colliders.push_back(overlap.collider);
    return int(colliders.size());
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask, TriggerQuery triggers) const {
    std::vector<Overlap> overlaps;
    FindOverlaps(*core_, center, radius, core_->MakeFilter(mask, triggers), overlaps);
    return !overlaps.empty();
}

}  // namespace platform
