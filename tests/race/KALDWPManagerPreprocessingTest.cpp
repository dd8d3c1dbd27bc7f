#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDSpeedLimits.h"

namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec3;
using Waypoints = KALDWPManager::Waypoints;

class KALDWPManagerPreprocessingTest : public ::testing::Test {
protected:
    KALDWPManagerPreprocessingTest() { platform::Log::SetEcho(false); }
    ~KALDWPManagerPreprocessingTest() override {
        world.Quit();
        platform::Log::SetEcho(true);
    }

    /// A waypoint at `position` facing `forward`, tagged `tag`.
    KALDWPManager::Waypoint Point(Vec3 position, Vec3 forward = math::FORWARD, const std::string& tag = "STR") {
        SceneObject& object = world.CreateObject("WP" + std::to_string(made++));
        object.GetTransform().SetPositionAndRotation(position, math::LookRotation(forward));
        object.SetTag(tag);
        return &object;
    }

    /// `count` waypoints on a left-hand circle of `radius` round the origin, `step` m apart.
    Waypoints Circle(float radius, int count, float step, const std::string& tag = "LFT") {
        Waypoints list;
        for (int i = 0; i < count; ++i) {
            const float angle = step * static_cast<float>(i) / radius;
            list.push_back(Point({radius * std::cos(angle), 0.f, radius * std::sin(angle)}, {-std::sin(angle), 0.f, std::cos(angle)}, tag));
        }
        return list;
    }

    /// Arc and chord of every waypoint, as the authoring step computes them.
    static void Fit(const Waypoints& list, std::vector<float>& arc, std::vector<float>& chord) {
        const auto n = list.size();
        arc.assign(n, 0.f);
        KALDWPManager::segmentsIsCurve.assign(n, false);
        KALDWPManager::SegmentDistanceC.assign(n, 0.f);
        for (std::size_t i = 0; i < n; ++i) KALDWPManager::GetDistanceOfSegments(static_cast<int>(i), list, arc);
        chord = KALDWPManager::SegmentDistanceC;
    }

    /// An arc and chord pair whose fit gives `radius` over an arc of `arc` m.
    static std::pair<float, float> SpanOfRadius(float radius, float arc = 12.5f) {
        return {arc, 2.f * radius * std::sin(arc / (2.f * radius))};
    }

    int made = 0;
    platform::World world{[] { return 0.0; }};
};

TEST_F(KALDWPManagerPreprocessingTest, ArcFitRecoversTheRadiusOfCirclesAndStraights) {
    std::vector<float> arc, chord;
    for (float radius : {30.f, 48.f, 75.f, 240.f}) {
        // Untagged, so that the garbage spans at the wrap stay out of the curve smoothing.
        const Waypoints circle = Circle(radius, 120, 2.5f, "STR");
        Fit(circle, arc, chord);
        const auto radii = KALDWPManager::GetRadius(circle, static_cast<int>(circle.size()), arc, chord);
        // Away from the wrap, where the open arc jumps back to its start. Measuring the arc
        // along its chords makes the fit read a few per cent wide at 2.5 m spacing.
        for (int i = 0; i < 100; ++i) EXPECT_NEAR(radii[i], radius * 1.01f, radius * 0.015f) << "radius " << radius << " at " << i;
        EXPECT_FALSE(KALDWPManager::segmentsIsCurve[5]);
    }

    Waypoints straight;
    for (int i = 0; i < 12; ++i) straight.push_back(Point({0.f, 0.f, 2.5f * static_cast<float>(i)}, math::FORWARD, "LFT"));
    Fit(straight, arc, chord);
    EXPECT_FLOAT_EQ(arc[0], 12.5f);
    EXPECT_FLOAT_EQ(chord[0], 12.5f - 0.0001f);
    EXPECT_TRUE(KALDWPManager::segmentsIsCurve[0]);
    const auto radii = KALDWPManager::GetRadius(straight, 6, arc, chord);
    EXPECT_TRUE(std::isfinite(radii[3]));
    EXPECT_GT(radii[3], 500.f);
}

