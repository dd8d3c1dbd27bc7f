#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
class Rigidbody;
}  // namespace platform

/// An object that the AI drives around: a static object on or near the racing line, or a
/// moving one that is not a car. It knows its own size, its centre and, when it moves, its
/// velocity in its own frame.
///
/// On its first frame it measures itself in its own frame (so its width and depth do not
/// depend on how it is turned) from the solid colliders on it and below it, and puts a
/// "Center" child at the centre of that box. It moves when it has a rigid body, its own or
/// the first on its parents below the root; without one, or when `isStatic` is set, it is
/// static: its speed stays zero and it switches itself off after the first frame. Before
/// its first frame it has no centre object (its own position stands in), no size and no
/// speed.
class KALDObstacle : public platform::Component {
public:
    static constexpr const char* CENTER_NAME = "Center";

    bool isStatic = false;   ///< never moves
    bool hitObject = false;  ///< the AI is to hit it, not to drive around it
    int obstacleIndex = 0;   ///< nothing reads it

    platform::Transform& MyTransform() const { return GetTransform(); }
    /// m/s, the obstacle's velocity in its own frame.
    platform::Vec3 Speed() const { return _speed; }
    /// The "Center" child at the centre of the obstacle's bounds; none before it is measured.
    platform::Transform* Center() const { return _center ? &_center->GetTransform() : nullptr; }
    float CarDepth() const { return _carDepth; }  ///< m, its length in its own frame
    float CarWidth() const { return _carWidth; }  ///< m, its width in its own frame

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void Measure();

    platform::Handle<platform::SceneObject> _center;
    platform::Handle<platform::Rigidbody> body;
    platform::Vec3 _speed{0.f};
    float _carDepth = 0.f;
    float _carWidth = 0.f;
};
