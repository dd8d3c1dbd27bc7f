/*
 * Builds small scenes of boxes, balls, capsules and meshes and checks what rays, sphere casts and
 * overlap tests report about them, mostly against distances, normals and points worked out by
 * hand. The scene, its world and its physics come from the shared fixture, and the query is either
 * sent through the short Ray helper or made directly on the physics interface. Most tests query
 * straight after building or changing the scene, without a simulation step, so they also require
 * queries to see current transforms and components. Shapes are mostly unit cubes placed by their
 * centres, which puts a face half a metre nearer than the position given.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace platform::testing;

namespace {

// Unit length, so a hit distance along it is simply the drop in metres: from y = 5 onto a surface
// at y = 1 it is 4.
const Vec3 DOWN{0.f, -1.f, 0.f};

struct QueryTest : PhysicsFixture {
    // Fixes the reach at 100 m, far beyond these scenes; tests that depend on where a ray ends
    // call the physics functions themselves.
    bool Ray(const Vec3& origin, const Vec3& direction, RaycastHit& hit, LayerMask mask = ALL_LAYERS,
             TriggerQuery triggers = TriggerQuery::UseGlobal) {
        return Physics::Raycast(world, origin, direction, 100.f, hit, mask, triggers);
    }
};

}  // namespace

// The transform is written after a step has run with the object at the origin, and no step follows
// before the rays, so an answer from the old pose shows up as a miss at x = 10 or a hit at x = 0.
TEST_F(QueryTest, RayRightAfterATransformWriteHitsTheNewPlace) {
    // Each case makes a 1 m cube at the origin and returns the object to move.
    struct Case {
        const char* what;
        std::function<SceneObject&(QueryTest&)> make;
    } cases[] = {
        {"static collider", [](QueryTest& t) -> SceneObject& { return t.StaticBox("Box", Vec3(0.f), Vec3(1.f)).Owner(); }},
        {"dynamic body", [](QueryTest& t) -> SceneObject& { return t.DynamicBox("Box", Vec3(0.f)).Owner(); }},
        {"kinematic body",
         [](QueryTest& t) -> SceneObject& {
             Rigidbody& body = t.DynamicBox("Box", Vec3(0.f));
             body.SetIsKinematic(true);
             return body.Owner();
         }},
        {"collider on a child of a body",
         [](QueryTest& t) -> SceneObject& {
             // The body carries a box of its own, so it is placed 50 m up, above the start of
             // every ray here, and only the child's box can be hit.
             Rigidbody& body = t.DynamicBox("Body", {0.f, 50.f, 0.f});
             SceneObject& child = t.world.CreateObject("Box", body.Owner());
             // This sets the world position, so the child lands at the origin although its parent
             // stands at y = 50.
             child.GetTransform().SetPosition(Vec3(0.f));
             child.AddComponent<BoxCollider>();
             return child;
         }},
        {"parent of a collider",
         [](QueryTest& t) -> SceneObject& {
             SceneObject& parent = t.Object("Parent", Vec3(0.f));
             t.world.CreateObject("Box", parent).AddComponent<BoxCollider>();
             return parent;
         }},
    };
    for (const Case& c : cases) {
        // Without gravity the step below leaves the dynamic bodies where they were made, so the
        // transform write is the only movement under test.
        Physics().SetGravity(Vec3(0.f));
        SceneObject& object = c.make(*this);
        Steps(1);
        object.GetTransform().SetPosition({10.f, 0.f, 0.f});
        RaycastHit hit;
        // The cube's top is at y = 0.5, so a ray from y = 5 travels 4.5 m.
        ASSERT_TRUE(Ray({10.f, 5.f, 0.f}, DOWN, hit)) << c.what;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-5f) << c.what;
        EXPECT_FALSE(Ray({0.f, 5.f, 0.f}, DOWN, hit)) << c.what << " still at the old place";

        // Doubling the scale puts the top at y = 1 and shortens the ray to 4 m; the bounds become
        // 10 ± 1 along x and ± 1 along y and z. Again no step is run before asking.
        object.GetTransform().SetLocalScale(Vec3(2.f));
        ASSERT_TRUE(Ray({10.f, 5.f, 0.f}, DOWN, hit)) << c.what;
        EXPECT_NEAR(hit.distance, 4.f, 1e-5f) << c.what << " scaled";
        // The collider may sit on the moved object or, in the parent case, on its child, so the
        // search has to cover both.
        const ColliderBounds bounds = object.GetComponentInChildren<Collider>()->Bounds();
        ExpectNear(bounds.min, {9.f, -1.f, -1.f}, 1e-5f, c.what);
        ExpectNear(bounds.max, {11.f, 1.f, 1.f}, 1e-5f, c.what);
        // Destroying the root also removes the body when the case returned its child. A cube left
        // here would answer the next case at 4 m instead of 4.5.
        world.Destroy(*object.Root());
        Steps(1);
    }
}

TEST_F(QueryTest, RaysMeetBoxesBallsAndCapsulesExactly) {
    // The quarter turn swaps the 4 m length from x to z, so the box covers x = -1..1 and z =
    // -2..2. That gives 4 m to its side from x = -5 and 3 m to its end from z = -5.
    StaticBox("Box", {0.f, 0.f, 0.f}, {4.f, 2.f, 2.f}).GetTransform().SetRotation(math::Euler(0.f, 90.f, 0.f));  // long along z
    auto& ball = Object("Ball", {0.f, 0.f, 20.f}).AddComponent<SphereCollider>();
    ball.SetRadius(1.5f);
    auto& upright = Object("Upright", {20.f, 0.f, 0.f}).AddComponent<CapsuleCollider>();
    upright.SetRadius(0.5f);
    // The height is measured from tip to tip: 3 m puts the top at y = 1.5 and, with a radius of
    // 0.5, the cap centres at y = ±1. The cap case at y = 1.2 therefore passes 0.2 m above a cap
    // centre.
    upright.SetHeight(3.f);
    auto& lying = Object("Lying", {40.f, 0.f, 0.f}).AddComponent<CapsuleCollider>();
    lying.SetDirection(CapsuleCollider::Axis::Z);
    lying.SetCenter({0.f, 0.f, 1.f});

    const float capY = std::sqrt(0.25f - 0.04f);  // a cap of radius 0.5 met 0.2 m above its centre
    // About 1.118, so the off-centre ray stops at 5 - 1.118 = 3.882 m. The normal is the offset
    // from the ball's centre divided by its radius, (1, 0, -1.118) / 1.5.
    const float ballX = std::sqrt(2.25f - 1.f);   // the ball met 1 m off its axis
    // The direction may have any length, while the distance is in metres. The slanted ray drops 3
    // m and advances 3 m to reach the top at z = -1, which is 3·√2 m and not the factor 3 along
    // its unnormalised direction.
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"box side", {-5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 4.f, {-1.f, 0.f, 0.f}},
        {"box end", {0.f, 0.5f, -5.f}, {0.f, 0.f, 1.f}, 3.f, {0.f, 0.f, -1.f}},
        {"box top, slanted", {0.f, 4.f, -4.f}, {0.f, -1.f, 1.f}, 3.f * std::sqrt(2.f), {0.f, 1.f, 0.f}},
        {"ball head-on", {0.f, 0.f, 15.f}, {0.f, 0.f, 1.f}, 3.5f, {0.f, 0.f, -1.f}},
        {"ball off-centre", {1.f, 0.f, 15.f}, {0.f, 0.f, 1.f}, 5.f - ballX, {1.f / 1.5f, 0.f, -ballX / 1.5f}},
        {"capsule top", {20.f, 5.f, 0.f}, DOWN, 3.5f, {0.f, 1.f, 0.f}},
        {"capsule side", {15.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 4.5f, {-1.f, 0.f, 0.f}},
        {"capsule cap", {15.f, 1.2f, 0.f}, {1.f, 0.f, 0.f}, 5.f - capY, {-capY / 0.5f, 0.2f / 0.5f, 0.f}},
        {"lying capsule end", {40.f, 0.f, 10.f}, {0.f, 0.f, -1.f}, 8.f, {0.f, 0.f, 1.f}},  // spans z = 0..2
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Ray(c.origin, c.direction, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 2e-5f) << c.what;
        ExpectNear(hit.normal, c.normal, 1e-5f, c.what);
        // The direction is normalised here because the distance counts metres; for the slanted
        // case the plain product would land √2 times too far.
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, 3e-5f, c.what);
        // The scene holds plain colliders only, so a hit must carry no body.
        EXPECT_EQ(hit.rigidbody, nullptr) << c.what;
    }
}

// First asks each collider alone, which names the culprit if one reports a hit from within, then
// casts through the whole world, where the first hit has to be the wall behind them all.
TEST_F(QueryTest, RayStartingInsideAColliderPassesThroughIt) {
    StaticBox("Wall", {6.f, 0.f, 0.f}, {2.f, 4.f, 4.f});
    auto& sphere = Object("Ball", {0.f, 0.f, 0.f}).AddComponent<SphereCollider>();
    auto& capsule = Object("Pill", {0.f, 0.f, 0.f}).AddComponent<CapsuleCollider>();
    auto& box = StaticBox("Crate", {0.f, 0.f, 0.f}, Vec3(1.f));
    auto& hull = Object("Hull", {0.f, 0.f, 0.f}).AddComponent<MeshCollider>();
    // Made convex, the four corners form a solid with an inside. At z = 0 its cross-section is a
    // triangle from y = -0.25 to 0.25, which contains the origin, so the ray does start within it.
    hull.SetConvex(true);
    hull.SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.f, 0.5f, -0.5f}, {0.f, 0.f, 0.5f}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    Rigidbody& car = DynamicBox("Car", {0.f, 0.f, 0.f}, Vec3(1.5f));  // a wheel's ray starts inside its own car
    RaycastHit hit;
    for (Collider* inside : std::initializer_list<Collider*>{&sphere, &capsule, &box, &hull, car.Owner().GetComponent<Collider>()})
        EXPECT_FALSE(inside->Raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 100.f, hit)) << inside->Owner().Name();
    ASSERT_TRUE(Ray({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
    EXPECT_EQ(&hit.collider->Owner(), world.FindObject("Wall"));
    // The wall is 2 m thick around x = 6, so its near face is at x = 5.
    EXPECT_NEAR(hit.distance, 5.f, 1e-5f);

    // From outside, the same shapes are hit.
    ASSERT_TRUE(Ray({-5.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit));
    // The car is 1.5 m wide and encloses the unit crate, so its face at x = -0.75 is met first,
    // 4.25 m from x = -5.
    EXPECT_NEAR(hit.distance, 4.25f, 1e-5f);
    EXPECT_EQ(hit.rigidbody, &car);
}

// Three boxes stand in a row along +z and each filter takes away the nearest one still allowed, so
// the name of the hit tells which box was let through.
TEST_F(QueryTest, LayerMasksAndTriggerQueriesChooseWhatIsHit) {
    StaticBox("Near", {0.f, 0.f, 2.f}, Vec3(1.f)).Owner().SetLayer(8);
    auto& zone = StaticBox("Zone", {0.f, 0.f, 4.f}, Vec3(1.f));
    zone.SetIsTrigger(true);
    StaticBox("Far", {0.f, 0.f, 6.f}, Vec3(1.f));
    // Every bit except that of layer 8, which removes Near and leaves the other two boxes.
    const LayerMask notEight = ALL_LAYERS & ~LayerBit(8);
    // The global flag matters only with UseGlobal: Ignore reaches Far although the flag is on, and
    // Collide finds Zone although it is off.
    struct Case {
        const char* what;
        LayerMask mask;
        TriggerQuery triggers;
        bool globalTriggers;
        const char* expected;
    } cases[] = {
        {"everything", ALL_LAYERS, TriggerQuery::UseGlobal, true, "Near"},
        {"only layer 8", LayerBit(8), TriggerQuery::UseGlobal, true, "Near"},
        {"not layer 8", notEight, TriggerQuery::UseGlobal, true, "Zone"},
        {"triggers ignored", notEight, TriggerQuery::Ignore, true, "Far"},
        {"triggers off by default", notEight, TriggerQuery::UseGlobal, false, "Far"},
        {"triggers asked for", notEight, TriggerQuery::Collide, false, "Zone"},
    };
    for (const Case& c : cases) {
        // Works on a copy and writes it back whole, so only the trigger flag changes and the other
        // settings stay as they were.
        PhysicsSettings settings = Physics().Settings();
        settings.queriesHitTriggers = c.globalTriggers;
        Physics().SetSettings(settings);
        RaycastHit hit;
        ASSERT_TRUE(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, hit, c.mask, c.triggers)) << c.what;
        EXPECT_EQ(hit.collider->Owner().Name(), c.expected) << c.what;
    }
    RaycastHit hit;
    // None of the boxes was put on layer 3, so the mask leaves nothing to hit.
    EXPECT_FALSE(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, hit, LayerBit(3)));
}

// The boxes are created out of order along the ray, so the result must be sorted by distance and
// not by creation.
TEST_F(QueryTest, RaycastAllReportsEachColliderOnceNearestFirst) {
    StaticBox("Nine", {0.f, 0.f, 9.f}, Vec3(1.f));
    StaticBox("Three", {0.f, 0.f, 3.f}, Vec3(1.f));
    Rigidbody& car = DynamicBox("Car", {0.f, 0.f, 6.f});
    SceneObject& roof = world.CreateObject("Roof", car.Owner());
    // The roof's centre lies at z = 6 + 1.2 = 7.2, so its 0.1 m ball begins at 7.1, behind the
    // car's back face at 6.5. One body thus gives two separate hits, one for each of its
    // colliders.
    roof.GetTransform().SetLocalPosition({0.f, 0.f, 1.2f});
    roof.AddComponent<SphereCollider>().SetRadius(0.1f);
    const std::vector<RaycastHit> hits = Physics::RaycastAll(world, {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 20.f);
    ASSERT_EQ(hits.size(), 4u);
    const char* names[] = {"Three", "Car", "Roof", "Nine"};
    const float distances[] = {2.5f, 5.5f, 7.1f, 8.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider->Owner().Name(), names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-5f) << names[i];
    }
    EXPECT_EQ(hits[1].rigidbody, &car);
    // The roof has no body of its own; its hit carries the one on its parent.
    EXPECT_EQ(hits[2].rigidbody, &car);
    // A 6 m ray reaches the faces at 2.5 and 5.5 but not those at 7.1 and 8.5.
    EXPECT_EQ(Physics::RaycastAll(world, {0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 6.f).size(), 2u);

    // Passing by a body skips all its colliders and keeps the rest of the order.
    RaycastHit hit;
    // Starting at z = 4 leaves Three behind. With the car and its roof passed over, the next face
    // is Nine's at 8.5, 4.5 m away; the 4 m ray below ends at z = 8, short of it.
    ASSERT_TRUE(Physics().RaycastIgnoring({0.f, 0.f, 4.f}, {0.f, 0.f, 1.f}, 20.f, hit, &car));
    EXPECT_EQ(hit.collider->Owner().Name(), "Nine");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    ASSERT_TRUE(Physics().RaycastIgnoring({0.f, 0.f, 4.f}, {0.f, 0.f, 1.f}, 20.f, hit, nullptr));
    EXPECT_EQ(hit.collider->Owner().Name(), "Car");
    EXPECT_FALSE(Physics().RaycastIgnoring({0.f, 0.f, 4.f}, {0.f, 0.f, 1.f}, 4.f, hit, &car)) << "the next one lies beyond the ray";
}

// Uses the sorted list as the reference for the single-hit query. With many equal distances the
// two must also settle ties alike, or they would name different colliders for the same ray.
TEST_F(QueryTest, RaycastIgnoringAnswersWhatRaycastAllSortsFirstWhenCollidersLieLevel) {
    // Tops level at y = 1 under most rays, on still colliders and on bodies, with
    // one lower box and one higher; ties go to whichever the broadphase meets first.
    std::vector<Rigidbody*> bodies;
    // All these boxes overlap heavily. No step is run in this test, so nothing pushes them apart
    // and the tops stay exactly level.
    for (int i = 0; i < 5; ++i) StaticBox("Level" + std::to_string(i), {0.2f * float(i), 0.5f, 0.f}, Vec3(1.f));
    for (int i = 0; i < 4; ++i) bodies.push_back(&DynamicBox("Body" + std::to_string(i), {-0.2f * float(i), 0.5f, 0.1f}));
    StaticBox("Low", {0.3f, 0.f, 0.2f}, Vec3(1.f));
    // Its top is at y = 1.5, so the ray straight above it has a clear winner at 3.5 m, ahead of
    // the level tops at 4 m.
    StaticBox("High", {-0.6f, 1.f, -0.2f}, Vec3(0.4f, 1.f, 0.4f));
    const Vec3 origins[] = {{0.f, 5.f, 0.f},     {0.45f, 5.f, 0.1f}, {-0.4f, 5.f, 0.f},
                            {-0.6f, 5.f, -0.2f}, {0.7f, 5.f, 0.3f},  {1.2f, 5.f, 0.f}};
    for (const Vec3& origin : origins)
        for (const Rigidbody* ignore : {static_cast<Rigidbody*>(nullptr), bodies[0], bodies[2]}) {
            SCOPED_TRACE(::testing::Message() << "from " << origin.x << ", " << origin.z << (ignore ? " passing a body" : ""));
            std::vector<RaycastHit> all = Physics::RaycastAll(world, origin, DOWN, 20.f);
            // Removes the ignored body's hits and keeps the others in order, so the front is still
            // the first hit that counts.
            std::erase_if(all, [&](const RaycastHit& each) { return ignore && each.rigidbody == ignore; });
            RaycastHit hit;
            ASSERT_EQ(Physics().RaycastIgnoring(origin, DOWN, 20.f, hit, ignore), !all.empty());
            // With nothing left there is no front to read, and the assertion above has already
            // required the query to find nothing too.
            if (all.empty()) continue;
            EXPECT_EQ(hit.collider, all.front().collider);
            // Compared exactly: both queries must arrive at the same number, not merely a close
            // one.
            EXPECT_EQ(hit.distance, all.front().distance);
        }
}

TEST_F(QueryTest, RaysCastCloseTogetherSeeWhatChangedBetweenThem) {
    // Rays a metre or two apart, as a car's wheels cast them, with the world changed
    // between one and the next and no step in between.
    Ground();
    // Starts at x = 30, away from every ray below, so it can only be seen once the second case has
    // moved it.
    BoxCollider& post = StaticBox("Post", {30.f, 0.5f, 0.f}, Vec3(1.f));
    // Turns a hit into text with the surface height rounded to a whole metre: a distance of 4 from
    // y = 5 over the post reads "Post at 1".
    const auto top = [&](float x) {
        RaycastHit hit;
        if (!Physics().RaycastIgnoring({x, 5.f, 0.f}, DOWN, 10.f, hit, nullptr)) return std::string("nothing");
        return hit.collider->Owner().Name() + " at " + std::to_string(int(std::lround(5.f - hit.distance)));
    };
    // The cases run in order on one world and build on each other. The last one needs the post
    // that the second moved to x = 1, and switching it off must uncover the ground again.
    struct Case {
        const char* what;
        std::function<void()> change;
        float x;
        std::string seen;
    } cases[] = {
        {"before any change", [] {}, 0.f, "Ground at 0"},
        {"a collider moved in",
         [&] {
             post.GetTransform().SetPosition({1.f, 0.5f, 0.f});
         },
         1.f, "Post at 1"},
        {"a collider added",
         [&] {
             StaticBox("Added", {2.f, 1.f, 0.f}, Vec3(1.f, 2.f, 1.f));
         },
         2.f, "Added at 2"},
        {"a body dropped in",
         [&] {
             // No step follows, so the body has not begun to fall and its top is still at 2.5 +
             // 0.5 = 3.
             DynamicBox("Body", {-1.f, 2.5f, 0.f});
         },
         -1.f, "Body at 3"},
        {"a collider switched off", [&] { post.SetEnabled(false); }, 1.f, "Ground at 0"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(top(c.x), c.seen) << c.what;
    }
}

TEST_F(QueryTest, MeshesOfTheSameTrianglesAnswerAlikeAndAChangedOneByItsOwnCorners) {
    // Meshes made again from the same triangles share what was built for the
    // first; one whose corners differ, however slightly, answers by its own.
    const auto quad = [](float lift, float shift) {
        return std::vector<Vec3>{
            {shift - 1.f, lift, -1.f}, {shift - 1.f, lift, 1.f}, {shift + 1.f, lift + 0.5f, 1.f}, {shift + 1.f, lift, -1.f}};
    };
    const std::vector<std::uint32_t> corners{0, 1, 2, 0, 2, 3};
    struct Case {
        const char* what;
        Vec3 place;
        float lift, shift;
        float distance;  ///< m down from 5 m above the mesh's middle, 0.3 m to its side
    } cases[] = {
        {"the first", {0.f, 0.f, 0.f}, 0.f, 0.f, 4.825f},
        {"the same triangles elsewhere", {10.f, 0.f, 0.f}, 0.f, 0.f, 4.825f},
        {"moved corners", {20.f, 0.f, 0.f}, 1.f, 6.f, 3.825f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object(c.what, c.place).AddComponent<MeshCollider>().SetMesh(quad(c.lift, c.shift), corners);
        RaycastHit hit;
        // The point lies on the second triangle, whose height grows only with z: 0.25 · (1 - 0.3)
        // = 0.175, hence 5 - 0.175 = 4.825 m. Raising the corners by 1 m gives 3.825. The meshes
        // all stay in the world but stand far enough apart that each ray meets its own.
        ASSERT_TRUE(Ray(c.place + Vec3(c.shift + 0.3f, 5.f, -0.3f), DOWN, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_EQ(hit.collider->Owner().Name(), c.what);
    }
}

TEST_F(QueryTest, MeshColliderIsHitFromTheFrontWithTheTriangleNormal) {
    // A slope rising towards +z; each triangle's corners run clockwise seen from above.
    SceneObject& ramp = Object("Ramp", {0.f, 1.f, 0.f});
    ramp.GetTransform().SetLocalScale({1.f, 2.f, 1.f});  // steepens the slope to 45 degrees
    ramp.AddComponent<MeshCollider>().SetMesh({{-5.f, -2.5f, -5.f}, {-5.f, 2.5f, 5.f}, {5.f, 2.5f, 5.f}, {5.f, -2.5f, -5.f}},
                                              {0, 1, 2, 0, 2, 3});
    // The slope's normal after scaling. Before it the rise is 5 m over 10 m, with a normal along
    // (0, 1, -0.5), so a normal taken from the unscaled corners would fail.
    const Vec3 up = glm::normalize(Vec3(0.f, 1.f, -1.f));

    RaycastHit hit;
    ASSERT_TRUE(Ray({1.f, 10.f, 2.f}, DOWN, hit));
    EXPECT_NEAR(hit.distance, 7.f, 1e-5f);  // the slope stands at y = 1 + z
    ExpectNear(hit.normal, up, 1e-5f, "normal");
    EXPECT_EQ(hit.triangleIndex, 0);
    // Weights of the corners in index order. Across x, 1 = -5 + 10·c gives c = 0.6; along z, 2 =
    // -5 + 10·(b + c) gives b = 0.1; the first corner takes the remaining 0.3.
    ExpectNear(hit.barycentricCoordinate, {0.3f, 0.1f, 0.6f}, 1e-5f, "weights");
    // A caller that asks for no weights gets the same hit without them.
    RaycastHit bare;
    ASSERT_TRUE(Physics().RaycastIgnoring({1.f, 10.f, 2.f}, DOWN, 20.f, bare, nullptr, ALL_LAYERS, TriggerQuery::UseGlobal, false));
    EXPECT_EQ(bare.distance, hit.distance);
    EXPECT_EQ(bare.normal, hit.normal);
    EXPECT_EQ(bare.triangleIndex, 0);
    EXPECT_EQ(bare.barycentricCoordinate, Vec3(0.f));
    // The triangles share the diagonal x = z. The point (1, 2) lies on the first one's side, and
    // (1, -2) on the second's.
    ASSERT_TRUE(Ray({1.f, 10.f, -2.f}, DOWN, hit));
    EXPECT_EQ(hit.triangleIndex, 1);

    EXPECT_FALSE(Ray({1.f, -10.f, 2.f}, {0.f, 1.f, 0.f}, hit)) << "the back is not hit";
    PhysicsSettings settings = Physics().Settings();
    settings.queriesHitBackfaces = true;
    Physics().SetSettings(settings);
    ASSERT_TRUE(Ray({1.f, -10.f, 2.f}, {0.f, 1.f, 0.f}, hit));
    // From y = -10 up to the slope at y = 3. The normal is turned round to point back at the ray's
    // origin side.
    EXPECT_NEAR(hit.distance, 13.f, 1e-5f);
    ExpectNear(hit.normal, -up, 1e-5f, "facing the ray");
}

// Unlike a ray, which passes through a collider it starts in, a sphere that already overlaps one
// at the start reports it, at distance zero.
TEST_F(QueryTest, SphereCastReportsAStartingOverlapAtDistanceZero) {
    StaticBox("Room", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    StaticBox("Wall", {6.f, 0.f, 0.f}, {2.f, 4.f, 4.f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(world, {0.f, 0.f, 0.f}, 0.5f, {1.f, 0.f, 0.f}, 20.f, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Room");
    EXPECT_EQ(hit.distance, 0.f);

    const std::vector<RaycastHit> hits = Physics::SphereCastAll(world, {0.f, 0.f, 0.f}, 0.5f, {1.f, 0.f, 0.f}, 20.f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->Owner().Name(), "Room");
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[1].collider->Owner().Name(), "Wall");
    // The distance is how far the centre travels: it stops at 5 - 0.5 = 4.5, while the reported
    // point lies on the wall itself at x = 5.
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-3f);
    ExpectNear(hits[1].normal, {-1.f, 0.f, 0.f}, 1e-3f, "wall normal");
    ExpectNear(hits[1].point, {5.f, 0.f, 0.f}, 1e-3f, "wall point");

    // At x = 2 the sphere begins at 1.5, clear of the room's face at x = 1, so only the wall
    // remains, 2.5 m of travel away. A cast of 2.4 m stops just before it.
    ASSERT_TRUE(Physics::SphereCast(world, {2.f, 0.f, 0.f}, 0.5f, {1.f, 0.f, 0.f}, 20.f, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast(world, {2.f, 0.f, 0.f}, 0.5f, {1.f, 0.f, 0.f}, 2.4f, hit));
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouches) {
    Ground();
    StaticBox("Post", {2.f, 1.f, 0.f}, Vec3(1.f)).Owner().SetLayer(4);
    auto& zone = StaticBox("Zone", {-2.f, 1.f, 0.f}, Vec3(1.f));
    zone.SetIsTrigger(true);
    DynamicBox("Crate", {0.f, 5.f, 0.f});

    // Sorts the names, so the comparison does not depend on the order in which the overlaps are
    // returned.
    auto names = [&](const Vec3& center, float radius, LayerMask mask, TriggerQuery triggers) {
        std::vector<std::string> found;
        for (Collider* collider : Physics::OverlapSphere(world, center, radius, mask, triggers)) found.push_back(collider->Owner().Name());
        std::sort(found.begin(), found.end());
        return found;
    };
    using Names = std::vector<std::string>;
    // From y = 1 the ground is 1 m away and the faces of Post and Zone 1.5 m, all within 1.6; the
    // crate's underside at y = 4.5 is not.
    EXPECT_EQ(names({0.f, 1.f, 0.f}, 1.6f, ALL_LAYERS, TriggerQuery::UseGlobal), (Names{"Ground", "Post", "Zone"}));
    EXPECT_EQ(names({0.f, 1.f, 0.f}, 1.6f, ~LayerBit(4), TriggerQuery::Ignore), (Names{"Ground"}));
    // This sphere lies wholly inside the crate and touches none of its faces, yet it counts as an
    // overlap.
    EXPECT_EQ(names({0.f, 5.f, 0.f}, 0.1f, ALL_LAYERS, TriggerQuery::UseGlobal), (Names{"Crate"}));
    // The crate's top is at y = 5.5. A sphere around y = 6 reaches down to 5.4 and touches it; one
    // around y = 7 stops at 6.4.
    EXPECT_TRUE(Physics::CheckSphere(world, {0.f, 6.f, 0.f}, 0.6f));
    EXPECT_FALSE(Physics::CheckSphere(world, {0.f, 7.f, 0.f}, 0.6f));
}
