#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// An off-screen target with RGBA8 colour (alpha kept, so an empty pixel
/// stays transparent) and a depth buffer. GPU storage is made on first use.
class Texture;

class RenderTexture {
public:
    explicit RenderTexture(IVec2 size);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    IVec2 Size() const { return size_; }  ///< pixels
    /// Changes the size; the contents are lost.
    void SetSize(IVec2 size);

    /// The colour as a texture that materials and images draw straight from
    /// the GPU, with nothing read back; rows bottom first, like every texture.
    /// The same one until the size changes; white before the first draw and once this target is gone.
    std::shared_ptr<Texture> ColorTexture() const;

    /// The colour as RGBA, top row first; false without a GL context.
    bool ReadPixels(std::vector<unsigned char>& rgba) const;
    bool Screenshot(const std::string& path, std::string& error) const;

    // ---- drawing, for the renderer and widgets; need a GL context ----
    /// Binds the framebuffer for drawing, making it first when needed; false when it cannot.
    bool Bind() const;
    /// The colour texture's GL name (0 before first use or without a context).
    unsigned ColorGlName() const;

private:
    struct Gpu;
    /// What the colour texture knows of this target: its colour's GL name, or 0.
    struct Link {
        unsigned color = 0;
        unsigned generation = 0;
    };
    IVec2 size_;
    mutable std::unique_ptr<Gpu> gpu_;
    std::shared_ptr<Link> link_ = std::make_shared<Link>();
    mutable std::shared_ptr<Texture> colorTexture_;
};

}  // namespace platform
