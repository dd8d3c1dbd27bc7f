#include "content/tracks/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/TrackCenterline.h"
#include "content/tracks/TrackDressing.h"
#include "content/tracks/TrackMeshes.h"
#include "content/tracks/TrackScenery.h"
#include "content/tracks/TrackSigns.h"
#include "content/tracks/TrackTable.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Format.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "race/KALDraceLineRenderer.h"
#include "race/TrackManager.h"
#include "vehicle/KALDCarCamera.h"

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Window, in centreline samples, of the two box filters that round off the racing line.
constexpr int LINE_SMOOTHING_WINDOW = 15;
// The drawn road and walls keep a sample at least this often, and wherever the heading
// or the bank has changed by this much.
constexpr float DRAWN_SPACING = 8.f;         // m
constexpr float DRAWN_TURN_DEGREES = 4.f;    // degrees
constexpr float DRAWN_BANK_DEGREES = 0.25f;  // degrees
// Metres of road and of grass that one repeat of the grain covers.
constexpr float ROAD_GRAIN = 3.f;
constexpr float GRASS_GRAIN = 6.f;
// Grid slots sit this far above the road, so that a car placed there settles onto it.
constexpr float SLOT_LIFT = 0.05f;

// A point of a line on the road: where it is along and across the track.
struct RoadPoint {
    float s = 0.f;
    float u = 0.f;
};

std::vector<Vec3> Positions(const TrackCenterline& line, const std::vector<RoadPoint>& points) {
    std::vector<Vec3> result;
    result.reserve(points.size());
    for (const RoadPoint& point : points) result.push_back(line.SurfacePoint(point.s, point.u));
    return result;
}

// Points spaced evenly along the closed polyline `dense`, about `spacing` apart, put back
// on the road.
std::vector<RoadPoint> Resample(const TrackCenterline& line, const std::vector<RoadPoint>& dense, float spacing) {
    const std::vector<Vec3> positions = Positions(line, dense);
    const std::size_t n = positions.size();
    std::vector<float> along(n + 1, 0.f);
    for (std::size_t i = 0; i < n; ++i) along[i + 1] = along[i] + math::Distance(positions[i], positions[(i + 1) % n]);
    const float length = along[n];
    const int count = std::max(8, static_cast<int>(std::lround(length / spacing)));
    std::vector<RoadPoint> result;
    std::size_t segment = 0;
    for (int k = 0; k < count; ++k) {
        const float target = length * static_cast<float>(k) / static_cast<float>(count);
        while (segment + 1 < n && along[segment + 1] <= target) ++segment;
        const float t = (target - along[segment]) / std::max(along[segment + 1] - along[segment], 1e-6f);
        const Vec3 point = math::Lerp(positions[segment], positions[(segment + 1) % n], t);
        const Vec2 located = line.Locate(point, dense[segment].s);
        result.push_back({located.x, located.y});
    }
    return result;
}

// The racing line: the row's line targets across the road, rounded off in plan.
std::vector<RoadPoint> RacingLinePoints(const TrackCenterline& line) {
    const auto& samples = line.Samples();
    const std::size_t n = samples.size();
    std::vector<Vec3> points;
    for (std::size_t i = 0; i < n; ++i) points.push_back(line.SampleSurfacePoint(i, line.LineOffsetAt(samples[i].distance)));
    const int half = LINE_SMOOTHING_WINDOW / 2;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Vec3> next(n);
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 sum(0.f);
            for (int k = -half; k <= half; ++k) sum += points[static_cast<std::size_t>(static_cast<int>(i) + k + static_cast<int>(n)) % n];
            next[i] = sum / static_cast<float>(2 * half + 1);
        }
        points = std::move(next);
    }
    std::vector<RoadPoint> dense;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 located = line.Locate(points[i], samples[i].distance);
        dense.push_back({located.x, located.y});
    }
    return dense;
}

