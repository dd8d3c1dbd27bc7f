/*
 * Builds a closed or open ring of banked waypoints, lets KALDraceLineRenderer lay its pieces along
 * it, and checks their geometry and colours. Load creates the waypoint manager, has it process its
 * data and adds the builder; the helpers then read single pieces back through their mesh and
 * material. The colour test adds a parked car, makes it the current car in KALDStatistics and
 * steps the world so that its speed margin reaches the pieces and the ribbon that draws them. Race
 * permission and current car are static state, which the fixture resets after every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../core/QuietLogTest.h"
#include "ai/KALDCarControllerAI.h"
#include "platform/base/Format.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "race/KALDraceLineRenderer.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

namespace math = platform::math;
using platform::Color;
using platform::SceneObject;
using platform::Vec3;

// A line has 41 points, indices 0 to 40, spaced 9 degrees apart, and index 40 repeats the position
// of index 0.
constexpr int WAYPOINTS = 40;   // on a closed line, the last one lies on the first
constexpr float RADIUS = 60.f;  // m
constexpr float LIMIT = 6.f;    // m either side of the line

// A banked ring of waypoints driven anticlockwise, and the racing line's builder beside it.
class KALDraceLineRendererTest : public QuietLogTest {
protected:
    // Both statics outlive the world, and the current car would point at a driver that is
    // destroyed with it, so they are reset before the world quits.
    ~KALDraceLineRendererTest() override {
        KALDStatistics::SetCanRace(false);
        KALDStatistics::SetCurrentCar(nullptr);
        world.Quit();
    }

    // The offset moves a point outwards and raises it by a fifth of that: +6 gives radius 66 at
    // height 1.2, -6 gives radius 54 at height -1.2, which banks the track. The index wraps at 40
    // and must not be negative.
    static Vec3 At(int k, float offset) {
        const float angle = 2.f * math::PI * static_cast<float>(k % WAYPOINTS) / static_cast<float>(WAYPOINTS);
        const float r = RADIUS + offset;
        return {r * std::cos(angle), offset * 0.2f, r * std::sin(angle)};
    }

    KALDWPManager::Waypoints Line(platform::World& w, SceneObject& parent, const char* prefix, float offset) {
        KALDWPManager::Waypoints made;
        for (int k = 0; k <= WAYPOINTS; ++k) {
            SceneObject& point = w.CreateObject(platform::Format("{0}{1}", prefix, k), parent);
            // The direction runs from the previous point to the next, so it is tangent to the
            // ring. Adding WAYPOINTS before taking one off keeps the index positive: for k = 0 the
            // neighbours are 1 and 39.
            const Vec3 forward = At(k + 1, offset) - At(k + WAYPOINTS - 1, offset);
            // This is perpendicular to the bank: across the track the surface runs along (cos,
            // 0.2, sin), and its dot product with this vector is -0.2 + 0.2 = 0.
            const Vec3 up = math::Normalize(
                Vec3(-0.2f * std::cos(2.f * math::PI * k / WAYPOINTS), 1.f, -0.2f * std::sin(2.f * math::PI * k / WAYPOINTS)));
            point.GetTransform().SetPositionAndRotation(At(k, offset), math::LookRotation(forward, up));
            point.SetTag(KALDWPManager::LEFT_CURVE_TAG);
            made.emplace_back(&point);
        }
        return made;
    }

    KALDraceLineRenderer& Load(bool closed) {
        world.RegisterScene("Ring", 1, [&, closed](platform::World& w, platform::Scene& scene) {
            SceneObject& root = w.CreateObject("Ring", &scene);
            SceneObject& racing = w.CreateObject(KALDWPManager::RACING_LINE_NAME, root);
            SceneObject& right = w.CreateObject(KALDWPManager::TRACK_LIMIT_RIGHT_NAME, root);
            SceneObject& left = w.CreateObject(KALDWPManager::TRACK_LIMIT_LEFT_NAME, root);
            auto& manager = w.CreateObject("WaypointManager", root).AddComponent<KALDWPManager>();
            manager.AutoClose = closed;
            manager.pitsActive = false;
            manager.CalculateBanked = true;
            manager.waypointsSerialized = Line(w, racing, "WP", 0.f);
            manager.waypointsRightSerialized = Line(w, right, "R", LIMIT);
            manager.waypointsLeftSerialized = Line(w, left, "L", -LIMIT);
            manager.racingLine = &racing;
            manager.trackLimitRight = &right;
            manager.trackLimitLeft = &left;
            // Works on the lists, parents and flags set above, so it comes after them, and before
            // the builder that relies on the result is added.
            manager.ProcessAllData();
            waypoints = &manager;
            builder = &w.CreateObject("RaceLine", root).AddComponent<KALDraceLineRenderer>();
            builder->maxMarks = KALDraceLineRenderer::RING_SLOTS;
        });
        world.LoadScene("Ring");
        world.Step(0.05f);
        world.Step(0.05f);
        return *builder;
    }

    const platform::Mesh& PieceMesh(int i) const {
        return *builder->raceLine[static_cast<std::size_t>(i)]->GetComponent<platform::MeshRenderer>()->GetMesh();
    }
    Color PieceColor(int i) const {
        return builder->raceLine[static_cast<std::size_t>(i)]->GetComponent<platform::MeshRenderer>()->SharedMaterial()->GetColor("_Color");
    }
    // The lift follows the waypoint's own up axis, not the world's, so that the expected point
    // stays square to the banked road.
    Vec3 Lifted(int k) const {
        const auto& at = waypoints->waypointsSerialized[static_cast<std::size_t>(k)]->GetTransform();
        return at.Position() + at.Up() * builder->groundOffset;
    }
    // The middle of a piece's quad's start and end edges.
    std::pair<Vec3, Vec3> Ends(int i) const {
        // Vertices 0 and 1 form the start edge, 2 and 3 the end edge. Their midpoints lie on the
        // centre line whatever the width of the mark.
        const auto& p = PieceMesh(i).Positions();
        return {(p[0] + p[1]) * 0.5f, (p[2] + p[3]) * 0.5f};
    }

    platform::World world{[] { return 0.0; }};
    KALDWPManager* waypoints = nullptr;
    KALDraceLineRenderer* builder = nullptr;
};

// Pieces are numbered one ahead of the waypoint they end at, piece 0 stays empty, and the last two
// quads of a closed ring land on pieces 1 and 2.
TEST_F(KALDraceLineRendererTest, EachPieceHoldsOneQuadOfTheRibbonAndTheLoopClosesOnTheThirdWaypoint) {
    KALDraceLineRenderer& line = Load(true);
    const int n = WAYPOINTS + 1;
    ASSERT_EQ(static_cast<int>(line.raceLine.size()), waypoints->numSegments);
    EXPECT_EQ(line.raceLine[7]->Name(), "RaceLine7");
    EXPECT_EQ(PieceMesh(0).TriangleCount(), 0u);
    for (int i = 1; i < n; ++i) ASSERT_EQ(PieceMesh(i).TriangleCount(), 2u) << i;

    // Piece j + 1 runs from waypoint j - 1 to j, lifted off the road.
    for (int j : {2, 10, 30}) {
        const auto [from, to] = Ends(j + 1);
        EXPECT_NEAR(math::Distance(from, Lifted(j - 1)), 0.f, 1e-3f) << j;
        EXPECT_NEAR(math::Distance(to, Lifted(j)), 0.f, 1e-3f) << j;
        const auto& p = PieceMesh(j + 1).Positions();
        EXPECT_NEAR(math::Distance(p[2], p[3]), line.markWidth, 1e-4f);
        // Its front faces up, as the road's does.
        const auto& t = PieceMesh(j + 1).Triangles();
        // The cross product of two triangle edges gives the side the winding faces; a positive dot
        // product with the road's up axis means it is visible from above.
        const Vec3 facing = math::Cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
        EXPECT_GT(math::Dot(facing, waypoints->waypointsSerialized[j]->GetTransform().Up()), 0.f) << j;
    }
    // The last quad wraps onto piece 1; the closing quad (last waypoint to the third) onto piece 2.
    EXPECT_NEAR(math::Distance(Ends(1).second, Lifted(n - 1)), 0.f, 1e-3f);
    // By the usual numbering piece 2 would run from waypoint 0 to 1. On a closed line the closing
    // quad has replaced that.
    EXPECT_NEAR(math::Distance(Ends(2).first, Lifted(n - 1)), 0.f, 1e-3f);
    // The tolerance makes this a range: the end may lie between 0.5 and 2.5 ground offsets from
    // the third waypoint.
    EXPECT_NEAR(math::Distance(Ends(2).second, waypoints->waypointsSerialized[2]->GetTransform().Position()), line.groundOffset * 1.5f,
                line.groundOffset);
    EXPECT_EQ(PieceColor(5), (Color{0.f, 1.f, 1.f, 1.f}));
}

// Without a closing quad, piece 2 keeps what was laid first: a quad that starts and ends at
// waypoint 1 and so has no length.
TEST_F(KALDraceLineRendererTest, AnOpenLineKeepsTheZeroLengthFirstQuad) {
    Load(false);
    const auto [from, to] = Ends(2);
    EXPECT_NEAR(math::Distance(from, to), 0.f, 1e-5f);
    EXPECT_NEAR(math::Distance(to, Lifted(1)), 0.f, 1e-3f);
}

TEST_F(KALDraceLineRendererTest, WithoutAWaypointManagerNothingIsBuilt) {
    auto& line = world.CreateObject("RaceLine").AddComponent<KALDraceLineRenderer>();
    world.Step(0.05f);
    EXPECT_TRUE(line.raceLine.empty());
    EXPECT_TRUE(line.Owner().Children().empty());
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "no waypoint manager"));
}

TEST_F(KALDraceLineRendererTest, PiecesAheadShowTheFollowedCarsMarginAndTheOneBehindTurnsWhite) {
    Load(true);
    // A parked car whose tracker stands at waypoint 10, with a target speed of 20 m/s everywhere.
    // Its first frame finds its parts; then it is parked out of every step.
    SceneObject& car = world.CreateObject("Car");
    // The car is inactive while it is put together, so the tracker and the hub can be disabled
    // before any of the parts start. One active step then lets the driver find its hub, and
    // switching the car off again keeps the values set below from being changed by a step.
    car.SetActive(false);
    auto& tracker = car.AddComponent<KALDNavigateTWaypoints>();
    auto& hub = car.AddComponent<KALDCarControllInput>();
    auto& driver = car.AddComponent<KALDCarControllerAI>();
    tracker.SetEnabled(false);
    hub.SetEnabled(false);
    car.SetActive(true);
    world.Step(0.05f);
    car.SetActive(false);
    ASSERT_EQ(driver.GetCarInputs(), &hub);
    // One target speed for each of the 41 waypoints. At 19 m/s the car is 1 m/s below it, half of
    // the 2 m/s range, which gives green and blue 0.5.
    driver.maxSpeed.assign(static_cast<std::size_t>(WAYPOINTS + 1), 20.f);
    tracker.currentWaypointS = 10;
    hub.SetCarSpeed(19.f);
    KALDStatistics::SetCurrentCar(&driver);

    // Before racing is allowed every piece stays cyan.
    for (int k = 0; k < 10; ++k) world.Step(0.05f);
    for (int i : {9, 11, 20}) EXPECT_EQ(PieceColor(i), (Color{0.f, 1.f, 1.f, 1.f})) << i;

    KALDStatistics::SetCanRace(true);
    for (int k = 0; k < 6; ++k) world.Step(0.05f);
    // With the tracker at waypoint 10, piece 9 is behind and turns white, piece 10 keeps its cyan,
    // and pieces from 11 on show the margin.
    EXPECT_EQ(PieceColor(9), (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(PieceColor(10), (Color{0.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(PieceColor(11), (Color{1.f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(PieceColor(40), (Color{1.f, 0.5f, 0.5f, 1.f}));
    // One ribbon draws every piece in its piece's colour.
    const auto& ribbon = builder->Ribbon()->GetMesh()->Colors();
    // The ribbon's quad (four vertices in a row) that lies where the piece's does.
    const auto shows = [&](int piece, const Color& color) {
        const Vec3 middle = (Ends(piece).first + Ends(piece).second) * 0.5f;
        const auto& positions = builder->Ribbon()->GetMesh()->Positions();
        std::size_t nearest = 0;
        float best = 1e9f;
        for (std::size_t k = 0; k + 3 < positions.size(); k += 4) {
            const float d = math::Distance((positions[k] + positions[k + 1] + positions[k + 2] + positions[k + 3]) * 0.25f, middle);
            if (d < best) best = d, nearest = k;
        }
        return best < 0.01f && ribbon[nearest] == color && ribbon[nearest + 3] == color;
    };
    EXPECT_TRUE(shows(11, Color{1.f, 0.5f, 0.5f, 1.f}));
    EXPECT_TRUE(shows(9, Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_TRUE(shows(5, Color{0.f, 1.f, 1.f, 1.f}));
    // The piece's own renderer is off because the ribbon draws it; the piece still carries the
    // mesh and the colour that were read above.
    EXPECT_FALSE(builder->raceLine[11]->GetComponent<platform::MeshRenderer>()->Enabled());

    // The margin sets the shade: two metres a second or more is white, none is red.
    struct Case {
        float speed;
        Color expected;
    };
    // Target 20: at 16 the margin is 4 and clamps to white, at 20 it is 0, and at 25 it is -5 and
    // clamps to the same red.
    for (const Case& c : {Case{16.f, {1.f, 1.f, 1.f, 1.f}}, Case{20.f, {1.f, 0.f, 0.f, 1.f}}, Case{25.f, {1.f, 0.f, 0.f, 1.f}}}) {
        hub.SetCarSpeed(c.speed);
        for (int k = 0; k < 6; ++k) world.Step(0.05f);
        EXPECT_EQ(PieceColor(12), c.expected) << c.speed;
    }

    // Paused, the pieces ahead keep their colours.
    world.SetTimeScale(0.f);
    // At 19 m/s a running update would give the half shade again. The red left by the last case
    // above must stay, so that case has to come last.
    hub.SetCarSpeed(19.f);
    for (int k = 0; k < 6; ++k) world.Step(0.05f);
    EXPECT_EQ(PieceColor(12), (Color{1.f, 0.f, 0.f, 1.f}));
}

// The first argument is the target speed, the second the car's: 30 against 29 leaves half the
// range, 30 against 20 more than all of it, and 30 against 31 is already too fast.
TEST(KALDraceLineRendererUpdate, ShadesFromWhiteToRedOverTheLastTwoMetresASecond) {
    EXPECT_EQ(KALDraceLineRendererUpdate::ColorFor(30.f, 29.f), (Color{1.f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(KALDraceLineRendererUpdate::ColorFor(30.f, 20.f), (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(KALDraceLineRendererUpdate::ColorFor(30.f, 31.f), (Color{1.f, 0.f, 0.f, 1.f}));
}

}  // namespace
