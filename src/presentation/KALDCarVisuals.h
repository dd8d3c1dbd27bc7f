#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
struct Template;
}  // namespace platform

class KALDCarControllInput;
class KALDSimplePhysics;
class KALDSkidmarks;
class KALDWheel;

/// Makes a car's moving parts and lights follow its driving state: turns the cockpit's
/// steering wheel, ramps the brake lights from the hub's latched brake value and, on cars
/// that carry the racing package's wheels, runs the tyre effects through the scene's
/// surface table, raises the hub's grass and gravel sound flags and poses each wheel's
/// tyre and calliper. On its first frame it places the backfire effects at the car's
/// `KALDBackFireFinder` markers.
///
/// It moves nothing physical and stores nothing; the random offsets of the tyre effects
/// come from a generator of its own. While the time scale is 0 it keeps every state. A car
/// without wheels (the kit's cars) or a scene without a surface table gets the steering
/// wheel and brake lights only. Main thread only.
class KALDCarVisuals : public platform::Component {
public:
    enum class ShaderParameterType { Float = 0, Color = 1 };

    static constexpr const char* BACKFIRE_TEMPLATE = "Efectos/BackFireParticles";
    static constexpr const char* BRAKE_LIGHT_SHADER = "Car/LightsEmmissive";
    /// Tyre smoke from a spinning tyre starts and keeps going only up to this car speed.
    static constexpr float TIRE_SMOKE_MAX_SPEED = 12.f;  ///< m/s

    platform::Handle<platform::SceneObject> steeringKALDWheel;  ///< the cockpit's wheel; empty: not turned
    float steeringKALDWheelMaxAngle = 0.f;                      ///< degrees at full lock
    std::vector<platform::Handle<platform::SceneObject>> brakeLightsTransform;
    float frontTiresSkidmarksWidth = 0.275f;  ///< m
    float rearTiresSkidmarksWidth = 0.275f;   ///< m
    float frontTiresSkidmarkOffset = 0.f;     ///< m, sideways
    float rearTiresSkidmarkOffset = 0.f;      ///< m, sideways
    /// Entry 0: a backfire system per marker; entry 1 (nitro with its own effect): a nitro
    /// system per marker. Made on the first frame; nothing plays them.
    std::vector<std::vector<platform::Handle<platform::ParticleSystem>>> particleSystem1;
    platform::Handle<KALDCarControllInput> carController;

    // Per wheel, indexed like the hub's wheels.
    std::vector<int> lastSkid;  ///< the wheel's open mark, -1 for none
    std::vector<platform::Vec3> lastSmoke, lastGrass, lastPowder;
    std::vector<float> lastEmitTime, lastEmitTimeSmoke, lastEmitTimeOthers;  ///< s
    std::vector<float> skidMarkOffset = std::vector<float>(4, 0.f);          ///< m, signed sideways

