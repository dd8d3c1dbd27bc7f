/*
 * Builds shaders from GLSL ES 3.00 texts kept as string constants. Source joins a shared header
 * with the pieces a stage needs, and #define lines among them switch the #ifdef blocks that
 * follow, so one vertex text serves plain, shadowed and hull drawing. The order of pieces matters,
 * because GLSL wants a name declared before its use: FOG goes ahead of LIGHTING, and both ahead of
 * a main that calls them. MakeShaders returns shaders by name; the other makers return single ones
 * outside that map. The light arrays in the texts have a literal size of 8, which has to match
 * MAX_POINT_LIGHTS.
 */
#include "platform/render/BuiltinShaders.h"

namespace platform::builtin {

namespace {

// The #version directive has to be the very first line of a GLSL ES 3.00 source, so nothing may be
// joined ahead of this. Fragment shaders have no default float precision, and a uniform used by
// both stages, such as u_FogColor in the particle shaders, must have the same precision in each;
// setting highp here covers both.
const char* const HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Shared by the shaders that draw meshes. HULL works only together with LOCAL, since it reads
// u_LocalMin and u_LocalSize from that block. Its tiny upward term keeps normalize away from a
// zero vector for a vertex exactly at the box's middle, and the floor of 0.0001 on the size does
// the same for the division on a flat mesh. The shadow coordinate is taken without dividing by w,
// so u_ShadowMatrix must be affine. v_Normal is not unit length here; the fragment stages
// normalise it after interpolation.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec2 a_Uv0;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv0;
#ifdef SHADOWED
// World to the sun's shadow map (0..1 in x, y and depth); w of the offset is
// how far, in m, points move along their normal before the lookup, against acne.
uniform mat4 u_ShadowMatrix;
uniform float u_ShadowNormalOffset;
out vec3 v_ShadowCoord;
#endif
#ifdef LOCAL
// The mesh's own box, so that a pattern can follow the model's shape.
uniform vec3 u_LocalMin;
uniform vec3 u_LocalSize;
out vec3 v_Local;
out vec3 v_LocalUnit;
#endif
#ifdef HULL
// Pushed out along the normal, bent away from the mesh's middle so that the
// shells of a faceted mesh's faces still meet at its corners.
uniform float u__Outline;
#endif
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
#ifdef HULL
    vec3 radial = mat3(u_Model) * (a_Position - (u_LocalMin + 0.5 * u_LocalSize));
    vec3 out_ = normalize(u_NormalMatrix * a_Normal) + normalize(radial + vec3(0.0, 0.0001, 0.0)) * 0.6;
    world.xyz += normalize(out_) * u__Outline * 0.6;
#endif
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Color = a_Color;
    v_Uv0 = a_Uv0;
#ifdef SHADOWED
    v_ShadowCoord = (u_ShadowMatrix * vec4(world.xyz + normalize(v_Normal) * u_ShadowNormalOffset, 1.0)).xyz;
#endif
#ifdef LOCAL
    v_Local = a_Position;
    v_LocalUnit = (a_Position - u_LocalMin) / max(u_LocalSize, vec3(0.0001));
#endif
    gl_Position = u_ViewProj * world;
}
)";

// Fog: u_Fog = (density, start m, end m, mode) with mode 0 none, 1 linear, 2 exponential squared.
const char* const FOG = R"(
uniform vec3 u_FogColor;
uniform vec4 u_Fog;
uniform vec3 u_CameraPosition;
// How much of a surface at `worldPosition` shows through the fog, 0..1.
float FogVisibility(vec3 worldPosition) {
    float distance = length(u_CameraPosition - worldPosition);
    if (u_Fog.w > 1.5) return exp(-(u_Fog.x * distance) * (u_Fog.x * distance));
    if (u_Fog.w > 0.5) return clamp((u_Fog.z - distance) / max(u_Fog.z - u_Fog.y, 0.0001), 0.0, 1.0);
    return 1.0;
}
vec3 ApplyFog(vec3 color, vec3 worldPosition) {
    return mix(u_FogColor, color, FogVisibility(worldPosition));
}
)";

