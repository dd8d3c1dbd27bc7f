/*
 * Draws small scenes through the real renderer and judges them by reading single pixels back. A
 * test builds a RenderScene, adds meshes, lights or particles, calls Draw and looks up the
 * resulting Picture, often at the spot where WorldToScreenPoint puts a known surface point.
 * Pictures are 90 rows high with row 0 at the bottom, and (80, 45) is taken as the middle. Empty
 * areas of the target keep alpha 0, so alpha tells whether something was drawn at all. Each test
 * calls REQUIRE_GL before it builds a scene, and the renderer's statistics describe the latest
 * Draw.
 */
#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/render/LodGroup.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

using testing::Brightness;
using testing::Colored;
using testing::Picture;
using testing::RenderScene;
using testing::Rgba;

const Color CLAY{0.85f, 0.45f, 0.2f, 1.f};

// Next to the test program's folder, so that each build directory keeps its own.
std::string OutputPath(const std::string& name) {
    std::error_code error;
    // The error code overload reports a failure instead of throwing, and the temporary folder is
    // used then. Going up twice drops the program's name and its folder: a program at
    // build/tests/run writes to build/.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return ((error ? std::filesystem::temp_directory_path() : exe.parent_path().parent_path()) / name).string();
}

// A lit cube on a clay plane under a low sun, with fog and a puff of dust.
struct YardScene : RenderScene {
    // These point at components that belong to the scene's world, so they are valid only while the
    // scene lives.
    MeshRenderer* cube = nullptr;
    Light* sun = nullptr;
    ParticleSystem* dust = nullptr;

    YardScene() {
        camera->SetClearMode(ClearMode::Sky);
        camera->GetTransform().SetPosition({0.f, 1.6f, -4.f});
        camera->GetTransform().LookAt({0.f, 0.5f, 0.f});
        // The plane reaches 60 m from its centre, well past the fog's end at 30 m, so its edge is
        // hidden by fog.
        AddMesh("Ground", Mesh::Plane(Vec2(120.f), 6), {0.f, 0.f, 0.f}, Colored(Color{0.55f, 0.38f, 0.26f, 1.f}));
        cube = &AddMesh("Cube", Mesh::Cube(), {0.f, 0.5f, 0.f}, Colored(CLAY));
        sun = &AddSun({35.f, 30.f, 0.f}, 1.1f);
        RenderSettings& settings = GetRenderer().Settings();
        settings.fogMode = FogMode::Linear;
        settings.fogStart = 6.f;
        settings.fogEnd = 30.f;
        // With the horizon's colour as fog, the distant ground blends into the sky without a
        // visible line.
        settings.fogColor = settings.skyHorizon;

        SceneObject& puff = world.CreateObject("Dust");
        puff.GetTransform().SetPosition({1.2f, 0.1f, -0.8f});
        dust = &puff.AddComponent<ParticleSystem>();
        ParticleSettings particles;
        // Without a rate the puff consists of the 30 particles emitted below. Simulate then ages
        // them by 0.3 s without stepping the world.
        particles.rateOverTime = 0.f;
        particles.startSpeed = {0.4f, 0.8f};
        particles.startSize = {0.3f, 0.5f};
        particles.startColorA = Color{0.7f, 0.55f, 0.4f, 0.8f};
        particles.startColorB = Color{0.6f, 0.5f, 0.4f, 0.6f};
        particles.shape = ParticleShape::Sphere;
        particles.radius = 0.3f;
        dust->SetSettings(particles);
        auto lit = Material::Create("ParticleLit");
        lit->SetMainTexture(Texture::SoftDot());
        dust->SetMaterial(lit);
        dust->Emit(30);
        dust->Simulate(0.3f);
    }

    // The middle of the side facing the camera: the cube's centre is at (0, 0.5, 0), its half size
    // is 0.5 and the camera stands on the -z side.
    Vec3 CubeFront() const { return camera->WorldToScreenPoint({0.f, 0.5f, -0.5f}); }
};

