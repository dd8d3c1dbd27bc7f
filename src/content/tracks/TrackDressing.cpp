/*
 * Builds three groups of lights under one parent, pairs each with a preset of sky and fog adjusted
 * from the track's row, and hands them to a single TrackPostProcessor. Build drives the helpers:
 * Sun adds a directional light to all three groups, while Floodlights adds spots and their halos
 * to sunset and night. The processor receives copies of the settings, so they must be complete
 * before they are assigned. The track's own geometry has to stand under the root beforehand, since
 * the road surface is looked up there by name.
 */
#include "content/tracks/TrackDressing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sounds/TrackCrowd.h"
#include "content/tracks/TrackRow.h"
#include "content/tracks/TrackSigns.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/car_kit/TyreMarks.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleTextures.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/TrackPostProcessor.h"

namespace math = platform::math;
using platform::Color;
using platform::SceneObject;
using platform::Vec3;
using DayNight = GameConstants::DayNight;

namespace {

/// Degrees across a floodlight's beam, for poles this many metres apart; wider up to the
/// most for poles further apart.
constexpr float BEAM_ANGLE = 84.f;
constexpr float BEAM_SPACING = 65.f;
constexpr float MAX_BEAM_ANGLE = 116.f;
/// m across a floodlight's glow, and s that it lives (the whole race and more).
constexpr float HALO_SIZE = 9.f;
constexpr float HALO_LIFETIME = 1.e7f;

Color Mix(const Color& a, const Color& b, float t) {
    return math::Lerp(a, b, t);
}

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// A sun `height` degrees up at the row's heading, its rays travelling down from it.
platform::Light& Sun(platform::World& world, SceneObject& parent, const TrackRow& row, float height, const Color& color, float intensity) {
    SceneObject& object = world.CreateObject("Sun", parent);
    // The heading turns from +z towards +x, so heading 90 at height 0 puts the sun along +x. The
    // cosine of the height shortens the horizontal part, which keeps the vector at unit length.
    const float h = row.sunHeading * math::DEG_TO_RAD, e = height * math::DEG_TO_RAD;
    const Vec3 towards(std::sin(h) * std::cos(e), std::sin(e), std::cos(h) * std::cos(e));
    // LookRotation needs an up vector that is not parallel to the view direction. Above about 82
    // degrees the world's up comes too close to it and forward takes its place; the heights of 50,
    // 10 and 40 used below stay under that.
    object.GetTransform().SetRotation(math::LookRotation(-towards, std::fabs(towards.y) > 0.99f ? math::FORWARD : math::UP));
    auto& light = object.AddComponent<platform::Light>();
    light.SetType(platform::LightType::Directional);
    light.SetColor(color);
    light.SetIntensity(intensity);
    light.SetCastsShadows(true);
    return light;
}

// The glare round each bank of floodlights, as a lens sees it: one still, camera-facing
// glow per pole, all in one draw, which the scenery in front of a lamp hides.
void LampHalos(platform::World& world, SceneObject& parent, const TrackScenery::Built& scenery, float intensity) {
    // Leaving before anything is created spares a track without floodlights an empty particle
    // system with room for zero particles.
    if (scenery.floodlights.empty()) return;
    auto& halos = world.CreateObject("LampHalos", parent).AddComponent<platform::ParticleSystem>();
    platform::ParticleSettings settings;
    // The system emits nothing by itself: no start, no loop and a rate of zero. The particles come
    // from the EmitAt calls at the end, and the capacity is exactly one per lamp.
    settings.playOnStart = false;
    settings.looping = false;
    settings.rateOverTime = 0.f;
    settings.maxParticles = static_cast<int>(scenery.floodlights.size());
    settings.space = platform::ParticleSpace::World;
    settings.startLifetime = {HALO_LIFETIME, HALO_LIFETIME};
    settings.startSize = {HALO_SIZE, HALO_SIZE};
    // Half the lamps' intensity, capped at 0.8: the full 1.6 at night just reaches the cap, while
    // 0.6 at sunset gives 0.3. Brightness sits in the colour channels and alpha stays 1.
    const float glare = std::clamp(0.5f * intensity, 0.f, 0.8f);
    settings.startColorA = settings.startColorB = Color{glare, glare * 0.95f, glare * 0.82f, 1.f};
    // Near a pole the glow would fill the view: it fades out within a few metres.
    settings.nearFade = 24.f;
    // The settings go in before the emission below, because they carry the size, colour, lifetime
    // and capacity the particles start with.
    halos.SetSettings(std::move(settings));
    auto material = platform::Material::Create("ParticleAdditive");
    material->SetName("LampHalo");
    material->SetMainTexture(platform::particle_textures::Glow());
    halos.SetMaterial(std::move(material));
    for (const TrackScenery::Floodlight& lamp : scenery.floodlights) halos.EmitAt(lamp.position + lamp.aim * 0.6f, Vec3(0.f));
}

void Floodlights(platform::World& world, SceneObject& parent, const TrackScenery::Built& scenery, float intensity) {
    // Round a long lap the poles stand far apart: their beams widen so the pools still meet.
    const float spacing = scenery.lapLength / static_cast<float>(TrackScenery::POLE_COUNT);
    // The lower clamp keeps closely spaced poles at the basic angle instead of narrowing their
    // beams. Poles 75 m apart get 84 * 75 / 65, about 97 degrees; from about 90 m on the cap of
    // 116 holds.
    const float spread = std::clamp(BEAM_ANGLE * spacing / BEAM_SPACING, BEAM_ANGLE, MAX_BEAM_ANGLE);
    int k = 0;
    for (const TrackScenery::Floodlight& lamp : scenery.floodlights) {
        // The spots are children of the given group, so sunset and night each own a full set with
        // its own intensity.
        SceneObject& object = world.CreateObject("Floodlight" + std::to_string(k++), parent);
        object.GetTransform().SetPositionAndRotation(lamp.position, math::LookRotation(lamp.aim));
        auto& light = object.AddComponent<platform::Light>();
        light.SetType(platform::LightType::Spot);
        light.SetSpotAngle(spread);
        light.SetRange(170.f);
        light.SetColor(Color{1.f, 0.95f, 0.84f, 1.f});
        light.SetIntensity(intensity);
    }
    LampHalos(world, parent, scenery, intensity);
}

std::shared_ptr<platform::Material> Marks(float shade) {
    auto material = platform::TyreMarksRenderer::DefaultMaterial();
    const Color base = material->MainColor();
    // Alpha is left out of the scaling, so darker marks keep the opacity of the default material.
    material->SetMainColor(Color{base.r * shade, base.g * shade, base.b * shade, base.a});
    return material;
}

}  // namespace

