#pragma once

#include "platform/base/Object.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"

namespace platform {
class Rigidbody;
}

/// The racing package's single-body car model. Only what the car visuals read lives here;
/// the model itself comes with the racing package's own car model.
class KALDSimplePhysics : public platform::Component {
public:
    bool onGround = false;
    platform::PhysicsMaterialPtr contactMaterial;  ///< the ground's material; empty for none
    float longSlip = 0.f;                          ///< m/s
    float lateralSlip = 0.f;                       ///< m/s
    platform::Handle<platform::Rigidbody> body;
    float rotation = 0.f;  ///< rad, the wheels' accumulated spin
    float steering = 0.f;  ///< -1..1
};
