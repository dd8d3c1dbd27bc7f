/*
 * Sets up a track's look for one time of day. OnFirstFrame gets the time from the application and
 * hands it to Apply, which works through scene objects, render settings, materials and tyre
 * effects in that order. Choosing the entry comes before the later stages, so a time without one
 * returns before lighting, textures or tyre effects change. ForTime makes the day, sunset or night
 * choice for the values that are not held in an entry.
 */
#include "race/TrackPostProcessor.h"

#include "core/ApplicationManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/car_kit/TyreMarks.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace {

// Returns a reference to one of its arguments, so they must outlive its use. Values other than
// Night and SunSet fall to day.
template <class T>
const T& ForTime(GameConstants::DayNight time, const T& day, const T& sunset, const T& night) {
    switch (time) {
        case GameConstants::DayNight::Night:
            return night;
        case GameConstants::DayNight::SunSet:
            return sunset;
        default:
            return day;
    }
}

// Searches in list order, skipping unset handles. Null means that no listed object holds a
// directional light, and the render settings then get no sun.
platform::Light* FirstSun(const std::vector<platform::Handle<platform::SceneObject>>& objects) {
    for (const auto& object : objects) {
        if (!object) continue;
        for (platform::Light* light : object->GetComponentsInChildren<platform::Light>()) {
            if (light->Type() == platform::LightType::Directional) return light;
        }
    }
    return nullptr;
}

}  // namespace

void TrackPostProcessor::OnFirstFrame() {
    const ApplicationManager* application = ApplicationManager::Instance();
    Apply(application ? application->CurrentTimeOfDay() : GameConstants::DayNight::Day);
    GetWorld().Destroy(Owner());
}

bool TrackPostProcessor::Apply(GameConstants::DayNight time) {
    // Everything goes off before anything goes on, because entries may share an object. With a
    // lamp listed under both night and sunset, one merged pass could light it for night and then
    // switch it off for sunset.
    for (const DayNightData& entry : Data) {
        for (const auto& object : entry.ObjectsToEnable) {
            if (object) object->SetActive(false);
        }
    }
    const DayNightData* chosen = nullptr;
    for (const DayNightData& entry : Data) {
        if (entry.DayNight == time) chosen = &entry;
    }
    if (!chosen) {
        VOQ::Log::VOQDebug::LogError(platform::Format("The track has no dressing for {0}", VOQ::Util::Helpers::EnumHelpers::Name(time)),
                                     this);
        return false;
    }
    for (const auto& object : chosen->ObjectsToEnable) {
        if (object) object->SetActive(true);
    }
    platform::RenderSettings& settings = GetWorld().GetService<platform::Renderer>().Settings();
    settings = chosen->Lighting;
    // Must follow the assignment above, which overwrites the whole settings, sun included.
    settings.sun = FirstSun(chosen->ObjectsToEnable);

    for (const MaterialChangeData& change : MaterialData) {
        if (!change.Material) continue;
        const auto& texture = ForTime(time, change.Textures.DayTexture, change.Textures.SunsetTexture, change.Textures.NightTexture);
        change.Material->SetMainTexture(texture);
    }
    if (platform::TyreMarksRenderer* marks = TireMarksRenderer.Get())
        marks->SetMaterial(ForTime(time, DaySkidMaterial, SunsetSkidMaterial, NightSkidMaterial));
    if (platform::TyreParticleEmitter* dust = TireParticleEmitter.Get())
        dust->Color1 = ForTime(time, DayVFXColor, SunsetVFXColor, NightVFXColor);
    return true;
}

void TrackPostProcessor::AddToMatsDictionary(std::map<std::shared_ptr<platform::Texture>, std::shared_ptr<platform::Material>>& map,
                                             const MaterialChangeData::DayChangeTexture& entry,
                                             const std::shared_ptr<platform::Material>& material) {
    // emplace leaves an existing key alone, so a texture used for two times of day takes one
    // entry. An unset texture goes in as a null key.
    for (const auto& texture : {entry.DayTexture, entry.SunsetTexture, entry.NightTexture}) map.emplace(texture, material);
}
