#pragma once

#include "platform/math/Math.h"

namespace platform {

class World;
class ParticleSystem;
class SceneObject;

/// Where an object is drawn this frame when it rides on a body that
/// interpolates (the body itself or anything below it): between the body's
/// last two steps, keeping the object's place relative to the body. False for
/// every other object, which is drawn at its transform.
bool DrawnPose(World& world, const SceneObject& object, Mat4& localToWorld);

/// Joins the physics engine to drawing for one world: bodies that interpolate
/// are drawn between their last two steps, and particle systems that collide
/// find the world's colliders. Call once per world, before its first frame.
void ConnectPhysicsToDrawing(World& world);

/// Lets one particle system's particles hit the world's colliders.
void ConnectParticleCollisions(World& world, ParticleSystem& particles);

}  // namespace platform
