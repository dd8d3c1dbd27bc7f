#include "platform/car_kit/CarKitEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/car_kit/CarKit.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleTextures.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// Share of a tyre's radius that is its width, for cars that give none.
constexpr float TYRE_WIDTH_SHARE = 0.9f;
// A clod whose path dips this far below the plane of the thrower's rear
// contacts has landed.
constexpr float GROUND_SLACK = 0.02f;  ///< m
// Lit billboards take half of the sun and the lamps: this much more colour
// brings dust and clods back to the clay's own shade in the same light.
constexpr float BILLBOARD_LIGHT = 1.45f;
constexpr float DUST_LIGHT = 1.8f;

/// Share of the way from `from` to `full`, eased at both ends.
float Ramp(float value, float from, float full) {
    if (full <= from) return value >= from ? 1.f : 0.f;
    const float t = std::clamp((value - from) / (full - from), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

/// Where a segment first enters a box, as a share of its length (0 when it
/// starts inside), with the face's normal; false when it misses.
bool EnterBox(const Vec3& from, const Vec3& to, const Vec3& low, const Vec3& high, float& share, Vec3& normal) {
    float enter = 0.f, leave = 1.f;
    int axisIn = -1;
    float sign = 0.f;
    const Vec3 path = to - from;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(path[axis]) < 1e-7f) {
            if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / path[axis];
        float t1 = (high[axis] - from[axis]) / path[axis];
        float faceSign = -1.f;
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1.f;
        }
        if (t0 > enter) {
            enter = t0;
            axisIn = axis;
            sign = faceSign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    share = enter;
    normal = Vec3(0.f);
    if (axisIn >= 0) {
        normal[axisIn] = sign;
    } else {
        normal = -math::Normalize(path);
    }
    return true;
}

std::shared_ptr<Material> ClodMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("ParticleLit");
        m->SetName("Clods");
        m->SetMainTexture(particle_textures::Clod());
        m->SetMainColor(Color(BILLBOARD_LIGHT, BILLBOARD_LIGHT, BILLBOARD_LIGHT, 1.f));
        return m;
    }();
    return material;
}

Color Scaled(const Color& colour, float light, float alpha) {
    return Color(colour.r * light, colour.g * light, colour.b * light, alpha);
}

}  // namespace

/// The cars of a world whose bodies clods can hit, with their bodies' boxes
/// read once a frame, when a clod first asks.
struct CarKitEffects::ClodTargets {
    struct Target {
        const CarKitEffects* car = nullptr;
        const SceneObject* object = nullptr;  ///< of the body collider
        ColliderBounds box;
        Vec3 center{0.f};  ///< of `box`: every clod in flight measures its reach from it
    };
    explicit ClodTargets(World& w) : world(w) {}

    const std::vector<Target>& ThisFrame() {
        const std::uint64_t frame = world.GetTime().frameCount;
        if (frame == readAt) return targets;
        readAt = frame;
        targets.clear();
        for (const CarKitEffects* car : cars)
            if (const Collider* body = car->BodyCollider()) {
                const ColliderBounds box = body->Bounds();
                targets.push_back(Target{car, &body->Owner(), box, box.Center()});
            }
        return targets;
    }

    World& world;
    std::vector<CarKitEffects*> cars;
    std::vector<Target> targets;
    std::uint64_t readAt = ~std::uint64_t{0};
};

// ---- the scene's dust ----

std::shared_ptr<Material> TyreParticleEmitter::DefaultDustMaterial() {
    auto material = Material::Create("ParticleLit");
    material->SetName("Tyre dust");
    material->SetMainTexture(particle_textures::Puff());
    // Dust hangs lighter than the clay it rose from: fine grains scatter more light.
    material->SetMainColor(Color(DUST_LIGHT, DUST_LIGHT, DUST_LIGHT, 1.f));
    return material;
}