// The light of lit surfaces: sun with shadows, ambient, point and spot lamps,
// and the exposure with its soft roll-off towards white.
const char* const LIGHTING = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv0;
uniform vec3 u_Ambient;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
uniform int u_PointCount;
uniform vec4 u_PointPositions[8];
uniform vec3 u_PointColors[8];
// Where a spot light shines and the cosines of its cone's edge and of where
// its full strength starts; a point light's edge lies behind it (below -1).
uniform vec4 u_PointSpots[8];
uniform float u_PointSpotInner[8];
uniform float u_Exposure;
#ifdef SHADOWED
in vec3 v_ShadowCoord;
uniform highp sampler2DShadow u_ShadowMap;
// x strength, y one texel of the map, z 1 when this draw shows shadows.
uniform vec3 u_Shadow;
float SunVisibility() {
    if (u_Shadow.z < 0.5) return 1.0;
    vec3 c = v_ShadowCoord;
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float inside = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (inside <= 0.0 || c.z >= 1.0) return 1.0;
    float t = u_Shadow.y;
    // Each lookup compares four texels and blends them; near the camera two
    // such lookups half a texel apart soften the edge further.
    float lit;
    if (length(u_CameraPosition - v_WorldPosition) < 25.0)
        lit = (texture(u_ShadowMap, c + vec3(-0.5 * t, -0.25 * t, 0.0)) + texture(u_ShadowMap, c + vec3(0.5 * t, 0.25 * t, 0.0))) * 0.5;
    else
        lit = texture(u_ShadowMap, c);
    return 1.0 - u_Shadow.x * inside * (1.0 - lit);
}
#else
float SunVisibility() {
    return 1.0;
}
#endif
vec3 ToneMap(vec3 color) {
    // Linear up to the knee, then a shoulder that reaches white only at infinity.
    const float knee = 0.75;
    vec3 c = color * u_Exposure;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * over / (over + (1.0 - knee));
}
// Diffuse and specular light on a surface; `gloss` 0..1.
vec3 Light(vec3 albedo, vec3 normal, float gloss, float specularStrength) {
    float facing = dot(normal, -u_SunDirection);
    // A face turned from the sun needs no shadow lookup.
    float sun = facing > 0.0 ? facing * SunVisibility() : 0.0;
    vec3 diffuse = u_Ambient + u_SunColor * sun;
    vec3 specular = vec3(0.0);
    bool shiny = specularStrength > 0.0;
    vec3 toEye = shiny ? normalize(u_CameraPosition - v_WorldPosition) : vec3(0.0, 1.0, 0.0);
    float shininess = mix(8.0, 256.0, gloss);
    if (shiny && sun > 0.0)
        specular = u_SunColor * pow(max(dot(normal, normalize(toEye - u_SunDirection)), 0.0), shininess) * specularStrength * (sun / facing);
    for (int i = 0; i < u_PointCount; ++i) {
        vec3 offset = u_PointPositions[i].xyz - v_WorldPosition;
        float distance = length(offset);
        vec3 toLight = offset / max(distance, 0.0001);
        float falloff = clamp(1.0 - (distance * distance) / (u_PointPositions[i].w * u_PointPositions[i].w), 0.0, 1.0);
        float cone = smoothstep(u_PointSpots[i].w, u_PointSpotInner[i], dot(-toLight, u_PointSpots[i].xyz));
        vec3 lamp = u_PointColors[i] * falloff * falloff * cone;
        diffuse += lamp * max(dot(normal, toLight), 0.0);
        if (shiny) specular += lamp * pow(max(dot(normal, normalize(toEye + toLight)), 0.0), shininess) * specularStrength;
    }
    return albedo * diffuse + specular;
}
)";

