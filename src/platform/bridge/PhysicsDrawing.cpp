/*
 * Supplies the renderer with interpolated poses for objects carried by physics bodies, and
 * particle systems with raycasts against the world's colliders. Both are handed over as callbacks
 * that hold the world by reference, so the world must outlive their use.
 */
#include "platform/bridge/PhysicsDrawing.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// The body that carries an object: its own, or the nearest one above it.
const Rigidbody* CarryingBody(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (const auto* body = at->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

}  // namespace

bool DrawnPose(World& world, const SceneObject& object, Mat4& localToWorld) {
    const Rigidbody* body = CarryingBody(object);
    // Only the nearest body counts; if it does not interpolate, bodies further up are not tried.
    if (!body || body->Interpolation() != BodyInterpolation::Interpolate || !body->IsActiveAndEnabled()) return false;
    const BodyPose pose = body->InterpolatedPose(world.GetTime().physicsAlpha);
    const Transform& bodyTransform = body->Owner().GetTransform();
    const Mat4 drawnBody = math::TRS(pose.position, pose.rotation, bodyTransform.LossyScale());
    if (&body->Owner() == &object) {
        localToWorld = drawnBody;
    } else {
        // Takes the object's place relative to the body's transform and puts it on the drawn pose:
        // with no rotation, a body at z 10 drawn at 9.5 has its child at 11 drawn at 10.5.
        localToWorld = drawnBody * bodyTransform.WorldToLocal() * object.GetTransform().LocalToWorld();
    }
    return true;
}

void ConnectParticleCollisions(World& world, ParticleSystem& particles) {
    particles.collisionQuery = [&world](Vec3 from, Vec3 to, Vec3& hitPoint, Vec3& hitNormal, Object*& hitObject) {
        const Vec3 path = to - from;
        const float length = math::Magnitude(path);
        // Also keeps the division below from running on zero.
        if (length <= 0.f) return false;
        RaycastHit hit;
        if (!Physics::Raycast(world, from, path / length, length, hit, ALL_LAYERS, TriggerQuery::Ignore)) return false;
        hitPoint = hit.point;
        hitNormal = hit.normal;
        hitObject = hit.collider ? &hit.collider->Owner() : nullptr;
        return true;
    };
}

void ConnectPhysicsToDrawing(World& world) {
    world.GetService<Renderer>().SetPoseSource(
        [&world](const SceneObject& object, Mat4& localToWorld) { return DrawnPose(world, object, localToWorld); });
}

}  // namespace platform