TEST(RenderTest, EveryBuiltInShaderCompilesForGlslEs300) {
    REQUIRE_GL();
    for (const char* name : {"Standard", "Unlit", "Transparent", "Particle", "ParticleLit", "ParticleAdditive", "Sky", "VOQDirtShader",
                             "OutlineShader", "Car/LightsEmmissive"})
        EXPECT_TRUE(Shader::Find(name)->Use()) << name;
}

TEST(RenderTest, LitCubeOnAPlaneWithSunFogAndDust) {
    REQUIRE_GL();
    YardScene scene;
    const Picture picture = scene.Draw();
    std::string error;
    // Saved before the second Draw below, so the file shows the scene with its sun on.
    ASSERT_TRUE(scene.target->Screenshot(OutputPath("render_test.png"), error)) << error;

    const Rgba cube = picture.At(scene.CubeFront());
    // Row 88 is the second from the top, where the camera sees sky.
    const Rgba sky = picture.At(80, 88);
    EXPECT_EQ(cube.a, 255);
    EXPECT_GT(cube.r, cube.b + 40) << "the cube shows its clay colour";
    EXPECT_GT(std::abs(Brightness(cube) - Brightness(sky)), 60) << "the cube is not the background";
    EXPECT_EQ(scene.GetRenderer().Stats().particleSystemsDrawn, 1);

    // Only the sun changes between the two pictures, so the same pixel shows what it contributes.
    scene.sun->SetEnabled(false);
    const Rgba unlit = scene.Draw().At(scene.CubeFront());
    EXPECT_GT(Brightness(cube), Brightness(unlit) + 60) << "the sun lights the face it shines on";
}

TEST(RenderTest, EmptyPixelsOfATransparentTargetKeepAlphaZero) {
    REQUIRE_GL();
    RenderScene scene;
    scene.AddMesh("Cube", Mesh::Cube(), {0.f, 0.f, 4.f}, Colored(CLAY));
    SceneObject& glassObject = scene.world.CreateObject("Glass");
    glassObject.GetTransform().SetPosition({1.5f, 0.f, 4.f});
    auto& glass = glassObject.AddComponent<MeshRenderer>();
    glass.SetMesh(Mesh::Cube());
    glass.SetSharedMaterial(Colored(Color{0.f, 0.f, 1.f, 0.5f}, "Transparent"));
    const Picture picture = scene.Draw();
    EXPECT_EQ(picture.At(2, 2).a, 0);
    // The sample points lie on the front faces, half a metre nearer than the centres at z = 4.
    EXPECT_EQ(picture.At(scene.camera->WorldToScreenPoint({0.f, 0.f, 3.5f})).a, 255);
    const Rgba seeThrough = picture.At(scene.camera->WorldToScreenPoint({1.5f, 0.f, 3.5f}));
    // Half of 255 is about 128. If alpha were also multiplied by itself while blending, 0.5 x 0.5
    // would leave only about 64.
    EXPECT_NEAR(seeThrough.a, 128, 3) << "a half-transparent surface over nothing stays half-transparent";
}

TEST(RenderTest, CullingSkipsWhatTheCameraCannotSee) {
    REQUIRE_GL();
    RenderScene scene;
    MeshRenderer& ahead = scene.AddMesh("Ahead", Mesh::Cube(), {0.f, 0.f, 5.f}, Colored(CLAY));
    MeshRenderer& behind = scene.AddMesh("Behind", Mesh::Cube(), {0.f, 0.f, -5.f}, Colored(CLAY));
    MeshRenderer& aside = scene.AddMesh("Aside", Mesh::Cube(), {40.f, 0.f, 5.f}, Colored(CLAY));
    MeshRenderer& hiddenLayer = scene.AddMesh("Hidden layer", Mesh::Cube(), {0.f, 2.f, 8.f}, Colored(CLAY));
    hiddenLayer.Owner().SetLayer(5);
    // All layer bits stay set except bit 5.
    scene.camera->SetCullingMask(~(1u << 5));
    const Picture picture = scene.Draw();
    const RenderStats& stats = scene.GetRenderer().Stats();
    EXPECT_EQ(stats.meshesDrawn, 1);
    // Counts the cube behind the camera and the one far to the side. The one on the masked layer
    // is neither drawn nor counted as culled.
    EXPECT_EQ(stats.meshesCulled, 2);
    EXPECT_TRUE(ahead.IsVisible());
    EXPECT_FALSE(behind.IsVisible());
    EXPECT_FALSE(aside.IsVisible());
    EXPECT_FALSE(hiddenLayer.IsVisible());
    // Looks where the masked cube would appear, which shows that it lies in view and is missing
    // because of its layer.
    EXPECT_EQ(picture.At(scene.camera->WorldToScreenPoint({0.f, 2.f, 7.5f})).a, 0);
}