// Where the racing line crosses the road at each sample of `line`, from its waypoints'
// places, for the groove the cars wear.
std::vector<float> GrooveAt(const TrackCenterline& line, const std::vector<RoadPoint>& points) {
    std::vector<RoadPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [](const RoadPoint& a, const RoadPoint& b) { return a.s < b.s; });
    std::vector<float> groove;
    for (const auto& sample : line.Samples()) {
        const auto after =
            std::lower_bound(sorted.begin(), sorted.end(), sample.distance, [](const RoadPoint& p, float s) { return p.s < s; });
        const RoadPoint& b = after == sorted.end() ? sorted.front() : *after;
        const RoadPoint& a = after == sorted.begin() ? sorted.back() : *(after - 1);
        float span = b.s - a.s, into = sample.distance - a.s;
        if (span <= 0.f) span += line.Length();
        if (into < 0.f) into += line.Length();
        groove.push_back(math::Lerp(a.u, b.u, std::clamp(into / std::max(span, 1e-3f), 0.f, 1.f)));
    }
    return groove;
}

// A line at a fixed offset across the road.
std::vector<RoadPoint> OffsetLine(const TrackCenterline& line, float u) {
    std::vector<RoadPoint> dense;
    for (const auto& sample : line.Samples()) dense.push_back({sample.distance, u});
    return dense;
}

// Waypoint objects for a closed line, the last one on the first.
std::vector<SceneObject*> MakeLine(platform::World& world, SceneObject& parent, const TrackCenterline& line,
                                   const std::vector<RoadPoint>& points, const char* prefix, bool tagCorners) {
    const std::vector<Vec3> positions = Positions(line, points);
    const std::size_t n = positions.size();
    std::vector<SceneObject*> made;
    for (std::size_t k = 0; k <= n; ++k) {
        const std::size_t i = k % n;
        const Vec3 forward = positions[(i + 1) % n] - positions[(i + n - 1) % n];
        SceneObject& waypoint = world.CreateObject(platform::Format("{0}{1}", prefix, k), parent);
        waypoint.GetTransform().SetPositionAndRotation(positions[i], math::LookRotation(forward, line.SurfaceNormal(points[i].s)));
        if (tagCorners) waypoint.SetTag(line.InCornerAt(points[i].s) ? KALDWPManager::LEFT_CURVE_TAG : KALDWPManager::STRAIGHT_TAG);
        made.push_back(&waypoint);
    }
    return made;
}

KALDWPManager::Waypoints Handles(const std::vector<SceneObject*>& objects) {
    return {objects.begin(), objects.end()};
}

// Slot k of a grid whose first row lies `first` m before the start line.
void MakeGrid(platform::World& world, SceneObject& container, const TrackCenterline& line, float first, float spacing) {
    for (int k = 0; k < TrackBuilder::GRID_SLOTS; ++k) {
        const float s = -(first + spacing * static_cast<float>(k / 2));
        // Pole on the inside, as on any oval.
        const float u = (k % 2 == 0 ? -1.f : 1.f) * TrackBuilder::GRID_SIDE_OFFSET;
        const Vec3 normal = line.SurfaceNormal(s);
        SceneObject& slot = world.CreateObject(platform::Format("Slot{0}", k), container);
        slot.GetTransform().SetPositionAndRotation(line.SurfacePoint(s, u) + normal * SLOT_LIFT,
                                                   math::LookRotation(line.Forward(s), normal));
    }
}

std::shared_ptr<platform::Material> PaintedMaterial(const char* name, float tile) {
    // The colours live in the vertices; the material lights them and, on the ground, adds grain.
    auto material = platform::Material::Create("Standard");
    material->SetName(name);
    material->SetFloat("Glossiness", 0.f);
    if (tile > 0.f) material->SetMainTexture(TrackSigns::Grain());
    return material;
}

