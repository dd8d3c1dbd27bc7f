#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/car_kit/TyreMarks.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/scene/Component.h"

namespace platform {

class CarKit;
class Collider;
class Material;
class ParticleSystem;
class SceneObject;
struct WheelRecord;

/// The dust that every car of a scene raises, in one particle system on this
/// component's object (one draw for the whole field). One per track scene;
/// the scene's owner sets the clay's colour per venue and time of day.
class TyreParticleEmitter : public Component {
public:
    /// The clay's colour: dust takes it as it is (its alpha is the dust's
    /// opacity), clods a darker shade of it. 8-bit (166, 124, 92) at half opacity.
    static constexpr Color CLAY{166.f / 255.f, 124.f / 255.f, 92.f / 255.f, 0.5f};
    Color Color1 = CLAY;

    /// Raises one cloud of dust at a world point, drifting off with `velocity`
    /// (m/s); `size` scales its billboard. Refused once the budget of live
    /// clouds is spent.
    void EmitDust(const Vec3& position, const Vec3& velocity, float size = 1.f);
    /// The system the dust lives in; made when the component is created.
    ParticleSystem* Dust() const;
    /// The dust's material (soft, lit); may be replaced on the dust's system.
    static std::shared_ptr<Material> DefaultDustMaterial();

    static constexpr int MAX_DUST = 300;  ///< live clouds for the whole field

    /// Makes `ground` dirt. Tyres mark, raise dust and throw clods only on dirt; while
    /// none is named, every ground is dirt.
    void AddDirt(Collider& ground);
    /// Whether a tyre on `ground` (null for none) stands on dirt.
    bool IsDirt(const Collider* ground) const;

protected:
    void OnCreate() override;

private:
    bool Named(const Collider* ground) const;

    Handle<ParticleSystem> dust_;
    std::vector<Handle<Collider>> dirt_;
};

/// When a car's tyres mark the clay, raise dust and throw clods.
struct CarKitEffectsSettings {
    float frontTyreWidth = 0.f;   ///< m; 0 takes 0.9 of the kit's front wheel radius
    float rearTyreWidth = 0.f;    ///< m; 0 takes 0.9 of the kit's rear wheel radius
    float contactLength = 0.22f;  ///< m, length of a tyre's footprint, the width of a mark slid square
    float slideSlipAngle = 8.f;   ///< degrees of slip angle at which a tyre starts to slide
    float fullSlipAngle = 25.f;   ///< degrees at which the slide is full
    float spinSlipRatio = 0.25f;  ///< |slip ratio| at which a tyre starts to spin or lock
    float fullSlipRatio = 1.f;    ///< |slip ratio| at which the spin is full
    float minSpeed = 1.5f;        ///< m/s of the tyre over the ground below which it marks and throws nothing

    float rollingMarkStrength = 0.14f;  ///< opacity of a rolling tyre's track
    float slideMarkStrength = 0.8f;     ///< opacity of a groove at a full slide

    float dustPerSecond = 3.5f;  ///< clouds per second from a car whose rear slides fully
    float dustSize = 1.f;        ///< scale of the clouds

    float clodsPerSecond = 9.f;  ///< clods per second from each rear tyre at a full slide
    int maxClods = 20;           ///< in the air at once for one car
    float clodSpeed = 9.f;       ///< m/s, thrown up and back from the tyre
    float clodReach = 8.f;       ///< m from a clod to a body's centre beyond which no hit is sought
};

/// A car's tyre effects, driven by nothing but its wheel records (so a car
/// whose records are written from elsewhere gets them too): marks in the
/// scene's `TyreMarksRenderer`, dust from the rear tyres in the scene's
/// `TyreParticleEmitter`, and clods thrown from the rear tyres that hit the
/// cars behind, all only from tyres on the emitter's dirt. Both scene
/// components are found at the first frame; without them there are no marks
/// or dust, but clods still fly, from any ground.
///
/// Marks and dust only show, so they are skipped while no camera draws. Clods
/// are simulated in any case: they fly in a particle system on the child
/// object "TyreClods", and one that enters another car's body collider (the
/// first solid collider on that car's root object) is a hit of that system on
/// that car, which its `ParticleCollisionListener`s hear. With dirt off no clod
/// is thrown. Nothing here touches a body, a collider or the world's random
/// numbers.
class CarKitEffects : public Component {
public:
    /// Runs after the kit, so that it reads the records of the frame's last step.
    static constexpr int EXECUTION_ORDER = 1'100;
    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    const CarKitEffectsSettings& Settings() const { return settings_; }
    void SetSettings(const CarKitEffectsSettings& settings) { settings_ = settings; }

    /// Whether clods are thrown (the player's dirt setting); on at first.
    bool DirtOn() const { return dirtOn_; }
    void SetDirtOn(bool on);

    /// The clods' system, on the child "TyreClods"; made when the component is created.
    ParticleSystem* Clods() const;

    /// 0..1: how hard a tyre slides or spins in its last record (0 rolling, 1 full).
    float Slide(int wheel) const;
    /// What the clods of other cars hit on this one: the first solid collider
    /// on its object (the body's), or null.
    Collider* BodyCollider() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    struct ClodTargets;  // the world's cars that clods can hit, a service of the world
    struct WheelEffects {
        TyreMarkTrail trail;
        float clodsDue = 0.f;  ///< clods owed, carried between frames
    };
    /// Whether any camera drew the last frame.
    bool Shown() const;
    /// Grounded on the scene's dirt (any ground without the scene's emitter).
    bool OnDirt(const WheelRecord& record) const;
    float TyreWidth(int wheel) const;
    void Mark(int wheel, float slide);
    void RaiseDust(float dt);
    void ThrowClods(int wheel, float slide, float dt);
    /// The clods' hit test: the first body of another car that a clod's path
    /// crosses, or the ground under this car.
    bool HitTest(Vec3 from, Vec3 to, Vec3& point, Vec3& normal, Object*& hit) const;

    CarKitEffectsSettings settings_;
    bool dirtOn_ = true;
    Handle<CarKit> kit_;
    Handle<TyreMarksRenderer> marks_;
    Handle<TyreParticleEmitter> emitter_;
    Handle<ParticleSystem> clods_;
    mutable Handle<Collider> body_;
    ClodTargets* targets_ = nullptr;  ///< the world's, found when enabled
    std::array<WheelEffects, 4> wheels_{};
    float dustDue_ = 0.f;    ///< clouds owed, carried between frames
    Vec3 groundPoint_{0.f};  ///< m, world: under the rear axle, where clods land
    Vec3 groundNormal_{0.f, 1.f, 0.f};
    Random random_;
};

}  // namespace platform
