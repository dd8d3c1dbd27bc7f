#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleTextures.h"
#include "platform/render/RendererPrivate.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexLayout.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

/// One glow of the flare: where it sits on the line from the sun through the middle of
/// the screen (1 on the sun, 0 in the middle, negative beyond), its radius as a share of
/// the screen's height, and its tint (alpha: strength).
struct Ghost {
    float along;
    float radius;
    Color tint;
};

constexpr Ghost GHOSTS[] = {
    {1.f, 0.4f, {1.f, 0.85f, 0.6f, 0.6f}},  // the glare round the sun
    {0.6f, 0.045f, {1.f, 0.75f, 0.45f, 0.9f}}, {0.35f, 0.08f, {0.75f, 1.f, 0.6f, 0.6f}},  {-0.12f, 0.035f, {0.65f, 0.85f, 1.f, 1.f}},
    {-0.4f, 0.14f, {0.85f, 0.6f, 1.f, 0.45f}}, {-0.7f, 0.06f, {1.f, 0.65f, 0.45f, 0.8f}}, {-1.05f, 0.2f, {1.f, 0.8f, 0.55f, 0.3f}},
};
/// Share of the screen's height across the patch of sky that the sun must show through.
constexpr float PROBE_SIZE = 0.012f;
/// Share of the way from the flare's strength to the last answer it moves a frame.
constexpr float FADE_PER_FRAME = 0.25f;
constexpr int FLOATS_PER_VERTEX = 18;

/// Appends a square centred on `at` (clip space) in the mesh layout, with texture
/// coordinates over the whole picture.
void Square(std::vector<float>& vertices, std::vector<std::uint32_t>& indices, Vec2 at, Vec2 half, const Color& tint) {
    const auto first = static_cast<std::uint32_t>(vertices.size() / FLOATS_PER_VERTEX);
    const Vec2 corners[] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
    for (const Vec2& c : corners) {
        const Vec2 p = at + c * half;
        const float vertex[FLOATS_PER_VERTEX] = {
            p.x, p.y, 1.f, 0.f, 0.f, -1.f, 1.f, 0.f, 0.f, 1.f, tint.r, tint.g, tint.b, tint.a, c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f,
            0.f, 0.f};
        vertices.insert(vertices.end(), std::begin(vertex), std::end(vertex));
    }
    for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
}

}  // namespace

void Renderer::Impl::DrawSunFlare(const Camera& camera, const PassLights& lights) {
    // Last frame's answer, only once it is there, so the frame never waits on it.
    if (flare.asked && flare.query.Valid()) {
        GLuint ready = 0;
        glGetQueryObjectuiv(flare.query.id, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (ready) {
            GLuint passed = 0;
            glGetQueryObjectuiv(flare.query.id, GL_QUERY_RESULT, &passed);
            flare.visible = passed != 0;
            flare.asked = false;
        }
    }
    const float strength = std::clamp(settings.sunFlare, 0.f, 1.f);
    const Vec3 toSun = -math::Normalize(lights.sunDirection);
    const Vec4 clip = DrawnViewProjection(camera) * Vec4(toSun, 0.f);
    const bool ahead = clip.w > 1e-4f && glm::length(lights.sunColor) > 1e-3f && strength > 0.f;
    const Vec2 sun = ahead ? Vec2(clip.x, clip.y) / clip.w : Vec2(0.f);
    const bool onScreen = ahead && std::abs(sun.x) < 1.f && std::abs(sun.y) < 1.f;
    flare.seen += ((onScreen && flare.visible ? 1.f : 0.f) - flare.seen) * FADE_PER_FRAME;
    if (!onScreen) {
        flare.visible = false;
        if (flare.seen < 0.01f) return;
    }

    if (!flareShader) flareShader = builtin::MakeFlareShader();
    if (!flareShader->Use()) return;
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float aspect = static_cast<float>(std::max(viewport[2], 1)) / static_cast<float>(std::max(viewport[3], 1));
    const Vec2 square(1.f / aspect, 1.f);

    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    BindStreamedQuads();
    glBindBuffer(GL_ARRAY_BUFFER, particleVertices.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, particle_textures::Glow()->GlName());
    if (const int at = flareShader->Uniform("u_MainTex"); at >= 0) glUniform1i(at, 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    if (onScreen) {
        // Ask whether the sky still shows where the sun is: the probe lies on the far plane,
        // so any scenery drawn there hides it.
        if (!flare.query.Valid()) {
            glGenQueries(1, &flare.query.id);
            flare.query.generation = gl::Generation();
            flare.asked = false;
        }
        if (!flare.asked) {
            Square(vertices, indices, sun, square * PROBE_SIZE, Color(0.f, 0.f, 0.f, 0.f));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                         GL_STREAM_DRAW);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            glBeginQuery(GL_ANY_SAMPLES_PASSED_CONSERVATIVE, flare.query.id);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            glEndQuery(GL_ANY_SAMPLES_PASSED_CONSERVATIVE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            flare.asked = true;
            ++stats.drawCalls;
            stats.triangles += 2;
        }
    }

    if (flare.seen >= 0.01f) {
        vertices.clear();
        indices.clear();
        // Brightest with the sun near the middle, gone as it leaves the screen.
        const float edge = std::clamp(1.2f - std::max(std::abs(sun.x), std::abs(sun.y)), 0.f, 1.f);
        const float amount = strength * flare.seen * std::min(edge * 2.f, 1.f);
        const Vec3 sunTint = lights.sunColor / std::max({lights.sunColor.x, lights.sunColor.y, lights.sunColor.z, 1e-3f});
        for (const Ghost& ghost : GHOSTS) {
            const Color tint(ghost.tint.r * sunTint.x, ghost.tint.g * sunTint.y, ghost.tint.b * sunTint.z, ghost.tint.a * amount);
            Square(vertices, indices, sun * ghost.along, square * ghost.radius, tint);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(indices.size() / 3);
    }
    glBindVertexArray(0);
}

}  // namespace platform
