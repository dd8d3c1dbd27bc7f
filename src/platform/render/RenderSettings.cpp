/*
 * Builds three sets of render settings, one per time of day, each by starting from a default
 * RenderSettings and overwriting part of its fields. A field that a function leaves out keeps the
 * default given in the struct, so changing a default there changes these looks too. Each call
 * returns a fresh value, which the caller may alter without affecting later calls.
 */
#include "platform/render/RenderSettings.h"

namespace platform {

RenderSettings RenderSettings::Day() {
    RenderSettings day;
    day.ambient = Color{0.36f, 0.38f, 0.44f, 1.f};
    day.skyTop = Color{0.16f, 0.36f, 0.74f, 1.f};
    day.skyHorizon = Color{0.70f, 0.81f, 0.93f, 1.f};
    day.skyGround = Color{0.42f, 0.36f, 0.30f, 1.f};
    // Linear fog thickens evenly between the two distances: here it is half solid at 540 m, midway
    // between 180 and 900. The fog colour stays near skyHorizon, so distant ground fades towards
    // the sky behind it.
    day.fogMode = FogMode::Linear;
    day.fogColor = Color{0.70f, 0.78f, 0.88f, 1.f};
    day.fogStart = 180.f;
    day.fogEnd = 900.f;
    day.sunDiscSize = 1.1f;
    day.sunGlow = 0.3f;
    day.sunFlare = 0.35f;
    day.cloudCover = 0.38f;
    day.cloudColor = Color{1.f, 1.f, 1.f, 1.f};
    day.cloudShade = Color{0.66f, 0.72f, 0.82f, 1.f};
    day.exposure = 1.f;
    day.shadowStrength = 0.7f;
    return day;
}

RenderSettings RenderSettings::Sunset() {
    RenderSettings sunset;
    sunset.ambient = Color{0.40f, 0.31f, 0.32f, 1.f};
    sunset.skyTop = Color{0.20f, 0.22f, 0.46f, 1.f};
    sunset.skyHorizon = Color{0.98f, 0.56f, 0.36f, 1.f};
    sunset.skyGround = Color{0.30f, 0.22f, 0.22f, 1.f};
    sunset.fogMode = FogMode::Linear;
    sunset.fogColor = Color{0.80f, 0.54f, 0.44f, 1.f};
    sunset.fogStart = 140.f;
    sunset.fogEnd = 800.f;
    sunset.sunDiscSize = 2.6f;
    sunset.sunGlow = 0.7f;
    sunset.sunFlare = 1.f;
    sunset.cloudCover = 0.3f;
    sunset.cloudColor = Color{1.f, 0.66f, 0.50f, 1.f};
    sunset.cloudShade = Color{0.46f, 0.32f, 0.42f, 1.f};
    sunset.horizonGlow = Color{0.22f, 0.10f, 0.06f, 1.f};
    sunset.exposure = 1.08f;
    sunset.shadowStrength = 0.65f;
    return sunset;
}

RenderSettings RenderSettings::Night() {
    RenderSettings night;
    night.ambient = Color{0.07f, 0.08f, 0.13f, 1.f};
    night.skyTop = Color{0.01f, 0.015f, 0.05f, 1.f};
    night.skyHorizon = Color{0.06f, 0.08f, 0.16f, 1.f};
    night.skyGround = Color{0.03f, 0.03f, 0.04f, 1.f};
    night.fogMode = FogMode::Linear;
    night.fogColor = Color{0.07f, 0.08f, 0.13f, 1.f};
    night.fogStart = 90.f;
    night.fogEnd = 600.f;
    // DrawSky turns a disc size of 0 into a cosine of 1. sunFlare is not set here and keeps its
    // default of 0, so a moonlight sun throws no flare.
    night.sunDiscSize = 0.f;
    night.sunGlow = 0.f;
    night.cloudCover = 0.f;
    night.stars = 0.9f;
    night.moonDirection = Vec3(-0.5f, 0.3f, 0.8f);
    night.moonColor = Color{0.86f, 0.88f, 0.94f, 1.f};
    night.moonSize = 1.5f;
    night.horizonGlow = Color{0.16f, 0.14f, 0.10f, 1.f};
    night.exposure = 1.f;
    night.shadowStrength = 0.5f;
    return night;
}

}  // namespace platform