// Needs FOG and LIGHTING ahead of it. Glossiness is passed both as gloss and as specular strength,
// so 0 skips the highlights altogether. Emission and the LAMP glow are added before ToneMap, so
// exposure scales them and bright values roll off: an exposed value of 1.0 is 0.25 over the knee
// and comes out as 0.75 + 0.25 * 0.25 / 0.5 = 0.875. Fog comes after tone mapping, so u_FogColor
// is not changed by the exposure.
const char* const LIT_FRAGMENT = R"(
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec4 u_EmissionColor;
uniform float u_Glossiness;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(u_MainTex, v_Uv0) * u_Color * v_Color;
    vec3 normal = normalize(v_Normal);
    vec3 color = Light(albedo.rgb, normal, u_Glossiness, u_Glossiness) + u_EmissionColor.rgb;
#ifdef LAMP
    // The lens glows in its own colour, brighter with the intensity.
    color += albedo.rgb * u__Intensity * 0.6;
#endif
    color = ToneMap(color);
#ifdef TRANSPARENT
    o_Color = vec4(ApplyFog(color, v_WorldPosition), albedo.a);
#else
    o_Color = vec4(ApplyFog(color, v_WorldPosition), 1.0);
#endif
}
)";

// The car skin: the livery under clay dirt, with a rim for the outline look.
const char* const SKIN_FRAGMENT = R"(
in vec3 v_Local;
in vec3 v_LocalUnit;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform float u__redValue;
uniform float u__greenValue;
uniform float u__blueValue;
uniform vec4 u__DirtColor;
out vec4 o_Color;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
#ifdef OUTLINE
uniform float u__Outline;
uniform vec4 u__OutlineColor;
#endif
void main() {
    vec4 paint = texture(u_MainTex, v_Uv0) * u_Color * v_Color;
    vec3 normal = normalize(v_Normal);
    // How much dirt this side has: left and right blend over the middle.
    float side = mix(u__redValue, u__greenValue, smoothstep(-0.08, 0.08, v_Local.x));
    float amount = clamp(1.0 - (1.0 - clamp(side, 0.0, 1.0)) * (1.0 - clamp(u__blueValue, 0.0, 1.0)), 0.0, 1.0);
    // Clay builds up from the bottom, and thrown by the front wheels along the flanks behind them.
    float low = 1.0 - clamp(v_LocalUnit.y, 0.0, 1.0);
    float flank = abs(v_LocalUnit.x * 2.0 - 1.0);
    float spray = smoothstep(0.35, 0.95, v_LocalUnit.z) * flank * (1.0 - v_LocalUnit.y * 0.6);
    float reach = low * low * 0.9 + spray * 0.45;
    float splat = Noise(v_Local * 7.0) * 0.65 + Noise(v_Local * 23.0) * 0.35;
    // A little dirt stays a few splashes, and the upper body keeps its colours longest:
    // only a car that is dirty all over is caked from top to bottom.
    float cover = pow(amount, 1.5) * (0.78 + reach);
    float dirt = smoothstep(1.0 - cover - 0.03, 1.0 - cover + 0.05, splat) * step(0.001, amount);
    // Thick clay is darker and lumpy, thin splashes lighter.
    float lumps = Noise(v_Local * 41.0);
    vec3 clay = u__DirtColor.rgb * mix(1.12, 0.78, clamp(cover - splat * 0.5, 0.0, 1.0)) * (0.9 + 0.2 * lumps);
    vec3 albedo = mix(paint.rgb, clay, dirt);
    // Clean paint keeps a little gloss; clay is matt.
    float gloss = mix(0.55, 0.05, dirt);
    vec3 color = Light(albedo, normal, gloss, gloss * 0.6);
#ifdef OUTLINE
    vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
    float facing = abs(dot(normal, toEye));
    float width = clamp(u__Outline * 3.0, 0.02, 0.95);
    color = mix(color, u__OutlineColor.rgb * 1.4, smoothstep(width, width * 0.35, facing) * u__OutlineColor.a);
#endif
    o_Color = vec4(ApplyFog(ToneMap(color), v_WorldPosition), 1.0);
}
)";

