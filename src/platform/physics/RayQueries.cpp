// Ray queries: the broad phase finds the objects whose bounds the ray crosses,
// then each of their colliders is solved on its own (ShapeRaycast.cpp).

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCore.h"
#include "platform/physics/ShapeRaycast.h"

namespace platform {

using bullet::ToBt;

namespace {

// m: a box the ray test passes lies within this of the segment's bounds.
constexpr btScalar RAY_BOUNDS_PAD = 0.01f;
// m: a ray's area reaches this far past its own bounds, so that the wheels of one
// car, cast one after another, share the entries gathered for the first.
constexpr btScalar RAY_AREA_MARGIN = 4.f;

template <class Visit>
class RayVisitor : public btBroadphaseRayCallback {
public:
    RayVisitor(const btVector3& from, const btVector3& to, Visit& visit) : visit_(visit) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit_(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    Visit& visit_;
};

// Calls `visit` for the collider, or every collider of the body, that `object` stands for.
template <class Visit>
void VisitColliders(const btCollisionObject& object, Visit& visit) {
    const PhysicsProxy* proxy = ProxyOf(&object);
    if (!proxy) return;
    if (proxy->kind == PhysicsProxy::Kind::Collider) {
        visit(*proxy->collider);
        return;
    }
    for (Collider* collider : StateOf(*proxy->body).colliders) visit(*collider);
}

// Calls `visit` for every collider on an object whose bounds the ray crosses.
template <class Visit>
void VisitRay(PhysicsCore& core, const ShapeRay& ray, Visit&& visit) {
    auto perObject = [&](const btCollisionObject& object) { VisitColliders(object, visit); };
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * ray.length);
    RayVisitor<decltype(perObject)> callback(from, to, perObject);
    core.broadphase->rayTest(from, to, callback);
}

// The same objects as VisitRay, met in the broadphase's own lists instead of
// its trees. Each object's box is the leaf box the tree walk tests last, by the
// same test; a box that passes it also passes every box above it in the tree,
// so the walk meets just these objects, though in another order. An object
// that `skips` (given its proxy) says none of its colliders could count is
// left out before its box is measured. The lists are read through the core's
// ray area, which the rays of one neighbourhood share.
template <class Skips, class Visit>
void VisitRayInAnyOrder(PhysicsCore& core, const ShapeRay& ray, Skips&& skips, Visit&& visit) {
    auto perObject = [&](const btCollisionObject& object) { VisitColliders(object, visit); };
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * ray.length);
    RayVisitor<decltype(perObject)> callback(from, to, perObject);
    // A box that the segment's own bounds, grown by far more than rounding,
    // miss is one the ray cannot cross; only the rest take the ray test.
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    const btVector3 pad(RAY_BOUNDS_PAD, RAY_BOUNDS_PAD, RAY_BOUNDS_PAD);
    low -= pad;
    high += pad;
    // Every entry whose box meets the segment's bounds meets the area's, which holds
    // them; the area is gathered again once the broadphase has changed.
    PhysicsCore::RayArea& area = core.rayArea;
    const bool inArea = area.version == core.broadphaseVersion && area.low.x() <= low.x() && area.low.y() <= low.y() &&
                        area.low.z() <= low.z() && high.x() <= area.high.x() && high.y() <= area.high.y() && high.z() <= area.high.z();
    if (!inArea) {
        const btVector3 margin(RAY_AREA_MARGIN, RAY_AREA_MARGIN, RAY_AREA_MARGIN);
        area.low = low - margin;
        area.high = high + margin;
        area.version = core.broadphaseVersion;
        area.proxies.clear();
        for (const btDbvtProxy* root : core.broadphase->m_stageRoots)
            for (const btDbvtProxy* proxy = root; proxy; proxy = proxy->links[1]) {
                const btDbvtVolume& volume = proxy->leaf->volume;
                if (TestAabbAgainstAabb2(area.low, area.high, volume.Mins(), volume.Maxs())) area.proxies.push_back(proxy);
            }
    }
    for (const btDbvtProxy* proxy : area.proxies) {
        const btDbvtVolume& volume = proxy->leaf->volume;
        if (!TestAabbAgainstAabb2(low, high, volume.Mins(), volume.Maxs())) continue;
        const PhysicsProxy* physicsProxy = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (physicsProxy && skips(*physicsProxy)) continue;
        btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar enter = 1.f;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0.f, callback.m_lambda_max))
            callback.process(proxy);
    }
}

