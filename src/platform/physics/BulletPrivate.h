/*
 * Includes Bullet's headers with a set of GCC warnings silenced between a push and a pop, so the
 * code after the pop is compiled under the includer's own warnings again. The inline functions
 * copy vectors, quaternions and poses component by component between glm's types and Bullet's,
 * with no change of unit or axis.
 */
#pragma once

// Bullet for this module's .cpp files only, with conversions to and from our
// vector types. Bullet's headers are not clean under our warning set.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "platform/math/Math.h"

namespace platform::bullet {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
// Bullet's constructor takes w last and glm's takes it first: no rotation is (0, 0, 0, 1) here but
// (1, 0, 0, 0) in `ToQuat`.
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
// A btTransform made this way carries no scale.
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace platform::bullet
