#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Rigidbody;
}

/// Scales the inertia of the rigid body on its object, component by component, while
/// enabled; disabled, the body's inertia follows its colliders again.
class ScaleInertia : public platform::Component {
public:
    platform::Vec3 scale{1.f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Handle<platform::Rigidbody> body_;
};