TEST(RenderTest, PoseSourceDecidesWhereAnObjectIsDrawn) {
    REQUIRE_GL();
    RenderScene scene;
    MeshRenderer& body = scene.AddMesh("Body", Mesh::Cube(), {0.f, 0.f, -5.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
    // The object's own transform is behind the camera, so the cube shows up only if culling uses
    // the supplied pose as well as drawing. Returning false declines the other objects.
    scene.GetRenderer().SetPoseSource([&body](const SceneObject& object, Mat4& pose) {
        if (&object != &body.Owner()) return false;
        pose = math::TRS(Vec3(0.f, 0.f, 3.f), math::Identity(), Vec3(1.f));
        return true;
    });
    EXPECT_EQ(scene.Draw().At(80, 45).r, 255);
    EXPECT_TRUE(body.IsVisible());
}

TEST(RenderTest, ParticlesDrawAsSoftCameraFacingSquares) {
    REQUIRE_GL();
    RenderScene scene;
    // The camera is turned so that a square fixed to the world's axes would look narrower than one
    // that faces the camera. The emitter is placed along the view direction, which keeps it in the
    // middle of the picture.
    scene.camera->GetTransform().SetEulerAngles({0.f, 30.f, 0.f});
    SceneObject& emitter = scene.world.CreateObject("Sparks");
    emitter.GetTransform().SetPosition(scene.camera->GetTransform().Forward() * 3.f);
    auto& sparks = emitter.AddComponent<ParticleSystem>();
    ParticleSettings settings;
    settings.playOnStart = false;
    settings.startSpeed = {0.f, 0.f};
    settings.radius = 0.f;
    settings.startSize = {1.f, 1.f};
    settings.startColorA = settings.startColorB = Color{1.f, 1.f, 0.f, 1.f};
    sparks.SetSettings(settings);
    sparks.Emit(1);
    const Picture picture = scene.Draw();
    const Rgba centre = picture.At(80, 45);
    EXPECT_GT(centre.a, 200);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 30);
    // The square is 1 m across at 3 m: about 26 pixels; its corners fade out.
    EXPECT_EQ(picture.At(80 + 12, 45 + 12).a, 0);
    // With a half width of about 13 pixels, 6 is inside the square and 20 outside. The corner
    // sample at (12, 12) is inside the square too, but about 17 pixels from its centre, where the
    // soft dot has faded out.
    EXPECT_GT(picture.At(80 + 6, 45).a, 0);
    EXPECT_EQ(picture.At(80 + 20, 45).a, 0);
}

TEST(RenderTest, ShaderSwapKeepsTheColourAndUnlitShowsItExactly) {
    REQUIRE_GL();
    RenderScene scene;
    MeshRenderer& cube = scene.AddMesh("Cube", Mesh::Cube(), {0.f, 0.f, 3.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}));
    const Vec3 centre = scene.camera->WorldToScreenPoint({0.f, 0.f, 2.5f});
    const Rgba lit = scene.Draw().At(centre);
    EXPECT_LT(lit.r, 200) << "only ambient light reaches a face with no sun on it";
    // The shader is changed on the material the renderer already uses, so nothing has to be
    // assigned again and the red set earlier must carry over.
    cube.SharedMaterial()->SetShader(Shader::Find("Unlit"));
    const Rgba unlit = scene.Draw().At(centre);
    EXPECT_EQ(unlit.r, 255);
    EXPECT_EQ(unlit.g, 0);
    EXPECT_EQ(unlit.b, 0);
}