// The outline's further passes: the glowing fill of the parts that something
// else hides, and a ring just outside the silhouette.
const char* const OUTLINE_FRAGMENT = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
uniform vec4 u__OutlineColor;
out vec4 o_Color;
void main() {
#ifdef HULL
    o_Color = vec4(u__OutlineColor.rgb, 0.9 * u__OutlineColor.a);
#else
    vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
    float facing = abs(dot(normalize(v_Normal), toEye));
    o_Color = vec4(u__OutlineColor.rgb, (0.75 - 0.3 * facing) * u__OutlineColor.a);
#endif
}
)";

// The sun's shadow map: depth only.
const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
void main() {
    gl_Position = u_ViewProj * (u_Model * vec4(a_Position, 1.0));
}
)";

// Writes no colour: the depth comes from rasterisation. The empty main is still needed, because an
// OpenGL ES program does not link without a fragment shader.
const char* const DEPTH_FRAGMENT = R"(
void main() {}
)";

// Skips Light and ToneMap, so neither the lamps nor the exposure change the colour, but fog still
// does. The alpha written is 1.0 whatever the texture holds.
const char* const UNLIT_FRAGMENT = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv0;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(u_MainTex, v_Uv0) * u_Color * v_Color;
    o_Color = vec4(ApplyFog(albedo.rgb, v_WorldPosition), 1.0);
}
)";

// Particles are many, large on the screen and soft, so they are lit and fogged
// at their corners and only textured and blended at each pixel.
const char* const PARTICLE_FRAGMENT = R"(
in vec4 v_Color;
in vec2 v_Uv0;
in float v_FogVisible;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec3 u_FogColor;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(u_MainTex, v_Uv0) * u_Color * v_Color;
    o_Color = vec4(mix(u_FogColor, albedo.rgb, v_FogVisible), albedo.a);
}
)";

// Particles arrive already in world space, facing the camera.
const char* const PARTICLE_VERTEX = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec2 a_Uv0;
uniform mat4 u_ViewProj;
out vec4 v_Color;
out vec2 v_Uv0;
out float v_FogVisible;
#ifdef LIT
uniform vec3 u_Ambient;
uniform vec3 u_SunColor;
uniform int u_PointCount;
uniform vec4 u_PointPositions[8];
uniform vec3 u_PointColors[8];
uniform vec4 u_PointSpots[8];
uniform float u_PointSpotInner[8];
#endif
void main() {
    v_Color = a_Color;
#ifdef LIT
    // A billboard has no real normal: it takes the ambient light and half of
    // what the sun and nearby lamps give, so dust dims at night and shows in floodlight.
    vec3 light = u_Ambient + u_SunColor * 0.5;
    for (int i = 0; i < u_PointCount; ++i) {
        vec3 offset = u_PointPositions[i].xyz - a_Position;
        float falloff = clamp(1.0 - dot(offset, offset) / (u_PointPositions[i].w * u_PointPositions[i].w), 0.0, 1.0);
        float cone = smoothstep(u_PointSpots[i].w, u_PointSpotInner[i], dot(-normalize(offset), u_PointSpots[i].xyz));
        light += u_PointColors[i] * falloff * falloff * cone * 0.5;
    }
    v_Color.rgb *= light;
#endif
    v_FogVisible = FogVisibility(a_Position);
    v_Uv0 = a_Uv0;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// Quads laid out on the screen itself: positions are in clip space at the far plane.
const char* const FLARE_VERTEX = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec2 a_Uv0;
out vec4 v_Color;
out vec2 v_Uv0;
void main() {
    v_Color = a_Color;
    v_Uv0 = a_Uv0;
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}
)";

// Takes no fog, light or exposure: the vertex colour alone sets the tint and strength of the
// texture, and alpha is passed on.
const char* const FLARE_FRAGMENT = R"(
in vec4 v_Color;
in vec2 v_Uv0;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(u_MainTex, v_Uv0) * v_Color;
}
)";

