/*
 * Multiplies the tensor found at enabling; the reset on disabling keeps repeated enabling from
 * compounding the scale.
 */
#include "vehicle/ScaleInertia.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

void ScaleInertia::OnEnable() {
    body_ = Owner().GetComponent<platform::Rigidbody>();
    if (platform::Rigidbody* body = body_.Get()) body->SetInertiaTensor(body->InertiaTensor() * scale);
}

void ScaleInertia::OnDisable() {
    if (platform::Rigidbody* body = body_.Get()) body->ResetInertiaTensor();
}