TrackPostProcessor& TrackDressing::Build(platform::World& world, SceneObject& root, const TrackRow& row,
                                         const TrackScenery::Built& scenery) {
    SceneObject& times = world.CreateObject("TimeOfDay", root);

    SceneObject& day = world.CreateObject("Day", times);
    Sun(world, day, row, DAY_SUN_HEIGHT, Color{1.f, 0.96f, 0.88f, 1.f}, 1.1f);
    // The preset fills every lighting field first; those assigned below replace its values and the
    // rest keep them. The balloon is listed for day and sunset, the night lamps for sunset and
    // night.
    TrackPostProcessor::DayNightData dayData{DayNight::Day, {&day, scenery.balloon}, nullptr, platform::RenderSettings::Day()};
    dayData.Lighting.skyHorizon = row.haze;
    dayData.Lighting.fogColor = Mix(row.haze, Color{0.9f, 0.9f, 0.9f, 1.f}, 0.15f);
    dayData.Lighting.cloudCover = row.clouds;
    dayData.Lighting.fogStart = 260.f;
    dayData.Lighting.fogEnd = 1500.f;
    dayData.Lighting.moonDirection = -math::UP;  // set, the moon shows by day

    SceneObject& sunset = world.CreateObject("SunSet", times);
    Sun(world, sunset, row, SUNSET_SUN_HEIGHT, Color{1.f, 0.62f, 0.36f, 1.f}, 1.2f);
    // The eight lamps stand closer together round a short lap, so each burns less brightly.
    const float lamps = std::clamp(scenery.lapLength / 600.f, 0.5f, 1.f);
    // A 450 m lap gives a factor of 0.75, hence 0.45 here and 1.2 at night. Laps up to 300 m stay
    // at 0.5, and from 600 m on the factor is 1.
    Floodlights(world, sunset, scenery, 0.6f * lamps);
    TrackPostProcessor::DayNightData sunsetData{
        DayNight::SunSet, {&sunset, scenery.nightLamps, scenery.balloon}, nullptr, platform::RenderSettings::Sunset()};
    sunsetData.Lighting.skyHorizon = row.glow;
    sunsetData.Lighting.fogColor = Mix(row.glow, Color{0.45f, 0.32f, 0.42f, 1.f}, 0.35f);
    sunsetData.Lighting.cloudColor = Mix(row.glow, Color{1.f, 1.f, 1.f, 1.f}, 0.3f);
    sunsetData.Lighting.cloudCover = row.clouds * 0.8f;
    sunsetData.Lighting.fogStart = 220.f;
    sunsetData.Lighting.fogEnd = 1300.f;
    sunsetData.Lighting.moonDirection = -math::UP;

    SceneObject& night = world.CreateObject("Night", times);
    // Moonlight comes from the same helper: a weak bluish light at the sun's heading, which casts
    // shadows too.
    Sun(world, night, row, 40.f, Color{0.45f, 0.55f, 0.8f, 1.f}, 0.25f);
    Floodlights(world, night, scenery, 1.6f * lamps);
    TrackPostProcessor::DayNightData nightData{DayNight::Night, {&night, scenery.nightLamps}, nullptr, platform::RenderSettings::Night()};
    nightData.Lighting.skyHorizon = row.nightSky;
    nightData.Lighting.fogColor = Mix(row.nightSky, Color{0.f, 0.f, 0.f, 1.f}, 0.2f);
    nightData.Lighting.fogStart = 160.f;
    nightData.Lighting.fogEnd = 1100.f;
    if (row.horizon == "city") nightData.Lighting.horizonGlow = Color{0.3f, 0.22f, 0.14f, 1.f};

    auto& processor = world.CreateObject("TrackPostProcessor", root).AddComponent<TrackPostProcessor>();
    processor.Data = {dayData, sunsetData, nightData};
    // std::hash promises equal results for equal names only within one run of the program, so this
    // seed is not a value to store.
    const unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(row.name));
    const auto daySigns = scenery.signs ? scenery.signs->MainTexture() : nullptr;
    // Day and sunset share the texture already on the signs' material, and night gets an atlas of
    // its own. The textures follow the order of the Data list above: day, sunset, night.
    processor.MaterialData = {{scenery.signs, {daySigns, daySigns, TrackSigns::SignAtlas(seed, true)}}};
    processor.DaySkidMaterial = Marks(1.f);
    processor.SunsetSkidMaterial = Marks(0.9f);
    processor.NightSkidMaterial = Marks(0.75f);
    const Color dust = Mix(row.clay, Color{0.85f, 0.78f, 0.66f, 1.f}, 0.35f);
    // Alpha is set after the mixing, so whatever the blend gives for it does not matter.
    processor.DayVFXColor = WithAlpha(dust, 0.5f);
    processor.SunsetVFXColor = WithAlpha(Mix(dust, row.glow, 0.25f), 0.5f);
    processor.NightVFXColor = WithAlpha(Mix(dust, Color{0.6f, 0.6f, 0.65f, 1.f}, 0.2f), 0.45f);
    processor.TireMarksRenderer = &world.CreateObject("TyreMarks", root).AddComponent<platform::TyreMarksRenderer>();
    // The dust emitter learns its dirt through the collider on "Surface" below "Track". If either
    // object or the collider is absent, nothing is registered and Build carries on without a
    // message.
    processor.TireParticleEmitter = &world.CreateObject("TyreDust", root).AddComponent<platform::TyreParticleEmitter>();
    // Only the racing surface is dirt: the walls, the infield and the grass beyond take no marks.
    if (SceneObject* track = root.FindChild("Track"))
        if (SceneObject* surface = track->FindChild("Surface"))
            if (auto* clay = surface->GetComponent<platform::Collider>()) processor.TireParticleEmitter->AddDirt(*clay);

    AddCrowd(root, scenery.grandstand);
    return processor;
}
