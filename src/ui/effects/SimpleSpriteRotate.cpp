/*
 * Adds a small turn to the target's local rotation each frame, skipping a zero axis, which cannot
 * be normalised.
 */
#include "ui/effects/SimpleSpriteRotate.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void SimpleSpriteRotate::OnFrame() {
    platform::SceneObject* target = TransformToRotate ? TransformToRotate.Get() : &Owner();
    if (!target || glm::length(RotationAxis) <= 0.f) return;
    platform::Transform& transform = target->GetTransform();
    // The new turn multiplies on the right, so the axis rotates with the object.
    transform.SetLocalRotation(transform.LocalRotation() * glm::angleAxis(glm::radians(RotationSpeed), glm::normalize(RotationAxis)));
}
