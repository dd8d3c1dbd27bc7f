#pragma once

#include "platform/base/Object.h"
#include "platform/math/Math.h"

namespace platform {

class Light;

enum class FogMode {
    None,
    Linear,              ///< clear before `fogStart`, solid from `fogEnd`
    ExponentialSquared,  ///< visibility exp(-(density x distance)²)
};

/// A world's light and air: what every camera of that world draws with.
/// Colours are as the shaders add them, 0..1 per channel.
///
/// `Day()`, `Sunset()` and `Night()` give a whole look for a time of day: a
/// venue starts from one and changes what makes it its own. The sun itself
/// is a directional light of the scene; each preset says the sun it suits.
struct RenderSettings {
    Color ambient{0.32f, 0.34f, 0.40f, 1.f};  ///< light reaching every lit surface from all around
    FogMode fogMode = FogMode::None;
    Color fogColor{0.72f, 0.76f, 0.82f, 1.f};
    float fogDensity = 0.01f;  ///< 1/m, exponential squared fog
    float fogStart = 50.f;     ///< m from the camera, linear fog
    float fogEnd = 300.f;      ///< m from the camera, linear fog

    // ---- the sky, drawn behind everything in one pass ----
    Color skyTop{0.22f, 0.42f, 0.78f, 1.f};
    Color skyHorizon{0.76f, 0.84f, 0.92f, 1.f};
    Color skyGround{0.36f, 0.33f, 0.30f, 1.f};   ///< below the horizon
    float sunDiscSize = 1.2f;                    ///< degrees, the disc's radius; a low sun looks bigger
    float sunGlow = 0.35f;                       ///< strength of the haze around the sun
    float cloudCover = 0.f;                      ///< 0..1 of the sky under painted cloud bands
    Color cloudColor{1.f, 1.f, 1.f, 1.f};        ///< lit side of the clouds
    Color cloudShade{0.62f, 0.68f, 0.78f, 1.f};  ///< their undersides
    float stars = 0.f;                           ///< 0..1, brightness of the stars
    Vec3 moonDirection{-0.5f, 0.35f, 0.8f};      ///< towards the moon
    Color moonColor{0.f, 0.f, 0.f, 1.f};         ///< black: no moon
    float moonSize = 1.6f;                       ///< degrees, the disc's radius
    /// Light hanging over the horizon, such as floodlights in a night haze; black: none.
    Color horizonGlow{0.f, 0.f, 0.f, 1.f};
    /// 0..1, strength of the flare that a sun in view throws across the lens while
    /// nothing hides it; 0: none.
    float sunFlare = 0.f;

    /// Scales all lit colours before they roll off softly towards white, so
    /// bright days keep their colours and nights can be lifted to readable.
    float exposure = 1.f;

    // ---- the sun's shadows ----
    float shadowDistance = 70.f;   ///< m ahead of the main camera that shadows reach
    float shadowStrength = 0.75f;  ///< 0..1, how much sunlight a shadow takes away
    int shadowMapSize = 2048;      ///< pixels on a side

    /// The sun; empty picks the brightest directional light.
    Handle<Light> sun;

    /// Midday: blue sky with a few clouds. Suits a sun of (1, 0.96, 0.88) at
    /// intensity 1.1, some 50 degrees high.
    static RenderSettings Day();
    /// A low sun: warm orange-pink horizon under a deepening sky, a big disc.
    /// Suits a sun of (1, 0.62, 0.36) at intensity 1.2, 8-12 degrees high.
    static RenderSettings Sunset();
    /// Deep blue-black sky with stars, a moon and floodlit haze on the
    /// horizon. Suits a faint blue moonlight sun of (0.45, 0.55, 0.8) at
    /// intensity 0.25, with floodlights as spot lights.
    static RenderSettings Night();
};

}  // namespace platform
