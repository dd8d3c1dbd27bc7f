/*
 * Runs a car's steering wheel, brake lamps and backfire effects, and prepares the state that the
 * tyre effects use. Creation looks up the scene's surface table and picks an emitter path per
 * surface set. The first frame then takes the wheel count from the hub, sizes the per-wheel lists
 * and builds effects, lamp slots and tyre smoke, in that order. After that, each frame with a
 * running clock turns the steering wheel, steps the brake lamps and hands over to one of two tyre
 * passes. Lists that belong together share an index, with null entries for missing parts.
 */
#include "presentation/KALDCarVisuals.h"

#include <algorithm>
#include <cmath>

#include "core/util/ComponentHelpers.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "vehicle/KALDBackFireFinder.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDSimplePhysics.h"
#include "vehicle/KALDSkidmarks.h"
#include "vehicle/KALDWheel.h"

using VOQ::Util::Helpers::ComponentHelpers;

namespace {

/// Whether a surface set's first emitter is of the newer kind with a particle system.
bool HasNewEmitter(const KALDSkidmarks::KALDPhysicsMaterials& set) {
    // Emptiness is tested first because `front()` on an empty vector is undefined.
    return !set.newParticlesEmitters.empty() && !set.newParticlesEmitters.front().useLegacy && set.newParticlesEmitters.front().shuriken;
}

}  // namespace

KALDSkidmarks* KALDCarVisuals::GetSkidmarks() const {
    return skid.Get();
}

void KALDCarVisuals::OnCreate() {
    skid = GetWorld().FindFirst<KALDSkidmarks>();
    // The three flags are written by index below, so a list that is already filled must hold at
    // least three entries. Without a surface table the flags keep the values they have here.
    if (useLegacyParticle.empty()) useLegacyParticle.assign(3, false);
    if (const KALDSkidmarks* table = skid.Get()) {
        useLegacyParticle[0] = !HasNewEmitter(table->trackPhysicMaterial);
        useLegacyParticle[1] = !HasNewEmitter(table->grassPhysicMaterial);
        useLegacyParticle[2] = !HasNewEmitter(table->sandPhysicMaterial);
    }
    simplePhysics = Owner().GetComponent<KALDSimplePhysics>();
}

void KALDCarVisuals::OnFirstFrame() {
    if (propertyName.empty()) propertyName = "_Intensity";
    SetUpBackFires();
    // Everything below reads the hub through `carController`, so this comes before its first use.
    ComponentHelpers::CheckComponentExists(this, carController);
    const std::size_t count = carController->GetKALDWheels().size();
    // -1 marks a wheel with no open skid mark, so its first section starts a new one instead of
    // joining section 0.
    lastSkid.assign(count, -1);
    lastSmoke.assign(count, platform::Vec3(0.f));
    lastGrass.assign(count, platform::Vec3(0.f));
    lastPowder.assign(count, platform::Vec3(0.f));
    lastEmitTime.assign(count, 0.f);
    lastEmitTimeSmoke.assign(count, 0.f);
    lastEmitTimeOthers.assign(count, 0.f);
    lastPosition.clear();
    if (const KALDSkidmarks* table = skid.Get())
        for (const KALDSkidmarks::KALDPhysicsMaterials& entry : table->physicsMaterials)
            lastPosition.emplace_back(entry.newParticlesEmitters.size(), std::vector<platform::Vec3>(count, platform::Vec3(0.f)));
    SetUpBrakeLights();
    // Must come before `SetUpTireSmoke`, which sizes its lists by `wheels` and not by the hub.
    wheels = carController->GetKALDWheels();
    // `SetUpTireSmoke` dereferences the table without a test of its own, so this condition is its
    // precondition.
    if (skid) SetUpTireSmoke();
}

// ---- set-up ----

void KALDCarVisuals::SetUpBackFires() {
    particleSystem1.clear();
    backFireLights.clear();
    nitroLights.clear();
    const platform::Template* fallback = GetWorld().FindTemplate(BACKFIRE_TEMPLATE);
    particleSystem1.push_back(
        MakeEffects(backfireSystem ? backfireSystem : fallback, useBackFireLight, lightRange, backFireLightColor, backFireLights));
    // Entry 1 exists only when nitro has its own effect, so code that indexes `particleSystem1`
    // must check its size first.
    if (!useBackFireForNitro)
        particleSystem1.push_back(MakeEffects(nitroParticleSystem ? nitroParticleSystem : fallback, useNitroLight, nitroLightRange,
                                              nitroLightColor, nitroLights));
}

