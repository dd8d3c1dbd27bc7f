/*
 * Simulates particles on the CPU. In each step Simulate ages and moves the live ones, then emits
 * new ones, then tells listeners about hits, so a new particle first moves in the step after its
 * birth. Positions and velocities are stored in the space that the settings name, and code that
 * deals with the world converts them for a local system. The hits of a step stay in hits_ for
 * GetCollisionEvents until the next step clears them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

constexpr float GRAVITY = 9.81f;  ///< m/s²
// A bounced particle is lifted this far off the surface so that its next step does not start inside it.
constexpr float SURFACE_OFFSET = 0.01f;  ///< m

Color Multiply(const Color& a, const Color& b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Gradient(const std::vector<std::pair<float, Color>>& keys, float t) {
    if (keys.empty()) return Color{};
    if (t <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first)
            return math::Lerp(keys[i - 1].second, keys[i].second, math::InverseLerp(keys[i - 1].first, keys[i].first, t));
    return keys.back().second;
}

// The root counts as within itself. A null object is within nothing, so GetCollisionEvents leaves
// out hits whose handle gives null.
bool WithinObject(const SceneObject* object, const SceneObject& root) {
    for (; object; object = object->Parent())
        if (object == &root) return true;
    return false;
}

}  // namespace

// Seeding restarts the random sequence, even in the middle of a cycle; live particles stay.
// Changes made through Settings() do not reseed.
void ParticleSystem::SetSettings(ParticleSettings settings) {
    settings_ = std::move(settings);
    random_.Seed(settings_.seed);
}

void ParticleSystem::OnCreate() {
    random_.Seed(settings_.seed);
    if (settings_.playOnStart) Play();
}

void ParticleSystem::OnFrame() {
    Simulate(GetWorld().GetTime().deltaTime);
}

void ParticleSystem::Play() {
    // A second call while playing must not restart the cycle, or bursts that already fired would
    // fire again.
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.f;
    pendingEmission_ = 0.f;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Position and velocity are stored as given, without conversion, so they must already be in the
// system's space.
void ParticleSystem::EmitAt(const Vec3& position, const Vec3& velocity, float sizeScale) {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    Particle p;
    p.position = position;
    p.velocity = velocity;
    // The lower limit keeps Age from dividing by zero.
    p.lifetime = std::max(random_.Range(settings_.startLifetime.min, settings_.startLifetime.max), 1e-4f);
    p.startSize = random_.Range(settings_.startSize.min, settings_.startSize.max) * sizeScale;
    p.startColor = math::Lerp(settings_.startColorA, settings_.startColorB, random_.Value());
    Age(p);
    particles_.push_back(p);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    Vec3 position{0.f}, direction = math::FORWARD;
    SampleShape(position, direction);
    if (settings_.space == ParticleSpace::World) {
        position = GetTransform().TransformPoint(position);
        // Normalized again so that startSpeed alone sets the speed, whatever the transform does to
        // the length.
        direction = math::Normalize(GetTransform().TransformDirection(direction));
    }
    Particle p;
    p.position = position;
    p.velocity = direction * random_.Range(settings_.startSpeed.min, settings_.startSpeed.max);
    p.lifetime = std::max(random_.Range(settings_.startLifetime.min, settings_.startLifetime.max), 1e-4f);
    p.startSize = random_.Range(settings_.startSize.min, settings_.startSize.max);
    p.startColor = math::Lerp(settings_.startColorA, settings_.startColorB, random_.Value());
    // Sets the current colour and size, since the particle can be drawn before its first step.
    Age(p);
    particles_.push_back(p);
}

void ParticleSystem::SampleShape(Vec3& position, Vec3& direction) {
    switch (settings_.shape) {
        case ParticleShape::Cone: {
            Vec2 disc;
            // Draws points in the square until one falls inside the circle, which spreads them
            // evenly over the disc.
            do disc = Vec2(random_.Range(-1.f, 1.f), random_.Range(-1.f, 1.f));
            while (glm::dot(disc, disc) > 1.f);
            // The limit of 89 degrees keeps the tangent finite.
            const float spread = std::tan(math::Clamp(settings_.angle, 0.f, 89.f) * math::DEG_TO_RAD);
            position = Vec3(disc * settings_.radius, 0.f);
            // The same disc point sets both place and tilt: a particle from the centre goes
            // straight ahead, one from the rim leans by the full angle. At 25 degrees the spread
            // is about 0.466, so halfway out the lean is about 13 degrees.
            direction = math::Normalize(Vec3(disc * spread, 1.f));
            break;
        }
        case ParticleShape::Sphere: {
            // An even height and an even turn about the axis together give directions spread
            // evenly over the sphere.
            const float height = random_.Range(-1.f, 1.f), around = random_.Range(0.f, 2.f * math::PI);
            const float flat = std::sqrt(std::max(0.f, 1.f - height * height));
            direction = Vec3(flat * std::cos(around), height, flat * std::sin(around));
            // The cube root fills the ball evenly: half the radius encloses an eighth of the
            // volume, and cbrt(0.125) is 0.5. Without it particles would crowd at the centre.
            position = direction * settings_.radius * std::cbrt(random_.Value());
            break;
        }
        case ParticleShape::Box:
            position = (Vec3(random_.Value(), random_.Value(), random_.Value()) - 0.5f) * settings_.boxSize;
            direction = math::FORWARD;
            break;
    }
}

// The span includes from but not to, so that a burst on the border of two adjoining steps fires
// once.
void ParticleSystem::EmitDue(float from, float to) {
    for (const ParticleBurst& burst : settings_.bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0.f) return;
    // A step of zero seconds also clears the hits, while a negative one returns above and leaves
    // them.
    hits_.clear();
    AdvanceParticles(seconds);
    if (playing_ && seconds > 0.f) AdvanceEmission(seconds);
    if (!hits_.empty()) NotifyHits();
}

void ParticleSystem::NotifyHits() {
    // Both lists keep out duplicates: an object hit ten times is walked once, and a listener on a
    // parent reached through two children is called once.
    std::vector<const SceneObject*> objects;
    std::vector<ParticleCollisionListener*> listeners;
    for (const Hit& hit : hits_) {
        const SceneObject* object = hit.object.Get();
        if (!object || std::find(objects.begin(), objects.end(), object) != objects.end()) continue;
        objects.push_back(object);
        for (const SceneObject* at = object; at; at = at->Parent())
            for (ParticleCollisionListener* listener : at->GetComponents<ParticleCollisionListener>())
                if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
    }
    // A listener hears its object's hits even when the hit was on a child; its
    // object may have gone inactive since, or been destroyed by another listener.
    for (ParticleCollisionListener* listener : listeners) {
        auto* component = dynamic_cast<Component*>(listener);
        if (!component || !component->Owner().ActiveInHierarchy()) continue;
        listener->OnParticleCollision(Owner());
    }
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const Hit& hit : hits_)
        if (WithinObject(hit.object.Get(), other)) out.push_back(hit.event);
    return static_cast<int>(out.size());
}

void ParticleSystem::AdvanceParticles(float seconds) {
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        // A particle that has reached its lifetime is not moved, so it cannot hit anything on its
        // last step.
        if (p.age < p.lifetime) Move(p, seconds);
        // Tested after Move because a hit can add to the age.
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. i stays put so that the particle moved here gets its own step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Age(p);
        ++i;
    }
}

void ParticleSystem::AdvanceEmission(float seconds) {
    // The fraction left over carries to the next step, so low rates still emit. At 10 per second
    // and steps of 0.25 s, 2.5 are due: 2 are emitted and 0.5 is kept, and the next step emits 3.
    pendingEmission_ += std::max(settings_.rateOverTime, 0.f) * seconds;
    const int due = static_cast<int>(pendingEmission_);
    pendingEmission_ -= static_cast<float>(due);
    Emit(due);
    const float from = cycleTime_;
    cycleTime_ += seconds;
    const float duration = std::max(settings_.duration, 1e-3f);
    EmitDue(from, std::min(cycleTime_, duration));
    if (cycleTime_ < duration) return;
    if (!settings_.looping) {
        playing_ = false;
        return;
    }
    // With a duration of 5, a step from 4.9 to 5.2 first covers 4.9 to 5 above, then 0 to 0.2
    // here, so a burst at 0 fires in the new cycle. Whole cycles within one long step are dropped
    // by fmod.
    cycleTime_ = std::fmod(cycleTime_ - duration, duration);
    EmitDue(0.f, cycleTime_);
}

void ParticleSystem::Move(Particle& particle, float seconds) {
    Vec3 gravity = Vec3{0.f, -GRAVITY * settings_.gravityScale, 0.f} + settings_.acceleration;
    // Turned into the object's space so that particles fall down in the world however the object
    // is rotated.
    if (settings_.space == ParticleSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    particle.velocity += gravity * seconds;
    // Held at zero because a large drag would turn the particle round: drag 5 over 0.25 s would
    // give a factor of -0.25.
    particle.velocity *= std::max(0.f, 1.f - settings_.drag * seconds);
    const Vec3 from = particle.position;
    const Vec3 to = from + particle.velocity * seconds;
    // When Collide returns true it has already placed the particle, so the position must not be
    // overwritten.
    if (!settings_.collides || !collisionQuery || !Collide(particle, from, to)) particle.position = to;
}

bool ParticleSystem::Collide(Particle& particle, const Vec3& from, const Vec3& to) {
    const bool local = settings_.space == ParticleSpace::Local;
    const Transform& transform = GetTransform();
    Vec3 hitPoint{0.f}, hitNormal{0.f};
    Object* hitObject = nullptr;
    const Vec3 worldFrom = local ? transform.TransformPoint(from) : from;
    const Vec3 worldTo = local ? transform.TransformPoint(to) : to;
    if (!collisionQuery(worldFrom, worldTo, hitPoint, hitNormal, hitObject)) return false;
    const Vec3 normal = math::Normalize(hitNormal);
    const Vec3 worldVelocity = local ? transform.TransformDirection(particle.velocity) : particle.velocity;
    // Splits the velocity into a part along the normal and a part along the surface. Velocity (3,
    // -4, 0) on normal (0, 1, 0) with bounce 0.5 and dampen 0 leaves as (3, 2, 0).
    const Vec3 into = normal * glm::dot(worldVelocity, normal);
    const Vec3 along = worldVelocity - into;
    const Vec3 bounced = along * (1.f - settings_.dampen) - into * settings_.bounce;
    // The rest of the step's path is not travelled; the particle waits at the surface until the
    // next step.
    const Vec3 rest = hitPoint + normal * SURFACE_OFFSET;
    particle.position = local ? transform.InverseTransformPoint(rest) : rest;
    particle.velocity = local ? transform.InverseTransformDirection(bounced) : bounced;
    particle.age += particle.lifetime * settings_.lifetimeLoss;
    // An object that is not a SceneObject is stored as null, which NotifyHits skips; collided
    // still reports it.
    hits_.push_back(Hit{dynamic_cast<SceneObject*>(hitObject), ParticleCollisionEvent{hitPoint, normal, worldVelocity}});
    collided.Raise(ParticleCollision{hitObject, hitPoint, normal, worldVelocity});
    return true;
}

// Works from the start values and not the current ones, so that the factors do not build up from
// step to step.
void ParticleSystem::Age(Particle& particle) {
    const float t = math::Clamp01(particle.age / particle.lifetime);
    particle.color = Multiply(particle.startColor, Gradient(settings_.colorOverLife, t));
    particle.size = particle.startSize * (settings_.sizeOverLife.Empty() ? 1.f : settings_.sizeOverLife.Evaluate(t));
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return settings_.space == ParticleSpace::Local ? GetTransform().TransformPoint(particle.position) : particle.position;
}

Bounds ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return Bounds{GetTransform().Position(), Vec3(0.f)};
    // Starts at a particle and not at the object, which may be far from particles left behind in
    // world space.
    Bounds bounds{WorldPosition(particles_.front()), Vec3(0.f)};
    float largest = 0.f;
    for (const Particle& p : particles_) {
        bounds.Encapsulate(WorldPosition(p));
        largest = std::max(largest, p.size);
    }
    // Positions are centres, so half the largest size is added on each side.
    bounds.extents += Vec3(largest * 0.5f);
    return bounds;
}

}  // namespace platform
