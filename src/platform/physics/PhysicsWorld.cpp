/*
 * Puts a world's physics behind one class that owns the simulation core and keeps no state of its
 * own. Settings are stored in the core, and changes to them go through SetSettings, which also
 * hands them to Bullet and to the bodies. Layer rules are a table of 32 bit masks, one row per
 * layer.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/PhysicsCore.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

PhysicsWorld::PhysicsWorld(World& world) : core_(std::make_unique<PhysicsCore>(world, *this)) {
    // Hands the core's initial settings to Bullet's solver and gravity; copying them onto
    // themselves changes nothing.
    SetSettings(core_->settings);
}

// Defined here because unique_ptr needs the complete PhysicsCore to delete it.
PhysicsWorld::~PhysicsWorld() = default;

World& PhysicsWorld::GetWorld() const {
    return core_->world;
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return core_->settings;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    core_->settings = settings;
    btContactSolverInfo& solver = core_->dynamics->getSolverInfo();
    solver.m_numIterations = std::max(1, settings.solverIterations);
    solver.m_restitutionVelocityThreshold = settings.bounceThreshold;
    core_->dynamics->setGravity(bullet::ToBt(settings.gravity));
    for (Rigidbody* body : core_->bodies) core_->ApplyBodySettings(*body);
}

Vec3 PhysicsWorld::Gravity() const {
    return core_->settings.gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    PhysicsSettings settings = core_->settings;
    settings.gravity = gravity;
    SetSettings(settings);
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    // Layers wrap into 0..31, so 33 means 1 and the table index stays in range.
    layerA &= 31;
    layerB &= 31;
    auto& masks = core_->layerMasks;
    if (collide) {
        // Both rows change together, which keeps the table symmetric: LayersCollide(a, b) equals
        // LayersCollide(b, a).
        masks[layerA] |= LayerBit(layerB);
        masks[layerB] |= LayerBit(layerA);
    } else {
        masks[layerA] &= ~LayerBit(layerB);
        masks[layerB] &= ~LayerBit(layerA);
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (core_->layerMasks[layerA & 31] & LayerBit(layerB & 31)) != 0;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return core_->layerMasks[layer & 31];
}

void PhysicsWorld::Simulate(float seconds) {
    core_->Step(seconds);
}

int PhysicsWorld::BodyCount() const {
    return int(core_->bodies.size());
}

int PhysicsWorld::ColliderCount() const {
    return core_->colliderCount;
}

}  // namespace platform
