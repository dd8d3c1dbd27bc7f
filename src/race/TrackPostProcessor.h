#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/GameConstants.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Material;
class Texture;
class TyreMarksRenderer;
class TyreParticleEmitter;
}  // namespace platform

/// Puts a track scene in the race's time of day, once, on its first frame, then destroys
/// its own object.
///
/// It switches off the objects of every `Data` entry and on those of the last entry for
/// the time of day, whose lighting becomes the world's render settings (with the sun
/// taken from that entry's objects: their first directional light); it swaps the main
/// textures of the `MaterialData` materials (the scene's materials themselves change),
/// gives the tyre marks their material and the dust its colour. The track has no baked
/// lighting: sunset and night differ from day only by what the entries hold (their
/// lights, skies and fog) and by the swapped textures.
///
/// A time of day with no entry is a scene error: it is logged, every entry's objects stay
/// off and the lighting is left as it was.
class TrackPostProcessor : public platform::Component {
public:
    /// One time of day's dressing.
    struct DayNightData {
        GameConstants::DayNight DayNight = GameConstants::DayNight::Day;
        std::vector<platform::Handle<platform::SceneObject>> ObjectsToEnable;  ///< its lights, its sky's scenery
        /// A sky drawn by a material of its own; the game's sky comes from `Lighting`, so
        /// this is only handed on to whoever draws skies by material.
        std::shared_ptr<platform::Material> Skybox;
        /// Ambient light, fog and sky colours; the sun is found among the entry's objects.
        platform::RenderSettings Lighting;
    };

    /// A material whose main texture depends on the time of day.
    struct MaterialChangeData {
        struct DayChangeTexture {
            std::shared_ptr<platform::Texture> DayTexture;
            std::shared_ptr<platform::Texture> SunsetTexture;
            std::shared_ptr<platform::Texture> NightTexture;
        };
        std::shared_ptr<platform::Material> Material;
        DayChangeTexture Textures;
    };

    /// The dust's colour, red 166, green 124, blue 92 of 255 at half opacity.
    static constexpr platform::Color DEFAULT_VFX_COLOR{0.6509804f, 0.4862745f, 0.36078432f, 0.5f};

    platform::Handle<platform::SceneObject> TrackParentRef;  ///< declared; not used
    std::vector<DayNightData> Data;
    std::vector<MaterialChangeData> MaterialData;
    std::shared_ptr<platform::Material> DaySkidMaterial;
    std::shared_ptr<platform::Material> SunsetSkidMaterial;
    std::shared_ptr<platform::Material> NightSkidMaterial;
    platform::Handle<platform::TyreMarksRenderer> TireMarksRenderer;
    platform::Color DayVFXColor = DEFAULT_VFX_COLOR;
    platform::Color SunsetVFXColor = DEFAULT_VFX_COLOR;
    platform::Color NightVFXColor = DEFAULT_VFX_COLOR;
    platform::Handle<platform::TyreParticleEmitter> TireParticleEmitter;
    /// Reflection probes to refresh; the game bakes none, so this stays empty.
    std::vector<platform::Handle<platform::SceneObject>> _allReflectionProbes;

    /// Applies time of day `time` to the scene now (what the first frame does, without
    /// the destruction). False, with the error logged, when no entry has that time.
    bool Apply(GameConstants::DayNight time);

    /// Maps each of `entry`'s three textures to `material`, keeping earlier mappings.
    static void AddToMatsDictionary(std::map<std::shared_ptr<platform::Texture>, std::shared_ptr<platform::Material>>& map,
                                    const MaterialChangeData::DayChangeTexture& entry, const std::shared_ptr<platform::Material>& material);

protected:
    void OnFirstFrame() override;
};