bool MakeRay(const PhysicsCore& core, const Vec3& origin, const Vec3& direction, float maxDistance, ShapeRay& ray) {
    const float length = glm::length(direction);
    if (!(length > 0.f) || !(maxDistance >= 0.f)) return false;
    ray.origin = origin;
    ray.direction = direction / length;
    ray.length = std::min(maxDistance, core.settings.maxRayLength);
    ray.backfaces = core.settings.queriesHitBackfaces;
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                           TriggerQuery triggers) const {
    ShapeRay ray;
    if (!MakeRay(*core_, origin, direction, maxDistance, ray)) return false;
    const QueryFilter filter = core_->MakeFilter(mask, triggers);
    bool found = false;
    RaycastHit candidate;
    ShapeRay shortened = ray;  // each hit shortens the ray for the colliders still to test
    VisitRay(*core_, ray, [&](const Collider& collider) {
        if (!filter.Accepts(collider) || !RaycastCollider(collider, shortened, candidate)) return;
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
            shortened.length = candidate.distance;
        }
    });
    return found;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& hits, LayerMask mask,
                             TriggerQuery triggers) const {
    hits.clear();
    ShapeRay ray;
    if (!MakeRay(*core_, origin, direction, maxDistance, ray)) return 0;
    const QueryFilter filter = core_->MakeFilter(mask, triggers);
    RaycastHit candidate;
    VisitRay(*core_, ray, [&](const Collider& collider) {
        if (filter.Accepts(collider) && RaycastCollider(collider, ray, candidate)) hits.push_back(candidate);
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return int(hits.size());
}

bool PhysicsWorld::RaycastIgnoring(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, const Rigidbody* ignore,
                                   LayerMask mask, TriggerQuery triggers, bool barycentric) const {
    ShapeRay ray;
    if (!MakeRay(*core_, origin, direction, maxDistance, ray)) return false;
    ray.barycentric = barycentric;
    const QueryFilter filter = core_->MakeFilter(mask, triggers);
    // Every collider sees the whole ray, as in RaycastAll, and the nearest wins
    // with ties going to the first met: the hit that RaycastAll sorts first.
    // Met in any order, the nearest is the same unless another is as near;
    // only then does the order matter, and the tree walk decides.
    const auto nearest = [&](auto&& visitRay, bool& ambiguous) {
        bool found = false;
        bool tied = false;  // another is as near as the nearest so far
        RaycastHit candidate;
        visitRay(*core_, ray, [&](const Collider& collider) {
            if ((ignore && collider.AttachedRigidbody() == ignore) || !filter.Accepts(collider) ||
                !RaycastCollider(collider, ray, candidate))
                return;
            if (std::isnan(candidate.distance)) ambiguous = true;  // beside a NaN, whichever came first stays
            if (!found || candidate.distance < hit.distance) {
                hit = candidate;
                found = true;
                tied = false;
            } else if (!(candidate.distance > hit.distance)) {
                tied = true;
            }
        });
        ambiguous = ambiguous || tied;
        return found;
    };
    // The ignored body's colliders, and a collider outside the filter, never count.
    const auto skips = [&](const PhysicsProxy& proxy) {
        return (ignore && proxy.body == ignore) || (proxy.kind == PhysicsProxy::Kind::Collider && !filter.Accepts(*proxy.collider));
    };
    bool ambiguous = false;
    const bool found =
        nearest([&](PhysicsCore& core, const ShapeRay& shape, auto&& visit) { VisitRayInAnyOrder(core, shape, skips, visit); }, ambiguous);
    if (!ambiguous) return found;
    return nearest([](auto&&... args) { VisitRay(args...); }, ambiguous);
}

}  // namespace platform
