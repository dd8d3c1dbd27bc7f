#include "platform/bridge/PhysicsDrawing.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

bool InterpolatedPose(World& world, const SceneObject& object, Mat4& localToWorld) {
    const auto* body = object.GetComponent<Rigidbody>();
    if (!body || body->Interpolation() != BodyInterpolation::Interpolate || !body->IsActiveAndEnabled()) return false;
    const BodyPose pose = body->InterpolatedPose(world.GetTime().physicsAlpha);
    localToWorld = math::TRS(pose.position, pose.rotation, object.GetTransform().LossyScale());
    return true;
}

}  // namespace

void ConnectParticleCollisions(World& world, ParticleSystem& particles) {
    particles.collisionQuery = [&world](Vec3 from, Vec3 to, Vec3& hitPoint, Vec3& hitNormal, Object*& hitObject) {
        const Vec3 path = to - from;
        const float length = math::Magnitude(path);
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
        [&world](const SceneObject& object, Mat4& localToWorld) { return InterpolatedPose(world, object, localToWorld); });
}

}  // namespace platform
