// The sun's shadows: one depth map a frame, seen from the sun, over a square
// around what the main camera sees near it.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererPrivate.h"
#include "platform/render/Shader.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

/// How far behind the square, towards the sun, casters still count (m).
constexpr float CASTER_REACH = 150.f;

bool OnLayer(const Camera& camera, int layer) {
    return (camera.CullingMask() >> (static_cast<unsigned>(layer) & 31u)) & 1u;
}

bool CastsWith(const Material* material) {
    return !material || material->RenderQueue() < QUEUE_TRANSPARENT_FROM;
}

}  // namespace

bool Renderer::Impl::FitShadows(const Camera& camera, const Vec3& sunDirection, Mat4& lightViewProj) const {
    const float reach = std::min(settings.shadowDistance, camera.FarClip());
    const int size = std::clamp(settings.shadowMapSize, 64, 4096);
    if (reach <= 0.f || settings.shadowStrength <= 0.f) return false;
    // A square of fixed size over the ground ahead of the camera: its texels
    // keep their size however the camera turns, and its centre moves in whole
    // texels, so the edges of shadows stay put while the camera moves.
    const Transform& eye = camera.GetTransform();
    Vec3 ahead = eye.Forward();
    ahead.y = 0.f;
    ahead = glm::length(ahead) > 1e-4f ? math::Normalize(ahead) : Vec3(0.f, 0.f, 1.f);
    const float half = reach * 0.6f;
    const Vec3 centre = eye.Position() + ahead * (reach * 0.4f);
    const Vec3 up = std::abs(sunDirection.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    const Mat4 view = glm::lookAtLH(Vec3(0.f), sunDirection, up);
    Vec3 inLight = Vec3(view * Vec4(centre, 1.f));
    const float texel = 2.f * half / static_cast<float>(size);
    inLight.x = std::floor(inLight.x / texel) * texel;
    inLight.y = std::floor(inLight.y / texel) * texel;
    const Mat4 projection = glm::orthoLH_NO(inLight.x - half, inLight.x + half, inLight.y - half, inLight.y + half,
                                            inLight.z - half - CASTER_REACH, inLight.z + half);
    lightViewProj = projection * view;
    return true;
}

void Renderer::Impl::RenderShadows(const Light* sun) {
    shadow.on = false;
    Camera* main = Camera::Main(world);
    if (!sun || !sun->CastsShadows() || !main) return;
    const Vec3 direction = math::Normalize(sun->Direction());
    Mat4 lightViewProj;
    if (!FitShadows(*main, direction, lightViewProj)) return;
    const int size = std::clamp(settings.shadowMapSize, 64, 4096);
    if (!depthShader) depthShader = builtin::MakeDepthShader();
    if (!depthShader->Use()) return;

    if (!shadow.framebuffer.Valid() || shadow.size != size) {
        if (shadow.framebuffer.Valid()) glDeleteFramebuffers(1, &shadow.framebuffer.id);
        if (shadow.depth.Valid()) glDeleteTextures(1, &shadow.depth.id);
        shadow = ShadowMap{};
        const unsigned generation = gl::Generation();
        glGenTextures(1, &shadow.depth.id);
        glBindTexture(GL_TEXTURE_2D, shadow.depth.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Linear filtering of compared depths gives each lookup a soft edge of its own.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadow.framebuffer.id);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer.id);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.depth.id, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadow.framebuffer.generation = shadow.depth.generation = generation;
        shadow.size = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("The shadow map's framebuffer is incomplete");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer.id);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces cast, so that open shells (wings, panels) still do; the offset keeps lit faces off their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    if (const int at = depthShader->Uniform("u_ViewProj"); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const int modelAt = depthShader->Uniform("u_Model");
    const Frustum box = Frustum::FromViewProjection(lightViewProj);

    // An object with detail levels casts with the level one coarser than the
    // camera sees, when it has one: a shadow shows no detail, and each of its
    // parts is a draw of its own.
    std::unordered_set<const MeshRenderer*> grouped, casting;
    for (const LodGroup* group : world.FindAll<LodGroup>()) {
        const int shown = group->LevelFor(*main);
        const int levels = static_cast<int>(group->Levels().size());
        const int level = shown < 0 ? -1 : std::min(shown + 1, levels - 1);
        for (int i = 0; i < levels; ++i)
            for (const auto& renderer : group->Levels()[static_cast<std::size_t>(i)].renderers)
                if (renderer) (i == level ? casting : grouped).insert(renderer.Get());
    }
    const auto hidden = [&](const MeshRenderer* renderer) { return grouped.contains(renderer) && !casting.contains(renderer); };
    const auto draw = [&](const Mesh& mesh, const Mat4& model, const auto& castsSubmesh) {
        if (!mesh.Bind()) return;
        if (modelAt >= 0) glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(model));
        for (int submesh = 0; submesh < mesh.SubmeshCount(); ++submesh) {
            if (!castsSubmesh(submesh)) continue;
            mesh.DrawSubmesh(submesh);
            ++stats.drawCalls;
            ++stats.shadowCasters;
            stats.triangles += static_cast<int>(mesh.Triangles(submesh).size() / 3);
        }
    };
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (!renderer->CastsShadows() || !mesh || mesh->Positions().empty() || !OnLayer(*main, renderer->Owner().Layer()) ||
            hidden(renderer))
            continue;
        const Mat4 model = DrawnPose(*renderer);
        if (!box.Intersects(mesh->GetBounds().Transformed(model))) continue;
        draw(*mesh, model, [&](int submesh) {
            return !batchedSubmeshes.contains({renderer, submesh}) && CastsWith(renderer->MaterialForSubmesh(submesh).get());
        });
    }
    for (const StaticBatch& batch : batches)
        if (batch.castsShadows && OnLayer(*main, batch.layer) && box.Intersects(batch.bounds))
            draw(*batch.mesh, Mat4(1.f), [&](int) { return CastsWith(batch.material.get()); });
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Clip space -1..1 to map coordinates 0..1.
    const Mat4 toMap = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f));
    shadow.matrix = toMap * lightViewProj;
    shadow.texel = 1.f / static_cast<float>(size);
    shadow.normalOffset = 1.5f * (1.2f * std::min(settings.shadowDistance, main->FarClip())) / static_cast<float>(size);
    shadow.on = true;
}

void Renderer::Impl::BindShadows(const Shader& shader) {
    const int mapAt = shader.Uniform("u_ShadowMap");
    if (mapAt < 0) return;
    // The unit is set even without shadows, so that it never shares unit 0 with MainTex's other sampler type.
    glUniform1i(mapAt, builtin::SHADOW_MAP_UNIT);
    glActiveTexture(GL_TEXTURE0 + builtin::SHADOW_MAP_UNIT);
    glBindTexture(GL_TEXTURE_2D, shadow.on ? shadow.depth.id : 0);
    glActiveTexture(GL_TEXTURE0);
    if (const int at = shader.Uniform("u_ShadowMatrix"); at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(shadow.matrix));
    if (const int at = shader.Uniform("u_ShadowNormalOffset"); at >= 0) glUniform1f(at, shadow.on ? shadow.normalOffset : 0.f);
}

}  // namespace platform