// Returns one entry per marker and fills `lights` to the same length, so index i means the same
// marker in both. An entry stays null where there is no source, no light or no particle system.
std::vector<platform::Handle<platform::ParticleSystem>> KALDCarVisuals::MakeEffects(
    const platform::Template* source, bool withLight, float range, const platform::Color& color,
    std::vector<platform::Handle<platform::Light>>& lights) {
    const std::vector<KALDBackFireFinder*> markers = Owner().GetComponentsInChildren<KALDBackFireFinder>(true);
    std::vector<platform::Handle<platform::ParticleSystem>> systems(markers.size());
    lights.assign(markers.size(), nullptr);
    // A car with exhaust markers needs the effect; without it (content not built) it has none.
    if (!source) return systems;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const platform::Transform& marker = markers[i]->GetTransform();
        platform::SceneObject& effect = GetWorld().Instantiate(*source, marker.Position(), marker.Rotation(), &Owner());
        if (withLight) {
            platform::SceneObject& holder = GetWorld().CreateObject("BackFireLight", effect);
            holder.GetTransform().SetLocalPosition({0.f, 0.f, 0.2f});
            auto& light = holder.AddComponent<platform::Light>();
            light.SetType(platform::LightType::Point);
            light.SetRange(range);
            light.SetColor(color);
            // The light starts dark and disabled, so a freshly built car shows no glow at its
            // exhausts.
            light.SetIntensity(0.f);
            light.SetEnabled(false);
            lights[i] = &light;
        }
        systems[i] = effect.GetComponent<platform::ParticleSystem>();
    }
    return systems;
}

void KALDCarVisuals::SetUpBrakeLights() {
    brakeLightRenderers.assign(brakeLightsTransform.size(), nullptr);
    brakeLightsIndex.assign(brakeLightsTransform.size(), 0);
    for (std::size_t i = 0; i < brakeLightsTransform.size(); ++i) {
        platform::SceneObject* lamp = brakeLightsTransform[i].Get();
        platform::MeshRenderer* renderer = lamp ? lamp->GetComponent<platform::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        brakeLightRenderers[i] = renderer;
        const auto& materials = renderer->SharedMaterials();
        // The loop does not stop at a match, so the last slot with the lamp shader wins: matches
        // in slots 1 and 2 give 2. Without a match the index stays 0.
        for (std::size_t slot = 0; slot < materials.size(); ++slot)
            if (materials[slot] && materials[slot]->GetShader() && materials[slot]->GetShader()->Name() == BRAKE_LIGHT_SHADER)
                brakeLightsIndex[i] = static_cast<int>(slot);
        // Each car's lamps glow on their own, so the lit material is this renderer's copy.
        const auto index = static_cast<std::size_t>(brakeLightsIndex[i]);
        // Switching renderers on and off never writes to a material, so that mode needs no copy.
        // The range test also covers a renderer with no materials.
        if (!onOffBrakeLightsRenderers && index < materials.size() && materials[index]) renderer->OwnMaterial(brakeLightsIndex[i]);
    }
}

void KALDCarVisuals::SetUpTireSmoke() {
    const KALDSkidmarks& table = *skid;
    const auto& emitters = table.trackPhysicMaterial.newParticlesEmitters;
    if (emitters.empty()) return;
    const KALDSkidmarks::KALDNewParticles& first = emitters.front();
    const platform::ParticleSystem* smoke = first.shurikenTire.Get();
    // The list is sized only when there is a smoke system to copy, and `useTireSmoke` follows from
    // that. Single entries can still be null, for a wheel without a model for example.
    if (smoke) tireSmoke.assign(wheels.size(), nullptr);
    useTireSmoke = !tireSmoke.empty();
    skidMarkOffset.assign(wheels.size(), 0.f);
    const float scale = GetTransform().LossyScale().x;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        KALDWheel* wheel = wheels[i].Get();
        if (!wheel) continue;
        // The sign mirrors the offset between the two sides: a setting of 0.05 at scale 1 gives
        // -0.05 on a left wheel and 0.05 on a right one. It is set before the smoke test below,
        // since skid marks need it even without smoke.
        skidMarkOffset[i] = (wheel->isFront ? frontTiresSkidmarkOffset : rearTiresSkidmarkOffset) * scale * (wheel->isLeft ? -1.f : 1.f);
        platform::SceneObject* model = wheel->model.Get();
        if (!smoke || first.useLegacy || !model) continue;
        const float width = WheelWidth(*wheel);
        // The holder hangs beside the tyre model, not under it, so it does not take on the rolling
        // angle that `PoseWheel` writes to the model.
        platform::SceneObject* parent = model->GetTransform().Parent() ? &model->GetTransform().Parent()->Owner() : &Owner();
        platform::SceneObject& holder = GetWorld().CreateObject("TireSmoke", *parent);
        auto& own = holder.AddComponent<platform::ParticleSystem>();
        own.SetSettings(smoke->Settings());
        own.SetMaterial(smoke->GetMaterial());
        // Kept stopped until `TireEffects` finds the tyre spinning under drive torque.
        own.Stop();
        holder.GetTransform().SetLocalEulerAngles({0.f, wheel->isLeft ? -90.f : 90.f, 0.f});
        holder.GetTransform().SetLocalPosition({wheel->isLeft ? width / 2.f : -width / 2.f, 0.f, 0.f});
        holder.GetTransform().SetLocalScale({wheel->radius, wheel->radius, width});
        tireSmoke[i] = &own;
    }
}

