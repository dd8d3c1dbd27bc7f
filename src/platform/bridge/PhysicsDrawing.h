#pragma once

namespace platform {

class World;
class ParticleSystem;

/// Joins the physics engine to drawing for one world: bodies that interpolate
/// are drawn between their last two steps, and particle systems that collide
/// find the world's colliders. Call once per world, before its first frame.
void ConnectPhysicsToDrawing(World& world);

/// Lets one particle system's particles hit the world's colliders.
void ConnectParticleCollisions(World& world, ParticleSystem& particles);

}  // namespace platform
