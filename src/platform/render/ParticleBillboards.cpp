/*
 * Turns live particles into camera-facing octagons for blending: drops those too near the camera,
 * sorts the rest by distance and appends eight vertices and six triangles for each. What both
 * arrays already hold is kept, so the new indices count on from the vertices there.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/render/VertexLayout.h"

namespace platform {

void ParticleSystem::AppendBillboards(const Vec3& cameraPosition, const Vec3& right, const Vec3& up, std::vector<float>& vertices,
                                      std::vector<std::uint32_t>& indices) const {
    std::vector<std::pair<float, const Particle*>> order;
    order.reserve(particles_.size());
    const float gone = settings_.nearFade * 0.5f;
    for (const Particle& p : particles_) {
        // Squared distance is enough to drop and sort by; the root is taken only for the fade.
        const float distance = math::SqrMagnitude(WorldPosition(p) - cameraPosition);
        if (distance > gone * gone) order.emplace_back(distance, &p);
    }
    // Farthest first, so that blending layers them correctly.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // An octagon round the circle that a particle's picture fills: nothing outside
    // it shows, and it covers a sixth fewer pixels than the square would.
    constexpr float cut = 0.41421356f;  // tan 22.5 degrees
    const Vec2 corners[8] = {{-cut, -1.f}, {-1.f, -cut}, {-1.f, cut}, {-cut, 1.f}, {cut, 1.f}, {1.f, cut}, {1.f, -cut}, {cut, -1.f}};
    for (const auto& [distance, p] : order) {
        const auto first = static_cast<std::uint32_t>(vertices.size() / vertex::FLOATS);
        const Vec3 centre = WorldPosition(*p);
        const float half = p->size * 0.5f;
        // With nearFade 2, gone is 1: a particle 1.5 m away gets half its alpha, and from 2 m on
        // all of it. The test on gone avoids dividing by zero when the fade is off.
        const float alpha = gone > 0.f ? p->color.a * math::Clamp01((std::sqrt(distance) - gone) / gone) : p->color.a;
        for (const Vec2& corner : corners) {
            const Vec3 at = centre + (right * corner.x + up * corner.y) * half;
            const Vec2 uv = corner * 0.5f + 0.5f;
            vertices.insert(vertices.end(), {at.x, at.y, at.z, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f, p->color.r, p->color.g, p->color.b, alpha,
                                             uv.x, uv.y, 0.f, 0.f});
        }
        // A fan from the first corner: i runs from 1 to 6, which gives 18 indices.
        for (std::uint32_t i = 1; i + 1 < 8; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
    }
}

}  // namespace platform