TEST_F(KALDWPManagerPreprocessingTest, SegmentsWrapAndHeightDoesNotCount) {
    // A square of 10 m sides with the corners raised: the arc from the last point wraps
    // round the first, and heights are ignored.
    Waypoints square{Point({0.f, 0.f, 0.f}), Point({10.f, 3.f, 0.f}), Point({10.f, 0.f, 10.f}), Point({0.f, 5.f, 10.f})};
    std::vector<float> arc, chord;
    Fit(square, arc, chord);
    EXPECT_FLOAT_EQ(arc[3], 50.f);
    EXPECT_FLOAT_EQ(chord[3], 10.f);  // five steps on from 3 is 0
}

TEST_F(KALDWPManagerPreprocessingTest, HalfAngleIsSmallForNearlyStraightAndLargeForHairpins) {
    Waypoints list;
    for (int i = 0; i < 3; ++i) list.push_back(Point(Vec3(0.f)));
    // Collinear: k just below 1 gives a huge radius; a hairpin (12.5 m round a 4 m radius) a small one.
    const std::vector<float> arc{12.5f, 12.5f, 12.5f};
    const std::vector<float> chord{12.5f - 0.0001f, 12.5f - 0.0001f, SpanOfRadius(4.f).second};
    const auto radii = KALDWPManager::GetRadius(list, 3, arc, chord);
    EXPECT_GT(radii[1], 500.f);
    EXPECT_NEAR(radii[2], 4.f, 0.05f);
}

TEST_F(KALDWPManagerPreprocessingTest, ARadiusThatIsNotANumberTakesItsNeighbours) {
    Waypoints list;
    for (int i = 0; i < 4; ++i) list.push_back(Point(Vec3(0.f)));
    const auto [arc, chord] = SpanOfRadius(50.f);
    // Zero spans give 0/0 at waypoints 0 and 2.
    const auto radii = KALDWPManager::GetRadius(list, 4, {0.f, arc, 0.f, arc}, {0.f, chord, 0.f, chord});
    EXPECT_NEAR(radii[1], 50.f, 0.1f);
    EXPECT_FLOAT_EQ(radii[0], radii[1]);  // entry 0 takes entry 1 at the end
    EXPECT_FLOAT_EQ(radii[2], radii[1]);
}

// Radii of a run of waypoints as the fit finds them, and after the curve smoothing.
struct SmoothingCase {
    const char* label;
    std::vector<std::string> tags;
    std::vector<float> fitted;
    std::vector<float> smoothed;
};

class KALDWPManagerSmoothingTest : public KALDWPManagerPreprocessingTest, public ::testing::WithParamInterface<SmoothingCase> {};

TEST_P(KALDWPManagerSmoothingTest, CurveEntriesMoveHalfwayToTheApex) {
    const SmoothingCase& c = GetParam();
    Waypoints list;
    std::vector<float> arc, chord;
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
        list.push_back(Point(Vec3(0.f), math::FORWARD, c.tags[i]));
        const auto span = SpanOfRadius(c.fitted[i]);
        arc.push_back(span.first);
        chord.push_back(span.second);
    }
    const auto radii = KALDWPManager::GetRadius(list, static_cast<int>(list.size()), arc, chord);
    ASSERT_EQ(radii.size(), c.smoothed.size());
    for (std::size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], c.smoothed[i], 0.05f) << c.label << " at " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, KALDWPManagerSmoothingTest,
                         ::testing::Values(SmoothingCase{"left run",
                                                         {"STR", "LFT", "LFT", "LFT", "LFT", "LFT", "STR"},
                                                         {200, 80, 60, 40, 50, 70, 200},
                                                         {80, 60, 50, 40, 50, 70, 200}},
                                           // The walk resumes one past the left run, so the right run is entered at its second waypoint.
                                           SmoothingCase{"back to back",
                                                         {"STR", "LFT", "LFT", "RGT", "RGT", "RGT", "STR"},
                                                         {200, 60, 40, 50, 70, 30, 200},
                                                         {60, 50, 40, 50, 50, 30, 200}},
                                           // A run that wraps past the end: its apex (entry 0, which took entry 1) lies beyond the wrap.
                                           SmoothingCase{"wrapping run",
                                                         {"LFT", "LFT", "STR", "STR", "STR", "LFT", "LFT"},
                                                         {40, 45, 200, 200, 200, 80, 60},
                                                         {45, 45, 200, 200, 200, 62.5f, 52.5f}}));

