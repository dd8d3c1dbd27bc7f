/*
 * Keeps an off-screen framebuffer whose storage is created by the first Bind and dropped by
 * SetSize, to be rebuilt at the new size by the next Bind. Reading back and saving a PNG go
 * through Bind too, so they also create the storage when needed. The texture handed out by
 * ColorTexture shares only a small link with this object, which is how it can outlive it.
 */
#include "platform/render/RenderTexture.h"

#include "platform/base/Log.h"
#include "platform/render/GlPrivate.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"

namespace platform {

struct RenderTexture::Gpu {
    gl::Name framebuffer, color, depth;
    IVec2 size{0};

    // Names that are not valid are skipped, so a partly built Gpu can be destroyed as well.
    ~Gpu() {
        if (framebuffer.Valid()) glDeleteFramebuffers(1, &framebuffer.id);
        if (color.Valid()) glDeleteTextures(1, &color.id);
        if (depth.Valid()) glDeleteRenderbuffers(1, &depth.id);
    }
};

// At least 1 x 1, so a size of (0, 5) becomes (1, 5) and storage is never requested with an empty
// side.
RenderTexture::RenderTexture(IVec2 size) : size_(glm::max(size, IVec2(1))) {}

RenderTexture::~RenderTexture() {
    *link_ = Link{};
}

// Clearing the link makes textures already handed out fall back to white; dropping colorTexture_
// makes the next ColorTexture call create one with the new size.
void RenderTexture::SetSize(IVec2 size) {
    size_ = glm::max(size, IVec2(1));
    gpu_.reset();
    *link_ = Link{};
    colorTexture_.reset();
}

std::shared_ptr<Texture> RenderTexture::ColorTexture() const {
    if (!colorTexture_)
        colorTexture_ = Texture::External(size_, [link = link_] {
            // Looked up whenever the name is asked for, through a shared link instead of this
            // object, so it stays usable after the target is destroyed.
            return gl::Name{link->color, link->generation}.Valid() ? link->color : Texture::White()->GlName();
        });
    return colorTexture_;
}

bool RenderTexture::Bind() const {
    if (!gl::HasContext()) return false;
    // Storage that is no longer valid falls through and is built anew.
    if (gpu_ && gpu_->framebuffer.Valid()) {
        glBindFramebuffer(GL_FRAMEBUFFER, gpu_->framebuffer.id);
        return true;
    }
    gpu_ = std::make_unique<Gpu>();
    const unsigned generation = gl::Generation();
    gpu_->framebuffer.generation = gpu_->color.generation = gpu_->depth.generation = generation;
    glGenTextures(1, &gpu_->color.id);
    glBindTexture(GL_TEXTURE_2D, gpu_->color.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &gpu_->depth.id);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu_->depth.id);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glGenFramebuffers(1, &gpu_->framebuffer.id);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu_->framebuffer.id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu_->color.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu_->depth.id);
    // On failure the window's framebuffer is bound again and gpu_ is emptied, so the next Bind
    // tries from the start.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("A render texture's framebuffer is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gpu_.reset();
        return false;
    }
    *link_ = Link{gpu_->color.id, generation};
    return true;
}

unsigned RenderTexture::ColorGlName() const {
    return gpu_ && gpu_->color.Valid() ? gpu_->color.id : 0;
}

bool RenderTexture::ReadPixels(std::vector<unsigned char>& rgba) const {
    if (!Bind()) return false;
    rgba.assign(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL returns the bottom row first, while callers and WritePng get the top row first.
    FlipRowsInPlace(rgba, size_);
    return true;
}

bool RenderTexture::Screenshot(const std::string& path, std::string& error) const {
    std::vector<unsigned char> rgba;
    if (!ReadPixels(rgba)) {
        error = "No GL context to read a render texture from";
        return false;
    }
    return WritePng(path, rgba, size_, error);
}

}  // namespace platform
