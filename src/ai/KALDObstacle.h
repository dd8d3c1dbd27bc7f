#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

/// An object that the AI drives around: a static object on or near the racing line, or a
/// moving one that is not a car. It knows its own size, its centre and, when it moves, its
/// velocity in its own frame.
///
/// Declared here so far with what the driving reads; the measuring on the first frame and
/// the velocity each physics step come with the obstacles. Until then an obstacle has no
/// centre object (its own position stands in), no size and no speed.
class KALDObstacle : public platform::Component {
public:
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

private:
    platform::Handle<platform::SceneObject> _center;
    platform::Vec3 _speed{0.f};
    float _carDepth = 0.f;
    float _carWidth = 0.f;
};
