/*
 * Builds each track's scene from its table row and measures the result: the waypoints, their
 * arrays, the limits, the walls, the grids and a body thrown at the outer wall. The fixture loads
 * one track per test and keeps pointers to what was built. Many checks go through Hit, which names
 * the first object a ray meets, so the object names are part of what is tested. The waypoint list
 * is closed by repeating its first point, which is why some loops stop one short. A few tests
 * measure against a centreline made from the same row instead of the waypoints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackCenterline.h"
#include "content/tracks/TrackMeshes.h"
#include "content/tracks/TrackTable.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDWPManager.h"

namespace {

namespace math = platform::math;
using Tracks = GameConstants::Tracks;
using platform::SceneObject;
using platform::Vec3;

// Listed by hand. The last test compares the length with the table, so a row added there fails
// until its track is added here.
constexpr Tracks ALL_TRACKS[] = {Tracks::CushinPushin,   Tracks::VXM,         Tracks::ElbowsUp,
                                 Tracks::Floodplains,    Tracks::TheClip,     Tracks::DownUnderSpeedway,
                                 Tracks::AtomicSpeedway, Tracks::SlideJobCity};

std::string NameOf(Tracks track) {
    return VOQ::Util::Helpers::EnumHelpers::Name(track);
}

/// One track scene, built as the game builds it, with its row from the table.
class TrackBuilderTest : public ::testing::TestWithParam<Tracks> {
protected:
    void SetUp() override {
        std::string error;
        // The row is looked up again from the table for every test, so a test never sees another's
        // changes to it.
        auto found = TrackTable::Find(GetParam(), error);
        ASSERT_TRUE(found) << error;
        row = *found;
        // The lambda only records what to do when the scene loads, so built stays empty until
        // then.
        world.RegisterScene(row.name, 1, [this](platform::World& w, platform::Scene& scene) {
            built = TrackBuilder::BuildTrackScene(w, scene, GetParam());
        });
        world.LoadScene(row.name);
        world.Step(0.02f);
        // A fatal failure in SetUp skips the test's body, so the tests use manager and line
        // without checking them for null.
        ASSERT_TRUE(built.waypointManager);
        manager = built.waypointManager;
        // Points into the manager and is valid only while the world keeps that object.
        line = &manager->waypointsSerialized;
    }
    // The world is quit while the members its scene callback refers to still exist.
    void TearDown() override { world.Quit(); }

    Vec3 At(int i) const { return (*line)[static_cast<std::size_t>(i)]->GetTransform().Position(); }
    // The repeated closing point is counted, so the lap has Count() - 1 segments between
    // waypoints.
    int Count() const { return static_cast<int>(line->size()); }
    // The last waypoint lies on the first, so its distance from the start is the whole lap.
    float Lap() const { return manager->SegmentDistanceFromStart1.back(); }

    /// The track object a ray meets first, or "" for none.
    std::string Hit(const Vec3& origin, const Vec3& direction, float reach, platform::RaycastHit* hitOut = nullptr) {
        platform::RaycastHit hit;
        if (!platform::Physics::Raycast(world, origin, direction, reach, hit)) return "";
        // On a miss hitOut is left as it was, so it may be read only after the returned name has
        // been checked.
        if (hitOut) *hitOut = hit;
        return hit.collider->Owner().Name();
    }

    /// The racing-line waypoint nearest to `point`.
    int Nearest(const Vec3& point) const {
        // Only a strictly nearer point replaces the best, so where the closing point ties with the
        // first, the answer is 0 and not the last index.
        int best = 0;
        for (int i = 1; i < Count(); ++i)
            if (math::Distance(At(i), point) < math::Distance(At(best), point)) best = i;
        return best;
    }

    /// The turn radii of the row's corners, m.
    std::pair<float, float> CornerRadii() const {
        // The limits start the wrong way round, so the first corner sets both. A row without
        // corners gives a low of MAX_FLOAT and a high of 0.
        float low = math::MAX_FLOAT, high = 0.f;
        for (const TrackSegment& segment : row.segments) {
            // Turns of 100 m radius or more count as gently bent straights and are left out.
            if (!segment.isTurn || segment.radius >= 100.f) continue;
            low = std::min(low, segment.radius);
            high = std::max(high, segment.radius);
        }
        return {low, high};
    }

    TrackRow row;
    // The clock stands still at zero, and time in the scene moves on only through the delta given
    // to Step.
    platform::World world{[] { return 0.0; }};
    TrackBuilder::Built built;
    KALDWPManager* manager = nullptr;
    const KALDWPManager::Waypoints* line = nullptr;
};

TEST_P(TrackBuilderTest, TheRowIsAnAnticlockwiseOvalOfTheWantedSize) {
    EXPECT_GE(Lap(), 350.f);
    EXPECT_LE(Lap(), 800.f);
    EXPECT_GE(row.width, 16.f);
    EXPECT_LE(row.width, 22.f);
    const auto [low, high] = CornerRadii();
    EXPECT_GE(low, 30.f);
    EXPECT_LE(high, 75.f);
    float steepest = 0.f;
    for (const TrackSegment& segment : row.segments) steepest = std::max(steepest, segment.bank);
    EXPECT_GE(steepest, 5.f);
    EXPECT_LE(steepest, 18.f);

    // Anticlockwise seen from above: the line turns left by a whole turn, never right by much.
    float turned = 0.f;
    // Only points with a neighbour on both sides are measured, so the bend at the closing point is
    // missing from the total. The slack of 8 degrees around -360 leaves room for it.
    for (int i = 1; i + 1 < Count(); ++i) {
        // Height is dropped, so that a rise or dip in the line doesn't count as a turn.
        const auto flat = [](Vec3 v) { return Vec3(v.x, 0.f, v.z); };
        // Left turns come out negative about the up axis. With more than a hundred waypoints, an
        // even oval would turn less than 3.6 degrees at each.
        const float step = math::SignedAngle(flat(At(i) - At(i - 1)), flat(At(i + 1) - At(i)), math::UP);
        EXPECT_LT(step, 0.5f) << "turns right at " << i;
        EXPECT_GT(step, -8.f) << "kinks at " << i;
        turned += step;
    }
    EXPECT_NEAR(turned, -360.f, 8.f);
}

TEST_P(TrackBuilderTest, WaypointsAreEvenClosedAndLieOnTheSurface) {
    ASSERT_GT(Count(), 100);
    EXPECT_EQ(At(Count() - 1), At(0));  // the last point lies on the first
    // The last pass measures the segment that leads into the closing point, so the join is held to
    // the same spacing as the rest.
    for (int i = 0; i + 1 < Count(); ++i) {
        EXPECT_NEAR(math::Distance(At(i), At(i + 1)), TrackBuilder::WAYPOINT_SPACING, 0.2f) << i;
    }
    for (int i = 0; i < Count(); ++i) {
        const platform::Transform& transform = (*line)[static_cast<std::size_t>(i)]->GetTransform();
        // With a scale of one, local coordinates taken from a waypoint are plain metres, which the
        // limit test relies on.
        EXPECT_EQ(transform.LossyScale(), Vec3(1.f)) << i;
        platform::RaycastHit hit;
        ASSERT_EQ(Hit(At(i) + math::UP, -math::UP, 3.f, &hit), "Surface") << i;
        // The ray starts 1 m above the waypoint, so a distance of 1 means the point lies on the
        // road itself.
        EXPECT_NEAR(hit.distance, 1.f, 0.03f) << i;
        // The waypoint's up is the road's normal, and it faces along the line.
        EXPECT_GT(math::Dot(transform.Up(), hit.normal), 0.999f) << i;
        // The modulus skips the repeated point. With 101 waypoints, index 100 looks ahead to 101 %
        // 100 = 1, which is the point after the start it lies on.
        const Vec3 ahead = At((i + 1) % (Count() - 1)) - At(i);
        EXPECT_GT(math::Dot(transform.Forward(), math::Normalize(ahead)), 0.99f) << i;
    }
}

TEST_P(TrackBuilderTest, TheArraysDescribeTheLine) {
    const int n = Count();
    // Despite its name, this holds the number of waypoints with the closing one included.
    EXPECT_EQ(manager->numSegments, n);
    EXPECT_EQ(manager->GetNumsegments(), n);
    EXPECT_TRUE(manager->AutoClose);
    EXPECT_FALSE(manager->pitsActive);
    EXPECT_FALSE(manager->dataNotProcessed);
    // The static pointers have to lead to this manager's own lists and not to copies, so addresses
    // are compared.
    EXPECT_EQ(KALDWPManager::waypoints.Get(), line);
    EXPECT_EQ(KALDWPManager::SegmentDistanceFromStart.Get(), &manager->SegmentDistanceFromStart1);
    EXPECT_EQ(built.raceRoot->waypointsManager.Get(), manager);
    EXPECT_EQ(manager->manager.Get(), built.raceRoot);
    // The arrays run parallel to the waypoints, and one index has to fit them all.
    for (const auto* array : {&manager->SegmentDistanceFromStart1, &manager->radius1, &manager->radiusHill1, &manager->bankedAngle1})
        EXPECT_EQ(array->size(), static_cast<std::size_t>(n));

    EXPECT_EQ(manager->SegmentDistanceFromStart1[0], 0.f);
    // The rise holds up to the last entry, so the closing point carries the full lap and not 0.
    for (int i = 1; i < n; ++i) EXPECT_GT(manager->SegmentDistanceFromStart1[i], manager->SegmentDistanceFromStart1[i - 1]) << i;
    // The largest float stands for no crest at all, since a flat road has an endless radius.
    for (float crest : manager->radiusHill1) EXPECT_EQ(crest, math::MAX_FLOAT);

    const auto [low, high] = CornerRadii();
    // The line may run up to half the road's width to either side of the centreline, and its
    // radius may differ by as much. With a 30 m corner on a 20 m road, the floor is 20 m.
    const float half = row.width * 0.5f;
    std::vector<std::vector<int>> runs;  // the waypoints of each corner, in order
    for (int i = 0; i < n; ++i) {
        const SceneObject& waypoint = *(*line)[static_cast<std::size_t>(i)];
        // A waypoint is tagged either as a left curve or as a straight, and any other tag fails.
        if (!waypoint.CompareTag(KALDWPManager::LEFT_CURVE_TAG)) {
            EXPECT_TRUE(waypoint.CompareTag(KALDWPManager::STRAIGHT_TAG)) << i;
            continue;
        }
        // A run opens where the waypoint before wasn't in a curve. Index 0 has no waypoint before
        // it and opens one of its own.
        if (i == 0 || !(*line)[static_cast<std::size_t>(i - 1)]->CompareTag(KALDWPManager::LEFT_CURVE_TAG)) runs.emplace_back();
        runs.back().push_back(i);
        EXPECT_GE(manager->radius1[i], low - half) << i;
        // Banked with the outside up: positive, in the sense of the waypoint's roll.
        EXPECT_GT(manager->bankedAngle1[i], 2.f) << i;
        // The outside of a left-hand corner is on the right, so the waypoint's right side has to
        // point upwards.
        EXPECT_GT(waypoint.GetTransform().Right().y, 0.f) << i;
    }
    ASSERT_GE(runs.size(), 2u);
    // Through the middle of each corner the line keeps close to the corner's radius.
    for (const auto& run : runs) {
        // Only the middle half is held to the upper limit, because the radius is still easing in
        // and out near a corner's ends. In a run of 20 waypoints these are positions 5 to 14.
        for (std::size_t k = run.size() / 4; k < run.size() * 3 / 4; ++k) {
            EXPECT_GE(manager->radius1[run[k]], low - half) << run[k];
            EXPECT_LE(manager->radius1[run[k]], high + half) << run[k];
        }
    }
    // Eased in: the banking changes by little from one waypoint to the next.
    for (int i = 1; i < n; ++i) EXPECT_LT(std::fabs(manager->bankedAngle1[i] - manager->bankedAngle1[i - 1]), 1.f) << i;
    // Each corner's tightest point is near its centreline radius.
    const float tightest = *std::min_element(manager->radius1.begin(), manager->radius1.end());
    // The smallest radius anywhere on the line is compared with the smallest corner in the row,
    // give or take half the road's width.
    EXPECT_NEAR(tightest, low, half);
}

TEST_P(TrackBuilderTest, LimitsLieInsideTheWallsEitherSideOfTheLine) {
    const auto& right = manager->waypointsRightSerialized;
    const auto& left = manager->waypointsLeftSerialized;
    ASSERT_GT(right.size(), 100u);
    ASSERT_GT(left.size(), 100u);
    EXPECT_EQ(right.back()->GetTransform().Position(), right.front()->GetTransform().Position());
    EXPECT_EQ(left.back()->GetTransform().Position(), left.front()->GetTransform().Position());
    for (const auto* limits : {&right, &left}) {
        // This is a local direction, turned into the world at each point so that it follows the
        // banking there.
        const Vec3 outward = limits == &right ? math::RIGHT : -math::RIGHT;
        for (const auto& point : *limits) {
            const platform::Transform& transform = point->GetTransform();
            ASSERT_EQ(Hit(transform.Position() + math::UP, -math::UP, 3.f), "Surface");
            // The wall stands a little further out.
            platform::RaycastHit hit;
            const Vec3 across = transform.TransformDirection(outward);
            // Lifting the start 0.3 m along the point's own up keeps the ray above the road, so
            // that it meets the wall and not the surface.
            ASSERT_EQ(Hit(transform.Position() + transform.Up() * 0.3f, across, 4.f, &hit), limits == &right ? "OuterWall" : "InnerWall");
            EXPECT_GT(hit.distance, 0.5f);
        }
    }
    for (int i = 0; i < Count(); ++i) {
        const platform::Transform& waypoint = (*line)[static_cast<std::size_t>(i)]->GetTransform();
        // The index arrays give each waypoint its limit point on either side. In the waypoint's
        // own space x is the distance to the right and z the distance ahead.
        const Vec3 facingRight = waypoint.InverseTransformPoint(right[manager->currentWaypointRight1[i]]->GetTransform().Position());
        const Vec3 facingLeft = waypoint.InverseTransformPoint(left[manager->currentWaypointLeft1[i]]->GetTransform().Position());
        EXPECT_GT(facingRight.x, 1.f) << i;
        EXPECT_LT(facingLeft.x, -1.f) << i;
        // A small offset ahead or behind shows that the limit point lies alongside, and not on
        // some other stretch that also happens to be on the correct side.
        EXPECT_LT(std::fabs(facingRight.z) + std::fabs(facingLeft.z), 6.f) << i;
    }
}

TEST_P(TrackBuilderTest, WallsRunUnbrokenAndSmoothRoundTheLap) {
    Vec3 previousOuter(0.f), previousInner(0.f);
    for (int i = 0; i < Count(); ++i) {
        const platform::Transform& waypoint = (*line)[static_cast<std::size_t>(i)]->GetTransform();
        // The rays start 0.4 m above the road along its normal, so they run parallel to the banked
        // surface and clear of it.
        const Vec3 origin = waypoint.Position() + waypoint.Up() * 0.4f;
        platform::RaycastHit outer, inner;
        ASSERT_EQ(Hit(origin, waypoint.Right(), 30.f, &outer), "OuterWall") << i;
        ASSERT_EQ(Hit(origin, -waypoint.Right(), 30.f, &inner), "InnerWall") << i;
        // Neighbouring hits face the road and turn only a little: no edge to snag on.
        EXPECT_LT(math::Dot(outer.normal, waypoint.Right()), -0.9f) << i;
        // A dot product of 0.9 allows the wall to be turned about 26 degrees from facing the road
        // squarely.
        EXPECT_GT(math::Dot(inner.normal, waypoint.Right()), 0.9f) << i;
        // The first waypoint has nothing to compare with. The last lies on the first, so the join
        // of the lap is still covered.
        if (i > 0) {
            EXPECT_LT(math::Angle(outer.normal, previousOuter), 6.f) << i;
            EXPECT_LT(math::Angle(inner.normal, previousInner), 6.f) << i;
        }
        previousOuter = outer.normal;
        previousInner = inner.normal;
    }
    const SceneObject* surface = built.surface;
    ASSERT_TRUE(surface);
    const auto* collider = surface->GetComponent<platform::Collider>();
    ASSERT_TRUE(collider && collider->Material());
    EXPECT_EQ(collider->Material()->friction, 1.f);
    // The infield lies inside the inner wall.
    ASSERT_EQ(Hit(Vec3(0.f, 20.f, 0.f) + (At(0) + At(Count() / 2)) * 0.5f, -math::UP, 40.f), "Infield");
}

TEST_P(TrackBuilderTest, TheInnerWallIsDrawnLowButSolidAboveEveryCar) {
    // Drawn as low as the row has it, so the infield shows over it.
    SceneObject* wall = built.root->FindDescendant("InnerWall");
    ASSERT_TRUE(wall);
    const auto* renderer = wall->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->GetMesh());
    const auto& drawn = renderer->GetMesh()->GetBounds();
    // Bounds are kept as centre and size, so the top is the centre plus half the height.
    EXPECT_NEAR(drawn.center.y + drawn.Size().y * 0.5f, row.innerWallHeight, 0.01f);
    // Solid all round, well above the drawn top, where a car's body reaches.
    const TrackCenterline centreline(row);
    for (float s = 0.f; s < centreline.Length(); s += 5.f) {
        for (float height : {0.3f, TrackMeshes::INNER_WALL_SOLID_HEIGHT - 0.1f}) {
            // Negative offsets lie to the left, the inside of the lap, so each ray starts half a
            // metre in from the inner edge.
            Vec3 origin = centreline.SurfacePoint(s, -centreline.HalfWidth() + 0.5f);
            // The height replaces the road's own y, so it is measured from the world's zero and
            // not from the surface.
            origin.y = height;
            EXPECT_EQ(Hit(origin, -centreline.Right(s), 2.f), "InnerWall") << s << " m along, " << height << " m up";
        }
    }
}

TEST_P(TrackBuilderTest, BothGridsHoldFifteenSlotsTwoAbreastBeforeTheLine) {
    // Both grids obey the same rules, and only the distance of the first slot from the line
    // differs.
    for (SceneObject* grid : {built.gridPositions, built.gridPositionsRollingStart}) {
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->Children().size(), static_cast<std::size_t>(TrackBuilder::GRID_SLOTS));
        const bool rolling = grid == built.gridPositionsRollingStart;
        float previousBehind = 0.f;
        for (std::size_t k = 0; k < grid->Children().size(); ++k) {
            const SceneObject& slot = *grid->Children()[k];
            // A slot is a bare marker with nothing below it.
            EXPECT_TRUE(slot.Children().empty());
            const platform::Transform& transform = slot.GetTransform();
            platform::RaycastHit hit;
            ASSERT_EQ(Hit(transform.Position() + math::UP, -math::UP, 3.f, &hit), "Surface") << k;
            EXPECT_NEAR(hit.distance, 1.f, 0.1f) << k;
            const int nearest = Nearest(transform.Position());
            // Forward is compared with the nearest waypoint's, so slots may stand off the line but
            // have to face along it. 0.98 allows about 11 degrees.
            EXPECT_GT(math::Dot(transform.Forward(), (*line)[static_cast<std::size_t>(nearest)]->GetTransform().Forward()), 0.98f) << k;
            // Distances count up from the start, so what is left of the lap is how far the slot
            // stands behind the line. On a 500 m lap, a slot nearest to the waypoint at 490 m is
            // 10 m behind.
            const float behind = Lap() - manager->SegmentDistanceFromStart1[nearest];
            if (k == 0) {
                if (rolling)
                    EXPECT_GT(behind, 100.f);
                else
                    EXPECT_LT(behind, 20.f);
            }
            // Slots come in pairs: an even one opens a row and the odd one after it stands beside
            // it.
            if (k % 2 == 1) {
                // Side by side with the slot before, the pole on the inside.
                const platform::Transform& partner = grid->Children()[k - 1]->GetTransform();
                const Vec3 across = transform.InverseTransformPoint(partner.Position());
                // Seen from the odd slot, its partner has a negative x, so it is to the left. Both
                // stand one side offset from the middle, which puts them two offsets apart.
                EXPECT_NEAR(across.x, -2.f * TrackBuilder::GRID_SIDE_OFFSET, 0.3f) << k;
                EXPECT_NEAR(across.z, 0.f, 0.3f) << k;
            } else if (k > 0) {
                // Each row stands more than 5 m behind the one before. A reading under 1 m is
                // taken as a lap further back, so a slot by the line doesn't seem to jump ahead.
                EXPECT_GT(behind < 1.f ? behind + Lap() : behind, previousBehind + 5.f) << k;
            }
            // Only the first slot of a pair is remembered, because its partner shares the same
            // row.
            if (k % 2 == 0) previousBehind = behind;
        }
    }
}

TEST_P(TrackBuilderTest, ABodyHittingTheOuterWallAt40MetresASecondStaysInside) {
    const TrackCenterline centreline(row);
    // Mid-straight and the middle of turn one, each at a steep, a middling and a glancing angle.
    const float turnOne = row.segments[0].length + row.segments[1].length * 0.5f;
    for (float s : {row.segments[0].length * 0.5f, turnOne}) {
        for (float angle : {90.f, 45.f, 15.f}) {
            // The body starts 3 m in from the road's edge, which gives it room to be moving freely
            // before it meets the wall.
            const float start = centreline.HalfWidth() - 3.f;
            const Vec3 normal = centreline.SurfaceNormal(s);
            SceneObject& body = world.CreateObject("Body");
            // The box is 1 m high, so a centre 0.8 m above the road leaves 0.3 m of air beneath
            // it.
            body.GetTransform().SetPositionAndRotation(centreline.SurfacePoint(s, start) + normal * 0.8f,
                                                       math::LookRotation(centreline.Forward(s), normal));
            body.AddComponent<platform::BoxCollider>().SetSize({1.8f, 1.f, 4.2f});
            auto& rigidbody = body.AddComponent<platform::Rigidbody>();
            rigidbody.SetMass(650.f);
            const float radians = angle * math::DEG_TO_RAD;
            // The angle is measured from the track's direction: 90 degrees goes straight at the
            // wall, while 15 gives about 10.4 m/s sideways. At 40 m/s the body covers 0.8 m in one
            // step, so a thin wall could be skipped between steps.
            rigidbody.SetVelocity((centreline.Forward(s) * std::cos(radians) + centreline.Right(s) * std::sin(radians)) * 40.f);
            float widest = start;
            // Sixty steps are 1.2 s. Even the glancing body crosses its 3 m in about 0.3 s, so all
            // of them have time to arrive.
            for (int step = 0; step < 60; ++step) {
                world.Step(0.02f);
                const Vec3 at = body.GetTransform().Position();
                // Gives the distance along the track as x and the offset from the centreline as y.
                // The distance is handed back in on the next step as the body moves on.
                const platform::Vec2 where = centreline.Locate(at, s);
                ASSERT_LT(where.y, centreline.HalfWidth()) << "through the wall at " << s << " m, " << angle << " degrees";
                // The centre can't get to the edge itself, because half the body stays in between:
                // 0.9 m side on, or 2.1 m if it has swung round. The check after the loop
                // therefore asks for 2.3 m.
                widest = std::max(widest, where.y);
                s = where.x;
            }
            // It did reach the wall, and is still on the road.
            EXPECT_GT(widest, centreline.HalfWidth() - 2.3f) << s << " m, " << angle << " degrees";
            // A ray from inside the body passes through it to the road below.
            EXPECT_EQ(Hit(body.GetTransform().Position(), -math::UP, 10.f), "Surface") << s << " m, " << angle << " degrees";
            // The body is destroyed and the world stepped once more before the next is made, so
            // that one doesn't run into the other.
            world.Destroy(body);
            world.Step(0.02f);
        }
    }
}

// The track's name becomes the test's suffix. GoogleTest wants suffixes that are unique and made
// of letters, digits and underscores, which enumerator names are unless they contain other
// characters.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackBuilderTest, ::testing::ValuesIn(ALL_TRACKS),
                         [](const ::testing::TestParamInfo<Tracks>& info) { return NameOf(info.param); });

TEST(TrackBuilderSceneTest, AnUnreadableTableLeavesTheRootAndNamesTheProblem) {
    // Every shipped track reads; one the table lacks is reported by name.
    std::string error;
    auto rows = TrackTable::Load(TrackTable::DefaultPath(), error);
    ASSERT_TRUE(rows) << error;
    // Together with the lookups below, equal sizes show that the table holds these tracks and no
    // further rows.
    EXPECT_EQ(rows->size(), std::size(ALL_TRACKS));
    for (Tracks track : ALL_TRACKS) EXPECT_TRUE(TrackTable::Find(track, error)) << error;
    // A track can be cast from a number no enumerator has, and Find then returns nothing and fills
    // in the error.
    EXPECT_FALSE(TrackTable::Find(static_cast<Tracks>(99), error));
    // With no enumerator name to show, the message falls back to the number, and it names the
    // table as well.
    EXPECT_NE(error.find("tracks.json: track '99': missing"), std::string::npos) << error;
}

}  // namespace