// ---- each frame ----

void KALDCarVisuals::OnFrame() {
    if (GetWorld().GetTime().timeScale == 0.f || !carController) return;
    TurnSteeringWheel();
    brakeLight(carController->GetBrakeInput());
    if (useSimplePhysics)
        TireEffectsSimple();
    else
        TireEffects();
}

void KALDCarVisuals::TurnSteeringWheel() {
    platform::SceneObject* model = steeringKALDWheel.Get();
    if (!model) return;
    platform::Transform& transform = model->GetTransform();
    const platform::Vec3 angles = transform.LocalEulerAngles();
    const float max = steeringKALDWheelMaxAngle;
    if (carController->carPilot) {
        const auto& hubWheels = carController->GetKALDWheels();
        const KALDWheel* first = hubWheels.empty() ? nullptr : hubWheels.front().Get();
        if (!first) return;
        const float target = first->steering;
        const float factor = std::clamp(platform::Time::PHYSICS_STEP * 40.f, 0.f, 1.f);
        // Blends from the last target to the new one. With a limit of 90, a change from 0 to 0.5
        // and a factor of 0.8, the wheel shows -36 degrees. `lastSteering` then stores the target,
        // not the angle shown.
        const float z = platform::math::Lerp(-(lastSteering * max), -(target * max), factor);
        lastSteering = target;
        transform.SetLocalEulerAngles({angles.x, angles.y, z});
        return;
    }
    const float input = carController->inputSteer;
    // Moves at most 0.03 per frame and never the whole gap, so it cannot overshoot. From 0 towards
    // 1 it takes 33 full steps to 0.99, then closes in by 0.999 of what is left.
    const float step = std::min(std::abs(lastSteering - input) * 0.999f, 0.03f);
    if (lastSteering < input)
        lastSteering += step;
    else if (lastSteering > input)
        lastSteering -= step;
    lastSteering = std::clamp(lastSteering, -1.f, 1.f);
    transform.SetLocalEulerAngles({angles.x, angles.y, -(lastSteering * max)});
}

// The ramp counts calls, not seconds: at the default rate of 0.2 it takes about 25 frames from 0
// to 5. A colour lamp is fully lit from 1 upwards, so after a long braking it holds full colour
// for about 20 frames before it fades.
void KALDCarVisuals::brakeLight(float brakeInput) {
    if (brakeInput > 0.f)
        brakeIntensity += brakeIntensityRate;
    else if (brakeInput == 0.f)
        brakeIntensity -= brakeIntensityRate;
    brakeIntensity = std::clamp(brakeIntensity, 0.f, 5.f);
    if (brakeLightsTransform.empty()) return;
    const bool lit = brakeIntensity > 0.f;
    // A lamp's material keeps what it was last given; most frames would give it the same again.
    const bool sameValue =
        lampsGiven_.intensity == brakeIntensity && lampsGiven_.type == shaderParameterType && lampsGiven_.property == propertyName &&
        (shaderParameterType != ShaderParameterType::Color || (lampsGiven_.off == brakeOffColor && lampsGiven_.on == brakeOnColor));
    if (!sameValue) {
        lampsGiven_ = {brakeIntensity, shaderParameterType, propertyName, brakeOffColor, brakeOnColor};
        // Forgetting the holders makes the loop below write the new value to each lamp. The resize
        // after it fills the list with null again.
        lampsGivenTo_.clear();
    }
    lampsGivenTo_.resize(brakeLightRenderers.size());
    for (std::size_t i = 0; i < brakeLightRenderers.size(); ++i) {
        platform::MeshRenderer* renderer = brakeLightRenderers[i].Get();
        if (!renderer) continue;
        if (onOffBrakeLightsRenderers) {
            renderer->SetEnabled(lit);
            continue;
        }
        const auto& materials = renderer->SharedMaterials();
        const auto index = static_cast<std::size_t>(i < brakeLightsIndex.size() ? brakeLightsIndex[i] : 0);
        if (index >= materials.size() || !materials[index]) continue;
        // Compares the material itself, so a lamp whose material was swapped gets the value even
        // while the intensity stands still.
        if (lampsGivenTo_[i] == materials[index]) continue;
        if (shaderParameterType == ShaderParameterType::Color)
            materials[index]->SetColor(propertyName,
                                       platform::math::Lerp(brakeOffColor, brakeOnColor, std::clamp(brakeIntensity, 0.f, 1.f)));
        else
            materials[index]->SetFloat(propertyName, brakeIntensity);
        lampsGivenTo_[i] = materials[index];
    }
}

float KALDCarVisuals::RandomAcross(float width) {
    return random_.Range(-width / 2.f, width / 2.f);
}

// The width settings are for an unscaled car, so the car's x scale is applied here for marks,
// smoke and random offsets alike.
float KALDCarVisuals::WheelWidth(const KALDWheel& tyre) const {
    return (tyre.isFront ? frontTiresSkidmarksWidth : rearTiresSkidmarksWidth) * GetTransform().LossyScale().x;
}