// An element drawn from `drawn` (grained every `tile` m when above 0) and, with `physics`,
// solid from `solid`.
SceneObject& MakeElement(platform::World& world, SceneObject& parent, const char* name, const TrackMeshData& drawn,
                         const TrackMeshData& solid, const platform::PhysicsMaterialPtr& physics, bool castsShadows = true,
                         float tile = 0.f) {
    SceneObject& element = world.CreateObject(name, parent);
    auto& renderer = element.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(drawn.ToMesh(name, tile));
    renderer.SetSharedMaterial(PaintedMaterial(name, tile));
    renderer.SetStatic(true);
    renderer.SetCastsShadows(castsShadows);
    if (physics) {
        auto& collider = element.AddComponent<platform::MeshCollider>();
        collider.SetMesh(solid.ToCollisionMesh());
        collider.SetMaterial(physics);
    }
    return element;
}

}  // namespace

TrackBuilder::Built TrackBuilder::BuildTrackScene(platform::World& world, platform::Scene& scene, GameConstants::Tracks track) {
    SceneObject& root = world.CreateObject(VOQ::Util::Helpers::EnumHelpers::Name(track), &scene);
    std::string error;
    const std::optional<TrackRow> row = TrackTable::Find(track, error);
    if (!row) {
        VOQ::Log::VOQDebug::LogError(error);
        return {&root};
    }
    return Build(world, root, *row);
}

