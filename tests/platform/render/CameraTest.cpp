/*
 * Checks the camera's mapping between world and screen, the choice of the main camera, renderer
 * bounds and materials, and the detail level picked by distance. The tests build their own
 * RenderScene, so no pose or material carries over from one to the next. Expected pixels rest on a
 * 160 × 90 picture with a 60 degree vertical view, where x runs right, y runs up and z is the
 * distance ahead in metres. Only the window size test renders a frame; the others read their
 * answers straight after the setters.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "platform/render/LodGroup.h"

namespace platform {
namespace {

using testing::RenderScene;

constexpr float TOLERANCE = 1e-3f;

// The tolerance holds for each axis by itself, not for the distance between the points, so a
// failure tells which component is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = TOLERANCE) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraTest, PointStraightAheadLandsOnTheViewportCentreWhateverThePose) {
    struct Case {
        Vec3 position, euler;
    } cases[] = {{{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}, {{5.f, 2.f, -3.f}, {0.f, 90.f, 0.f}}, {{-1.f, 8.f, 4.f}, {35.f, 200.f, 10.f}}};
    for (const auto& c : cases) {
        RenderScene scene;
        scene.camera->GetTransform().SetPosition(c.position);
        scene.camera->GetTransform().SetEulerAngles(c.euler);
        for (float distance : {1.f, 25.f, 400.f}) {
            const Vec3 ahead = c.position + scene.camera->GetTransform().Forward() * distance;
            // The pixel tolerance is looser because pixels magnify the error: 1e-4 of the
            // viewport's width is already 0.016 of 160 pixels.
            ExpectNear(scene.camera->WorldToScreenPoint(ahead), Vec3(80.f, 45.f, distance), 2e-2f);
            ExpectNear(scene.camera->WorldToViewportPoint(ahead), Vec3(0.5f, 0.5f, distance), 1e-4f);
        }
    }
}

TEST(CameraTest, ScreenIsUprightAndUnmirroredWithTheFieldOfViewAtItsEdges) {
    RenderScene scene;
    Camera& camera = *scene.camera;
    // Half of the 60 degree view is 30 degrees, so 10 m ahead the picture's upper edge lies 10 ×
    // tan 30° = 5.77 m up. The aspect ratio widens that to 10.26 m at the sides.
    const float top = 10.f * std::tan(30.f * math::DEG_TO_RAD);
    ExpectNear(camera.WorldToScreenPoint({0.f, top, 10.f}), {80.f, 90.f, 10.f}, 1e-2f);
    ExpectNear(camera.WorldToScreenPoint({-top * 160.f / 90.f, -top, 10.f}), {0.f, 0.f, 10.f}, 1e-2f);
    EXPECT_GT(camera.WorldToScreenPoint({1.f, 0.f, 10.f}).x, 80.f);
    EXPECT_LT(camera.WorldToScreenPoint({0.f, 0.f, -10.f}).z, 0.f) << "a point behind the camera has negative depth";
}

TEST(CameraTest, ScreenPointsRoundTripThroughWorldSpaceAndRays) {
    RenderScene scene;
    scene.camera->GetTransform().SetPosition({3.f, 4.f, 5.f});
    scene.camera->GetTransform().SetEulerAngles({20.f, 40.f, 0.f});
    for (Vec3 screen : {Vec3(0.f, 0.f, 1.f), Vec3(160.f, 90.f, 7.f), Vec3(40.f, 70.f, 120.f)}) {
        const Vec3 world = scene.camera->ScreenToWorldPoint(screen);
        ExpectNear(scene.camera->WorldToScreenPoint(world), screen, 2e-2f);
        const Ray ray = scene.camera->ScreenPointToRay(Vec2(screen));
        ExpectNear(ray.origin, {3.f, 4.f, 5.f});
        EXPECT_NEAR(math::Magnitude(ray.direction), 1.f, 1e-5f);
        // A point 50 m along a slanted ray is less than 50 m deep, so only x and y can be compared
        // with the pixel the ray came from.
        const Vec3 along = scene.camera->WorldToScreenPoint(ray.GetPoint(50.f));
        EXPECT_NEAR(along.x, screen.x, 2e-2f);
        EXPECT_NEAR(along.y, screen.y, 2e-2f);
    }
}

TEST(CameraTest, WithoutTargetTheRendererHandsItTheWindowSize) {
    RenderScene scene;
    scene.camera->SetTargetTexture(nullptr);
    // The size reaches the camera through this call, so PixelSize can be checked only after it.
    scene.GetRenderer().Render(IVec2(320, 200));
    EXPECT_EQ(scene.camera->PixelSize(), IVec2(320, 200));
    ExpectNear(scene.camera->WorldToScreenPoint({0.f, 0.f, 3.f}), {160.f, 100.f, 3.f}, 1e-2f);
}

TEST(CameraTest, MainPrefersTheTaggedCamera) {
    RenderScene scene;
    SceneObject& other = scene.world.CreateObject("Other");
    Camera& tagged = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene.world), scene.camera);
    other.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(scene.world), &tagged);
}

TEST(MeshRendererTest, WorldBoundsFollowATransformWriteAtOnce) {
    RenderScene scene;
    MeshRenderer& cube = scene.AddMesh("Cube", Mesh::Cube(), {0.f, 0.f, 0.f}, nullptr);
    cube.GetTransform().SetPosition({10.f, 0.f, 0.f});
    cube.GetTransform().SetLocalScale({2.f, 1.f, 1.f});
    ExpectNear(cube.WorldBounds().center, {10.f, 0.f, 0.f});
    ExpectNear(cube.WorldBounds().extents, {1.f, 0.5f, 0.5f});
    // A quarter turn about y swaps the box's x and z half sizes: 2 × 1 × 1 m becomes 1 × 1 × 2 m.
    cube.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
    ExpectNear(cube.WorldBounds().extents, {0.5f, 0.5f, 1.f});
    SceneObject& parent = scene.world.CreateObject("Parent");
    // The parent is still at the origin when the cube joins it, so the 5 m rise seen below comes
    // from the parent's later move alone.
    cube.Owner().SetParent(&parent);
    parent.GetTransform().SetPosition({0.f, 5.f, 0.f});
    ExpectNear(cube.WorldBounds().center, {10.f, 5.f, 0.f});
}

TEST(MeshRendererTest, OwnMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    RenderScene scene;
    auto shared = testing::Colored(Color{1.f, 0.f, 0.f, 1.f});
    MeshRenderer& a = scene.AddMesh("A", Mesh::Cube(), {}, shared);
    MeshRenderer& b = scene.AddMesh("B", Mesh::Cube(), {}, shared);
    Material& own = a.OwnMaterial();
    own.SetMainColor(Color{0.f, 1.f, 0.f, 1.f});
    // A second call must return the same copy, or the green set through the first reference would
    // be lost.
    EXPECT_EQ(&a.OwnMaterial(), &own);
    EXPECT_EQ(shared->MainColor(), (Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(b.SharedMaterial(), shared);
    EXPECT_EQ(a.MaterialForSubmesh(3).get(), &own) << "the last material serves submeshes beyond the list";
}

TEST(LodGroupTest, LevelFollowsScreenHeightAndVanishesBelowTheLast) {
    RenderScene scene;
    MeshRenderer& detailed = scene.AddMesh("Detailed", Mesh::Sphere(), {}, nullptr);
    MeshRenderer& coarse = scene.AddMesh("Coarse", Mesh::Cube(), {}, nullptr);
    SceneObject& holder = scene.world.CreateObject("Holder");
    auto& group = holder.AddComponent<LodGroup>();
    group.SetLevels({{0.3f, {&detailed}}, {0.05f, {&coarse}}});
    // A 1 m object fills 0.3 of a 60 degree view at about 2.9 m and 0.05 at about 17.3 m.
    const struct {
        // The distances lie on both sides of each limit. At 3.5 m the view is 4.04 m high and the
        // object fills 0.25 of it, under 0.3, so level 1 serves; at 20 m it fills 0.043, under
        // 0.05, and the answer is -1 for no level.
        float distance;
        int level;
    } cases[] = {{1.f, 0}, {2.5f, 0}, {3.5f, 1}, {15.f, 1}, {20.f, -1}};
    for (const auto& c : cases) {
        scene.camera->GetTransform().SetPosition({0.f, 0.f, -c.distance});
        EXPECT_EQ(group.LevelFor(*scene.camera), c.level) << "at " << c.distance << " m";
    }
}

}  // namespace
}  // namespace platform