TEST_F(KALDWPManagerPreprocessingTest, NearestLimitSkipsTheLastEntryAndFacesTheSameWay) {
    const auto waypoint = Point({0.f, 0.f, 0.f});
    const platform::Transform& at = waypoint->GetTransform();
    // 0: far; 1: near but facing back; 2: near, same way; 3: nearest, but the last entry.
    const Waypoints limits{Point({8.f, 0.f, 30.f}), Point({8.f, 0.f, 0.5f}, -math::FORWARD), Point({8.f, 0.f, 1.f}),
                           Point({8.f, 0.f, 0.f})};
    EXPECT_EQ(KALDWPManager::GetNearWaytpointTrackLimit(at, limits, true), 2);
    EXPECT_EQ(KALDWPManager::GetNearWaytpointTrackLimit(at, limits, false), 1);
    const Waypoints backwards{Point({8.f, 0.f, 5.f}, -math::FORWARD), Point({8.f, 0.f, 0.f}, -math::FORWARD), Point({8.f, 0.f, 0.f})};
    EXPECT_EQ(KALDWPManager::GetNearWaytpointTrackLimit(at, backwards, true), 0);
}

TEST_F(KALDWPManagerPreprocessingTest, ProcessingFillsEveryArrayFromTheLines) {
    auto& manager = world.CreateObject("WaypointManager").AddComponent<KALDWPManager>();
    // A banked left-hand circle of radius 50 m: the road leans into the turn, its outside up.
    const float bank = 12.f;
    const Waypoints circle = Circle(50.f, 126, 2.5f);
    for (const auto& waypoint : circle) {
        platform::Transform& transform = waypoint->GetTransform();
        transform.SetRotation(transform.Rotation() * math::Euler(0.f, 0.f, bank));
    }
    circle[10]->AddComponent<KALDSpeedLimits>().hillRadius = 300.f;
    manager.waypointsSerialized = circle;
    manager.waypointsRightSerialized = Circle(58.f, 143, 2.5f);
    manager.waypointsLeftSerialized = Circle(42.f, 106, 2.5f);
    manager.CalculateBanked = true;
    manager.ProcessAllData();

    ASSERT_EQ(manager.numSegments, 126);
    EXPECT_FALSE(manager.dataNotProcessed);
    ASSERT_EQ(manager.SegmentDistanceFromStart1.size(), 126u);
    EXPECT_FLOAT_EQ(manager.SegmentDistanceFromStart1[0], 0.f);
    for (int i = 1; i < 126; ++i) {
        EXPECT_NEAR(manager.SegmentDistanceFromStart1[i] - manager.SegmentDistanceFromStart1[i - 1], 2.5f, 0.01f) << i;
    }
    EXPECT_NEAR(manager.radius1[40], 50.f, 1.5f);
    EXPECT_NEAR(manager.bankedAngle1[40], bank, 0.01f);
    EXPECT_FLOAT_EQ(manager.radiusHill1[10], 300.f);
    EXPECT_EQ(manager.radiusHill1[11], math::MAX_FLOAT);
    // The limit waypoint beside each point lies at about the same angle round the circle.
    for (int i : {0, 30, 90}) {
        const Vec3 point = circle[i]->GetTransform().Position();
        const Vec3 left = manager.waypointsLeftSerialized[manager.currentWaypointLeft1[i]]->GetTransform().Position();
        const Vec3 right = manager.waypointsRightSerialized[manager.currentWaypointRight1[i]]->GetTransform().Position();
        EXPECT_NEAR(math::Distance(point, left), 8.f, 1.5f) << i;
        EXPECT_NEAR(math::Distance(point, right), 8.f, 1.5f) << i;
    }
}

