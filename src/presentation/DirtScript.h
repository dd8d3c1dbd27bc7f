#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
class SceneObject;
class Routine;
}  // namespace platform

class CarVisuals;

/// The per-car dirt: clods thrown by the cars ahead that hit this car's dirt volume dirty
/// one side of its skin (the left or right dirt channel of `CarVisuals`), and on the
/// player's car each hit also lays a splat on the screen where the car was hit. With
/// screen dirt on, the player's car also dirties all over, slowly, through the race.
///
/// The channels start clean with every car and only grow, each capped at 1. Nothing here
/// moves or touches a physics body; the one random pick comes from the application's own
/// generator, never the world's. Main thread only.
class DirtScript : public platform::Component, public platform::ParticleCollisionListener {
public:
    /// A hit report taken within this long of the last one is ignored.
    static constexpr float MIN_TIME_BETWEEN_PARTICLE_COLLISIONS = 0.5f;  ///< s
    /// Dirt one hit adds to the side it lands on, and one over-time step all over.
    static constexpr float DIRT_PER_HIT = 0.025f;
    /// The over-time dirt stops once its counter reaches this.
    static constexpr float MAX_DIRTYING_TIME = 120.f;
    /// Wait between two over-time steps on the player's car.
    static constexpr float PLAYER_DIRTY_STEP_TIME = 3.f;  ///< s

    /// The volume that maps a hit to the 0..1 dirt plane (across from the car's left, down
    /// from its top); the car's own body collider (required, set by the car template). A box
    /// maps in its own axes, any other shape over its world bounds.
    platform::Handle<platform::Collider> ColliderComponent;

    DirtScript();
    ~DirtScript() override;

    /// Particles of `other`'s particle system hit this car: every hit of that system's last
    /// report becomes one decal, unless a report was taken less than
    /// `MIN_TIME_BETWEEN_PARTICLE_COLLISIONS` ago. An object without a particle system
    /// brings nothing.
    void OnParticleCollision(platform::SceneObject& other) override;
    /// Wipes the dirt off the player's view.
    void CleanScreen();
    /// Adds to the car's dirt channels (red = left side, green = right side, blue = all
    /// over), each clamped to 0..1, and shows them on the car's skin.
    void AddDirt(float red, float green, float blue);

    /// The car's dirt channels: x left side, y right side, z all over, each 0..1.
    const platform::Vec3& DirtValues() const { return _dirtOnScreenValues; }
    bool IsScreenDirtOn() const { return _isScreenDirtOn; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    /// One hit at world point `point`: car dirt on its side and, with screen dirt on, a splat.
    void AddDecal(const platform::Vec3& point);
    /// The player's car dirtying all over through the race; ends with the component.
    platform::Routine DirtyOverTime();

    bool _isScreenDirtOn = false;
    platform::Handle<CarVisuals> _carVisuals;
    float _dirtyStepTime = 0.f;        ///< s
    float _elapsedDirtyingTime = 0.f;  ///< s, one frame's time per over-time step
    platform::Vec3 _dirtOnScreenValues{0.f};
    std::vector<platform::ParticleCollisionEvent> _collisionEvents;  ///< reused for each report
    float _elapsedTimeSinceLastParticleCollision = 0.f;              ///< s left before the next report is taken
};
