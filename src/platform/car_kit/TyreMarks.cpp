/*
 * Keeps tyre marks as quads in a ring of slots and turns that ring into one mesh. Extend stretches
 * a trail's open segment in place, closes it when it is long or bent enough, and sets a dirty
 * flag; OnLateFrame then rebuilds the mesh once, however many trails moved in the frame. A trail
 * refers to its segment by slot and serial, and Take gives each reused slot a new serial, so a
 * trail can tell that its segment was overwritten. The ring must have its size before a slot is
 * handed out, which OnCreate and Take both see to through SetSettings.
 */
#include "platform/car_kit/TyreMarks.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// A point closer than this to the open segment's start leaves it as it is:
// no direction can be read from it.
constexpr float MIN_STEP = 0.05f;  ///< m

// The edges may run downwards: Smooth(1, 0.8, 0.9) gives t = -0.1 / -0.2 = 0.5 and so 0.5. They
// must differ, since their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Repeatable noise from 0 to 1 in 256 steps: the same x and seed give the same value. The
// arithmetic is unsigned because it relies on wrapping round.
float Streak(int x, int seed) {
    unsigned h = static_cast<unsigned>(x) * 2'654'435'761u + static_cast<unsigned>(seed) * 40'503u;
    h = (h ^ (h >> 15)) * 2'246'822'519u;
    return static_cast<float>((h ^ (h >> 13)) & 0xffu) / 255.f;
}

/// The groove across (u) and along (v) a tyre's run: soft shoulders, a
/// darker pressed middle, fine streaks along the run and faint lug prints.
std::shared_ptr<Texture> GrooveTexture() {
    // Built once and shared by every default material.
    static const std::shared_ptr<Texture> texture = Texture::Deferred(
        IVec2(32, 64),
        [] {
            // Must match the size handed to Deferred above.
            constexpr int WIDTH = 32, LENGTH = 64;
            std::vector<unsigned char> rgba(WIDTH * LENGTH * 4);
            for (int y = 0; y < LENGTH; ++y)
                for (int x = 0; x < WIDTH; ++x) {
                    const float u = (static_cast<float>(x) + 0.5f) / WIDTH;
                    const float v = (static_cast<float>(y) + 0.5f) / LENGTH;
                    const float shoulders = Smooth(0.f, 0.2f, u) * Smooth(1.f, 0.8f, u);
                    // Eight whole waves fit in the length, so the pattern meets itself where the
                    // texture repeats.
                    const float lug = 0.5f + 0.5f * std::cos(v * 2.f * 3.14159265f * 8.f);
                    const float streak = 0.75f + 0.25f * Streak(x, 3);
                    // The edge term is 0 in the middle and 1 at the sides, so the first factor
                    // runs from 0.7 to 1. The streak depends on x alone, which draws it out into
                    // lines along the run.
                    const float shade = (0.7f + 0.3f * std::abs(u - 0.5f) * 2.f) * streak * (0.9f + 0.1f * lug);
                    unsigned char* pixel = &rgba[static_cast<std::size_t>((y * WIDTH + x) * 4)];
                    pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(std::clamp(shade, 0.f, 1.f) * 255.f);
                    pixel[3] = static_cast<unsigned char>(std::clamp(shoulders * (0.8f + 0.2f * lug), 0.f, 1.f) * 255.f);
                }
            return rgba;
        },
        Texture::Filter::Linear, Texture::Wrap::Repeat);
    return texture;
}

}  // namespace

std::shared_ptr<Material> TyreMarksRenderer::DefaultMaterial() {
    auto material = Material::Create("Transparent");
    material->SetName("Tyre marks");
    // Pressed, damp clay: darker than the track around it and with a little sheen.
    material->SetMainColor(Color(0.16f, 0.105f, 0.075f, 0.85f));
    material->SetFloat("Glossiness", 0.35f);
    material->SetMainTexture(GrooveTexture());
    // Under everything else that blends (dust, glass), since it lies on the ground.
    material->SetRenderQueue(QUEUE_TRANSPARENT_FROM);
    return material;
}

