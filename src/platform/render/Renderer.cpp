/*
 * Runs a frame for one world: Render resets the statistics, orders the cameras, updates the static
 * batches, gathers lights, draws the shadows and then lets RenderCamera draw each camera. For a
 * camera, Collect turns mesh renderers, static batches and particle systems into one list of draw
 * items, which is split by queue, sorted and handed to DrawItems. Batches and shadow data are
 * brought up to date once, before the cameras read them, while the statistics and visible flags
 * build up over the cameras. Draw items hold raw pointers, so their meshes and materials must
 * outlive the list.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <unordered_set>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RendererPrivate.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// Gathers the renderers of every level that is not the shown one. When LevelFor returns a number
// that matches no level, the whole group is hidden. The answer depends on the camera, so it is
// worked out again for each one.
std::unordered_set<const MeshRenderer*> HiddenByDetailLevel(const World& world, const Camera& camera) {
    std::unordered_set<const MeshRenderer*> hidden;
    for (const LodGroup* group : world.FindAll<LodGroup>()) {
        const int shown = group->LevelFor(camera);
        for (std::size_t i = 0; i < group->Levels().size(); ++i)
            if (static_cast<int>(i) != shown)
                for (const auto& renderer : group->Levels()[i].renderers)
                    if (renderer) hidden.insert(renderer.Get());
    }
    return hidden;
}

bool OnLayer(const Camera& camera, int layer) {
    // The mask with 31 keeps the shift within 32 bits, as a longer shift would be undefined; layer
    // 33 therefore tests the same bit as layer 1.
    return (camera.CullingMask() >> (static_cast<unsigned>(layer) & 31u)) & 1u;
}

}  // namespace

Renderer::Impl::Impl(World& w) : world(w), defaultMaterial(Material::Create()), particleMaterial(Material::Create("Particle")) {
    particleMaterial->SetName("Default particle");
    particleMaterial->SetMainTexture(Texture::SoftDot());
}

Renderer::Renderer(World& world) : impl_(std::make_unique<Impl>(world)) {}

Renderer::Impl::~Impl() {
    // Only names that are still valid are deleted, so a renderer that never drew makes no GL
    // delete calls here.
    for (gl::Name* vao : {&particleVao, &emptyVao})
        if (vao->Valid()) glDeleteVertexArrays(1, &vao->id);
    for (gl::Name* buffer : {&particleVertices, &particleIndices})
        if (buffer->Valid()) glDeleteBuffers(1, &buffer->id);
    if (flare.query.Valid()) glDeleteQueries(1, &flare.query.id);
    if (shadow.framebuffer.Valid()) glDeleteFramebuffers(1, &shadow.framebuffer.id);
    if (shadow.depth.Valid()) glDeleteTextures(1, &shadow.depth.id);
}

const Shader& DrawItem::GetShader() const {
    // A later pass swaps the shader alone: the item keeps its material, whose properties are then
    // bound to the pass's shader.
    return pass ? *pass : *material->GetShader();
}

Renderer::~Renderer() = default;

RenderSettings& Renderer::Settings() {
    return impl_->settings;
}

const RenderSettings& Renderer::Settings() const {
    return impl_->settings;
}

const RenderStats& Renderer::Stats() const {
    return impl_->stats;
}

void Renderer::SetPoseSource(PoseSource source) {
    impl_->poseSource = std::move(source);
}

void Renderer::RebuildStaticBatches() {
    // Only raises a flag; the work waits for UpdateStaticBatches in the next Render that has a GL
    // context.
    impl_->rebuildBatches = true;
}

Light* Renderer::Sun() const {
    // A chosen sun that is gone or disabled is passed over, and the search below takes its place.
    // Among directional lights of equal intensity the first one found wins, because the comparison
    // is strict.
    if (Light* chosen = impl_->settings.sun.Get(); chosen && chosen->IsActiveAndEnabled()) return chosen;
    Light* brightest = nullptr;
    for (Light* light : impl_->world.FindAll<Light>())
        if (light->Type() == LightType::Directional && (!brightest || light->Intensity() > brightest->Intensity())) brightest = light;
    return brightest;
}

void Renderer::Render(IVec2 drawableSize) {
    impl_->stats = RenderStats{};
    // Cleared before any camera draws, since each camera can only set the flag: afterwards it is
    // true when at least one camera's frustum met the renderer.
    for (MeshRenderer* renderer : impl_->world.FindAll<MeshRenderer>(true)) renderer->visible_ = false;
    std::vector<Camera*> cameras = impl_->world.FindAll<Camera>();
    // Cameras of equal depth keep the order in which the world lists them. A camera that fills a
    // texture needs a lower depth than the one showing it, or the texture is a frame behind.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    // Done before the context check, so cameras know the window size even when nothing can be
    // drawn.
    for (Camera* camera : cameras)
        if (!camera->TargetTexture()) camera->SetScreenSize(drawableSize);
    if (!gl::HasContext()) return;
    impl_->UpdateStaticBatches();
    impl_->stats.staticBatches = static_cast<int>(impl_->batches.size());
    Light* sun = Sun();
    const PassLights lights = impl_->GatherLights(sun);
    impl_->RenderShadows(sun);
    for (Camera* camera : cameras) impl_->RenderCamera(*camera, drawableSize, lights);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Depth writes go back on because glClear obeys the depth mask; left off, a later depth clear
    // would do nothing.
    glDepthMask(GL_TRUE);
    gl::CheckErrors("drawing the world");
}

void Renderer::Impl::RenderCamera(Camera& camera, IVec2 drawableSize, const PassLights& lights) {
    IVec2 size = drawableSize;
    if (const auto& target = camera.TargetTexture()) {
        // A camera whose target cannot be bound is skipped and not counted in the statistics.
        if (!target->Bind()) return;
        size = target->Size();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ++stats.cameras;
    glViewport(0, 0, size.x, size.y);
    Clear(camera);
    std::vector<DrawItem> items = Collect(camera);
    // Splits the list at the first transparent queue, as the two halves need opposite distance
    // orders. Opaque items run near to far, so hidden pixels fail the depth test early;
    // transparent ones run far to near, so each blends over what lies behind it. In both halves
    // the queue counts before the distance, and ties keep their collected order.
    const auto transparentFrom =
        std::stable_partition(items.begin(), items.end(), [](const DrawItem& item) { return item.queue < QUEUE_TRANSPARENT_FROM; });
    std::stable_sort(items.begin(), transparentFrom,
                     [](const DrawItem& a, const DrawItem& b) { return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance; });
    std::stable_sort(transparentFrom, items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance; });
    // The tail is copied out before the erase, which destroys it.
    const std::vector<DrawItem> transparent(transparentFrom, items.end());
    items.erase(transparentFrom, items.end());
    DrawItems(items, camera, lights);
    // After the opaque items, the sky is shaded only where nothing covers it; before the
    // transparent ones, it is there for them to blend over.
    if (camera.GetClearMode() == ClearMode::Sky) DrawSky(camera, lights);
    DrawItems(transparent, camera, lights);
    if (camera.GetClearMode() == ClearMode::Sky) DrawSunFlare(camera, lights);
    // Last of all, because the fade scales the alpha that every earlier draw left in the target.
    if (camera.GetAlphaFade().on) DrawAlphaFade(camera);
    // What a camera drew into a texture may be shown by later draws of this frame.
    if (camera.TargetTexture()) glFlush();
}

Mat4 Renderer::Impl::DrawnPose(const MeshRenderer& renderer) const {
    Mat4 pose;
    // The source may refuse an object by returning false; whatever it wrote to the pose is then
    // ignored in favour of the transform.
    if (poseSource && poseSource(renderer.Owner(), pose)) return pose;
    return renderer.GetTransform().LocalToWorld();
}

std::vector<DrawItem> Renderer::Impl::Collect(const Camera& camera) {
    const Frustum frustum = Frustum::FromViewProjection(camera.ViewProjection());
    std::vector<DrawItem> items;
    CollectRenderers(camera, frustum, items);
    CollectBatches(camera, frustum, items);
    CollectParticles(camera, frustum, items);
    // A shader's second pass draws the same mesh again, in the pass's own queue.
    const std::size_t firstPasses = items.size();
    // Stops at the original count, so appended passes are not expanded again, and uses indices
    // because push_back may move the list. A shader followed by two further passes yields three
    // items.
    for (std::size_t i = 0; i < firstPasses; ++i) {
        if (items[i].particles) continue;
        for (const Shader* pass = items[i].material->GetShader()->SecondPass().get(); pass; pass = pass->SecondPass().get()) {
            DrawItem again = items[i];
            again.pass = pass;
            again.queue = pass->RenderQueue();
            items.push_back(again);
        }
    }
    return items;
}

void Renderer::Impl::CollectRenderers(const Camera& camera, const Frustum& frustum, std::vector<DrawItem>& items) {
    const Vec3 eye = camera.GetTransform().Position();
    const auto hidden = HiddenByDetailLevel(world, camera);
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (!mesh || mesh->Positions().empty() || !OnLayer(camera, renderer->Owner().Layer()) || hidden.contains(renderer)) continue;
        const Mat4 model = DrawnPose(*renderer);
        // Bounds follow the drawn pose rather than the transform, so an interpolated object is
        // culled where it appears.
        const Bounds bounds = mesh->GetBounds().Transformed(model);
        if (!frustum.Intersects(bounds)) {
            ++stats.meshesCulled;
            continue;
        }
        renderer->visible_ = true;
        const std::size_t before = items.size();
        for (int submesh = 0; submesh < mesh->SubmeshCount(); ++submesh) {
            // Submeshes merged into a static batch are drawn by CollectBatches; adding them here
            // would draw them twice. The rest of the same renderer is still drawn here.
            if (batchedSubmeshes.contains({renderer, submesh})) continue;
            const Material* material = renderer->MaterialForSubmesh(submesh).get();
            material = material ? material : defaultMaterial.get();
            items.push_back(DrawItem{mesh, submesh, material, nullptr, model, bounds, math::Distance(eye, bounds.center),
                                     material->RenderQueue(), nullptr, renderer->ReceivesShadows()});
        }
        // Counts the renderer once however many submeshes it added, and not at all when its
        // batches hold them all.
        stats.meshesDrawn += items.size() > before ? 1 : 0;
    }
}

void Renderer::Impl::CollectBatches(const Camera& camera, const Frustum& frustum, std::vector<DrawItem>& items) {
    const Vec3 eye = camera.GetTransform().Position();
    for (const StaticBatch& batch : batches) {
        if (!OnLayer(camera, batch.layer)) continue;
        if (!frustum.Intersects(batch.bounds)) {
            ++stats.meshesCulled;
            continue;
        }
        // The identity matrix means that a batch's vertices are already in world space.
        items.push_back(DrawItem{batch.mesh.get(), 0, batch.material.get(), nullptr, Mat4(1.f), batch.bounds,
                                 math::Distance(eye, batch.bounds.center), batch.material->RenderQueue(), nullptr, batch.receivesShadows});
        ++stats.meshesDrawn;
    }
}

void Renderer::Impl::CollectParticles(const Camera& camera, const Frustum& frustum, std::vector<DrawItem>& items) {
    const Vec3 eye = camera.GetTransform().Position();
    for (const ParticleSystem* system : world.FindAll<ParticleSystem>()) {
        if (system->ParticleCount() == 0 || !OnLayer(camera, system->Owner().Layer())) continue;
        const Bounds bounds = system->WorldBounds();
        if (!frustum.Intersects(bounds)) continue;
        const Material* material = system->GetMaterial() ? system->GetMaterial().get() : particleMaterial.get();
        // No mesh marks this as a particle item: DrawItems streams its quads and skips BindObject,
        // which would read the mesh.
        items.push_back(
            DrawItem{nullptr, 0, material, system, Mat4(1.f), bounds, math::Distance(eye, bounds.center), material->RenderQueue()});
    }
}

// Collects every light that is not directional, leaving it to BindPointLights to choose per
// object. Without a sun, the sun fields keep the defaults of PassLights.
PassLights Renderer::Impl::GatherLights(const Light* sun) const {
    PassLights lights;
    for (const Light* light : world.FindAll<Light>())
        if (light->Type() != LightType::Directional) lights.points.push_back(light);
    if (sun) {
        lights.sunDirection = math::Normalize(sun->Direction());
        lights.sunColor = sun->Radiance();
    }
    return lights;
}

}  // namespace platform
