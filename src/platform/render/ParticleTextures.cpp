/*
 * Paints the particle pictures from formulas. Each picture is a function that takes a point of the
 * unit square, returns its alpha and sets a grey shade; Draw hands Texture::Deferred a callback
 * that runs it for each pixel and packs RGBA bytes. The noise depends only on cell and seed, so
 * nothing random changes a picture between runs. The public functions each keep their texture in a
 * static, so it is created once and shared.
 */
#include "platform/render/ParticleTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace platform::particle_textures {

namespace {

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic, because the products are meant to wrap round and signed overflow is
    // undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374'761'393u + static_cast<std::uint32_t>(y) * 668'265'263u +
                      static_cast<std::uint32_t>(seed) * 2'246'822'519u;
    h = (h ^ (h >> 13)) * 1'274'126'177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65'535.f;
}

/// Smooth noise 0..1 on a lattice of `cells` across the unit square, wrapping.
float Noise(Vec2 at, int cells, int seed) {
    const Vec2 p = at * static_cast<float>(cells);
    const IVec2 cell{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    const Vec2 f = p - Vec2(cell);
    // Eases the blend so that its slope is zero at the lattice lines and no creases show; 0.25
    // becomes about 0.156.
    const Vec2 s = f * f * (3.f - 2.f * f);
    // With 4 cells, corner 4 wraps to 0, so opposite edges match. Adding cells first keeps -1 from
    // giving a negative remainder.
    const auto corner = [&](int dx, int dy) { return Hash((cell.x + dx + cells) % cells, (cell.y + dy + cells) % cells, seed); };
    return math::Lerp(math::Lerp(corner(0, 0), corner(1, 0), s.x), math::Lerp(corner(0, 1), corner(1, 1), s.x), s.y);
}

unsigned char Byte(float value) {
    return static_cast<unsigned char>(std::clamp(value, 0.f, 1.f) * 255.f + 0.5f);
}

std::shared_ptr<Texture> Draw(int size, float (*alpha)(Vec2, float&)) {
    // Captured by value, so the callback does not depend on Draw's locals.
    return Texture::Deferred(IVec2(size), [size, alpha] {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(size * size * 4));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Rows run bottom first, so y grows upwards.
                const Vec2 at = (Vec2(x, y) + 0.5f) / static_cast<float>(size);
                float shade = 1.f;
                const float a = alpha(at, shade);
                unsigned char* pixel = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
                pixel[0] = pixel[1] = pixel[2] = Byte(shade);
                pixel[3] = Byte(a);
            }
        return rgba;
    });
}

float PuffAt(Vec2 at, float& shade) {
    const Vec2 offset = at * 2.f - 1.f;
    const float lumps = 0.65f * Noise(at, 4, 11) + 0.35f * Noise(at, 8, 12);
    // Between 0.75 and 1, so the puff fades out within the circle that touches the picture's
    // edges.
    const float reach = 0.75f + 0.25f * lumps;
    const float edge = std::clamp(1.f - glm::length(offset) / reach, 0.f, 1.f);
    shade = 0.78f + 0.22f * (offset.y * 0.5f + 0.5f) + 0.08f * (lumps - 0.5f);
    return edge * edge * (3.f - 2.f * edge) * (0.7f + 0.3f * lumps);
}

float ClodAt(Vec2 at, float& shade) {
    const Vec2 offset = at * 2.f - 1.f;
    const float angle = std::atan2(offset.y, offset.x) / (2.f * math::PI) + 0.5f;
    // The angle runs from 0 to 1 round the clod, and the wrapping noise gives both ends the same
    // reach, so the outline closes without a step.
    const float reach = 0.62f + 0.3f * Noise(Vec2(angle, 0.5f), 7, 21);
    const float distance = glm::length(offset);
    // Lit from the upper left: a highlight there, the far edge in shadow.
    const float facing = glm::dot(offset, glm::normalize(Vec2(-0.6f, 0.8f)));
    shade = std::clamp(0.62f + 0.3f * facing + 0.18f * (Noise(at, 8, 22) - 0.5f), 0.25f, 1.f);
    // About a pixel and a half of soft edge, so that a small clod is not a jagged square.
    return std::clamp((reach - distance) * 12.f, 0.f, 1.f);
}

float GlowAt(Vec2 at, float& shade) {
    // Held at 1 because the halo's square would grow again in the corners.
    const float distance = std::min(glm::length(at * 2.f - 1.f), 1.f);
    const float halo = (1.f - distance) * (1.f - distance);
    const float core = std::exp(-distance * distance * 40.f);
    shade = 1.f;
    // The sum is 1.55 at the centre, so the clamp leaves a small, fully opaque core.
    return std::clamp(0.55f * halo + core, 0.f, 1.f);
}

}  // namespace

std::shared_ptr<Texture> Glow() {
    static const std::shared_ptr<Texture> texture = Draw(64, &GlowAt);
    return texture;
}

std::shared_ptr<Texture> Puff() {
    static const std::shared_ptr<Texture> texture = Draw(64, &PuffAt);
    return texture;
}

std::shared_ptr<Texture> Clod() {
    static const std::shared_ptr<Texture> texture = Draw(32, &ClodAt);
    return texture;
}

}  // namespace platform::particle_textures