void TyreMarksRenderer::OnCreate() {
    Drawer();
    // A ring that already has slots is left alone, because SetSettings would wipe the marks in it.
    if (segments_.empty()) SetSettings(settings_);
}

// Creates whatever is missing and reassigns only what differs, so it can be called before every
// rebuild. A MeshRenderer already on the object is reused with its shadow setting untouched.
MeshRenderer& TyreMarksRenderer::Drawer() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->SetName("Tyre marks");
    }
    MeshRenderer* renderer = Owner().GetComponent<MeshRenderer>();
    if (!renderer) {
        renderer = &Owner().AddComponent<MeshRenderer>();
        renderer->SetCastsShadows(false);
    }
    if (renderer->GetMesh() != mesh_) renderer->SetMesh(mesh_);
    // DefaultMaterial makes a new material at each call, so the result is kept here.
    if (!shown_) shown_ = material_ ? material_ : DefaultMaterial();
    if (renderer->SharedMaterial() != shown_) renderer->SetSharedMaterial(shown_);
    return *renderer;
}

void TyreMarksRenderer::SetSettings(const TyreMarkSettings& settings) {
    settings_ = settings;
    // At least one slot, since Take and Rebuild divide by the capacity.
    settings_.capacity = std::max(settings_.capacity, 1);
    segments_.assign(static_cast<std::size_t>(settings_.capacity), Segment{});
    Clear();
}

void TyreMarksRenderer::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    shown_ = material_ ? material_ : DefaultMaterial();
    Drawer();
}

void TyreMarksRenderer::Clear() {
    next_ = 0;
    count_ = 0;
    // Every trail's open segment is lost with its slot.
    ++serial_;
    // Take numbers segments from one upwards, so zero matches no trail that holds a slot.
    for (Segment& segment : segments_) segment.serial = 0;
    dirty_ = true;
}

int TyreMarksRenderer::Take() {
    if (segments_.empty()) SetSettings(settings_);
    const int slot = next_;
    // With a capacity of 3 the slots go 0, 1, 2, 0: the fourth call overwrites the oldest segment
    // while the count stays at 3.
    next_ = (next_ + 1) % settings_.capacity;
    count_ = std::min(count_ + 1, settings_.capacity);
    segments_[static_cast<std::size_t>(slot)].serial = ++serial_;
    return slot;
}

void TyreMarksRenderer::Extend(TyreMarkTrail& trail, const Vec3& point, const Vec3& normal, float width, float strength) {
    const Vec3 up = math::Normalize(normal);
    if (trail.open && math::Distance(point, trail.last) > settings_.maxJump) End(trail);
    if (!trail.open) {
        // The reset drops the slot, the joined edge and the texture run; segments already laid
        // stay in the ring. The first point only marks the start, as a quad needs two.
        trail = TyreMarkTrail{};
        trail.open = true;
        trail.start = trail.last = point;
        trail.startStrength = strength;
        return;
    }
    // Updated even when the point is too close to lay anything, so the jump test compares
    // consecutive points and not the segment's start.
    trail.last = point;
    const Vec3 run = math::ProjectOnPlane(point - trail.start, up);
    const float length = math::Magnitude(run);
    if (length < MIN_STEP || math::Magnitude(up) == 0.f) return;
    const Vec3 direction = run / length;
    const Vec3 across = math::Normalize(math::Cross(up, direction)) * (0.5f * std::max(width, 0.f));
    const Vec3 lift = up * settings_.lift;
    // Only a trail's first segment gets a start edge square to its run; later ones keep the edge
    // they inherited, which leaves no gap in a bend.
    if (!trail.joined) {
        trail.startLeft = trail.start - across + lift;
        trail.startRight = trail.start + across + lift;
    }
    // True after a segment was closed, or when the ring came round and gave the slot away. The
    // whole open segment is then written into a new slot.
    if (trail.slot < 0 || segments_[static_cast<std::size_t>(trail.slot)].serial != trail.serial) {
        trail.slot = Take();
        trail.serial = segments_[static_cast<std::size_t>(trail.slot)].serial;
    }
    Segment& segment = segments_[static_cast<std::size_t>(trail.slot)];
    segment.corners[0] = trail.startLeft;
    segment.corners[1] = trail.startRight;
    segment.corners[2] = point + across + lift;
    segment.corners[3] = point - across + lift;
    segment.normal = up;
    segment.startStrength = trail.startStrength;
    segment.endStrength = strength;
    // The texture continues across segments: with 2.4 m behind it, a 0.6 m segment at 1.2 m per
    // repeat runs from 2.0 to 2.5.
    segment.startRun = trail.along / settings_.textureRun;
    segment.endRun = (trail.along + length) / settings_.textureRun;
    dirty_ = true;

    // The bend is measured against the segment closed before, so a trail's first segment closes by
    // length alone.
    const bool bent = trail.direction != Vec3(0.f) && math::Angle(trail.direction, direction) > settings_.maxBend;
    // With the default settings 0.4 m stays open whatever the bend, 1 m closes only if turned by
    // more than 6 degrees, and 3 m closes regardless.
    if (length < settings_.minSegmentLength || (length < settings_.maxSegmentLength && !bent)) return;
    // The segment is done: the next one starts at its end edge, so the trail stays whole.
    trail.joined = true;
    trail.startLeft = segment.corners[3];
    trail.startRight = segment.corners[2];
    trail.start = point;
    trail.direction = direction;
    trail.startStrength = strength;
    trail.along += length;
    trail.slot = -1;
}

