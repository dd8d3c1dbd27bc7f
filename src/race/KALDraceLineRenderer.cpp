/*
 * Draws the racing line as a ribbon whose colour tells the driver where to slow down. On the first
 * frame Build creates the piece objects, lays strip sections in the ring `skidmarks` and turns
 * them into piece meshes, which BuildRibbon merges into one. After that, OnFrame reads the clock
 * and the car once and ticks the pieces around the car. A repainted piece reports its colour
 * through PieceRecoloured, and the changed ribbon colours are uploaded together at the end of the
 * frame. If Build fails, the lists are cleared and OnFrame has nothing to tick.
 */
#include "race/KALDraceLineRenderer.h"

#include <algorithm>

#include "ai/KALDCarControllerAI.h"
#include "core/log/VOQDebug.h"
#include "platform/base/Format.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace math = platform::math;
using platform::Color;
using platform::Vec3;

namespace {

// Starting colour of both the piece materials and the ribbon's vertices, shown until a piece is
// first painted.
constexpr Color CYAN{0.f, 1.f, 1.f, 1.f};

// The pieces' vertices are black, so their colour is their glow. It goes by the names
// their shader family reads and by the platform's own, so that any shader shows it.
void SetPieceColor(platform::Material& material, const Color& color) {
    material.SetColor("_Color", color);
    material.SetColor("_Emission", color);
    material.SetColor("Color", color);
    material.SetColor("EmissionColor", color);
}

}  // namespace

// Returns the section's running number, not its slot; the next call takes it as `lastIndex`, and
// -1 starts a new strip. With 3 slots, number 4 goes into slot 1 and overwrites number 1. The ring
// must already hold as many sections as there are slots, which Build sees to.
std::int32_t KALDraceLineRenderer::AddRaceLine(const Vec3& pos, const Vec3& normal, std::int32_t lastIndex) {
    const int slots = std::max(1, maxMarks);
    MarkSection& section = skidmarks[static_cast<std::size_t>(numMarks % slots)];
    section.pos = pos + normal * groundOffset;
    section.normal = normal;
    section.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& previous = skidmarks[static_cast<std::size_t>(lastIndex % slots)];
        // With z forward and y up, forward cross normal points to -x, so posl lies on the driver's
        // left and posr on the right. A markWidth of 2 puts each edge 1 from the centre.
        const Vec3 x = math::Normalize(math::Cross(section.pos - previous.pos, normal));
        section.posl = section.pos + x * markWidth * 0.5f;
        section.posr = section.pos - x * markWidth * 0.5f;
        section.tangent = platform::Vec4(x, 1.f);
        // A strip's first section takes its edges from the second, so the first quad has no length.
        if (previous.lastIndex == -1) {
            previous.tangent = section.tangent;
            previous.posl = section.posl;
            previous.posr = section.posr;
        }
    }
    updated = true;
    return numMarks++;
}