TEST(RenderTest, FogHidesTheFarAndSparesTheNear) {
    REQUIRE_GL();
    // Each case sets the other mode's values so that reading the wrong ones would fog the near cube.
    const struct {
        FogMode mode;
        // Linear fog from 5 to 20 leaves the cube at 3 m clear and covers the one at 40 m fully.
        // Squared exponential fog keeps exp(-(0.05 x 2.5)^2), about 0.98 of the near colour, but
        // exp(-(0.05 x 39.5)^2), about 0.02 of the far one.
        float start, end, density;
    } cases[] = {{FogMode::Linear, 5.f, 20.f, 1.f}, {FogMode::ExponentialSquared, 0.f, 1.f, 0.05f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RenderScene scene;
        RenderSettings& settings = scene.GetRenderer().Settings();
        settings.fogColor = Color{0.f, 1.f, 0.f, 1.f};
        settings.fogMode = c.mode;
        settings.fogStart = c.start;
        settings.fogEnd = c.end;
        settings.fogDensity = c.density;
        scene.AddMesh("Near", Mesh::Cube(), {-1.f, 0.f, 3.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
        scene.AddMesh("Far", Mesh::Cube(), {3.f, 0.f, 40.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
        const Picture picture = scene.Draw();
        const Rgba near = picture.At(scene.camera->WorldToScreenPoint({-1.f, 0.f, 2.5f}));
        const Rgba far = picture.At(scene.camera->WorldToScreenPoint({3.f, 0.f, 39.5f}));
        EXPECT_GT(near.r, 240);
        EXPECT_LT(near.g, 15);
        EXPECT_LT(far.r, 15);
        EXPECT_GT(far.g, 240);
    }
}

TEST(RenderTest, PointLightsReachOnlyWithinTheirRange) {
    REQUIRE_GL();
    RenderScene scene;
    // Without ambient light the lamp is the only source, so a face out of its reach must be
    // exactly black.
    scene.GetRenderer().Settings().ambient = Color{0.f, 0.f, 0.f, 1.f};
    scene.AddMesh("Cube", Mesh::Cube(), {0.f, 0.f, 3.f}, Colored(Color{1.f, 1.f, 1.f, 1.f}));
    SceneObject& lamp = scene.world.CreateObject("Lamp");
    // The lamp is 1 m in front of the face at z = 2.5. Moved to z = -6 it is 8.5 m away, beyond
    // its range of 4.
    lamp.GetTransform().SetPosition({0.f, 0.f, 1.5f});
    auto& light = lamp.AddComponent<Light>();
    light.SetRange(4.f);
    light.SetIntensity(2.f);
    const Vec3 face = scene.camera->WorldToScreenPoint({0.f, 0.f, 2.5f});
    EXPECT_GT(Brightness(scene.Draw().At(face)), 300);
    lamp.GetTransform().SetPosition({0.f, 0.f, -6.f});
    EXPECT_EQ(Brightness(scene.Draw().At(face)), 0);
}

TEST(RenderTest, StaticRenderersSharingAMaterialMergeAndLookTheSame) {
    REQUIRE_GL();
    // Builds the same scene from scratch for each call, with the static flag as the only
    // difference. The statistics are copied out because the scene ends with the call.
    const auto drawRow = [](bool isStatic, RenderStats& stats) {
        RenderScene scene;
        scene.camera->GetTransform().SetPosition({12.f, 0.f, 0.f});
        // One material object is shared by the three posts, while the sphere below gets its own
        // from a second call. An equal colour is not enough to merge.
        auto clay = Colored(CLAY);
        scene.AddSun({40.f, 20.f, 0.f});
        // The posts stand at different places away from the origin, so a merge that lost their
        // transforms would change the picture.
        for (float x : {10.f, 12.f, 14.f}) scene.AddMesh("Post", Mesh::Cube(), {x, 0.f, 6.f}, clay).SetStatic(isStatic);
        scene.AddMesh("Loose", Mesh::Sphere(), {12.f, 1.5f, 6.f}, Colored(CLAY)).SetStatic(isStatic);
        Picture picture = scene.Draw();
        stats = scene.GetRenderer().Stats();
        return picture;
    };
    RenderStats separate, merged;
    const Picture apart = drawRow(false, separate);
    const Picture together = drawRow(true, merged);
    EXPECT_EQ(separate.staticBatches, 0);
    EXPECT_EQ(merged.staticBatches, 1) << "the lone sphere has no partner to merge with";
    // Three posts become one draw call, which saves two. The sphere costs the same in both
    // pictures.
    EXPECT_EQ(merged.drawCalls, separate.drawCalls - 2);
    int differing = 0;
    // Counts colour bytes that differ by more than 2, which leaves room for rounding when vertices
    // are transformed ahead of time.
    for (std::size_t i = 0; i < apart.rgba.size(); ++i) differing += std::abs(apart.rgba[i] - together.rgba[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(RenderTest, DetailLevelsDrawOnlyTheLevelThatSuitsTheDistance) {
    REQUIRE_GL();
    RenderScene scene;
    MeshRenderer& fine = scene.AddMesh("Fine", Mesh::Cube(), {0.f, 0.f, 0.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
    MeshRenderer& coarse = scene.AddMesh("Coarse", Mesh::Cube(), {0.f, 0.f, 0.f}, Colored(Color{0.f, 0.f, 1.f, 1.f}, "Unlit"));
    SceneObject& holder = scene.world.CreateObject("Holder");
    // Levels are listed from the largest size on screen to the smallest, each with the size down
    // to which it is used. A 1 m cube at 3 m covers about 26 of 90 rows, or 0.29; at 20 m it
    // covers about 0.04 and at 100 m about 0.009, below both limits.
    holder.AddComponent<LodGroup>().SetLevels({{0.2f, {&fine}}, {0.02f, {&coarse}}});
    const auto seen = [&scene](float distance) {
        scene.camera->GetTransform().SetPosition({0.f, 0.f, -distance});
        return scene.Draw().At(80, 45);
    };
    EXPECT_EQ(seen(3.f).r, 255);
    EXPECT_EQ(seen(3.f).b, 0);
    EXPECT_EQ(seen(20.f).b, 255);
    EXPECT_EQ(seen(20.f).r, 0);
    EXPECT_EQ(seen(100.f).a, 0) << "too small for any level";
}

TEST(RenderTest, LaterCamerasDrawOverEarlierOnesByDepth) {
    REQUIRE_GL();
    RenderScene scene;
    scene.AddMesh("Cube", Mesh::Cube(), {0.f, 0.f, 3.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
    SceneObject& overlayObject = scene.world.CreateObject("Overlay");
    auto& overlay = overlayObject.AddComponent<Camera>();
    overlay.SetTargetTexture(scene.target);
    overlay.SetClearMode(ClearMode::Color);
    overlay.SetClearColor(Color{0.f, 1.f, 0.f, 1.f});
    // With an empty mask this camera draws no objects and only clears to green, so a green middle
    // means that it ran last.
    overlay.SetCullingMask(0);
    overlay.SetDepth(-1.f);
    EXPECT_EQ(scene.Draw().At(80, 45).r, 255) << "the main camera, deeper, draws last";
    // The main camera's own clear also wipes the green that the earlier camera left in the corner.
    EXPECT_EQ(scene.Draw().At(2, 2).a, 0);
    overlay.SetDepth(1.f);
    EXPECT_EQ(scene.Draw().At(80, 45).g, 255);
}

TEST(RenderTest, ACamerasTargetIsATextureOthersDrawWithoutReadingItBack) {
    REQUIRE_GL();
    RenderScene scene;
    scene.AddMesh("Cube", Mesh::Cube(), {0.f, 0.f, 3.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
    const std::shared_ptr<Texture> film = scene.target->ColorTexture();
    EXPECT_EQ(film->Size(), scene.target->Size());
    // Compares pointers: asking again must not create a new texture, or materials holding the
    // first one would lose touch with the target.
    EXPECT_EQ(film, scene.target->ColorTexture()) << "one texture while the size stays";

    // A second world shows the film on a screen facing its camera.
    RenderScene cinema;
    cinema.camera->SetDepth(1.f);
    auto screen = Colored(Color{1.f, 1.f, 1.f, 1.f}, "Unlit");
    screen->SetMainTexture(film);
    MeshRenderer& board = cinema.AddMesh("Screen", Mesh::Plane(Vec2(1.f)), {0.f, 0.f, 2.f}, screen);
    // The plane faces up by default. Turning it by -90 degrees about x makes it face -z, towards
    // the camera.
    board.GetTransform().SetEulerAngles({-90.f, 0.f, 0.f});
    // The film must be drawn first, since the second scene samples whatever the target holds at
    // that moment.
    scene.Draw();
    const Rgba shown = cinema.Draw().At(80, 45);
    EXPECT_GT(shown.r, 200) << "the film's middle is the red cube";
    EXPECT_LT(shown.g, 30);
}

TEST(RenderTest, AFlippedCameraDrawsUpsideDownAndFadesItsAlphaDownThePicture) {
    REQUIRE_GL();
    RenderScene scene;
    scene.AddMesh("High", Mesh::Cube(), {0.f, 1.2f, 5.f}, Colored(Color{1.f, 0.f, 0.f, 1.f}, "Unlit"));
    const Vec3 high = scene.camera->WorldToScreenPoint({0.f, 1.2f, 4.5f});
    EXPECT_EQ(scene.Draw().At(high).r, 255);
    // Mirroring the picture reverses the winding of triangles on screen, so face culling has to be
    // reversed along with it.
    scene.camera->SetFlipsVertically(true);
    const Picture flipped = scene.Draw();
    EXPECT_EQ(flipped.At(high).a, 0);
    // Rows run from 0 to 89, so row y lands on 89 - y: row 60 moves to row 29.
    const Rgba mirrored = flipped.At(static_cast<int>(high.x), 90 - 1 - static_cast<int>(high.y));
    EXPECT_EQ(mirrored.r, 255) << "the front faces still show when flipped";

    // A plane filling the view, faded from half alpha at mid-height to none at the bottom.
    scene.AddMesh("Wall", Mesh::Plane(Vec2(40.f)), {0.f, 0.f, 8.f}, Colored(Color{0.f, 0.f, 1.f, 1.f}, "Unlit"))
        .GetTransform()
        .SetEulerAngles({-90.f, 0.f, 0.f});
    // The flip is undone first, so that low rows are the bottom of the view again for the fade.
    scene.camera->SetFlipsVertically(false);
    scene.camera->SetAlphaFade({true, 0.5f, 0.f, 0.5f});
    const Picture faded = scene.Draw();
    EXPECT_EQ(faded.At(5, 80).a, 0) << "nothing above the top";
    // The fade falls from 0.5 at row 45 to 0 at row 0. The middle of row 44 gives 0.5 x 44.5 / 45,
    // about 126 of 255, and row 22 gives 0.5 x 22.5 / 45, about 64.
    EXPECT_NEAR(faded.At(5, 44).a, 126, 4);
    EXPECT_NEAR(faded.At(5, 22).a, 63, 4);
    // Blue keeps its full value, so the fade changes alpha without multiplying it into the colour.
    EXPECT_EQ(faded.At(5, 22).b, 255) << "the colour stays";
}

}  // namespace
}  // namespace platform
