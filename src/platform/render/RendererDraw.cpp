/*
 * Turns the prepared draw items into GL calls, and draws the sky and the closing alpha fade.
 * DrawItems binds from the rarest change to the most frequent: BindPass and SetBlend per shader,
 * BindMaterial per material, BindObject and the point lights per item. Uniforms belong to the
 * program in use, so Shader::Use must succeed before any of the binding methods runs. GL state
 * carries over between draws and cameras, so the methods set what they depend on and do not
 * restore what they found. The particle buffers and the empty vertex array are made on first use
 * and then shared by later draws.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererPrivate.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexLayout.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

void SetVec3(const Shader& shader, const char* name, const Vec3& v) {
    // A negative location means that the shader has no such uniform, so one set of calls can serve
    // shaders that read different inputs.
    if (const int at = shader.Uniform(name); at >= 0) glUniform3f(at, v.x, v.y, v.z);
}

Vec3 Rgb(const Color& c) {
    return Vec3(c.r, c.g, c.b);
}

// Packs the fog into one vector as density, start, end and mode, where the mode is 0 for none, 1
// for linear and 2 for exponential squared. The Day preset gives (0.01, 180, 900, 1), its density
// being the unused default. The shaders must read the same numbers.
Vec4 FogParameters(const RenderSettings& settings) {
    const float mode = settings.fogMode == FogMode::Linear ? 1.f : settings.fogMode == FogMode::ExponentialSquared ? 2.f : 0.f;
    return Vec4(settings.fogDensity, settings.fogStart, settings.fogEnd, mode);
}

// Whether a spot light's cone can reach the box, taking the box as its bounding sphere.
bool InCone(const Light& light, const Bounds& bounds) {
    // Splits the way to the box's centre into a part along the axis and a part across it, which
    // reduces the cone to a flat angle.
    const Vec3 toCentre = bounds.center - light.GetTransform().Position();
    const Vec3 axis = math::Normalize(light.Direction());
    const float along = glm::dot(toCentre, axis);
    const float across = glm::length(toCentre - axis * along);
    // The clamp keeps the half angle between 0.5 and 89.5 degrees, so the cone never closes to a
    // line or opens into a plane.
    const float halfAngle = std::clamp(light.SpotAngle(), 1.f, 179.f) * 0.5f * math::DEG_TO_RAD;
    // The left side is the centre's signed distance from the cone's edge, negative inside. With a
    // half angle of 45 degrees, a centre 10 along and 12 across lies about 1.41 outside; a box
    // with extents (1, 1, 1) has a radius of about 1.73 and so counts as reached. The sphere is
    // larger than the box, so a near miss may be accepted.
    return across * std::cos(halfAngle) - along * std::sin(halfAngle) <= glm::length(bounds.extents);
}

}  // namespace

void Renderer::Impl::Clear(const Camera& camera) {
    GLbitfield bits = 0;
    switch (camera.GetClearMode()) {
        case ClearMode::Sky:
            // The horizon colour stays visible if DrawSky finds no usable sky shader.
            glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.f);
            bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        case ClearMode::Color: {
            const Color c = camera.ClearColor();
            glClearColor(c.r, c.g, c.b, c.a);
            bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case ClearMode::DepthOnly:
            bits = GL_DEPTH_BUFFER_BIT;
            break;
        case ClearMode::Nothing:
            break;
    }
    // glClear obeys the write masks. DrawSky leaves depth writes off, so without this the next
    // camera would keep the old depth values.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (bits) glClear(bits);
}

// Sets the complete depth and blend state of a shader, including the parts it does not use,
// because the previous shader, the sky or the fade may have left other values behind.
void Renderer::Impl::SetBlend(const Shader& shader) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(shader.DepthWrite() ? GL_TRUE : GL_FALSE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    switch (shader.GetDepthTest()) {
        case DepthTest::LessEqual:
            glDepthFunc(GL_LEQUAL);
            break;
        case DepthTest::Always:
            glDepthFunc(GL_ALWAYS);
            break;
        case DepthTest::Greater:
            // Pulled towards the camera, so that a surface never counts as hidden behind itself.
            glDepthFunc(GL_GREATER);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.f, -64.f);
            break;
    }
    switch (shader.Blend()) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            // Alpha gathers as coverage, so that a transparent target keeps what shows through.
            glEnable(GL_BLEND);
            // Colour mixes by the source alpha, while alpha itself is added in full over what
            // remains: 0.5 drawn over 0.5 gives 0.5 + 0.5 x 0.5 = 0.75. Using the source alpha for
            // both would give only 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha as it was, so a glow does not
            // make a transparent pixel opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Uploads what stays the same for a whole camera pass. It must run again whenever the shader
// changes, since each program keeps its own uniforms.
void Renderer::Impl::BindPass(const Shader& shader, const Camera& camera, const PassLights& lights) {
    if (const int at = shader.Uniform("u_ViewProj"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(DrawnViewProjection(camera)));
    SetVec3(shader, "u_CameraPosition", camera.GetTransform().Position());
    SetVec3(shader, "u_Ambient", Rgb(settings.ambient));
    SetVec3(shader, "u_SunDirection", lights.sunDirection);
    SetVec3(shader, "u_SunColor", lights.sunColor);
    SetVec3(shader, "u_FogColor", Rgb(settings.fogColor));
    if (const int at = shader.Uniform("u_Fog"); at >= 0) {
        const Vec4 fog = FogParameters(settings);
        glUniform4f(at, fog.x, fog.y, fog.z, fog.w);
    }
    if (const int at = shader.Uniform("u_Exposure"); at >= 0) glUniform1f(at, std::max(settings.exposure, 0.f));
    BindShadows(shader);
}

void Renderer::Impl::BindMaterial(const Shader& shader, const Material& material) {
    // Unit 0 always holds MainTex, so a shader sampling it never reads another draw's texture.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, material.MainTexture()->GlName());
    if (const int at = shader.Uniform("u_MainTex"); at >= 0) glUniform1i(at, 0);
    // A unit is used up only by a texture the shader really samples; two such textures besides
    // MainTex take units 1 and 2.
    int unit = 1;
    for (const auto& [name, texture] : material.Textures()) {
        const int at = name == "MainTex" ? -1 : shader.Uniform("u_" + name);
        if (at < 0 || !texture) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture->GlName());
        glUniform1i(at, unit++);
    }
    // Later code that binds a texture without choosing a unit then lands on unit 0.
    glActiveTexture(GL_TEXTURE0);
    // The shader's defaults first, so that a property this material leaves unset never keeps another material's value.
    for (const auto& [name, value] : shader.DefaultFloats())
        if (const int at = shader.Uniform("u_" + name); at >= 0 && !material.Floats().contains(name)) glUniform1f(at, value);
    for (const auto& [name, value] : shader.DefaultVectors())
        if (const int at = shader.Uniform("u_" + name); at >= 0 && !material.Vectors().contains(name))
            glUniform4f(at, value.x, value.y, value.z, value.w);
    // These are written even when the material does not set them, with whatever GetVector returns,
    // unless the shader has a default of its own, which the loop above has already uploaded.
    for (const char* name : {"Color", "EmissionColor"})
        if (const int at = shader.Uniform(std::string("u_") + name);
            at >= 0 && (material.Vectors().contains(name) || !shader.DefaultVectors().contains(name))) {
            const Vec4 v = material.GetVector(name);
            glUniform4f(at, v.x, v.y, v.z, v.w);
        }
    if (const int at = shader.Uniform("u_Glossiness"); at >= 0) glUniform1f(at, material.GetFloat("Glossiness"));
    // The material's own values come last, so they win over anything written above.
    for (const auto& [name, value] : material.Floats())
        if (const int at = shader.Uniform("u_" + name); at >= 0) glUniform1f(at, value);
    for (const auto& [name, value] : material.Vectors())
        if (const int at = shader.Uniform("u_" + name); at >= 0) glUniform4f(at, value.x, value.y, value.z, value.w);
}

// For mesh items only, as it reads item.mesh; particle items take their point lights straight from
// BindPointLights.
void Renderer::Impl::BindObject(const Shader& shader, const DrawItem& item, const PassLights& lights) {
    if (const int at = shader.Uniform("u_Model"); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(item.model));
    if (const int at = shader.Uniform("u_NormalMatrix"); at >= 0) {
        // Normals need the inverse transpose to stay perpendicular under uneven scale. With a
        // scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to
        // the surface direction (1, -1, 0), which becomes (2, -1, 0). Lengths are not kept.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(at, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    // The third value switches shadows per item: it is 0 when there is no shadow map in use or
    // when this item does not receive shadows.
    if (const int at = shader.Uniform("u_Shadow"); at >= 0)
        glUniform3f(at, std::clamp(settings.shadowStrength, 0.f, 1.f), shadow.texel, shadow.on && item.receivesShadows ? 1.f : 0.f);
    if (const int at = shader.Uniform("u_LocalMin"); at >= 0) {
        const Bounds& local = item.mesh->GetBounds();
        const Vec3 min = local.Min(), size = local.Size();
        glUniform3f(at, min.x, min.y, min.z);
        SetVec3(shader, "u_LocalSize", size);
    }
    BindPointLights(shader, item.bounds, lights);
}

void Renderer::Impl::BindPointLights(const Shader& shader, const Bounds& bounds, const PassLights& lights) {
    const int countAt = shader.Uniform("u_PointCount");
    // A shader without the count takes no point lights, so the search is skipped.
    if (countAt < 0) return;
    // The lights that reach the box, nearest first, as many as the shader takes.
    std::vector<std::pair<float, const Light*>> reaching;
    for (const Light* light : lights.points) {
        // Both sides are squared, which saves a root: a light of range 10 whose distance to the
        // box is 6 passes as 36 < 100. The distance is to the box and not to its centre, so a
        // large floor is lit by a lamp near its edge.
        const float distance = bounds.SqrDistance(light->GetTransform().Position());
        if (distance < light->Range() * light->Range() && (light->Type() != LightType::Spot || InCone(*light, bounds)))
            reaching.emplace_back(distance, light);
    }
    std::sort(reaching.begin(), reaching.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int count = std::min(static_cast<int>(reaching.size()), builtin::MAX_POINT_LIGHTS);
    // The four arrays run in parallel and grow by 4, 3, 4 and 1 floats per light; both branches
    // below must add to spots and inner, or later lights would read their neighbour's values.
    std::vector<float> positions, colors, spots, inner;
    for (int i = 0; i < count; ++i) {
        const Light& light = *reaching[static_cast<std::size_t>(i)].second;
        const Vec3 p = light.GetTransform().Position(), c = light.Radiance();
        positions.insert(positions.end(), {p.x, p.y, p.z, std::max(light.Range(), 1e-3f)});
        colors.insert(colors.end(), {c.x, c.y, c.z});
        if (light.Type() == LightType::Spot) {
            // Full strength near the axis, fading over the outer half of the cone: a pool with a soft rim.
            const Vec3 d = math::Normalize(light.Direction());
            const float halfAngle = std::clamp(light.SpotAngle(), 1.f, 179.f) * 0.5f * math::DEG_TO_RAD;
            spots.insert(spots.end(), {d.x, d.y, d.z, std::cos(halfAngle)});
            // Cosines shrink as angles grow, so the inner value is the larger one. A 60 degree
            // cone has a half angle of 30 and an outer cosine of about 0.866; its inner edge lies
            // at 13.5 degrees, with a cosine of about 0.972.
            inner.push_back(std::cos(halfAngle * 0.45f));
        } else {
            // A light without a cone gets limits below -1, the smallest cosine there is, so every
            // direction lies past the inner edge. Keeping -2 above -3 preserves the order of the
            // two limits.
            spots.insert(spots.end(), {0.f, 0.f, 1.f, -3.f});
            inner.push_back(-2.f);
        }
    }
    // Sent even when it is 0, because the program would otherwise keep the count of the object
    // drawn before.
    glUniform1i(countAt, count);
    if (count == 0) return;
    if (const int at = shader.Uniform("u_PointPositions[0]"); at >= 0) glUniform4fv(at, count, positions.data());
    if (const int at = shader.Uniform("u_PointColors[0]"); at >= 0) glUniform3fv(at, count, colors.data());
    if (const int at = shader.Uniform("u_PointSpots[0]"); at >= 0) glUniform4fv(at, count, spots.data());
    if (const int at = shader.Uniform("u_PointSpotInner[0]"); at >= 0) glUniform1fv(at, count, inner.data());
}

// Draws in the order given, which the caller has sorted, and rebinds only what differs from the
// previous item. An item whose shader cannot be used, or whose mesh cannot be bound, is left out
// without stopping the rest.
void Renderer::Impl::DrawItems(const std::vector<DrawItem>& items, const Camera& camera, const PassLights& lights) {
    const Shader* boundShader = nullptr;
    const Material* boundMaterial = nullptr;
    for (const DrawItem& item : items) {
        const Shader& shader = item.GetShader();
        if (&shader != boundShader) {
            if (!shader.Use()) continue;
            BindPass(shader, camera, lights);
            SetBlend(shader);
            boundShader = &shader;
            // Forgets the material as well: its values went into the previous program, so even the
            // same material has to be bound again.
            boundMaterial = nullptr;
        }
        if (item.material != boundMaterial) {
            BindMaterial(shader, *item.material);
            boundMaterial = item.material;
        }
        if (item.particles) {
            // Particle quads show from both sides, so culling goes off here and is turned on again
            // for each mesh below.
            glDisable(GL_CULL_FACE);
            BindPointLights(shader, item.bounds, lights);
            DrawParticles(*item.particles, camera);
            ++stats.particleSystemsDrawn;
            continue;
        }
        glEnable(GL_CULL_FACE);
        glCullFace(shader.Cull() == CullMode::Front ? GL_FRONT : GL_BACK);
        // Meshes wind clockwise, unlike GL's default. A vertical flip mirrors the picture and
        // reverses the winding, so the front face changes with it; otherwise flipped cameras would
        // show the wrong sides.
        glFrontFace(camera.FlipsVertically() ? GL_CCW : GL_CW);
        if (!item.mesh->Bind()) continue;
        BindObject(shader, item, lights);
        item.mesh->DrawSubmesh(item.submesh);
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(item.mesh->Triangles(item.submesh).size() / 3);
    }
    // The index buffer binding is part of the bound vertex array, so leaving a mesh's array bound
    // would let later buffer calls alter that mesh.
    glBindVertexArray(0);
}

// Makes the vertex array and its two buffers when they are not valid, then leaves the array bound
// for the caller. Both buffers must be bound before DescribeLayout: the attributes remember the
// vertex buffer, and the array remembers the index buffer.
void Renderer::Impl::BindStreamedQuads() {
    if (!particleVao.Valid()) {
        const unsigned generation = gl::Generation();
        glGenVertexArrays(1, &particleVao.id);
        glGenBuffers(1, &particleVertices.id);
        glGenBuffers(1, &particleIndices.id);
        particleVao.generation = particleVertices.generation = particleIndices.generation = generation;
        glBindVertexArray(particleVao.id);
        glBindBuffer(GL_ARRAY_BUFFER, particleVertices.id);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIndices.id);
        vertex::DescribeLayout();
    }
    glBindVertexArray(particleVao.id);
}

// Builds the quads on the CPU from the camera's right and up directions, so they face it. They
// have to be rebuilt for each camera, and a system that yields no indices issues no draw.
void Renderer::Impl::DrawParticles(const ParticleSystem& system, const Camera& camera) {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    const Transform& eye = camera.GetTransform();
    system.AppendBillboards(eye.Position(), eye.Right(), eye.Up(), vertices, indices);
    if (indices.empty()) return;
    BindStreamedQuads();
    // The vertex buffer binding is not part of the vertex array and must be set here; the index
    // buffer came with BindStreamedQuads.
    glBindBuffer(GL_ARRAY_BUFFER, particleVertices.id);
    // Replacing the whole store lets the driver hand out new memory instead of waiting for an
    // earlier draw that still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(indices.size() / 3);
}

Mat4 Renderer::Impl::DrawnViewProjection(const Camera& camera) {
    if (!camera.FlipsVertically()) return camera.ViewProjection();
    // Scaling on the left acts after projection and negates only the clip-space y: a point at 0.5
    // moves to -0.5. DrawItems must switch the front face for the same cameras.
    return glm::scale(Mat4(1.f), Vec3(1.f, -1.f, 1.f)) * camera.ViewProjection();
}

void Renderer::Impl::DrawAlphaFade(const Camera& camera) {
    if (!fadeShader) fadeShader = builtin::MakeAlphaFadeShader();
    if (!fadeShader->Use()) return;
    // The draw reads no vertex attributes, but core GL still wants a vertex array bound, so an
    // empty one is kept for this and for the sky.
    if (!emptyVao.Valid()) {
        glGenVertexArrays(1, &emptyVao.id);
        emptyVao.generation = gl::Generation();
    }
    const Camera::AlphaFade& fade = camera.GetAlphaFade();
    if (const int at = fadeShader->Uniform("u_Fade"); at >= 0) glUniform3f(at, fade.top, fade.bottom, fade.alpha);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Keeps the colour and multiplies the target's alpha by the shader's output alpha: 0.8 under
    // an output of 0.5 becomes 0.4.
    glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_SRC_ALPHA);
    glBindVertexArray(emptyVao.id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

void Renderer::Impl::DrawSky(const Camera& camera, const PassLights& lights) {
    // Looked up once and shared by all renderers; if the first lookup finds nothing, later calls
    // draw no sky either.
    static const std::shared_ptr<Shader> sky = Shader::Find("Sky");
    if (!sky || !sky->Use()) return;
    if (!emptyVao.Valid()) {
        glGenVertexArrays(1, &emptyVao.id);
        emptyVao.generation = gl::Generation();
    }
    BindPass(*sky, camera, lights);
    // Takes screen positions back into the world. It inverts the flipped matrix where the camera
    // flips, so the sky turns over together with the meshes.
    if (const int at = sky->Uniform("u_InverseViewProj"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(glm::inverse(DrawnViewProjection(camera))));
    SetVec3(*sky, "u_SkyTop", Rgb(settings.skyTop));
    SetVec3(*sky, "u_SkyHorizon", Rgb(settings.skyHorizon));
    SetVec3(*sky, "u_SkyGround", Rgb(settings.skyGround));
    // Packs disc size, sun glow, cloud cover and stars. The disc's radius goes in as a cosine,
    // which falls as the disc grows: 1.1 degrees gives about 0.9998 and 2.6 degrees about 0.9990.
    if (const int at = sky->Uniform("u_SkyLook"); at >= 0)
        glUniform4f(at, std::cos(std::clamp(settings.sunDiscSize, 0.f, 20.f) * math::DEG_TO_RAD), std::max(settings.sunGlow, 0.f),
                    std::clamp(settings.cloudCover, 0.f, 1.f), std::max(settings.stars, 0.f));
    SetVec3(*sky, "u_CloudColor", Rgb(settings.cloudColor));
    SetVec3(*sky, "u_CloudShade", Rgb(settings.cloudShade));
    if (const int at = sky->Uniform("u_Moon"); at >= 0) {
        // A direction of almost no length cannot be normalised, so the moon then stands straight
        // up.
        const Vec3 moon = glm::length(settings.moonDirection) > 1e-4f ? math::Normalize(settings.moonDirection) : math::UP;
        glUniform4f(at, moon.x, moon.y, moon.z, std::cos(std::clamp(settings.moonSize, 0.f, 20.f) * math::DEG_TO_RAD));
    }
    SetVec3(*sky, "u_MoonColor", Rgb(settings.moonColor));
    SetVec3(*sky, "u_HorizonGlow", Rgb(settings.horizonGlow));
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a sky drawn at the far plane still shows where the cleared depth of 1
    // remains. Depth writes stay off, leaving the meshes' depth for the transparent draws that
    // follow.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao.id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

}  // namespace platform