    platform::Handle<KALDSkidmarks> skid;
    std::vector<int> brakeLightsIndex;              ///< the brake-light material's slot per light
    float brakeIntensity = 0.f;                     ///< 0..5
    float lastSteering = 0.f;                       ///< -1..1, shown by the steering wheel last frame
    platform::Handle<platform::Camera> mainCamera;  ///< template value; nothing reads it
    float skidSmokeThreshold = 0.15f;
    float skidMarkThreshold = 0.1f;
    float skidmarkOffsetMultiplier = 1.f;
    float skidEffectsThreshold = 0.5f;
    bool useBackFireLight = true;
    std::vector<platform::Handle<platform::Light>> backFireLights;
    const platform::Template* backfireSystem = nullptr;     ///< null: the `BACKFIRE_TEMPLATE` resource
    float particleMultiplier = 1.f, lightMultiplier = 1.f;  ///< template values; the effects ignore them
    float lightRange = 3.6f;                                ///< m
    platform::Color backFireLightColor{1.f, 177.f / 255.f, 0.f, 1.f};
    float brakeIntensityRate = 0.2f;  ///< per frame
    platform::Color brakeOffColor{0.f, 0.f, 0.f, 1.f};
    platform::Color brakeOnColor{1.f, 1.f, 1.f, 1.f};
    ShaderParameterType shaderParameterType = ShaderParameterType::Float;
    bool useBackFireForNitro = true;
    const platform::Template* nitroParticleSystem = nullptr;  ///< null: the `BACKFIRE_TEMPLATE` resource
    bool useNitroLight = true;
    std::vector<platform::Handle<platform::Light>> nitroLights;
    float nitroParticleMultiplier = 1.f, nitroLightMultiplier = 1.f;  ///< template values; the effects ignore them
    float nitroLightRange = 3.6f;                                     ///< m
    platform::Color nitroLightColor{1.f, 177.f / 255.f, 0.f, 1.f};
    bool activateNitroEffect = true, activateBackFireEffect = true;  ///< template values; the effects ignore them
    std::string propertyName = "_Intensity";
    /// Per entry of the surface table's own list and per emitter of it, a position per
    /// wheel; made on the first frame and kept for the templates, nothing reads it.
    std::vector<std::vector<std::vector<platform::Vec3>>> lastPosition;
    /// Per surface set (0 track, 1 grass, 2 sand): emit through the older particle path.
    std::vector<bool> useLegacyParticle;
    std::vector<platform::Handle<platform::ParticleSystem>> tireSmoke;  ///< per wheel
    bool useTireSmoke = false;
    std::vector<platform::Handle<KALDWheel>> wheels;
    bool onOffBrakeLightsRenderers = false;  ///< switch renderers instead of a material property
    std::vector<platform::Handle<platform::MeshRenderer>> brakeLightRenderers;
    bool useSimplePhysics = false;
    platform::Handle<KALDSimplePhysics> simplePhysics;
    platform::Event<> OnStopSkiddingEvent, OnSkiddingEvent;

    KALDSkidmarks* GetSkidmarks() const;
    float GetVisualSteeringMaxAngle() const { return steeringKALDWheelMaxAngle; }
    void SetVisualSteeringMaxAngle(float degrees) { steeringKALDWheelMaxAngle = degrees; }
    /// One brake-light step: a brake above 0 brightens, exactly 0 dims, below 0 holds.
    void brakeLight(float brakeInput);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SetUpBackFires();
    std::vector<platform::Handle<platform::ParticleSystem>> MakeEffects(const platform::Template* source, bool withLight, float range,
                                                                        const platform::Color& color,
                                                                        std::vector<platform::Handle<platform::Light>>& lights);
    void SetUpBrakeLights();
    void SetUpTireSmoke();
    void TurnSteeringWheel();
    void TireEffects();
    void TireEffectsSimple();
    /// Track ground: stores a first track material; false when that ends the pass.
    bool LearnTrackMaterial(const platform::PhysicsMaterialPtr& material);
    /// Continues the wheel's mark at `point` (before its sideways offset).
    void SkidMark(int wheel, const KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float intensity, float width,
                  float now);
    void OtherGround(int wheel, KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float width,
                     const platform::PhysicsMaterialPtr& material);
    void Grass(int wheel, KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float intensity);
    void Powder(int wheel, KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float intensity);
    void PoseWheel(int wheel, KALDWheel& tyre, bool skidding);
    float RandomAcross(float width);
    float WheelWidth(const KALDWheel& tyre) const;

    platform::Random random_{0x2545F491u};  ///< the effects' own, never the world's

    /// What the brake lamps' materials were last given.
    struct LampValue {
        float intensity = -1.f;  ///< none yet
        ShaderParameterType type = ShaderParameterType::Float;
        std::string property;
        platform::Color off, on;
    };
    LampValue lampsGiven_;
    /// Per brake light, the material that holds `lampsGiven_`; held, so that it is never
    /// another material at the same place.
    std::vector<std::shared_ptr<platform::Material>> lampsGivenTo_;
};
