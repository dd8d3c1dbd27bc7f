#include "ai/KALDObstacle.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

using platform::Vec3;

void KALDObstacle::OnFirstFrame() {
    platform::SceneObject& self = Owner();
    body = platform::Handle<platform::Rigidbody>(self.GetComponent<platform::Rigidbody>());
    Measure();
    // A part of a larger moving object moves with the body of that object; the root's own
    // body is not looked at, so a prop on a car's root is not taken for the car.
    const platform::SceneObject* root = self.Root();
    if (!body && root != &self) {
        for (platform::SceneObject* up = self.Parent(); up && up != root; up = up->Parent()) {
            if (platform::Rigidbody* found = up->GetComponent<platform::Rigidbody>()) {
                body = platform::Handle<platform::Rigidbody>(found);
                break;
            }
        }
    }
    if (isStatic || !body) {
        isStatic = true;
        _speed = Vec3(0.f);
        SetEnabled(false);
    }
}

void KALDObstacle::OnPhysicsStep() {
    const platform::Rigidbody* moving = body.Get();
    if (!moving) {
        SetEnabled(false);
        return;
    }
    _speed = GetTransform().InverseTransformDirection(moving->Velocity());
}

// Measured at the origin without a turn, so the world box of the colliders is the box in
// the obstacle's own frame.
void KALDObstacle::Measure() {
    platform::Transform& own = GetTransform();
    const Vec3 position = own.Position();
    const platform::Quat rotation = own.Rotation();
    own.SetPositionAndRotation(Vec3(0.f), platform::math::Identity());
    Vec3 low(0.f), high(0.f);
    for (const platform::Collider* collider : Owner().GetComponentsInChildren<platform::Collider>()) {
        if (collider->IsTrigger()) continue;
        const platform::ColliderBounds box = collider->Bounds();
        low = glm::min(low, box.min);
        high = glm::max(high, box.max);
    }
    if (platform::SceneObject* old = _center.Get()) GetWorld().Destroy(*old);
    // The box is in world units, so a scaled obstacle's centre is placed where the box's
    // middle is, not at that offset in its scaled frame.
    platform::SceneObject& centre = GetWorld().CreateObject(CENTER_NAME, Owner());
    centre.GetTransform().SetLocalRotation(platform::math::Identity());
    centre.GetTransform().SetPosition((low + high) * 0.5f);
    _center = platform::Handle<platform::SceneObject>(&centre);
    _carDepth = high.z - low.z;
    _carWidth = high.x - low.x;
    own.SetPositionAndRotation(position, rotation);
}
