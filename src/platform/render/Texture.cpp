/*
 * Keeps RGBA8 pictures in memory and puts off both decoding and uploading until they are needed.
 * Load and FromEncoded read only the header and wrap the decoding in a callback, which Decode runs
 * once when Pixels, Update or GlName wants the pixels. GlName makes a GL texture for the current
 * context generation and uploads whenever dirty_ is set, as it is at first, after Update and after
 * a context change. External textures skip this path and ask their callback for a name.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/Log.h"
#include "platform/render/GlPrivate.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace platform {

namespace {

// The decoder gives the top row first, while textures here start at the bottom: of 3 rows, row 0
// lands in row 2.
std::vector<unsigned char> FlipRows(const unsigned char* rgba, IVec2 size) {
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<unsigned char> flipped(row * static_cast<std::size_t>(size.y));
    for (int y = 0; y < size.y; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(size.y - 1 - y), rgba + row * static_cast<std::size_t>(y), row);
    return flipped;
}

// Textures and render targets share the unpack alignment; RGBA8 rows are always 4-byte aligned.
void Upload(unsigned name, IVec2 size, const unsigned char* pixels, bool mipmaps) {
    // The texture stays bound to the active unit afterwards.
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Smaller levels are computed from level 0, so this must follow every upload of it.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace

Texture::Texture(IVec2 size, std::vector<unsigned char> rgba, Filter filter, Wrap wrap, bool mipmaps)
    : size_(glm::max(size, IVec2(1))), pixels_(std::move(rgba)), filter_(filter), wrap_(wrap), mipmaps_(mipmaps) {
    // Upload and Update rely on exactly width x height x 4 bytes. For 2x2 that is 16: given 12,
    // the last pixel becomes opaque white; given 20, the last 4 bytes are dropped.
    pixels_.resize(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4, 255);
}

Texture::Texture(IVec2 size, Filter filter, Wrap wrap, bool mipmaps, std::function<std::vector<unsigned char>()> draw)
    : size_(glm::max(size, IVec2(1))), draw_(std::move(draw)), filter_(filter), wrap_(wrap), mipmaps_(mipmaps) {}

Texture::~Texture() {
    // A name from an earlier context is left alone, since the same number may now belong to
    // another object.
    const gl::Name name{glName_, glGeneration_};
    if (name.Valid()) glDeleteTextures(1, &glName_);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels) || width <= 0 || height <= 0) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return nullptr;
    }
    const IVec2 size(width, height);
    // Path and size are captured by value because the callback runs long after this call has
    // returned.
    return Deferred(size, [path, size] {
        IVec2 decoded(0);
        int decodedChannels = 0;
        unsigned char* data = stbi_load(path.c_str(), &decoded.x, &decoded.y, &decodedChannels, 4);
        std::vector<unsigned char> pixels;
        // The size was fixed from the header, so a picture of another size is refused. The empty
        // result then becomes all white in Decode.
        if (data && decoded == size) {
            pixels = FlipRows(data, size);
        } else {
            // The header read when it was opened promised a picture of this size.
            const char* reason = data ? "changed size since it was opened" : stbi_failure_reason();
            Log::Error(path + ": " + (reason ? reason : "cannot be read") + "; drawn blank");
        }
        stbi_image_free(data);
        return pixels;
    });
}

std::shared_ptr<Texture> Texture::FromEncoded(std::string bytes, int maxSide, std::string& error) {
    int width = 0, height = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF));
    if (bytes.empty() || !stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
        return nullptr;
    }
    // Tested on the header's numbers, before any pixels are allocated: a maxSide of 1024 admits
    // 1024x1024, which decodes to 4 MiB.
    if (width > maxSide || height > maxSide) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than " + std::to_string(maxSide) +
                " pixels a side";
        return nullptr;
    }
    const IVec2 size(width, height);
    // The encoded bytes move into the callback and are freed with it once Decode has run.
    return Deferred(size, [bytes = std::move(bytes), size] {
        IVec2 decoded(0);
        int decodedChannels = 0;
        unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                                      &decoded.x, &decoded.y, &decodedChannels, 4);
        std::vector<unsigned char> rgba;
        if (pixels && decoded == size) {
            rgba = FlipRows(pixels, size);
        } else {
            Log::Error(std::string("a downloaded picture cannot be decoded: ") +
                       (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + "; drawn blank");
        }
        stbi_image_free(pixels);
        return rgba;
    });
}

std::shared_ptr<Texture> Texture::Deferred(IVec2 size, std::function<std::vector<unsigned char>()> draw, Filter filter, Wrap wrap,
                                           bool mipmaps) {
    // The constructor is private, out of make_shared's reach, hence the plain new.
    return std::shared_ptr<Texture>(new Texture(size, filter, wrap, mipmaps, std::move(draw)));
}

std::shared_ptr<Texture> Texture::External(IVec2 size, std::function<unsigned()> glName) {
    // With no draw callback Decode does nothing, and GlName returns before it would apply the
    // filter and wrap given here.
    auto texture = std::shared_ptr<Texture>(new Texture(size, Filter::Linear, Wrap::Clamp, false, nullptr));
    texture->external_ = std::move(glName);
    return texture;
}

void Texture::Decode() const {
    if (!draw_) return;
    // Emptied before the call, so a callback that reads this same texture does not start itself
    // again. The local copy frees whatever the callback holds on return.
    const auto draw = std::exchange(draw_, nullptr);
    pixels_ = draw();
    pixels_.resize(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4, 255);
}

const std::vector<unsigned char>& Texture::Pixels() const {
    Decode();
    // Only an external texture is still empty here; the others hold at least one pixel after
    // Decode.
    if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4, 255);
    return pixels_;
}

std::shared_ptr<Texture> Texture::White() {
    static const auto white = std::make_shared<Texture>(IVec2(1), std::vector<unsigned char>(4, 255), Filter::Nearest, Wrap::Repeat, false);
    return white;
}

std::shared_ptr<Texture> Texture::SoftDot() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int SIZE = 32;
        std::vector<unsigned char> rgba(SIZE * SIZE * 4, 255);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                // Maps pixel centres to -1..1 about the middle: x = 0 gives -0.97 and x = 15 gives
                // -0.03. Corners lie further than 1 from the middle, so their fade clamps to 0.
                const Vec2 offset = (Vec2(x, y) + 0.5f) / (SIZE * 0.5f) - 1.f;
                const float fade = std::clamp(1.f - glm::length(offset), 0.f, 1.f);
                // Squaring softens the falloff: halfway out, 0.5 becomes 0.25 and alpha 64. Colour
                // stays white throughout, so blended edges do not darken.
                rgba[static_cast<std::size_t>((y * SIZE + x) * 4 + 3)] = static_cast<unsigned char>(fade * fade * 255.f + 0.5f);
            }
        return std::make_shared<Texture>(IVec2(SIZE), std::move(rgba));
    }();
    return dot;
}

void Texture::Update(IVec2 offset, IVec2 size, const unsigned char* rgba) {
    if (external_) return;
    // Pending pixels must exist first, or a later decode would overwrite the region.
    Decode();
    const IVec2 from = glm::clamp(offset, IVec2(0), size_);
    const IVec2 to = glm::clamp(offset + size, IVec2(0), size_);
    for (int y = from.y; y < to.y; ++y) {
        // Skips what was clipped off at the left and bottom. For offset -2 and width 4, x runs
        // from 0 to 2 and the source starts 2 pixels in; its rows remain size.x apart.
        const auto* source = rgba + (static_cast<std::size_t>(y - offset.y) * size.x + (from.x - offset.x)) * 4;
        std::memcpy(&pixels_[(static_cast<std::size_t>(y) * size_.x + from.x) * 4], source, static_cast<std::size_t>(to.x - from.x) * 4);
    }
    // The next GlName uploads the whole picture again, not just this region.
    dirty_ = true;
}

unsigned Texture::GlName() const {
    if (!gl::HasContext()) return 0;
    if (external_) return external_();
    if (!gl::Name{glName_, glGeneration_}.Valid()) {
        glGenTextures(1, &glName_);
        glGeneration_ = gl::Generation();
        // A new GL texture has no pixels, even if those in memory were uploaded to an earlier
        // context.
        dirty_ = true;
        glBindTexture(GL_TEXTURE_2D, glName_);
        const bool linear = filter_ == Filter::Linear;
        // A mipmap filter on a texture without mipmaps would leave it incomplete, and it would
        // sample as black.
        const GLint minify = mipmaps_ ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    // The binding happens only on creation or upload, so a caller must bind the returned name
    // itself.
    if (dirty_) {
        Decode();
        Upload(glName_, size_, pixels_.data(), mipmaps_);
        dirty_ = false;
    }
    return glName_;
}

}  // namespace platform
