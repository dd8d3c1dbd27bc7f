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
struct RenderSettings {
    Color ambient{0.32f, 0.34f, 0.40f, 1.f};  ///< light reaching every lit surface from all around
    FogMode fogMode = FogMode::None;
    Color fogColor{0.72f, 0.76f, 0.82f, 1.f};
    float fogDensity = 0.01f;  ///< 1/m, exponential squared fog
    float fogStart = 50.f;     ///< m from the camera, linear fog
    float fogEnd = 300.f;      ///< m from the camera, linear fog
    Color skyTop{0.22f, 0.42f, 0.78f, 1.f};
    Color skyHorizon{0.76f, 0.84f, 0.92f, 1.f};
    Color skyGround{0.36f, 0.33f, 0.30f, 1.f};  ///< below the horizon
    /// The sun; empty picks the brightest directional light.
    Handle<Light> sun;
};

}  // namespace platform
