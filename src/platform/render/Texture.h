#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// An RGBA8 image kept in memory and copied to the GPU on first use (again
/// after a change, or when a new GL context is made). Rows run bottom first.
///
/// A texture loaded from a file knows its size from the file's header and
/// decodes its pixels only when they are first needed: read, changed or
/// uploaded; a deferred one draws them then. Without a window most pictures
/// are never decoded or drawn at all.
class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    Texture(IVec2 size, std::vector<unsigned char> rgba, Filter filter = Filter::Linear, Wrap wrap = Wrap::Clamp, bool mipmaps = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Opens a PNG or JPEG, reading only its header; null, with `error`
    /// filled, when it is not a picture it can read. Should the file fail to
    /// decode later, the failure is logged with the file's name and the
    /// texture stays opaque white at its header's size.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
    /// A PNG or JPEG held in memory, such as one downloaded; null, with `error` filled,
    /// when it is not a picture it can read or is wider or taller than `maxSide` pixels.
    /// Decodes on first use, as `Load` does.
    static std::shared_ptr<Texture> FromEncoded(std::string bytes, int maxSide, std::string& error);
    /// A texture of `size` whose pixels `draw` makes when they are first
    /// needed (RGBA8, rows bottom first; a short result is padded with white).
    static std::shared_ptr<Texture> Deferred(IVec2 size, std::function<std::vector<unsigned char>()> draw, Filter filter = Filter::Linear,
                                             Wrap wrap = Wrap::Clamp, bool mipmaps = true);
    /// A texture whose pixels the GPU draws (such as a render texture's
    /// colour): `glName` gives its GL name when drawn. Its pixels are not
    /// kept in memory: reading them gives white, and `Update` does nothing.
    static std::shared_ptr<Texture> External(IVec2 size, std::function<unsigned()> glName);
    /// One opaque white pixel: what a material samples when it has no texture.
    static std::shared_ptr<Texture> White();
    /// A white spot whose alpha fades to nothing at its edge: the default look of a particle.
    static std::shared_ptr<Texture> SoftDot();

    IVec2 Size() const { return size_; }
    const std::vector<unsigned char>& Pixels() const;
    /// Replaces a region's pixels (RGBA8, rows bottom first).
    void Update(IVec2 offset, IVec2 size, const unsigned char* rgba);
    /// The GL name, uploading on first use; 0 without a GL context.
    unsigned GlName() const;

private:
    Texture(IVec2 size, Filter filter, Wrap wrap, bool mipmaps, std::function<std::vector<unsigned char>()> draw);
    /// Makes the pixels of a loaded or deferred texture, once.
    void Decode() const;

    IVec2 size_;
    mutable std::vector<unsigned char> pixels_;
    mutable std::function<std::vector<unsigned char>()> draw_;  ///< makes the pixels still to come; empty once they are in memory
    std::function<unsigned()> external_;                        ///< the GL name of pixels drawn elsewhere
    Filter filter_;
    Wrap wrap_;
    bool mipmaps_;
    mutable unsigned glName_ = 0;
    mutable unsigned glGeneration_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace platform