// One triangle that covers the screen at the far plane.
const char* const SKY_VERTEX = R"(
out vec2 v_Ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Finds the view ray by carrying the pixel's far-plane point back to the world, dividing by w and
// subtracting the camera position. Layers are then painted in order, so later ones cover earlier
// ones: gradient, haze, stars, clouds, moon, sun. The gradient upwards follows a square root, so a
// ray with up = 0.25 is already halfway to u_SkyTop; downwards it reaches u_SkyGround at -0.25.
// The small amounts added to the height keep the star and cloud divisions finite at the horizon. A
// black u_SunColor drops the disc, which would otherwise stay grey from its constant 0.35. The
// closing lines repeat the ToneMap curve of LIGHTING, so a change to one has to be made in both.
const char* const SKY_FRAGMENT = R"(
in vec2 v_Ndc;
uniform mat4 u_InverseViewProj;
uniform vec3 u_CameraPosition;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
uniform vec3 u_SkyGround;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
// x cosine of the sun disc's radius, y glow strength, z cloud cover, w stars.
uniform vec4 u_SkyLook;
uniform vec3 u_CloudColor;
uniform vec3 u_CloudShade;
uniform vec4 u_Moon;  // towards the moon, cosine of its radius
uniform vec3 u_MoonColor;
uniform vec3 u_HorizonGlow;
uniform float u_Exposure;
out vec4 o_Color;
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
    vec4 far = u_InverseViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - u_CameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(u_SkyHorizon, u_SkyTop, sqrt(up)) : mix(u_SkyHorizon, u_SkyGround, clamp(-up * 4.0, 0.0, 1.0));
    vec3 toSunDir = -u_SunDirection;
    float toSun = max(dot(direction, toSunDir), 0.0);
    // Haze low over the horizon, warmer towards the sun.
    float horizon = exp(-abs(up) * 9.0);
    color += u_HorizonGlow * horizon;
    color += u_SunColor * horizon * pow(toSun, 6.0) * u_SkyLook.y * 0.6;
    if (up > 0.0) {
        float high = clamp(up, 0.0, 1.0);
        // Stars: a sparse grid of points on the dome, twinkle-free, fading into the horizon haze.
        if (u_SkyLook.w > 0.0) {
            vec2 cell = direction.xz / (high + 0.35) * 90.0;
            vec2 id = floor(cell);
            float seed = Hash(id);
            vec2 spot = vec2(Hash(id + 7.1), Hash(id + 3.7)) * 0.7 + 0.15;
            float star = smoothstep(0.16, 0.0, length(fract(cell) - spot)) * step(0.9, seed) * (seed - 0.9) * 10.0;
            color += vec3(0.9, 0.93, 1.0) * star * u_SkyLook.w * smoothstep(0.02, 0.25, high);
        }
        // Clouds: soft streaks painted on a flat layer overhead, stretched along one wind.
        if (u_SkyLook.z > 0.0) {
            vec2 layer = direction.xz / (high + 0.08);
            vec2 p = vec2(layer.x * 0.55 + layer.y * 0.2, layer.y * 1.6 - layer.x * 0.25);
            float n = Noise(p * 1.3) * 0.6 + Noise(p * 3.1 + 11.0) * 0.3 + Noise(p * 7.7) * 0.1;
            float band = smoothstep(1.0 - u_SkyLook.z, 1.0 - u_SkyLook.z + 0.28, n);
            float body = smoothstep(0.0, 0.35, n - (1.0 - u_SkyLook.z));
            vec3 cloud = mix(u_CloudColor, u_CloudShade, body * 0.8) + u_SunColor * pow(toSun, 8.0) * 0.35;
            color = mix(color, cloud, band * smoothstep(0.0, 0.12, high) * 0.92);
        }
        // The moon: a pale disc with soft darker seas.
        float toMoon = dot(direction, u_Moon.xyz);
        if (toMoon > u_Moon.w - 0.002 && u_MoonColor != vec3(0.0)) {
            float disc = smoothstep(u_Moon.w - 0.00015, u_Moon.w + 0.00015, toMoon);
            float seas = Noise(direction.xy * 900.0) * 0.25;
            color = mix(color, u_MoonColor * (1.0 - seas), disc);
        }
        color += u_MoonColor * pow(max(toMoon, 0.0), 300.0) * 0.25;
    }
    // The sun: a glow around a disc that sinks behind the horizon.
    color += u_SunColor * (pow(toSun, 48.0) * u_SkyLook.y + pow(toSun, 900.0) * u_SkyLook.y * 1.5);
    float disc = smoothstep(u_SkyLook.x - 0.00012, u_SkyLook.x + 0.00012, toSun) * smoothstep(-0.004, 0.004, up);
    color = mix(color, u_SunColor * 1.6 + vec3(0.35), disc * step(0.0001, dot(u_SunColor, u_SunColor)));
    vec3 c = color * u_Exposure;
    vec3 over = max(c - 0.75, 0.0);
    o_Color = vec4(min(c, vec3(0.75)) + 0.25 * over / (over + 0.25), 1.0);
}
)";