TrackBuilder::Built TrackBuilder::Build(platform::World& world, SceneObject& root, const TrackRow& row) {
    Built built;
    built.root = &root;
    const TrackCenterline line(row);

    SceneObject& racingLine = world.CreateObject(KALDWPManager::RACING_LINE_NAME, root);
    const std::vector<RoadPoint> racingPoints = Resample(line, RacingLinePoints(line), WAYPOINT_SPACING);
    const auto waypoints = MakeLine(world, racingLine, line, racingPoints, "WP", true);
    SceneObject& right = world.CreateObject(KALDWPManager::TRACK_LIMIT_RIGHT_NAME, root);
    const float limit = line.HalfWidth() - TrackCenterline::LIMIT_INSET;
    const auto rightLimit = MakeLine(world, right, line, Resample(line, OffsetLine(line, limit), WAYPOINT_SPACING), "R", false);
    SceneObject& left = world.CreateObject(KALDWPManager::TRACK_LIMIT_LEFT_NAME, root);
    const auto leftLimit = MakeLine(world, left, line, Resample(line, OffsetLine(line, -limit), WAYPOINT_SPACING), "L", false);

    built.gridPositions = &world.CreateObject("GridPositions", root);
    MakeGrid(world, *built.gridPositions, line, GRID_FIRST_ROW, GRID_ROW_SPACING);
    built.gridPositionsRollingStart = &world.CreateObject("GridPositionsRollingStart", root);
    MakeGrid(world, *built.gridPositionsRollingStart, line, ROLLING_FIRST_ROW, ROLLING_ROW_SPACING);

    SceneObject& track = world.CreateObject("Track", root);
    const auto clay = platform::PhysicsMaterial::Make("Track", TRACK_FRICTION);
    const auto wall = platform::PhysicsMaterial::Make("TrackWall", WALL_FRICTION);
    // Drawing needs far fewer samples than the solid surfaces, which keep every one.
    const TrackCenterline drawn = line.Thinned(DRAWN_SPACING, DRAWN_TURN_DEGREES, DRAWN_BANK_DEGREES);
    built.surface = &MakeElement(world, track, "Surface", TrackMeshes::Surface(drawn, row, GrooveAt(drawn, racingPoints)),
                                 TrackMeshes::Surface(line, row), clay, false, ROAD_GRAIN);
    MakeElement(world, track, "OuterWall", TrackMeshes::OuterWall(drawn, row), TrackMeshes::OuterWall(line, row), wall)
        .SetLayer(WALL_LAYER);
    MakeElement(world, track, "InnerWall", TrackMeshes::InnerWall(drawn, row), TrackMeshes::InnerWallSolid(line, row), wall)
        .SetLayer(WALL_LAYER);
    const TrackMeshData infield = TrackMeshes::Infield(line, row);
    MakeElement(world, track, "Infield", infield, infield, clay, false, GRASS_GRAIN);
    const TrackMeshData land = TrackMeshes::Ground(line, row);
    SceneObject& ground = MakeElement(world, track, "Ground", land, land, nullptr, false, GRASS_GRAIN);
    auto& groundCollider = ground.AddComponent<platform::BoxCollider>();
    const auto& groundBounds = ground.GetComponent<platform::MeshRenderer>()->GetMesh()->GetBounds();
    groundCollider.SetSize(Vec3(groundBounds.Size().x, 1.f, groundBounds.Size().z));
    groundCollider.SetCenter(Vec3(groundBounds.center.x, TrackMeshes::GROUND_HEIGHT - 0.5f, groundBounds.center.z));
    groundCollider.SetMaterial(clay);
    const TrackMeshData startLine = TrackMeshes::StartLine(line);
    MakeElement(world, track, "StartLine", startLine, startLine, nullptr, false);
    const TrackScenery::Built scenery = TrackScenery::Build(world, root, line, row);

    built.raceRoot = &root.AddComponent<KALDManager>();
    SceneObject& managerObject = world.CreateObject("WaypointManager", root);
    KALDWPManager& manager = managerObject.AddComponent<KALDWPManager>();
    manager.AutoClose = true;
    manager.pitsActive = false;
    manager.CalculateBanked = true;
    manager.waypointscreated = true;
    manager.waypointsSerialized = Handles(waypoints);
    manager.waypointsRightSerialized = Handles(rightLimit);
    manager.waypointsLeftSerialized = Handles(leftLimit);
    manager.racingLine = &racingLine;
    manager.waypointContainer = &racingLine;
    manager.trackLimitRight = &right;
    manager.trackLimitLeft = &left;
    manager.trackRightContainer = &right;
    manager.trackLeftContainer = &left;
    manager.manager = built.raceRoot;
    manager.ProcessAllData();
    built.raceRoot->waypointsManager = &manager;
    built.waypointManager = &manager;

    // The keeper must exist when the assistant is enabled, and the assistant must hear
    // every car the spawner's set-up announces.
    built.standings = &world.CreateObject("Standings", root).AddComponent<KALDStatistics>();
    SceneObject& eye = world.CreateObject("RaceCamera", root);
    eye.AddComponent<platform::Camera>();
    eye.AddComponent<platform::AudioListener>();  // car-audio: the race is heard from where it is seen
    built.camera = &eye.AddComponent<KALDCarCamera>();
    built.trackManager = &world.CreateObject("TrackManager", root).AddComponent<TrackManager>();
    built.trackManager->KALDManagerInstance = built.raceRoot;
    built.trackManager->KALDCarCameraInstance = built.camera;
    built.trackManager->KALDStatisticsInstance = built.standings;
    built.trackManager->FlagMaterial = scenery.flag;
    built.trackManager->GreenFlagTexture = TrackSigns::GreenFlag();
    built.trackManager->WhiteFlagTexture = TrackSigns::WhiteFlag();
    built.trackManager->ChequredFlagTexture = TrackSigns::ChequeredFlag();
    TrackDressing::Build(world, root, row, scenery);
    // A ring of three sections: each piece holds the one quad that ends at its waypoint.
    world.CreateObject("RaceLine", root).AddComponent<KALDraceLineRenderer>().maxMarks = KALDraceLineRenderer::RING_SLOTS;
    built.assistant = &root.AddComponent<KALDManagerVOQAssistant>();
    built.spawner = &managerObject.AddComponent<KALDPlaceCars>();
    built.spawner->gridPositionsCars = built.gridPositions;
    built.spawner->gridPositionsCarsRollingStart = built.gridPositionsRollingStart;
    return built;
}
