#include "platform/render/BuiltinShaders.h"

namespace platform::builtin {

namespace {

const char* const HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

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
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Color = a_Color;
    v_Uv0 = a_Uv0;
    gl_Position = u_ViewProj * world;
}
)";

// Fog: u_Fog = (density, start m, end m, mode) with mode 0 none, 1 linear, 2 exponential squared.
const char* const FOG = R"(
uniform vec3 u_FogColor;
uniform vec4 u_Fog;
uniform vec3 u_CameraPosition;
vec3 ApplyFog(vec3 color, vec3 worldPosition) {
    float distance = length(u_CameraPosition - worldPosition);
    float visible = 1.0;
    if (u_Fog.w > 1.5)
        visible = exp(-(u_Fog.x * distance) * (u_Fog.x * distance));
    else if (u_Fog.w > 0.5)
        visible = clamp((u_Fog.z - distance) / max(u_Fog.z - u_Fog.y, 0.0001), 0.0, 1.0);
    return mix(u_FogColor, color, visible);
}
)";

const char* const LIT_FRAGMENT = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv0;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform vec4 u_EmissionColor;
uniform float u_Glossiness;
uniform vec3 u_Ambient;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
uniform int u_PointCount;
uniform vec4 u_PointPositions[8];
uniform vec3 u_PointColors[8];
out vec4 o_Color;
void main() {
    vec4 albedo = texture(u_MainTex, v_Uv0) * u_Color * v_Color;
    vec3 normal = normalize(v_Normal);
    vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
    vec3 diffuse = u_Ambient + u_SunColor * max(dot(normal, -u_SunDirection), 0.0);
    float shininess = mix(8.0, 256.0, u_Glossiness);
    vec3 halfway = normalize(toEye - u_SunDirection);
    vec3 specular = u_SunColor * pow(max(dot(normal, halfway), 0.0), shininess) * u_Glossiness;
    for (int i = 0; i < u_PointCount; ++i) {
        vec3 offset = u_PointPositions[i].xyz - v_WorldPosition;
        float distance = length(offset);
        float falloff = clamp(1.0 - (distance * distance) / (u_PointPositions[i].w * u_PointPositions[i].w), 0.0, 1.0);
        diffuse += u_PointColors[i] * max(dot(normal, offset / max(distance, 0.0001)), 0.0) * falloff * falloff;
    }
    vec3 color = albedo.rgb * diffuse + specular + u_EmissionColor.rgb;
#ifdef TRANSPARENT
    o_Color = vec4(ApplyFog(color, v_WorldPosition), albedo.a);
#else
    o_Color = vec4(ApplyFog(color, v_WorldPosition), 1.0);
#endif
}
)";

const char* const UNLIT_FRAGMENT = R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv0;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
out vec4 o_Color;
#ifdef LIT
uniform vec3 u_Ambient;
uniform vec3 u_SunColor;
uniform int u_PointCount;
uniform vec4 u_PointPositions[8];
uniform vec3 u_PointColors[8];
#endif
void main() {
    vec4 albedo = texture(u_MainTex, v_Uv0) * u_Color * v_Color;
#ifdef LIT
    // A billboard has no real normal: it takes the ambient light and half of
    // what the sun and nearby lamps give, so dust dims at night and shows in floodlight.
    vec3 light = u_Ambient + u_SunColor * 0.5;
    for (int i = 0; i < u_PointCount; ++i) {
        vec3 offset = u_PointPositions[i].xyz - v_WorldPosition;
        float falloff = clamp(1.0 - dot(offset, offset) / (u_PointPositions[i].w * u_PointPositions[i].w), 0.0, 1.0);
        light += u_PointColors[i] * falloff * falloff * 0.5;
    }
    albedo.rgb *= light;
#endif
#ifdef PARTICLE
    o_Color = vec4(ApplyFog(albedo.rgb, v_WorldPosition), albedo.a);
#else
    o_Color = vec4(ApplyFog(albedo.rgb, v_WorldPosition), 1.0);
#endif
}
)";

// Particles arrive already in world space, facing the camera.
const char* const PARTICLE_VERTEX = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec2 a_Uv0;
uniform mat4 u_ViewProj;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv0;
void main() {
    v_WorldPosition = a_Position;
    v_Normal = vec3(0.0, 1.0, 0.0);
    v_Color = a_Color;
    v_Uv0 = a_Uv0;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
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

const char* const SKY_FRAGMENT = R"(
in vec2 v_Ndc;
uniform mat4 u_InverseViewProj;
uniform vec3 u_CameraPosition;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
uniform vec3 u_SkyGround;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
out vec4 o_Color;
void main() {
    vec4 far = u_InverseViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - u_CameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(u_SkyHorizon, u_SkyTop, sqrt(up)) : mix(u_SkyHorizon, u_SkyGround, clamp(-up * 4.0, 0.0, 1.0));
    float toSun = max(dot(direction, -u_SunDirection), 0.0);
    color += u_SunColor * (pow(toSun, 48.0) * 0.35 + smoothstep(0.9992, 0.9996, toSun));
    o_Color = vec4(color, 1.0);
}
)";

std::string Source(std::initializer_list<const char*> parts) {
    std::string source = HEADER;
    for (const char* part : parts) source += part;
    return source;
}

}  // namespace

std::map<std::string, std::shared_ptr<Shader>> MakeShaders() {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
    const auto add = [&shaders](std::shared_ptr<Shader> shader) { shaders[shader->Name()] = std::move(shader); };
    add(std::make_shared<Shader>("Standard", Source({MESH_VERTEX}), Source({FOG, LIT_FRAGMENT})));
    add(std::make_shared<Shader>("Transparent", Source({MESH_VERTEX}), Source({"#define TRANSPARENT\n", FOG, LIT_FRAGMENT}),
                                 QUEUE_TRANSPARENT, BlendMode::Alpha));
    add(std::make_shared<Shader>("Unlit", Source({MESH_VERTEX}), Source({FOG, UNLIT_FRAGMENT})));
    add(std::make_shared<Shader>("Particle", Source({PARTICLE_VERTEX}), Source({"#define PARTICLE\n", FOG, UNLIT_FRAGMENT}),
                                 QUEUE_TRANSPARENT, BlendMode::Alpha));
    add(std::make_shared<Shader>("ParticleLit", Source({PARTICLE_VERTEX}), Source({"#define PARTICLE\n#define LIT\n", FOG, UNLIT_FRAGMENT}),
                                 QUEUE_TRANSPARENT, BlendMode::Alpha));
    add(std::make_shared<Shader>("ParticleAdditive", Source({PARTICLE_VERTEX}), Source({"#define PARTICLE\n", FOG, UNLIT_FRAGMENT}),
                                 QUEUE_TRANSPARENT, BlendMode::Additive));
    add(std::make_shared<Shader>("Sky", Source({SKY_VERTEX}), Source({SKY_FRAGMENT}), QUEUE_BACKGROUND));
    return shaders;
}

}  // namespace platform::builtin
