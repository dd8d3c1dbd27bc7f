/*
 * Checks the tyre-mark renderer through the mesh it builds and the segment count it reports. Tests
 * feed points to a trail with Extend, step the world once, then read the mesh. Each segment gives
 * four corners in the order start left, start right, end right, end left, and most index
 * arithmetic here rests on that order. The trail is held by the caller and the laid segments by
 * the renderer, so clearing one and ending the other are separate acts.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/car_kit/TyreMarks.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// The world's clock stands at zero, so only the fixed step moves anything. The world must stay
// declared before the reference, which is bound to a component inside it.
struct MarksScene {
    World world{[] { return 0.0; }};
    TyreMarksRenderer& marks = world.CreateObject("Marks").AddComponent<TyreMarksRenderer>();

    explicit MarksScene(TyreMarkSettings settings = {}) { marks.SetSettings(settings); }
    // Steps the world before handing out the mesh, so that it holds the points laid since the last
    // call.
    const Mesh& Built() {
        world.Step(0.02f);
        return *marks.GetMesh();
    }
    /// Lays a straight run along +z from z0 to z1 in steps of `step` m.
    void Run(TyreMarkTrail& trail, float x, float z0, float z1, float step = 0.25f, float strength = 1.f) {
        // The small margin on z1 keeps the end point in when repeated additions of the step round
        // slightly above it.
        for (float z = z0; z <= z1 + 1e-4f; z += step) marks.Extend(trail, {x, 0.f, z}, math::UP, 0.4f, strength);
    }
};

TEST(TyreMarksTest, ATrailIsOneUnbrokenStripLiftedOffTheGroundThatReachesItsTyre) {
    MarksScene scene;
    TyreMarkTrail trail;
    // Round a bend of 20 m radius on a banking of 10 degrees: the ground's normal leans in.
    const Quat tilt = math::AngleAxis(10.f, math::FORWARD);
    // Points and normal turn by the same tilt about the origin, so the ground is a plane through
    // it and the dot product of a corner with the normal is its height above the banking.
    const Vec3 normal = math::Rotate(tilt, math::UP);
    const auto on = [&tilt](float a) { return math::Rotate(tilt, Vec3(20.f * std::cos(a), 0.f, 20.f * std::sin(a))); };
    // Each step is 0.01 rad, or 0.2 m on this radius. The whole run of 0.8 rad is about 46
    // degrees, which at six degrees a segment makes about eight.
    for (int i = 0; i <= 80; ++i) scene.marks.Extend(trail, on(static_cast<float>(i) * 0.01f), normal, 0.4f, 0.5f);  // 16 m
    const Mesh& mesh = scene.Built();
    const int segments = scene.marks.SegmentCount();
    // No more than six degrees between one segment and the next: short ones on a bend this tight.
    EXPECT_GE(segments, 6);
    EXPECT_LE(segments, 10);
    ASSERT_EQ(mesh.Positions().size(), static_cast<std::size_t>(segments) * 4);
    EXPECT_EQ(mesh.TriangleCount(), static_cast<std::size_t>(segments) * 2);
    const auto& p = mesh.Positions();
    for (int s = 0; s + 1 < segments; ++s) {
        // Compared exactly, not nearly: neighbours must share the same corner values or a crack
        // could show between them.
        EXPECT_EQ(p[s * 4 + 3], p[(s + 1) * 4 + 0]) << "segment " << s << " joins the next on its left";
        EXPECT_EQ(p[s * 4 + 2], p[(s + 1) * 4 + 1]) << "and on its right";
    }
    for (int s = 0; s < segments; ++s) {
        EXPECT_NEAR(math::Distance(p[s * 4 + 2], p[s * 4 + 3]), 0.4f, 1e-3f) << "as wide as asked";
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_NEAR(math::Dot(p[s * 4 + corner], normal), 0.03f, 1e-3f) << "lifted off the banking along its normal";
        EXPECT_FLOAT_EQ(mesh.Colors()[s * 4].a, 0.5f);
        EXPECT_NEAR(math::Dot(mesh.Normals()[s * 4], normal), 1.f, 1e-5f);
    }
    const Vec3 last = on(0.8f);
    // Corners 2 and 3 of the last segment are its far edge, so their midpoint is where the strip
    // stops.
    const Vec3 end = (p[segments * 4 - 2] + p[segments * 4 - 1]) * 0.5f;
    EXPECT_NEAR(math::Distance(end, last + normal * 0.03f), 0.f, 1e-3f) << "the open segment ends under the tyre";
    // Seen from above, each quad faces up (clockwise from above, as the renderer culls).
    const auto& t = mesh.Triangles();
    const Vec3 faceNormal = math::Cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
    EXPECT_GT(math::Dot(faceNormal, normal), 0.f);
}

TEST(TyreMarksTest, StraightRunsTakeLongSegmentsAndAJumpStartsAFreshTrail) {
    MarksScene scene;
    TyreMarkTrail trail;
    scene.Run(trail, 0.f, 0.f, 9.f);
    EXPECT_EQ(scene.marks.SegmentCount(), 3) << "three closed segments of 3 m";
    // A respawn 50 m away: nothing may bridge the gap.
    scene.Run(trail, 50.f, 0.f, 2.f);
    const Mesh& mesh = scene.Built();
    for (const Vec3& corner : mesh.Positions()) EXPECT_TRUE(std::abs(corner.x) < 1.f || std::abs(corner.x - 50.f) < 1.f);
    // Three segments from the first run and the open one of 2 m from the second, which leaves no
    // room for a quad across the gap.
    EXPECT_EQ(scene.marks.SegmentCount(), 4);
    TyreMarksRenderer::End(trail);
    scene.marks.Extend(trail, {50.f, 0.f, 2.1f}, math::UP, 0.4f, 1.f);
    EXPECT_EQ(scene.marks.SegmentCount(), 4) << "an ended trail needs a second point to lay anything";
}

TEST(TyreMarksTest, AFullRingOverwritesItsOldestAndFadesThoseNextInLine) {
    TyreMarkSettings settings;
    settings.capacity = 8;
    settings.fadeShare = 0.5f;  // the oldest four fade
    MarksScene scene(settings);
    TyreMarkTrail trail;
    // Twelve segments in eight slots lose the first four, so the start edges kept run from z = 12
    // to z = 33.
    scene.Run(trail, 0.f, 0.f, 36.f, 0.5f);  // twelve closed segments of 3 m
    const Mesh& mesh = scene.Built();
    EXPECT_EQ(scene.marks.SegmentCount(), 8);
    ASSERT_EQ(mesh.Positions().size(), 32u);
    // What is kept is the last 24 m, from z = 12 on; the oldest is the faintest.
    float oldestZ = 1e9f, oldestAlpha = 0.f, newestZ = -1e9f, newestAlpha = 0.f;
    // Corner 0 of each quad gives its start. Oldest and newest are found by z, because a ring that
    // has wrapped need not keep its slots in trail order.
    for (std::size_t i = 0; i < mesh.Positions().size(); i += 4) {
        const float z = mesh.Positions()[i].z;
        EXPECT_GE(z, 12.f - 1e-3f);
        if (z < oldestZ) oldestZ = z, oldestAlpha = mesh.Colors()[i].a;
        if (z > newestZ) newestZ = z, newestAlpha = mesh.Colors()[i].a;
    }
    // With four segments fading, the oldest is one step up out of four: 1 / 4 = 0.25.
    EXPECT_NEAR(oldestAlpha, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(newestAlpha, 1.f);

    scene.marks.Clear();
    EXPECT_TRUE(scene.Built().Positions().empty());
    scene.Run(trail, 0.f, 37.f, 38.f);
    EXPECT_EQ(scene.marks.SegmentCount(), 1) << "a trail open across a clear lays afresh";
}

TEST(TyreMarksTest, TheMaterialSetWhileTheSceneIsBuiltIsTheOneDrawn) {
    World world{[] { return 0.0; }};
    auto night = Material::Create("Transparent");
    world.RegisterTemplate("Test/Marks",
                           Template{"Marks", [&night](SceneObject& root) { root.AddComponent<TyreMarksRenderer>().SetMaterial(night); }});
    SceneObject& root = world.Instantiate(*world.FindTemplate("Test/Marks"), Vec3(0.f), math::Identity());
    auto& marks = *root.GetComponent<TyreMarksRenderer>();
    // The template adds only the marks component, so this drawer was put on the object by it. The
    // pointer is kept across the material change below, which must therefore alter the drawer and
    // not replace it.
    const MeshRenderer* drawer = root.GetComponent<MeshRenderer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->SharedMaterial(), night);
    EXPECT_EQ(drawer->GetMesh(), marks.GetMesh());
    EXPECT_FALSE(drawer->CastsShadows());
    marks.SetMaterial(nullptr);
    ASSERT_NE(drawer->SharedMaterial(), nullptr);
    EXPECT_NE(drawer->SharedMaterial(), night) << "back to the default groove";
    EXPECT_TRUE(drawer->SharedMaterial()->IsTransparent());
}

}  // namespace
}  // namespace platform
