#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// An RGBA8 image kept in memory and copied to the GPU on first use (again
/// after a change, or when a new GL context is made). Rows run bottom first.
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    Texture(IVec2 size, std::vector<unsigned char> rgba, Filter filter = Filter::Linear, Wrap wrap = Wrap::Clamp, bool mipmaps = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG or JPEG; null, with `error` filled, when it cannot.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
    /// One opaque white pixel: what a material samples when it has no texture.
    static std::shared_ptr<Texture> White();
    /// A white spot whose alpha fades to nothing at its edge: the default look of a particle.
    static std::shared_ptr<Texture> SoftDot();

    IVec2 Size() const { return size_; }
    const std::vector<unsigned char>& Pixels() const { return pixels_; }
    /// Replaces a region's pixels (RGBA8, rows bottom first).
    void Update(IVec2 offset, IVec2 size, const unsigned char* rgba);
    /// The GL name, uploading on first use; 0 without a GL context.
    unsigned GlName() const;

private:
    IVec2 size_;
    std::vector<unsigned char> pixels_;
    Filter filter_;
    Wrap wrap_;
    bool mipmaps_;
    mutable unsigned glName_ = 0;
    mutable unsigned glGeneration_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace platform