void TyreMarksRenderer::OnLateFrame() {
    if (dirty_) Rebuild();
}

void TyreMarksRenderer::Rebuild() {
    dirty_ = false;
    Drawer();
    const int capacity = settings_.capacity;
    // Until the ring is full, the slots in use are those before next_.
    const int used = count_ < capacity ? next_ : capacity;
    std::vector<Vec3> positions, normals;
    std::vector<Color> colours;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    positions.reserve(static_cast<std::size_t>(used) * 4);
    normals.reserve(positions.capacity());
    colours.reserve(positions.capacity());
    uvs.reserve(positions.capacity());
    indices.reserve(static_cast<std::size_t>(used) * 6);
    // Adding the capacity keeps the remainder from going negative: with 10 slots, all full and
    // next_ at 3, the oldest is slot 3.
    const int oldest = (next_ - count_ + capacity) % capacity;
    const float fadeLength = std::max(1.f, settings_.fadeShare * static_cast<float>(capacity));
    for (int slot = 0; slot < used; ++slot) {
        const Segment& segment = segments_[static_cast<std::size_t>(slot)];
        // Segments next in line to be overwritten fade out, the oldest first.
        const int rank = (slot - oldest + capacity) % capacity + (capacity - count_);
        // With 3000 slots and a share of 0.25 the fade spans 750 segments: in a full ring the
        // oldest gets 1/750 and the 750th full strength. A ring holding only 100 starts at rank
        // 2900, so nothing fades early.
        const float fade = std::clamp(static_cast<float>(rank + 1) / fadeLength, 0.f, 1.f);
        const auto first = static_cast<std::uint32_t>(positions.size());
        const float strengths[4] = {segment.startStrength, segment.startStrength, segment.endStrength, segment.endStrength};
        const Vec2 corners[4] = {{0.f, segment.startRun}, {1.f, segment.startRun}, {1.f, segment.endRun}, {0.f, segment.endRun}};
        for (int corner = 0; corner < 4; ++corner) {
            positions.push_back(segment.corners[corner]);
            normals.push_back(segment.normal);
            colours.emplace_back(1.f, 1.f, 1.f, std::clamp(strengths[corner], 0.f, 1.f) * fade);
            uvs.push_back(corners[corner]);
        }
        // Start left, end left, end right, start right: clockwise seen from above the ground.
        indices.insert(indices.end(), {first, first + 3, first + 2, first, first + 2, first + 1});
    }
    // The same mesh object is refilled, so the renderer keeps its pointer to it.
    mesh_->Clear();
    mesh_->SetPositions(std::move(positions));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetColors(std::move(colours));
    mesh_->SetUv0(std::move(uvs));
    mesh_->SetTriangles(std::move(indices));
}

}  // namespace platform
