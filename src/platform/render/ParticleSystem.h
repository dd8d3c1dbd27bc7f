#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/math/Curve.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/render/Bounds.h"
#include "platform/scene/Component.h"

namespace platform {

class Material;
class SceneObject;

/// A value picked evenly between two ends for each new particle.
struct ParticleRange {
    float min = 1.f;
    float max = 1.f;
};

enum class ParticleShape {
    Cone,    ///< from a disc of `radius` along the object's forward, spreading by `angle`
    Sphere,  ///< from inside a ball of `radius`, outwards
    Box,     ///< from inside a box of `boxSize`, along the object's forward
};

enum class ParticleSpace {
    Local,  ///< particles move with the object
    World,  ///< particles stay where they were emitted
};

struct ParticleBurst {
    float time = 0.f;  ///< s after the start of each cycle
    int count = 10;
};

/// How a system emits, moves and colours its particles. Directions and
/// sizes are in the object's space at emission.
struct ParticleSettings {
    float duration = 5.f;  ///< s of one emission cycle
    bool looping = true;
    bool playOnStart = true;
    int maxParticles = 1000;
    ParticleSpace space = ParticleSpace::World;
    std::uint32_t seed = 1;  ///< same seed, same particles

    ParticleRange startLifetime{5.f, 5.f};  ///< s
    ParticleRange startSpeed{5.f, 5.f};     ///< m/s
    ParticleRange startSize{1.f, 1.f};      ///< m, billboard edge
    Color startColorA{1.f, 1.f, 1.f, 1.f};  ///< each particle's colour lies between A and B
    Color startColorB{1.f, 1.f, 1.f, 1.f};
    float gravityScale = 0.f;  ///< multiples of 9.81 m/s² downwards in world space
    Vec3 acceleration{0.f};    ///< m/s², world, besides gravity: wind, or the lift of warm air
    float drag = 0.f;          ///< 1/s: fraction of speed lost per second

    float rateOverTime = 10.f;  ///< particles/s while playing
    std::vector<ParticleBurst> bursts;

    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.f;           ///< degrees, cone half-angle
    float radius = 1.f;           ///< m
    Vec3 boxSize{1.f, 1.f, 1.f};  ///< m

    /// Multiplies the start colour over life (key times 0..1); none when empty.
    std::vector<std::pair<float, Color>> colorOverLife;
    /// Multiplies the start size over life (time 0..1); none when empty.
    Curve sizeOverLife;
    /// m from the camera within which particles fade out, gone at half of it;
    /// 0 draws them however near. Big particles right at the lens cost the most
    /// to draw and hide the view.
    float nearFade = 0.f;

    bool collides = false;     ///< needs `collisionQuery`
    float bounce = 0.5f;       ///< fraction of the speed into the surface sent back out
    float dampen = 0.f;        ///< fraction of the speed along the surface lost per hit
    float lifetimeLoss = 0.f;  ///< fraction of its lifetime a particle loses per hit (1 kills it)
};

struct Particle {
    Vec3 position{0.f};  ///< in the system's space
    Vec3 velocity{0.f};  ///< m/s, in the system's space
    float age = 0.f;     ///< s
    float lifetime = 1.f;
    float startSize = 1.f;
    Color startColor;
    float size = 1.f;  ///< current, m
    Color color;       ///< current
};

/// A particle that hit something, in world space.
struct ParticleCollision {
    Object* object = nullptr;  ///< what the query reported as hit (may be null)
    Vec3 point{0.f};
    Vec3 normal{0.f};
    Vec3 velocity{0.f};  ///< m/s, before the bounce
};

/// One hit of a particle on an object, as the object that was hit reads it
/// (world space).
struct ParticleCollisionEvent {
    Vec3 intersection{0.f};
    Vec3 normal{0.f};    ///< unit, out of the surface that was hit
    Vec3 velocity{0.f};  ///< m/s of the particle as it arrived
};

/// Hears when particles of another object's system hit the object it sits on.
/// A component that also derives from this is told once per system and step
/// in which that system's particles hit its object (or one of the object's
/// children), after the step; `other` is the object of the system, whose
/// `ParticleSystem::GetCollisionEvents` gives the hits. Told while its object
/// is active, whether or not the component is enabled.
class ParticleCollisionListener {
public:
    virtual void OnParticleCollision(SceneObject& other) = 0;

protected:
    ~ParticleCollisionListener() = default;
};

/// Particles simulated on the CPU each frame (scaled time) and drawn as
/// camera-facing squares in one draw per system.
///
/// Collision is asked of `collisionQuery`, which the physics layer fills:
/// given a segment in world space it reports the first hit. Each hit raises
/// `collided`.
class ParticleSystem : public Component {
public:
    using CollisionQuery = std::function<bool(Vec3 from, Vec3 to, Vec3& hitPoint, Vec3& hitNormal, Object*& hitObject)>;

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    void SetSettings(ParticleSettings settings);

    /// Null draws with the built-in soft round particle.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    bool IsPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    void Emit(int count);
    /// Emits one particle at a point with a velocity (world space, or the
    /// object's space for a local system); lifetime, size and colour are
    /// drawn from the settings, the size then scaled. Refused at `maxParticles`.
    void EmitAt(const Vec3& position, const Vec3& velocity, float sizeScale = 1.f);
    /// Advances emission and every particle by `seconds`.
    void Simulate(float seconds);

    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// World box around the live particles, sizes included.
    Bounds WorldBounds() const;
    /// A particle's position in world space.
    Vec3 WorldPosition(const Particle& particle) const;

    CollisionQuery collisionQuery;
    Event<const ParticleCollision&> collided;

    /// The hits of this system's particles on `other` or its children in the
    /// last step that simulated: replaces `out` with them, returns how many.
    int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;

    /// Appends a square per particle, farthest first, facing a camera with those axes:
    /// four vertices in the mesh layout and six indices each.
    void AppendBillboards(const Vec3& cameraPosition, const Vec3& right, const Vec3& up, std::vector<float>& vertices,
                          std::vector<std::uint32_t>& indices) const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void EmitOne();
    /// A start point and direction in the object's space.
    void SampleShape(Vec3& position, Vec3& direction);
    void EmitDue(float from, float to);
    void AdvanceParticles(float seconds);
    void AdvanceEmission(float seconds);
    void Move(Particle& particle, float seconds);
    bool Collide(Particle& particle, const Vec3& from, const Vec3& to);
    void Age(Particle& particle);
    /// Tells the listeners on the objects hit in this step.
    void NotifyHits();

    ParticleSettings settings_;
    std::shared_ptr<Material> material_;
    std::vector<Particle> particles_;
    struct Hit {
        Handle<SceneObject> object;
        ParticleCollisionEvent event;
    };
    std::vector<Hit> hits_;  ///< of the last step that simulated
    Random random_;
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float pendingEmission_ = 0.f;
};

}  // namespace platform