void TyreParticleEmitter::OnCreate() {
    auto& dust = Owner().AddComponent<ParticleSystem>();
    ParticleSettings settings;
    settings.playOnStart = false;
    settings.rateOverTime = 0.f;
    settings.maxParticles = MAX_DUST;
    settings.space = ParticleSpace::World;
    settings.seed = 0x5eed'd057u;
    settings.startLifetime = {4.5f, 7.f};
    settings.startSize = {1.5f, 2.3f};
    settings.nearFade = 6.f;
    // Warm air lifts the cloud a little and a breeze carries it off, while drag
    // soon takes the speed that the tyre gave it: it rises, drifts and hangs.
    settings.drag = 0.9f;
    settings.acceleration = Vec3(0.12f, 0.22f, 0.08f);
    settings.sizeOverLife = Curve::Smooth({{0.f, 0.5f}, {0.25f, 1.f}, {1.f, 1.7f}});
    settings.colorOverLife = {{0.f, Color(1.f, 1.f, 1.f, 0.f)},
                              {0.06f, Color(1.f, 1.f, 1.f, 1.f)},
                              {0.5f, Color(1.f, 1.f, 1.f, 0.8f)},
                              {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
    dust.SetSettings(std::move(settings));
    dust.SetMaterial(DefaultDustMaterial());
    dust_ = &dust;
}

ParticleSystem* TyreParticleEmitter::Dust() const {
    return dust_.Get();
}

void TyreParticleEmitter::EmitDust(const Vec3& position, const Vec3& velocity, float size) {
    ParticleSystem* dust = dust_.Get();
    if (!dust) return;
    ParticleSettings& settings = dust->Settings();
    settings.startColorA = Scaled(Color1, 1.08f, Color1.a);
    settings.startColorB = Scaled(Color1, 0.9f, Color1.a);
    dust->EmitAt(position, velocity, size);
}

void TyreParticleEmitter::AddDirt(Collider& ground) {
    if (!Named(&ground)) dirt_.emplace_back(&ground);
}

bool TyreParticleEmitter::IsDirt(const Collider* ground) const {
    return dirt_.empty() || Named(ground);
}

bool TyreParticleEmitter::Named(const Collider* ground) const {
    return ground && std::any_of(dirt_.begin(), dirt_.end(), [ground](const Handle<Collider>& dirt) { return dirt.Get() == ground; });
}

// ---- one car ----

void CarKitEffects::OnCreate() {
    kit_ = Owner().GetComponent<CarKit>();
    SceneObject& holder = GetWorld().CreateObject("TyreClods", Owner());
    auto& clods = holder.AddComponent<ParticleSystem>();
    ParticleSettings settings;
    settings.playOnStart = false;
    settings.rateOverTime = 0.f;
    settings.maxParticles = std::max(settings_.maxClods, 1);
    settings.space = ParticleSpace::World;
    settings.startLifetime = {1.4f, 2.f};
    settings.startSize = {0.09f, 0.2f};
    settings.nearFade = 3.f;
    settings.gravityScale = 1.f;
    settings.drag = 0.15f;
    settings.collides = true;
    settings.bounce = 0.f;
    settings.lifetimeLoss = 1.f;
    clods.SetSettings(std::move(settings));
    clods.SetMaterial(ClodMaterial());
    clods.collisionQuery = [this](Vec3 from, Vec3 to, Vec3& point, Vec3& normal, Object*& hit) {
        return HitTest(from, to, point, normal, hit);
    };
    clods_ = &clods;
}

void CarKitEffects::OnEnable() {
    auto& targets = GetWorld().GetService<ClodTargets>();
    targets_ = &targets;
    if (std::find(targets.cars.begin(), targets.cars.end(), this) == targets.cars.end()) targets.cars.push_back(this);
    targets.readAt = ~std::uint64_t{0};
}

void CarKitEffects::OnDisable() {
    auto& targets = GetWorld().GetService<ClodTargets>();
    targets.cars.erase(std::remove(targets.cars.begin(), targets.cars.end(), this), targets.cars.end());
    targets.readAt = ~std::uint64_t{0};
}

void CarKitEffects::OnDestroy() {
    if (ParticleSystem* clods = clods_.Get()) clods->collisionQuery = nullptr;
}

void CarKitEffects::OnFirstFrame() {
    marks_ = GetWorld().FindFirst<TyreMarksRenderer>();
    emitter_ = GetWorld().FindFirst<TyreParticleEmitter>();
    // A generator of the car's own, seeded by where it starts, so that two cars differ.
    const Vec3 at = GetTransform().Position();
    const auto seed = static_cast<std::uint32_t>(std::lround(at.x * 131.f) * 73'856'093 ^ std::lround(at.z * 131.f) * 19'349'663);
    random_.Seed(seed);
    if (ParticleSystem* clods = clods_.Get()) {
        ParticleSettings settings = clods->Settings();
        settings.seed = seed ^ 0x00c1'0d5u;
        clods->SetSettings(std::move(settings));
    }
}

void CarKitEffects::SetDirtOn(bool on) {
    dirtOn_ = on;
    if (!on)
        if (ParticleSystem* clods = clods_.Get()) clods->Clear();
}

ParticleSystem* CarKitEffects::Clods() const {
    return clods_.Get();
}

Collider* CarKitEffects::BodyCollider() const {
    if (Collider* found = body_.Get()) return found;
    for (Collider* collider : Owner().GetComponents<Collider>())
        if (!collider->IsTrigger()) {
            body_ = collider;
            return collider;
        }
    return nullptr;
}

bool CarKitEffects::Shown() const {
    const Renderer* renderer = GetWorld().FindService<Renderer>();
    return renderer && renderer->Stats().cameras > 0;
}

float CarKitEffects::TyreWidth(int wheel) const {
    const bool front = wheel == CarKit::FRONT_LEFT || wheel == CarKit::FRONT_RIGHT;
    const float given = front ? settings_.frontTyreWidth : settings_.rearTyreWidth;
    if (given > 0.f) return given;
    const CarKit* kit = kit_.Get();
    if (!kit) return 0.3f;
    const CarGeometry& g = kit->Settings().geometry;
    return TYRE_WIDTH_SHARE * (front ? g.frontWheelRadius : g.rearWheelRadius);
}

bool CarKitEffects::OnDirt(const WheelRecord& record) const {
    if (!record.grounded) return false;
    const TyreParticleEmitter* emitter = emitter_.Get();
    return !emitter || emitter->IsDirt(record.collider.Get());
}

float CarKitEffects::Slide(int wheel) const {
    const CarKit* kit = kit_.Get();
    if (!kit || wheel < 0 || wheel >= CarKit::WHEEL_COUNT) return 0.f;
    const WheelRecord& record = kit->Wheel(wheel);
    if (!record.grounded) return 0.f;
    const float slid = Ramp(std::abs(record.slipAngle), settings_.slideSlipAngle, settings_.fullSlipAngle);
    const float spun = Ramp(std::abs(record.slipRatio), settings_.spinSlipRatio, settings_.fullSlipRatio);
    return std::max(slid, spun);
}

void CarKitEffects::OnFrame() {
    const float dt = GetWorld().GetTime().deltaTime;
    const CarKit* kit = kit_.Get();
    if (dt <= 0.f || !kit) return;
    const bool shown = Shown();
    if (shown && (!marks_ || !emitter_)) {
        if (!marks_) marks_ = GetWorld().FindFirst<TyreMarksRenderer>();
        if (!emitter_) emitter_ = GetWorld().FindFirst<TyreParticleEmitter>();
    }
    Vec3 groundPoint{0.f}, groundNormal{0.f};
    int rearContacts = 0;
    for (int wheel : {CarKit::REAR_LEFT, CarKit::REAR_RIGHT}) {
        const WheelRecord& record = kit->Wheel(wheel);
        if (!record.grounded) continue;
        groundPoint += record.hitPoint;
        groundNormal += record.hitNormal;
        ++rearContacts;
    }
    if (rearContacts > 0) {
        groundPoint_ = groundPoint / static_cast<float>(rearContacts);
        groundNormal_ = math::Normalize(groundNormal);
    }
    for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) {
        const WheelRecord& record = kit->Wheel(wheel);
        WheelEffects& effects = wheels_[static_cast<std::size_t>(wheel)];
        const bool rear = wheel == CarKit::REAR_LEFT || wheel == CarKit::REAR_RIGHT;
        // Unseen, a front tyre can only close its mark: it lays none and throws no clods.
        if (!shown && !rear) {
            TyreMarksRenderer::End(effects.trail);
            continue;
        }
        if (!OnDirt(record)) {
            TyreMarksRenderer::End(effects.trail);
            effects.clodsDue = 0.f;
            continue;
        }
        const float slide = Slide(wheel);
        if (shown) {
            Mark(wheel, slide);
        } else {
            TyreMarksRenderer::End(effects.trail);
        }
        if (rear && dirtOn_) ThrowClods(wheel, slide, dt);
    }
    if (shown) RaiseDust(dt);
}

void CarKitEffects::Mark(int wheel, float slide) {
    TyreMarksRenderer* marks = marks_.Get();
    const WheelRecord& record = kit_->Wheel(wheel);
    WheelEffects& effects = wheels_[static_cast<std::size_t>(wheel)];
    const bool rear = wheel == CarKit::REAR_LEFT || wheel == CarKit::REAR_RIGHT;
    const float speed = math::Magnitude(math::ProjectOnPlane(record.contactVelocity, record.hitNormal));
    // Fronts follow close to the rears' line: only their slides are worth a mark.
    const bool marking = marks && speed >= settings_.minSpeed && (rear || slide > 0.f);
    if (!marking) {
        TyreMarksRenderer::End(effects.trail);
        return;
    }
    // A tyre sliding at an angle sweeps its width turned by that angle, plus its footprint's length.
    const float angle = std::abs(record.slipAngle) * math::DEG_TO_RAD;
    const float width = TyreWidth(wheel) * std::abs(std::cos(angle)) + settings_.contactLength * std::abs(std::sin(angle));
    const float strength = math::Lerp(settings_.rollingMarkStrength, settings_.slideMarkStrength, slide);
    marks->Extend(effects.trail, record.hitPoint, record.hitNormal, width, strength);
}

void CarKitEffects::RaiseDust(float dt) {
    // One cloud for the car, off the rear tyre that slides the harder: the two
    // would raise one cloud between them, at twice the cost to draw.
    TyreParticleEmitter* emitter = emitter_.Get();
    const auto dirtSlide = [this](int wheel) { return OnDirt(kit_->Wheel(wheel)) ? Slide(wheel) : 0.f; };
    const int wheel = dirtSlide(CarKit::REAR_RIGHT) > dirtSlide(CarKit::REAR_LEFT) ? CarKit::REAR_RIGHT : CarKit::REAR_LEFT;
    const float slide = dirtSlide(wheel);
    if (!emitter || slide <= 0.f) {
        dustDue_ = 0.f;
        return;
    }
    const WheelRecord& record = kit_->Wheel(wheel);
    dustDue_ += settings_.dustPerSecond * slide * dt;
    const Transform& car = GetTransform();
    const Vec3 up = record.hitNormal;
    while (dustDue_ >= 1.f) {
        dustDue_ -= 1.f;
        const Vec3 scatter{random_.Range(-0.4f, 0.4f), random_.Range(0.f, 0.3f), random_.Range(-0.4f, 0.4f)};
        const Vec3 at = record.hitPoint + up * 0.45f - car.Forward() * 0.3f + scatter;
        // A little of the car's speed and a push back from the tyre, then the air takes over.
        const Vec3 velocity = record.contactVelocity * 0.25f - car.Forward() * (1.5f * slide) + up * random_.Range(0.5f, 1.3f) +
                              car.Right() * random_.Range(-0.6f, 0.6f);
        emitter->EmitDust(at, velocity, settings_.dustSize * (0.8f + 0.4f * slide));
    }
}

void CarKitEffects::ThrowClods(int wheel, float slide, float dt) {
    ParticleSystem* clods = clods_.Get();
    WheelEffects& effects = wheels_[static_cast<std::size_t>(wheel)];
    if (!clods || slide <= 0.f) {
        effects.clodsDue = 0.f;
        return;
    }
    const WheelRecord& record = kit_->Wheel(wheel);
    effects.clodsDue += settings_.clodsPerSecond * slide * dt;
    if (effects.clodsDue < 1.f) return;
    const Color clay = emitter_ ? emitter_->Color1 : TyreParticleEmitter::CLAY;
    ParticleSettings& look = clods->Settings();
    look.startColorA = Scaled(clay, 0.75f, 1.f);
    look.startColorB = Scaled(clay, 0.5f, 1.f);
    const Transform& car = GetTransform();
    const Vec3 up = record.hitNormal;
    const float radius = TyreWidth(wheel) / TYRE_WIDTH_SHARE;
    while (effects.clodsDue >= 1.f) {
        effects.clodsDue -= 1.f;
        // Off the back of the tyre, up and back, fanned a little sideways; they
        // keep some of the car's speed, so the cars behind run into them.
        const Vec3 at = record.hitPoint + up * (radius * random_.Range(0.3f, 0.9f)) - car.Forward() * (radius * 0.8f);
        const Vec3 throwDirection =
            math::Normalize(-car.Forward() + up * random_.Range(0.25f, 0.8f) + car.Right() * random_.Range(-0.3f, 0.3f));
        const Vec3 velocity =
            record.contactVelocity * 0.4f + throwDirection * (settings_.clodSpeed * random_.Range(0.6f, 1.1f) * (0.6f + 0.4f * slide));
        clods->EmitAt(at, velocity);
    }
}

bool CarKitEffects::HitTest(Vec3 from, Vec3 to, Vec3& point, Vec3& normal, Object*& hit) const {
    float nearest = std::numeric_limits<float>::infinity();
    // The ground: the plane of the rear contacts, which is where the clods were thrown from.
    const float above0 = math::Dot(from - groundPoint_, groundNormal_);
    const float above1 = math::Dot(to - groundPoint_, groundNormal_);
    if (above1 < -GROUND_SLACK) {
        nearest = above0 <= -GROUND_SLACK ? 0.f : (above0 + GROUND_SLACK) / (above0 - above1);
        point = from + (to - from) * nearest;
        normal = groundNormal_;
        hit = nullptr;
    }
    const float reach = settings_.clodReach;
    const Vec3 middle = (from + to) * 0.5f;
    const float reachSquared = reach * reach;
    ClodTargets& targets = targets_ ? *targets_ : GetWorld().GetService<ClodTargets>();
    for (const ClodTargets::Target& target : targets.ThisFrame()) {
        if (target.car == this || math::SqrMagnitude(target.center - middle) > reachSquared) continue;
        float share = 0.f;
        Vec3 face{0.f};
        if (!EnterBox(from, to, target.box.min, target.box.max, share, face) || share >= nearest) continue;
        nearest = share;
        point = from + (to - from) * share;
        normal = face;
        hit = const_cast<SceneObject*>(target.object);
    }
    return nearest <= 1.f;
}

}  // namespace platform
