/*
 * Picks a throttle ceiling or floor from two speed tables and writes it into the standard input,
 * which applies it later in the same physics step. A step changes at most one of the two limits
 * and leaves the other as it was.
 */
#include "vehicle/ThrottleInputOverride.h"

#include <glm/geometric.hpp>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "vehicle/StandardCarInput.h"

void ThrottleInputOverride::OnCreate() {
    _rigidBody = Owner().GetComponent<platform::Rigidbody>();
    _stdInput = Owner().GetComponent<StandardCarInput>();
    _guiStyle.fontSize = 16;
    _guiStyle.textColor = platform::Color{1.f, 1.f, 1.f, 1.f};
}

void ThrottleInputOverride::OnPhysicsStep() {
    const platform::Rigidbody* body = _rigidBody.Get();
    StandardCarInput* input = _stdInput.Get();
    if (!body || !input) return;
    const platform::Vec3 velocity = body->Velocity();
    // Compared squared, which spares a root: 10 m/s is 100, fails the 0 band and takes 0.5 from
    // the 175 band.
    const float s = glm::dot(velocity, velocity);
    for (const platform::Vec2& band : VelocityVSMaxThrottle) {
        if (s < band.x) {
            input->MaxThrottle = band.y;
            return;
        }
    }
    for (const platform::Vec2& band : VelocityVSMinThrottle) {
        if (s > band.x) {
            input->MinThrottle = band.y;
            return;
        }
        input->MinThrottle = 0.f;
    }
}