void KALDraceLineRenderer::drawMesh(int w) {
    if (!updated) return;
    // The flag drops even if there is no piece w. The section itself stays in the ring, where a
    // later draw can still pick it up until it is overwritten.
    updated = false;
    if (w < 0 || static_cast<std::size_t>(w) >= raceLine.size() || !raceLine[static_cast<std::size_t>(w)]) return;
    auto* renderer = raceLine[static_cast<std::size_t>(w)]->GetComponent<platform::MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) return;
    platform::Mesh& mesh = *renderer->GetMesh();
    mesh.Clear();
    std::vector<Vec3> vertices, normals;
    std::vector<platform::Vec4> tangents;
    std::vector<Color> colors;
    std::vector<platform::Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    const int slots = std::max(1, maxMarks);
    const int filled = std::min(numMarks, slots);
    for (int i = 0; i < filled; ++i) {
        const MarkSection& current = skidmarks[static_cast<std::size_t>(i)];
        // A predecessor numbered numMarks - slots or lower is overwritten or next to be, so its
        // follower gives no quad. With 3 slots and sections 0 to 4 laid, the bound is 2: section 4
        // follows 3 and is drawn, section 3 follows 2 and is not.
        if (current.lastIndex == -1 || current.lastIndex <= numMarks - slots) continue;
        const MarkSection& last = skidmarks[static_cast<std::size_t>(current.lastIndex % slots)];
        const auto v = static_cast<std::uint32_t>(vertices.size());
        // The order is last left, last right, current left, current right. The two triangles,
        // 0-2-1 and 2-3-1 for the first quad, depend on it, and PieceRecoloured counts on four
        // vertices per quad.
        vertices.insert(vertices.end(), {last.posl, last.posr, current.posl, current.posr});
        normals.insert(normals.end(), {last.normal, last.normal, current.normal, current.normal});
        tangents.insert(tangents.end(), {last.tangent, last.tangent, current.tangent, current.tangent});
        colors.insert(colors.end(), 4, Color{0.f, 0.f, 0.f, 1.f});
        uvs.insert(uvs.end(), {{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}});
        triangles.insert(triangles.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
    }
    mesh.SetPositions(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetColors(std::move(colors));
    mesh.SetUv0(std::move(uvs));
}

void KALDraceLineRenderer::OnFirstFrame() {
    if (!Build()) {
        raceLine.clear();
        updates_.clear();
        return;
    }
    BuildRibbon();
}

void KALDraceLineRenderer::BuildRibbon() {
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> triangles;
    // -1 marks a piece without vertices, such as piece 0, into which Build never draws.
    ribbonStart_.assign(raceLine.size(), -1);
    for (std::size_t i = 0; i < raceLine.size(); ++i) {
        auto* renderer = raceLine[i] ? raceLine[i]->GetComponent<platform::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        // From here on the piece's mesh is only a source for the merge; with its renderer left on,
        // the same strip would be drawn twice.
        renderer->SetEnabled(false);
        const platform::Mesh& mesh = *renderer->GetMesh();
        if (mesh.Positions().empty()) continue;
        const auto base = static_cast<std::uint32_t>(positions.size());
        ribbonStart_[i] = static_cast<int>(base);
        positions.insert(positions.end(), mesh.Positions().begin(), mesh.Positions().end());
        normals.insert(normals.end(), mesh.Normals().begin(), mesh.Normals().end());
        // Indices are local to the piece's mesh and shift by the vertices merged so far: for a
        // piece that starts at 4, the triangle 0, 2, 1 becomes 4, 6, 5.
        for (std::uint32_t index : mesh.Triangles()) triangles.push_back(base + index);
    }
    // This array stays the master copy of the ribbon's colours: PieceRecoloured edits it, and
    // OnFrame uploads it whole.
    ribbonColors_.assign(positions.size(), CYAN);
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->SetName("RaceLineRibbon");
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(ribbonColors_);
    mesh->SetTriangles(std::move(triangles));
    platform::SceneObject& object = GetWorld().CreateObject("RaceLineRibbon", Owner());
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    auto material = platform::Material::Create("Unlit");
    material->SetName("RaceLineRibbon");
    renderer.SetSharedMaterial(material);
    renderer.SetCastsShadows(false);
    renderer.SetReceivesShadows(false);
    ribbon_ = &renderer;
}

// Recolours the four vertices from the piece's start, which is its first quad. A call before the
// ribbon exists, or for a piece without vertices, is ignored. The dirty flag rises only if a
// colour really differs, which saves the upload otherwise.
void KALDraceLineRenderer::PieceRecoloured(int number, const Color& color) {
    if (number < 0 || static_cast<std::size_t>(number) >= ribbonStart_.size() || ribbonStart_[static_cast<std::size_t>(number)] < 0) return;
    const auto start = static_cast<std::size_t>(ribbonStart_[static_cast<std::size_t>(number)]);
    for (std::size_t k = start; k < start + 4 && k < ribbonColors_.size(); ++k) {
        if (ribbonColors_[k] != color) ribbonDirty_ = true;
        ribbonColors_[k] = color;
    }
}

void KALDraceLineRenderer::OnFrame() {
    KALDCarControllerAI* car = KALDStatistics::GetCurrentCar();
    if (!car || !KALDStatistics::GetCanRace() || updates_.empty()) return;
    // Painting a piece changes neither the clock nor the car, so every piece reads one frame.
    const KALDraceLineRendererUpdate::Frame frame = KALDraceLineRendererUpdate::ReadFrame(GetWorld());
    const int s = frame.s;
    // The window runs from the piece just behind the car to the furthest one that Tick can colour,
    // cut to the list at both ends: at s = 10 it starts at piece 9, at s = 0 at piece 0.
    const int last = std::min(static_cast<int>(updates_.size()) - 1, s + KALDraceLineRendererUpdate::LOOK_AHEAD - 1);
    for (int i = std::max(0, s - 1); i <= last; ++i) {
        if (KALDraceLineRendererUpdate* update = updates_[static_cast<std::size_t>(i)].Get()) update->Tick(frame);
    }
    if (!ribbonDirty_) return;
    ribbonDirty_ = false;
    if (platform::MeshRenderer* ribbon = ribbon_.Get()) ribbon->GetMesh()->SetColors(ribbonColors_);
}

bool KALDraceLineRenderer::Build() {
    KALDWPManager* manager = GetWorld().FindFirst<KALDWPManager>();
    if (!manager) {
        VOQ::Log::VOQDebug::LogError("The racing line finds no waypoint manager and stays hidden", this);
        return false;
    }
    // The ring must hold every section an access can reach.
    if (skidmarks.size() < static_cast<std::size_t>(std::max(1, maxMarks))) skidmarks.resize(static_cast<std::size_t>(maxMarks));
    for (MarkSection& section : skidmarks) section = MarkSection{};

    const auto* own = Owner().GetComponent<platform::MeshRenderer>();
    const std::shared_ptr<platform::Material> template_ = own ? own->SharedMaterial() : nullptr;
    std::shared_ptr<platform::Shader> shader = shade ? shade : platform::Shader::Find("Standard");
    raceLine.clear();
    updates_.clear();
    const double now = GetWorld().GetTime().time;
    // Pieces are counted by numSegments, while sections are laid per waypoint of the stored line;
    // drawMesh ignores a piece number outside the list.
    for (int i = 0; i < manager->numSegments; ++i) {
        platform::SceneObject& piece = GetWorld().CreateObject(platform::Format("RaceLine{0}", i), Owner());
        auto& renderer = piece.AddComponent<platform::MeshRenderer>();
        renderer.SetMesh(std::make_shared<platform::Mesh>());
        // Each piece needs a material of its own, because Paint recolours the renderer's shared
        // material and one common material would tint the pieces together.
        auto material = std::make_shared<platform::Material>(shader);
        material->SetName("RaceLine");
        SetPieceColor(*material, CYAN);
        material->SetColor("_Spec", Color{0.f, 0.f, 0.f, 1.f});
        if (template_) material->SetMainTexture(template_->MainTexture());
        renderer.SetSharedMaterial(material);
        renderer.SetCastsShadows(false);
        renderer.SetReceivesShadows(false);
        auto& update = piece.AddComponent<KALDraceLineRendererUpdate>();
        update.myNumber = i;
        update.myRenderer = &renderer;
        update.startTime = static_cast<float>(now);
        update.builder = this;
        updates_.emplace_back(&update);
        raceLine.emplace_back(&piece);
    }

    const KALDWPManager::Waypoints line = manager->waypointsSerialized;
    const KALDWPManager::Waypoints right = manager->waypointsRightSerialized;
    const KALDWPManager::Waypoints left = manager->waypointsLeftSerialized;
    const auto* facingRight = KALDWPManager::currentWaypointRight.Get();
    const auto* facingLeft = KALDWPManager::currentWaypointLeft.Get();
    const int limits = facingRight ? static_cast<int>(facingRight->size()) : 0;
    // Checked before any section is laid, since the loop below dereferences each waypoint. On
    // failure the pieces already created still have empty meshes and show nothing.
    for (const auto& waypoint : line) {
        if (!waypoint) {
            VOQ::Log::VOQDebug::LogError("The racing line misses a waypoint and stays hidden", this);
            return false;
        }
    }
    std::int32_t previous = -1;
    // With 5 waypoints and 5 limit entries, waypoints 0 to 3 draw into pieces 1 to 4, and waypoint
    // 4 wraps round to piece 1 and leaves b at 2.
    int b = 1;
    for (const auto& waypoint : line) {
        if (b >= limits) b = 1;
        const platform::Transform& at = waypoint->GetTransform();
        previous = AddRaceLine(at.Position(), at.Up(), previous);
        drawMesh(b);
        ++b;
    }

    // The loop closes on the third waypoint, rolled to the road's cross slope there.
    const auto faced = [](const std::vector<std::int32_t>* facing, int p, const KALDWPManager::Waypoints& limit) -> platform::SceneObject* {
        if (!facing || p >= static_cast<int>(facing->size())) return nullptr;
        const std::int32_t index = (*facing)[static_cast<std::size_t>(p)];
        return index >= 0 && static_cast<std::size_t>(index) < limit.size() ? limit[static_cast<std::size_t>(index)].Get() : nullptr;
    };
    if (manager->AutoClose && line.size() > 2) {
        // In the example above this is piece 2, so the closing strip replaces the quad without
        // length that the second waypoint drew there. If either limit waypoint is not found, the
        // loop stays open.
        const int p = b < limits ? b : 2;
        platform::SceneObject* rightLimit = faced(facingRight, p, right);
        platform::SceneObject* leftLimit = faced(facingLeft, p, left);
        if (rightLimit && leftLimit) {
            const Vec3 across = leftLimit->GetTransform().Position() - rightLimit->GetTransform().Position();
            // The x angle of the line from the right limit to the left one serves as the cross
            // slope. It becomes the roll below, while the waypoint keeps its own x and y angles.
            const float crossSlope = math::EulerAngles(math::LookRotation(across)).x;
            const platform::Transform& third = line[2]->GetTransform();
            const Vec3 own3 = third.EulerAngles();
            const platform::Quat rolled = math::Euler(own3.x, own3.y, crossSlope);
            previous = AddRaceLine(third.Position(), rolled * math::UP, previous);
            drawMesh(p);
        }
    }
    return true;
}

float KALDraceLineRendererUpdate::TimerStart() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

// Reads the world clock at the moment of the call, whereas Tick measures from the time stored in
// its frame.
float KALDraceLineRendererUpdate::getEllapsedTime(float startTime1) const {
    return static_cast<float>(GetWorld().GetTime().time) - startTime1;
}

Color KALDraceLineRendererUpdate::ColorFor(float maxSpeed, float carSpeed) {
    // The fade covers the last 2 units of speed below the limit. For a limit of 30, a speed of 28
    // or less gives white, 29 gives g = 0.5 and a light red, and 30 or more gives full red.
    const float g = std::clamp((maxSpeed - carSpeed) * 0.5f, 0.f, 1.f);
    return {1.f, g, g, 1.f};
}

KALDraceLineRendererUpdate::Frame KALDraceLineRendererUpdate::ReadFrame(const platform::World& world) {
    const platform::Time& time = world.GetTime();
    Frame frame;
    frame.now = static_cast<float>(time.time);
    frame.timeScale = time.timeScale;
    KALDCarControllerAI* car = KALDStatistics::GetCurrentCar();
    // The car is filled in only while racing is allowed, so Tick can take a non-null car as leave
    // to paint and as proof that `s` was read from it.
    if (car && KALDStatistics::GetCanRace()) {
        frame.car = car;
        frame.s = car->GetCurrentWaypointS();
    }
    return frame;
}

void KALDraceLineRendererUpdate::Tick(const Frame& frame) {
    const float now = frame.now;
    ellapsedT = now - startTime;
    KALDCarControllerAI* car = frame.car;
    const bool racing = car != nullptr;
    const int s = frame.s;
    // The timer restarts even if nothing gets painted. Pieces outside OnFrame's window are not
    // ticked, so one that enters it after a long wait is due at once.
    if (ellapsedT > nextActionTime) {
        startTime = now;
        // At a time scale of 0 the colours stand still. The piece at s itself is left alone too:
        // only those ahead of it are coloured by speed.
        if (frame.timeScale != 0.f && racing && s < myNumber && myNumber < s + LOOK_AHEAD) {
            myMaxSpeed = car->GetMaxSpeedEspec(myNumber);
            const KALDCarControllInput* hub = car->GetCarInputs();
            // Without car inputs the speed counts as 0, which gives white for any limit of 2 or
            // more.
            lineRendererColor = ColorFor(myMaxSpeed, hub ? hub->GetCarSpeed() : 0.f);
            Paint(lineRendererColor);
        }
    }
    // Kept outside the timer, so that the piece just behind the car turns white on this tick
    // instead of waiting for the interval.
    if (racing && myNumber == s - 1) {
        lineRendererColor = Color{1.f, 1.f, 1.f, 1.f};
        Paint(lineRendererColor);
    }
}

void KALDraceLineRendererUpdate::Paint(const Color& color) {
    if (hasPainted_ && painted_ == color) return;
    bool material = false, ribbon = false;
    if (platform::MeshRenderer* renderer = myRenderer.Get()) {
        if (auto shared = renderer->SharedMaterial()) {
            SetPieceColor(*shared, color);
            material = true;
        }
    }
    if (KALDraceLineRenderer* line = builder.Get()) {
        // PieceRecoloured may ignore a piece that has no ribbon vertices. It still counts as told,
        // so that such a piece does not repeat the same paint on later ticks.
        line->PieceRecoloured(myNumber, color);
        ribbon = true;
    }
    // Only a piece that took the colour everywhere may skip it next time.
    hasPainted_ = material && ribbon;
    painted_ = color;
}
