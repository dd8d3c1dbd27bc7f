// Springs, dampers and the anti-roll bars: how much each wheel carries.

#include <algorithm>

#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// Past the bump stop the spring stiffens this many times, so that a heavy
// landing is caught within the travel instead of sinking the body in.
constexpr float BUMP_STOP_STIFFNESS = 8.f;
// A wheel never pushes harder than this many times its static load: a spike
// from a bad contact must not fling the car.
constexpr float MAX_LOAD_RATIO = 8.f;
// Ground steeper than this (cosine to the car's up) is a wall, not a road.
constexpr float MIN_GROUND_COSINE = 0.3f;

}  // namespace

void CarKit::SenseWheels(std::array<Contact, WHEEL_COUNT>& contacts) {
    const Rigidbody& body = *Body();
    const Transform& t = GetTransform();
    const Vec3 up = t.Up();
    for (int i = 0; i < WHEEL_COUNT; ++i) {
        Contact& contact = contacts[i];
        const SuspensionSettings& s = Suspension(i);
        const float length = s.travel + WheelRadius(i);
        contact.grounded = QueryGround(i, contact.hit) && math::Dot(contact.hit.normal, up) > MIN_GROUND_COSINE;
        if (!contact.grounded) continue;
        contact.compression = std::max(length - contact.hit.distance, 0.f);
        const float overTravel = std::max(contact.compression - s.travel, 0.f);
        const float spring = s.stiffness * (std::min(contact.compression, s.travel) + BUMP_STOP_STIFFNESS * overTravel);
        // The damper reads the body's own motion at the wheel, never a difference
        // of compressions, so a spawn or a teleport gives it no kick.
        const float closing = -math::Dot(body.GetPointVelocity(contact.hit.point), up);
        const float damper = s.damping * closing;
        contact.load = std::clamp(spring + damper, 0.f, MAX_LOAD_RATIO * std::max(StaticLoad(i), 1.f));
    }
}

void CarKit::ApplyAntiRoll(std::array<Contact, WHEEL_COUNT>& contacts) const {
    for (int left = 0; left < WHEEL_COUNT; left += 2) {
        Contact& l = contacts[left];
        Contact& r = contacts[left + 1];
        if (!l.grounded && !r.grounded) continue;
        // A wheel in the air counts as fully drooped.
        const float difference = (l.grounded ? l.compression : 0.f) - (r.grounded ? r.compression : 0.f);
        const float force = Suspension(left).antiRoll * difference;
        if (l.grounded) l.load = std::max(l.load + force, 0.f);
        if (r.grounded) r.load = std::max(r.load - force, 0.f);
    }
}

}  // namespace platform
