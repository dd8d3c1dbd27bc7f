/*
 * Each frame turns the squared rotation rate of the car's body into a centre-of-mass position and
 * height and writes both to the car kit. The body and the kit are looked up once, at creation; if
 * either is missing, the frame changes nothing.
 */
#include "vehicle/CoGController.h"

#include <glm/geometric.hpp>

#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

using platform::math::Lerp;

void CoGController::OnCreate() {
    _rigidBodyInstance = Owner().GetComponent<platform::Rigidbody>();
    _carKit = Owner().GetComponent<platform::CarKit>();
}

void CoGController::OnFrame() {
    const platform::Rigidbody* body = _rigidBodyInstance.Get();
    platform::CarKit* kit = _carKit.Get();
    if (!body || !kit) return;
    const platform::Vec3 spin = body->AngularVelocity();
    const float r = glm::dot(spin, spin);
    if (r < MinSlideToMoveCOG) {
        kit->SetCenterOfMassPosition(DefaultCOGPosition);
        kit->SetCenterOfMassHeight(DefaultCOGHeight);
        return;
    }
    // The share is measured from zero, not from the minimum: with the defaults a squared rate of 1
    // starts at t = 0.2, height 0.301 m, and 5 or more gives -0.095 m.
    const float t = platform::math::Clamp01(r / MaxSlideToMoveCOG);
    kit->SetCenterOfMassPosition(Lerp(DefaultCOGPosition, TargetCOGPosition, t));
    kit->SetCenterOfMassHeight(Lerp(DefaultCOGHeight, TargetCOGHeight, t));
}