// Scales the target's alpha down the picture; drawn with blending that keeps the colour.
const char* const FADE_FRAGMENT = R"(
in vec2 v_Ndc;
uniform vec3 u_Fade;  // top and bottom as viewport heights, alpha at the top
out vec4 o_Color;
void main() {
    float v = v_Ndc.y * 0.5 + 0.5;
    float ramp = clamp((v - u_Fade.y) / max(u_Fade.x - u_Fade.y, 0.0001), 0.0, 1.0);
    o_Color = vec4(0.0, 0.0, 0.0, v > u_Fade.x ? 0.0 : u_Fade.z * ramp);
}
)";

// Joins the parts in the order given, straight after the header and with no separator, so a
// #define part has to end in its own newline. The parts must not be null.
std::string Source(std::initializer_list<const char*> parts) {
    std::string source = HEADER;
    for (const char* part : parts) source += part;
    return source;
}

}  // namespace

// Makes a new set of shaders on every call. The second and third passes of the outline are not
// entries of the map; they are reached only through the shader that owns them.
std::map<std::string, std::shared_ptr<Shader>> MakeShaders() {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    // Files the shader under its own name and returns a plain pointer for setting defaults. The
    // reference is taken before the move empties the argument, and the pointer stays good while
    // the map holds the shader. A second shader with the same name would replace the first and
    // could leave the earlier pointer dangling, so names have to be unique.
    const auto add = [&shaders](std::shared_ptr<Shader> shader) {
        Shader& made = *shader;
        shaders[shader->Name()] = std::move(shader);
        return &made;
    };
    // Has to go to both stages: the vertex text then writes v_ShadowCoord and the lighting text
    // reads it. With the define in the fragment stage alone, the input would have no matching
    // output and the program would not link.
    const char* const shadowed = "#define SHADOWED\n";
    add(std::make_shared<Shader>("Standard", Source({shadowed, MESH_VERTEX}), Source({shadowed, FOG, LIGHTING, LIT_FRAGMENT})));
    // Without SHADOWED, SunVisibility returns 1.0, so these surfaces take full sunlight even where
    // a shadow falls. TRANSPARENT makes the fragment keep its alpha: a texture alpha of 0.5 under
    // a u_Color alpha of 0.5 and an opaque vertex colour gives 0.25 to the blend.
    add(std::make_shared<Shader>("Transparent", Source({MESH_VERTEX}), Source({"#define TRANSPARENT\n", FOG, LIGHTING, LIT_FRAGMENT}),
                                 QUEUE_TRANSPARENT, BlendMode::Alpha));
    add(std::make_shared<Shader>("Unlit", Source({MESH_VERTEX}), Source({FOG, UNLIT_FRAGMENT})));
    // FOG goes into the vertex stage here, because FogVisibility is worked out at the corners and
    // interpolated. The fragment stage declares u_FogColor for itself and does the mixing.
    add(std::make_shared<Shader>("Particle", Source({FOG, PARTICLE_VERTEX}), Source({PARTICLE_FRAGMENT}), QUEUE_TRANSPARENT,
                                 BlendMode::Alpha));
    // LIT is needed in the vertex stage only, as the light is already multiplied into v_Color when
    // the fragment runs. A lamp at half its range, with the particle well inside its cone, has a
    // falloff of 1 - 0.25 = 0.75 and adds 0.75 * 0.75 * 0.5, about 0.28 of its colour.
    add(std::make_shared<Shader>("ParticleLit", Source({"#define LIT\n", FOG, PARTICLE_VERTEX}), Source({PARTICLE_FRAGMENT}),
                                 QUEUE_TRANSPARENT, BlendMode::Alpha));
    // The same sources as Particle; only the blending differs.
    add(std::make_shared<Shader>("ParticleAdditive", Source({FOG, PARTICLE_VERTEX}), Source({PARTICLE_FRAGMENT}), QUEUE_TRANSPARENT,
                                 BlendMode::Additive));
    // The vertex stage reads no attributes and builds its corners from gl_VertexID: 0, 1 and 2
    // give (-1, -1), (3, -1) and (-1, 3), so it has to be drawn as three vertices starting at 0.
    // Setting z equal to w places the sky at depth 1.
    add(std::make_shared<Shader>("Sky", Source({SKY_VERTEX}), Source({SKY_FRAGMENT}), QUEUE_BACKGROUND));

    // The skin text reads v_Local and v_LocalUnit, which the vertex text writes only under LOCAL,
    // so both stages get this prefix.
    const char* const skin = "#define SHADOWED\n#define LOCAL\n";
    // One value for both skins, so that a car changed from one shader to the other keeps the same
    // default clay.
    const Vec4 clay(0.50f, 0.30f, 0.17f, 1.f);
    const Vec4 rim(0.85f, 0.95f, 1.f, 1.f);
    Shader* dirt =
        add(std::make_shared<Shader>("VOQDirtShader", Source({skin, MESH_VERTEX}), Source({skin, FOG, LIGHTING, SKIN_FRAGMENT})));
    dirt->SetDefaultVector("_DirtColor", clay);
    // The first channel dirties the side with negative local x, the second the side with positive
    // x, and the third the whole body. They combine as 1 - (1 - side) * (1 - whole), so 0.5 and
    // 0.5 give 0.75. With all three at 0 the amount is 0 and the step in the shader removes the
    // last specks, leaving bare paint.
    for (const char* channel : {"_redValue", "_greenValue", "_blueValue"}) dirt->SetDefaultFloat(channel, 0.f);

    // In the vertex stage HULL swells the mesh and takes its middle from the LOCAL uniforms; in
    // the fragment stage it selects an even alpha in place of the one that varies with the viewing
    // angle.
    const char* const hull = "#define LOCAL\n#define HULL\n";
    // The outline's passes are built from the last to the first, because each is moved into the
    // one before it. This is the last: a swollen shell around the mesh.
    auto ring = std::make_shared<Shader>("OutlineShader (ring)", Source({hull, MESH_VERTEX}), Source({hull, FOG, OUTLINE_FRAGMENT}),
                                         QUEUE_OVERLAY, BlendMode::Alpha);
    // With the front faces culled, only the far side of the shell is drawn. Its near side would
    // otherwise lie in front of the body and paint over it.
    ring->SetCull(CullMode::Front);
    // The vertex stage moves points by 0.6 of this, so 0.1 puts the shell 0.06 world units out.
    // The skin pass is a separate shader with its own default of the same name, so the two need to
    // be changed together.
    ring->SetDefaultFloat("_Outline", 0.1f);
    ring->SetDefaultVector("_OutlineColor", rim);
    // Drawn at the mesh's true size, as neither HULL nor LOCAL is set. Its alpha runs from 0.45
    // where the surface faces the camera to 0.75 where it is seen edge-on, which makes the
    // contours stand out. FOG is joined in for the u_CameraPosition it declares; no fog is
    // applied.
    auto hidden = std::make_shared<Shader>("OutlineShader (hidden part)", Source({MESH_VERTEX}), Source({FOG, OUTLINE_FRAGMENT}),
                                           QUEUE_OVERLAY, BlendMode::Alpha);
    // Passes only where the stored depth is nearer than this surface, that is, where something
    // already drawn stands in front. The usual test would lay the fill over the visible parts
    // instead.
    hidden->SetDepthTest(DepthTest::Greater);
    hidden->SetDefaultVector("_OutlineColor", rim);
    // The move leaves ring empty, so its settings have to be made above this line.
    hidden->SetSecondPass(std::move(ring));
    // The first pass is the dirt skin with the rim compiled in. OUTLINE goes to the fragment stage
    // alone, since the vertex text has no block for it, and has to stand before SKIN_FRAGMENT,
    // where it also declares the two outline uniforms.
    Shader* outline = add(std::make_shared<Shader>("OutlineShader", Source({skin, MESH_VERTEX}),
                                                   Source({skin, "#define OUTLINE\n", FOG, LIGHTING, SKIN_FRAGMENT})));
    outline->SetDefaultVector("_DirtColor", clay);
    for (const char* channel : {"_redValue", "_greenValue", "_blueValue"}) outline->SetDefaultFloat(channel, 0.f);
    // The skin turns this into a rim width of 0.1 * 3 = 0.3, measured on how squarely the surface
    // faces the camera. The width is held between 0.02 and 0.95, so a setting of 0 still leaves a
    // thin rim.
    outline->SetDefaultFloat("_Outline", 0.1f);
    // The alpha is the strength of the effect in all three passes: at 0 the skin shows no rim, and
    // the fill and ring blend to nothing.
    outline->SetDefaultVector("_OutlineColor", rim);
    // Completes the chain of skin, hidden part and ring. The hidden pass already owns the ring, so
    // this one call hands over both.
    outline->SetSecondPass(std::move(hidden));

    // LIT_FRAGMENT uses u__Intensity under LAMP but does not declare it, so the declaration
    // travels with the define. The lens is lit like Standard, only without shadows.
    Shader* lamp = add(std::make_shared<Shader>("Car/LightsEmmissive", Source({MESH_VERTEX}),
                                                Source({"#define LAMP\nuniform float u__Intensity;\n", FOG, LIGHTING, LIT_FRAGMENT})));
    // At 0 the lens shows just the light that falls on it. An intensity of 1 adds 0.6 of its own
    // colour before tone mapping, so it glows even in the dark.
    lamp->SetDefaultFloat("_Intensity", 0.f);
    lamp->SetDefaultVector("Color", Vec4(0.9f, 0.05f, 0.04f, 1.f));
    return shaders;
}