TEST_F(KALDWPManagerPreprocessingTest, DownhillRunsAddBothPlanesUpToTheNextStraight) {
    auto& manager = world.CreateObject("WaypointManager").AddComponent<KALDWPManager>();
    // Falling 1 m every 3 m ahead, over four segments, then level.
    for (int i = 0; i < 6; ++i)
        manager.waypointsSerialized.push_back(Point({0.f, -static_cast<float>(std::min(i, 4)), 3.f * static_cast<float>(i)}));
    manager.Publish();
    KALDWPManager::isHill = {"DOWN", "DOWN", "DOWN", "DOWN", "STR", "STR"};
    KALDWPManager::SegmentDistanceHill.assign(6, 0.f);
    KALDWPManager::SegmentDistanceHillC.assign(6, 0.f);
    KALDWPManager::GetDistanceOfSegmentsHill(0);
    KALDWPManager::GetDistanceOfSegmentsHill(5);
    // Each segment: sqrt(3^2 + 1^2) in z-y plus 1 in x-y.
    EXPECT_NEAR(KALDWPManager::SegmentDistanceHill[0], 4.f * (std::sqrt(10.f) + 1.f), 1e-4f);
    EXPECT_NEAR(KALDWPManager::SegmentDistanceHillC[0], std::sqrt(144.f + 16.f) + 4.f, 1e-4f);
    EXPECT_FLOAT_EQ(KALDWPManager::SegmentDistanceHill[5], 0.f);
    EXPECT_FLOAT_EQ(KALDWPManager::SegmentDistanceHillC[5], -0.0001f);
}

TEST_F(KALDWPManagerPreprocessingTest, MarkersShowOnlyInEditMode) {
    auto& manager = world.CreateObject("WaypointManager").AddComponent<KALDWPManager>();
    SceneObject& container = world.CreateObject("Waypoints");
    SceneObject& first = world.CreateObject("First", container);
    SceneObject& nested = world.CreateObject("Nested", first);
    SceneObject& extra = world.CreateObject("Extra");
    SceneObject& extraPoint = world.CreateObject("ExtraPoint", extra);
    manager.waypointContainer = &container;
    manager.AditionalPointsToShow = {&extra};
    manager.Marker = platform::Mesh::Cube();
    manager.MarkerMaterial = platform::Material::Create();
    // A second route shows its markers when it has a track centre; one without stays bare.
    auto& root = world.CreateObject("Race").AddComponent<KALDManager>();
    manager.manager = &root;
    SceneObject& routeCentre = world.CreateObject("RouteCentre");
    SceneObject& routeWaypoints = world.CreateObject("RouteWaypoints");
    SceneObject& routePoint = world.CreateObject("RoutePoint", routeWaypoints);
    SceneObject& routeCentrePoint = world.CreateObject("RouteCentrePoint", routeCentre);
    SceneObject& unusedWaypoints = world.CreateObject("UnusedWaypoints");
    SceneObject& unusedPoint = world.CreateObject("UnusedPoint", unusedWaypoints);
    root.mainManager.resize(2);
    root.mainManager[0].trackCenter = &routeCentre;
    root.mainManager[0].trackCenterContainer = &routeCentre;
    root.mainManager[0].waypointContainer = &routeWaypoints;
    root.mainManager[1].waypointContainer = &unusedWaypoints;

    manager.EditMode = true;
    manager.ActivateMarkerRenderers();
    EXPECT_FALSE(unusedPoint.GetComponent<platform::MeshRenderer>());
    for (SceneObject* marker : {&first, &nested, &extraPoint, &routePoint, &routeCentrePoint}) {
        const auto* renderer = marker->GetComponent<platform::MeshRenderer>();
        ASSERT_TRUE(renderer) << marker->Name();
        EXPECT_TRUE(renderer->Enabled());
        EXPECT_EQ(renderer->GetMesh(), manager.Marker);
        EXPECT_EQ(renderer->SharedMaterial(), manager.MarkerMaterial);
    }
    EXPECT_FALSE(container.GetComponent<platform::MeshRenderer>());  // the container itself is no marker

    manager.EditMode = false;
    manager.ActivateMarkerRenderers();
    for (SceneObject* marker : {&first, &nested, &extraPoint, &routePoint, &routeCentrePoint}) {
        EXPECT_EQ(marker->GetComponents<platform::MeshRenderer>().size(), 1u);
        EXPECT_FALSE(marker->GetComponent<platform::MeshRenderer>()->Enabled());
    }
}

}  // namespace
