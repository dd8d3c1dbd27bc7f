#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/render/RenderSettings.h"

namespace platform {

class World;
class SceneObject;
class Light;

/// What the last `Render` did, summed over its cameras.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;     ///< over every draw of every pass, the shadow pass included
    int meshesDrawn = 0;   ///< mesh renderers and static batches drawn
    int meshesCulled = 0;  ///< left out by the view frustum
    int particleSystemsDrawn = 0;
    int staticBatches = 0;  ///< merged meshes currently built
    int shadowCasters = 0;  ///< draws of the sun's shadow pass
};

/// A world's drawing: made on first use as a world service, it holds the
/// world's render settings and draws its cameras. Works without a GL context
/// (settings and picking the sun), and draws only with one.
///
/// Each enabled camera draws, by ascending depth, into its target: opaque
/// draws front to back, then the sky, then transparent draws and particles
/// back to front. Renderers outside a camera's frustum, or on a layer outside
/// its culling mask, or at another detail level, are skipped. Static
/// renderers that share a material and layer are merged once into one draw
/// per area; the merge is made again when the set of static renderers changes.
class Renderer {
public:
    explicit Renderer(World& world);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderSettings& Settings();
    const RenderSettings& Settings() const;

    /// Draws every enabled camera. Cameras with no target draw into the
    /// window's framebuffer of `drawableSize` pixels. Leaves the window's
    /// framebuffer bound with depth test, culling and blending off.
    void Render(IVec2 drawableSize);
    const RenderStats& Stats() const;

    /// The light that acts as the sun now, or null.
    Light* Sun() const;

    /// Where an object is drawn, when that differs from its transform (for
    /// bodies interpolated between physics steps): fills `localToWorld` and
    /// returns true, or returns false to use the transform.
    using PoseSource = std::function<bool(const SceneObject& object, Mat4& localToWorld)>;
    void SetPoseSource(PoseSource source);

    /// Merges static renderers again at the next frame (after moving one, say).
    void RebuildStaticBatches();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