// Borrows the sky's vertex stage for its full-screen triangle and v_Ndc, so it too is drawn as
// three vertices without attributes. With u_Fade = (0.8, 0.3, 1), a pixel at height 0.55 gets
// alpha 0.5; those below 0.3 and those above 0.8 get 0. The floor in the division covers a top
// equal to the bottom.
std::shared_ptr<Shader> MakeAlphaFadeShader() {
    return std::make_shared<Shader>("Alpha fade", Source({SKY_VERTEX}), Source({FADE_FRAGMENT}));
}

// Only x and y of the positions count: the vertex stage replaces z with the far plane, and no
// matrix is applied, so the quads must already allow for the aspect ratio.
std::shared_ptr<Shader> MakeFlareShader() {
    return std::make_shared<Shader>("Sun flare", Source({FLARE_VERTEX}), Source({FLARE_FRAGMENT}));
}

// Reads just the position, from the same location 0 as the mesh shaders, so the same vertex data
// can be drawn. Here u_ViewProj has to hold the sun's view and projection rather than the
// camera's.
std::shared_ptr<Shader> MakeDepthShader() {
    return std::make_shared<Shader>("Shadow depth", Source({DEPTH_VERTEX}), Source({DEPTH_FRAGMENT}));
}

}  // namespace platform::builtin
