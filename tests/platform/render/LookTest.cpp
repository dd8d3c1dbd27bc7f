// How a race looks: a car on clay by day, at sunset and under floodlights,
// its shadow, its dirt, the outline of a hidden rival, and what a frame costs.
// With VOSTREL_SCREEN_PICTURES=/dir the pictures are written there as PNGs.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <GLES3/gl3.h>

#include "RenderTestSupport.h"
#include "platform/render/LodGroup.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

using testing::Brightness;
using testing::Colored;
using testing::Picture;
using testing::RenderScene;
using testing::Rgba;

const Color CLAY{0.56f, 0.36f, 0.24f, 1.f};

// Without the variable this does nothing, so ordinary runs leave no files. With it, a picture that
// can't be written fails the test but lets its remaining checks run.
void Save(const RenderTexture& target, const std::string& name) {
    const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES");
    if (!folder) return;
    std::string error;
    EXPECT_TRUE(target.Screenshot((std::filesystem::path(folder) / name).string(), error)) << error;
}

// Boxes given by centre and size, in one mesh, so that the dirt follows the whole body's shape.
std::shared_ptr<Mesh> Boxes(const std::vector<std::pair<Vec3, Vec3>>& boxes) {
    // The unit cube is copied once per box, moved and scaled in the vertices themselves, so the
    // result is one mesh with one transform and one draw.
    const auto cube = Mesh::Cube();
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    for (const auto& [centre, size] : boxes) {
        // Taken before this box's vertices are added, so it is the index of its first one. The
        // cube's own indices start at zero and would otherwise all point into the first box.
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (std::size_t i = 0; i < cube->Positions().size(); ++i) {
            // The cube reaches 0.5 each way, so a box centred at y = 0.55 with height 0.45 spans
            // 0.325 to 0.775. Scaling along the axes leaves the face normals as they were, so they
            // are copied unchanged.
            positions.push_back(centre + cube->Positions()[i] * size);
            normals.push_back(cube->Normals()[i]);
            // The livery's u runs along the car, v up it.
            uvs.push_back(Vec2(positions.back().z * 0.25f + 0.5f, positions.back().y));
        }
        for (std::uint32_t index : cube->Triangles()) indices.push_back(base + index);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv0(std::move(uvs));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

// A winged sprint car's shape: low body, nose, cage, top wing and nose wing.
std::shared_ptr<Mesh> CarBody() {
    // Built on the first call and then shared by all cars, so a change to this mesh would show on
    // each of them. The nose points along +z and the origin lies on the ground under the car.
    static const auto body = Boxes({{{0.f, 0.55f, -0.2f}, {0.9f, 0.45f, 2.4f}},
                                    {{0.f, 0.5f, 1.4f}, {0.5f, 0.3f, 1.0f}},
                                    {{0.f, 1.05f, -0.3f}, {0.75f, 0.55f, 0.9f}},
                                    {{0.f, 1.75f, -0.2f}, {1.3f, 0.06f, 1.6f}},
                                    {{-0.66f, 1.45f, -0.2f}, {0.04f, 0.7f, 1.5f}},
                                    {{0.66f, 1.45f, -0.2f}, {0.04f, 0.7f, 1.5f}},
                                    {{0.f, 0.85f, 1.75f}, {0.9f, 0.04f, 0.4f}}});
    return body;
}

// Blue and white bands with a yellow stripe: a livery dirt shows against.
std::shared_ptr<Texture> Livery() {
    static const auto livery = [] {
        const int size = 64;
        std::vector<unsigned char> rgba;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The stripe takes rows 37 to 43 and wins over the bands. Below row 32, columns 0
                // to 15 and 32 to 47 are white; what remains is blue.
                const bool stripe = std::abs(y - 40) < 4;
                const bool white = ((x / 16) % 2) == 0 && y < 32;
                rgba.insert(rgba.end(), {static_cast<unsigned char>(stripe  ? 250
                                                                    : white ? 235
                                                                            : 20),
                                         static_cast<unsigned char>(stripe  ? 200
                                                                    : white ? 235
                                                                            : 70),
                                         static_cast<unsigned char>(stripe  ? 20
                                                                    : white ? 240
                                                                            : 200),
                                         255});
            }
        // Repeat is needed because v is the height in metres: the top wing at 1.75 m lies beyond 1
        // and wraps round to 0.75.
        return std::make_shared<Texture>(IVec2(size), std::move(rgba), Texture::Filter::Linear, Texture::Wrap::Repeat);
    }();
    return livery;
}

// What a test may still want to change after AddCar. The body belongs to the scene's world, so the
// pointer is good only while that scene lives.
struct Car {
    MeshRenderer* body = nullptr;
    std::shared_ptr<Material> skin;
};

// Body and wheels hang under one root, so position and yaw move the car as a whole. The parts of
// `dirt` are separate amounts: x covers the car's left, y its right, and z spreads over the whole
// car as it grows.
Car AddCar(RenderScene& scene, Vec3 position, float yawDegrees, Vec3 dirt = Vec3(0.f)) {
    SceneObject& root = scene.world.CreateObject("Car");
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetEulerAngles({0.f, yawDegrees, 0.f});
    Car car;
    // A material of its own for each car, so that dirt, colour or shader can be changed on one
    // without touching its rivals.
    car.skin = Material::Create("VOQDirtShader");
    car.skin->SetMainTexture(Livery());
    car.skin->SetFloat("_redValue", dirt.x);
    car.skin->SetFloat("_greenValue", dirt.y);
    car.skin->SetFloat("_blueValue", dirt.z);
    SceneObject& bodyObject = scene.world.CreateObject("Body", root);
    car.body = &bodyObject.AddComponent<MeshRenderer>();
    car.body->SetMesh(CarBody());
    car.body->SetSharedMaterial(car.skin);
    // The tyres of all cars share this one material, so nothing may recolour it for a single car.
    static const auto tyre = Colored(Color{0.08f, 0.08f, 0.09f, 1.f});
    // Each centre is half a diameter up, 0.38 for 0.76 and 0.5 for 1.0, which stands the tyres on
    // the ground at y = 0.
    const struct {
        Vec3 at;
        float width, diameter;
    } wheels[] = {{{-0.8f, 0.38f, 1.3f}, 0.3f, 0.76f},
                  {{0.8f, 0.38f, 1.3f}, 0.3f, 0.76f},
                  {{-0.85f, 0.5f, -1.2f}, 0.45f, 1.0f},
                  {{0.85f, 0.5f, -1.2f}, 0.5f, 1.0f}};
    for (const auto& wheel : wheels) {
        SceneObject& object = scene.world.CreateObject("Wheel", root);
        object.GetTransform().SetLocalPosition(wheel.at);
        // A cylinder stands along y; a quarter turn about z lays it along x, the axle.
        object.GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
        // Scale acts before rotation, so the width goes on the cylinder's own y axis, although the
        // finished wheel is that wide along x.
        object.GetTransform().SetLocalScale({wheel.diameter, wheel.width, wheel.diameter});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(Mesh::Cylinder(14));
        renderer.SetSharedMaterial(tyre);
    }
    return car;
}

// The values also index the sky brightness array in the first test, where 0 must stay the day and
// 2 the night.
enum class TimeOfDay { Day, Sunset, Night };

// Clay oval ground with a wall and light poles, the look of one time of day.
struct TrackScene : RenderScene {
    // Set in every branch of the constructor's switch and used right after it, so a new time of
    // day must set it too.
    Light* sun = nullptr;

    explicit TrackScene(TimeOfDay time, IVec2 size = IVec2(640, 360)) {
        // The camera must be given the new target as well: the camera decides where frames are
        // drawn, while the tests save and measure through `target`.
        target = std::make_shared<RenderTexture>(size);
        camera->SetTargetTexture(target);
        camera->SetClearMode(ClearMode::Sky);
        camera->Owner().SetTag("MainCamera");
        // A reference into the renderer, so the assignments below replace the settings its next
        // frame uses.
        RenderSettings& settings = GetRenderer().Settings();
        switch (time) {
            case TimeOfDay::Day:
                settings = RenderSettings::Day();
                sun = &AddSun({50.f, 125.f, 0.f}, 1.1f);
                sun->SetColor(Color{1.f, 0.96f, 0.88f, 1.f});
                break;
            case TimeOfDay::Sunset:
                settings = RenderSettings::Sunset();
                // At 11 degrees above the horizon shadows run 1 / tan 11° = 5.1 times an object's
                // height; the day's 50 degrees give only 0.84.
                sun = &AddSun({11.f, 150.f, 0.f}, 1.2f);
                sun->SetColor(Color{1.f, 0.62f, 0.36f, 1.f});
                break;
            case TimeOfDay::Night:
                settings = RenderSettings::Night();
                // At night the same directional light stays on, dim and bluish, and still casts
                // shadows; the floodlights add their light to it.
                sun = &AddSun({40.f, 120.f, 0.f}, 0.25f);
                sun->SetColor(Color{0.45f, 0.55f, 0.8f, 1.f});
                for (const Vec3 pole : {Vec3(-16.f, 0.f, 10.f), Vec3(16.f, 0.f, 10.f), Vec3(-16.f, 0.f, 40.f), Vec3(16.f, 0.f, 40.f),
                                        Vec3(-16.f, 0.f, -20.f), Vec3(16.f, 0.f, -20.f)})
                    AddFloodlight(pole);
                break;
        }
        sun->SetCastsShadows(true);
        auto clay = Colored(CLAY);
        MeshRenderer& ground = AddMesh("Ground", Mesh::Plane(Vec2(400.f), 8), {0.f, 0.f, 0.f}, clay);
        ground.SetStatic(true);
        // The ground still receives shadows; it is only left out of the objects that cast them.
        ground.SetCastsShadows(false);
        auto wall = Colored(Color{0.85f, 0.85f, 0.82f, 1.f});
        // Centred at 0.6 m, the 1.2 m high walls stand on the ground and run from z = -40 to 80.
        // The light poles at x = ±16 stand just behind them.
        for (float x : {-14.f, 14.f}) {
            MeshRenderer& part = AddMesh("Wall", Mesh::Cube(), {x, 0.6f, 20.f}, wall);
            part.GetTransform().SetLocalScale({0.4f, 1.2f, 120.f});
            part.SetStatic(true);
        }
    }

    void AddFloodlight(Vec3 foot) {
        // The pole is 18 m long and placed by its middle, hence the 9 m; the lamp sits at its top.
        MeshRenderer& pole = AddMesh("Pole", Mesh::Cylinder(8), foot + Vec3(0.f, 9.f, 0.f), Colored(Color{0.4f, 0.4f, 0.42f, 1.f}));
        pole.GetTransform().SetLocalScale({0.3f, 18.f, 0.3f});
        SceneObject& lamp = world.CreateObject("Floodlight");
        lamp.GetTransform().SetPosition(foot + Vec3(0.f, 18.f, 0.f));
        // Aims across the wall at the track, short of its middle line: a foot at x = -16 gives
        // -3.2. That spot is about 22 m from the lamp, well inside the 40 m range.
        lamp.GetTransform().LookAt(Vec3(foot.x * 0.2f, 0.f, foot.z + 4.f));
        auto& light = lamp.AddComponent<Light>();
        light.SetType(LightType::Spot);
        light.SetColor(Color{1.f, 0.93f, 0.8f, 1.f});
        light.SetIntensity(1.6f);
        light.SetRange(40.f);
        light.SetSpotAngle(75.f);
    }

    // Looks from 7 m behind, 2.6 m up and a little to the left towards a point 3 m ahead of the
    // car's origin. It assumes a car heading along +z, as the car's yaw isn't asked for.
    void Chase(Vec3 car) {
        camera->GetTransform().SetPosition(car + Vec3(-2.5f, 2.6f, -7.f));
        camera->GetTransform().LookAt(car + Vec3(0.f, 0.8f, 3.f));
    }
};

TEST(LookTest, ACarOnClayByDayAtSunsetAndUnderFloodlights) {
    REQUIRE_GL();
    const struct {
        TimeOfDay time;
        const char* picture;
    } cases[] = {{TimeOfDay::Day, "look_day.png"}, {TimeOfDay::Sunset, "look_sunset.png"}, {TimeOfDay::Night, "look_night.png"}};
    int skyBrightness[3] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        TrackScene scene(c.time);
        // Three states of dirt in one picture: a lightly splashed car in front, a fully caked one
        // on the left and a clean one on the right.
        AddCar(scene, {0.f, 0.f, 0.f}, 0.f, Vec3(0.3f, 0.1f, 0.15f));
        AddCar(scene, {-4.f, 0.f, 9.f}, 8.f, Vec3(1.f, 1.f, 1.f));
        AddCar(scene, {3.5f, 0.f, 16.f}, -5.f);
        scene.Chase({0.f, 0.f, 0.f});
        const Picture picture = scene.Draw();
        Save(*scene.target, c.picture);
        // Rows count upwards, so row 350 of 360 is close to the upper edge, in the open sky.
        const Rgba sky = picture.At(320, 350);
        skyBrightness[static_cast<int>(c.time)] = Brightness(sky);
        if (c.time == TimeOfDay::Day) {
            EXPECT_GT(sky.b, sky.r + 40) << "a blue day sky";
        }
        if (c.time == TimeOfDay::Sunset) {
            // A point 8 m above eye level and 400 m away appears about 1.1 degrees above the
            // horizon, just clear of the ground.
            const Rgba horizon =
                picture.At(scene.camera->WorldToScreenPoint(scene.camera->GetTransform().Position() + Vec3(0.f, 8.f, 400.f)));
            EXPECT_GT(horizon.r, horizon.b + 30) << "a warm horizon";
        }
        const RenderStats& stats = scene.GetRenderer().Stats();
        EXPECT_GT(stats.shadowCasters, 0);
        EXPECT_GT(stats.triangles, 0);
    }
    // Compared after the loop because it needs two of the scenes: the night sky must have less
    // than a third of the day's brightness.
    EXPECT_LT(skyBrightness[2] * 3, skyBrightness[0]) << "the night sky is dark";
}

TEST(LookTest, TheSunCastsACarsShadowOnlyWhenMarkedTo) {
    REQUIRE_GL();

    TrackScene scene(TimeOfDay::Day, IVec2(320, 180));
    scene.sun->GetTransform().SetEulerAngles({35.f, 90.f, 0.f});  // from the car's left
    AddCar(scene, {0.f, 0.f, 0.f}, 0.f);
    scene.camera->GetTransform().SetPosition({0.f, 14.f, -6.f});
    scene.camera->GetTransform().LookAt({0.f, 0.f, 2.f});
    // Where the sun's ray through the middle of the top wing meets the ground.
    const Vec3 ray = math::Normalize(scene.sun->Direction());
    const Vec3 middle{0.f, 1.75f, -0.2f};
    // Follows the ray down until y is 0. At 35 degrees it falls 0.574 per metre, so from 1.75 m it
    // travels 3.05 m and lands 2.5 m to the car's right.
    const Vec3 shade = middle + ray * (middle.y / -ray.y);
    const Vec3 open = shade + Vec3(6.f, 0.f, 0.f);
    const Picture shadowed = scene.Draw();
    Save(*scene.target, "look_shadow.png");
    EXPECT_LT(Brightness(shadowed.At(scene.camera->WorldToScreenPoint(shade))) + 60,
              Brightness(shadowed.At(scene.camera->WorldToScreenPoint(open))));
    int acne = 0;  // open ground beside the car's shadow must be evenly lit
    const Rgba reference = shadowed.At(scene.camera->WorldToScreenPoint(open));
    // The car's shadow ends near x = 3.3, while these 160 samples start at 6.5, so all of them
    // should be sunlit. Steps of 0.5 are exact in a float, which keeps the number of samples
    // fixed.
    for (float x = 4.f; x < 9.f; x += 0.5f)
        for (float z = -2.f; z < 6.f; z += 0.5f) {
            const Vec3 at = scene.camera->WorldToScreenPoint(shade + Vec3(x, 0.f, z));
            // A sample off the picture would say nothing about the ground, so the test stops here
            // if the camera is moved too far.
            ASSERT_TRUE(at.x >= 0.f && at.y >= 0.f && at.x < 320.f && at.y < 180.f);
            acne += std::abs(Brightness(shadowed.At(at)) - Brightness(reference)) > 12;
        }
    EXPECT_EQ(acne, 0) << "open clay shows no self-shadowing speckles";

    // The same two spots are measured again with only this switch changed, so the darkness found
    // before must have come from the shadow.
    scene.sun->SetCastsShadows(false);
    const Picture plain = scene.Draw();
    EXPECT_EQ(scene.GetRenderer().Stats().shadowCasters, 0);
    EXPECT_NEAR(Brightness(plain.At(scene.camera->WorldToScreenPoint(shade))), Brightness(plain.At(scene.camera->WorldToScreenPoint(open))),
                12);
}

TEST(LookTest, AnObjectWithDetailLevelsCastsWithTheNextCoarserOne) {
    REQUIRE_GL();
    RenderScene scene;
    Light& sun = scene.AddSun({60.f, 90.f, 0.f});
    sun.SetCastsShadows(true);
    // With the ground not casting, the caster count further down covers the two boxes alone.
    scene.AddMesh("Ground", Mesh::Plane(Vec2(40.f)), {0.f, 0.f, 0.f}, Colored(CLAY)).SetCastsShadows(false);
    scene.camera->GetTransform().SetPosition({0.f, 10.f, -4.f});
    scene.camera->GetTransform().LookAt({0.f, 0.f, 1.f});
    // The fine level, seen up close, stands at the left; the coarse one, never seen, at the right.
    MeshRenderer& fine = scene.AddMesh("Fine", Mesh::Cube(), {-2.f, 1.5f, 0.f}, Colored(CLAY));
    MeshRenderer& coarse = scene.AddMesh("Coarse", Mesh::Cube(), {2.f, 1.5f, 0.f}, Colored(CLAY));
    // Both boxes belong to one group but stand 4 m apart. Real levels would share one place, and
    // their shadows couldn't be told apart.
    scene.world.CreateObject("Levels").AddComponent<LodGroup>().SetLevels({{0.1f, {&fine}}, {0.01f, {&coarse}}});
    const Vec3 ray = math::Normalize(sun.Direction());
    // Slides a box's centre along the sun's ray to the ground. From 1.5 m up at 60 degrees that is
    // 0.87 m to the right, so the shadows are looked for at x = -1.13 and 2.87.
    const auto shadowOf = [&](Vec3 centre) { return scene.camera->WorldToScreenPoint(centre + ray * (centre.y / -ray.y)); };
    const Picture picture = scene.Draw();
    // One caster means that the fine box is drawn without a shadow while the coarse one casts
    // without being drawn.
    EXPECT_EQ(scene.GetRenderer().Stats().shadowCasters, 1);
    EXPECT_LT(Brightness(picture.At(shadowOf({2.f, 1.5f, 0.f}))) + 60, Brightness(picture.At(shadowOf({-2.f, 1.5f, 0.f}))));
}

TEST(LookTest, DirtCoversTheSideItIsThrownAtAndCakesAtFull) {
    REQUIRE_GL();
    // Seen from above, the car's left (x < 0) lies on the left of the picture.
    const auto clayShare = [](Vec3 dirt, bool leftHalf) {
        // Gives the share of the car's painted pixels that show dirt, in one half of the picture.
        // Each call builds a fresh scene, so the amounts don't add up between calls.
        RenderScene scene;
        scene.target = std::make_shared<RenderTexture>(IVec2(200, 200));
        scene.camera->SetTargetTexture(scene.target);
        scene.camera->GetTransform().SetPosition({0.f, 9.f, 0.f});
        // Looking straight down, the usual up vector would be parallel to the view and leave the
        // picture's turn undefined. With +z as up the nose points to the top and the car's left
        // stays on the left.
        scene.camera->GetTransform().LookAt({0.f, 0.f, 0.f}, Vec3(0.f, 0.f, 1.f));
        scene.AddSun({70.f, 0.f, 0.f});
        Car car = AddCar(scene, {0.f, 0.f, 0.f}, 0.f, dirt);
        // The livery's white and yellow would blur the count. On plain blue paint, with red 0.1
        // against blue 0.9, a pixel with more red than blue can only be dirt.
        car.skin->SetMainTexture(nullptr);
        car.skin->SetMainColor(Color{0.1f, 0.3f, 0.9f, 1.f});
        const Picture picture = scene.Draw();
        int clay = 0, car_ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = leftHalf ? 0 : 100; x < (leftHalf ? 100 : 200); ++x) {
                const Rgba c = picture.At(x, y);
                if (c.a == 0 || Brightness(c) < 100) continue;  // the background and the black tyres
                ++car_;
                clay += c.r > c.b ? 1 : 0;
            }
        // With no car pixels the share is 0 instead of a division by zero. A car that failed to
        // draw would then still fail the checks that expect dirt.
        return car_ ? static_cast<float>(clay) / static_cast<float>(car_) : 0.f;
    };
    EXPECT_LT(clayShare(Vec3(0.f), true), 0.02f) << "clean paint";
    EXPECT_GT(clayShare(Vec3(1.f, 0.f, 0.f), true), 0.5f) << "red dirt lies on the left";
    EXPECT_LT(clayShare(Vec3(1.f, 0.f, 0.f), false), 0.05f) << "and not on the right";
    EXPECT_GT(clayShare(Vec3(0.f, 1.f, 0.f), false), 0.5f) << "green dirt lies on the right";
    const float splashed = clayShare(Vec3(0.f, 0.f, 0.45f), true);
    const float caked = clayShare(Vec3(0.f, 0.f, 1.f), true);
    EXPECT_GT(splashed, 0.f);
    EXPECT_GT(caked, splashed + 0.3f) << "more dirt covers more of the car";
    EXPECT_GT(caked, 0.8f);
}

TEST(LookTest, TheOutlineShowsARivalThroughAWallAndLeavesTheRestAlone) {
    REQUIRE_GL();
    RenderScene scene;
    scene.target->SetSize({480, 270});
    scene.camera->SetClearColor(Color{0.1f, 0.12f, 0.2f, 1.f});
    scene.camera->GetTransform().SetPosition({0.f, 1.f, -8.f});
    scene.AddSun({40.f, 20.f, 0.f});
    Car car = AddCar(scene, {0.f, 0.f, 0.f}, 90.f);
    // This car has the outline shader in both pictures, so its outline is no difference between
    // them, yet its extra passes count in the draw calls.
    AddCar(scene, {3.2f, 0.f, 2.f}, 60.f).skin->SetShader(Shader::Find("OutlineShader"));  // in plain sight
    // Unlit, so light can't alter its colour: 0.2 × 255 is exactly 51, the value that proves the
    // wall is in front.
    MeshRenderer& wall = scene.AddMesh("Wall", Mesh::Cube(), {0.f, 0.5f, -3.f}, Colored(Color{0.2f, 0.2f, 0.2f, 1.f}, "Unlit"));
    wall.GetTransform().SetLocalScale({1.2f, 1.f, 0.2f});
    // Just in front of the car's flank, whose near side is at z = -0.45. The line from the camera
    // crosses the wall's plane at y = 0.67, inside its 0 to 1 m height.
    const Vec3 hidden = scene.camera->WorldToScreenPoint({0.f, 0.5f, -0.5f});
    const Vec3 beside = scene.camera->WorldToScreenPoint({-3.f, 0.5f, -3.f});
    const Picture before = scene.Draw();
    const Rgba plain = before.At(hidden);
    EXPECT_EQ(plain.r, 51) << "the wall hides the car";
    car.skin->SetShader(Shader::Find("OutlineShader"));
    car.skin->SetFloat("_Outline", 0.1f);
    const Picture outlined = scene.Draw();
    Save(*scene.target, "look_outline.png");
    EXPECT_GT(Brightness(outlined.At(hidden)), Brightness(plain) + 60) << "the hidden car shows through the wall";
    EXPECT_EQ(Brightness(outlined.At(beside)), Brightness(before.At(beside))) << "nothing else changes";
    // That makes 15 calls. The four wheels share a mesh and a material but count as four draws, so
    // merging them would change this number.
    EXPECT_EQ(scene.GetRenderer().Stats().drawCalls, 1 + 2 * (5 + 2)) << "wall, cars and the two extra passes of their bodies";
}

TEST(LookTest, SpotLightsLightOnlyWithinTheirCone) {
    REQUIRE_GL();
    RenderScene scene;
    // Without ambient light or a sun the ground outside the cone is exactly black, which the
    // comparison with 0 below relies on.
    scene.GetRenderer().Settings().ambient = Color{0.f, 0.f, 0.f, 1.f};
    scene.camera->GetTransform().SetPosition({0.f, 12.f, 0.f});
    scene.camera->GetTransform().LookAt({0.f, 0.f, 0.f}, Vec3(0.f, 0.f, 1.f));
    scene.AddMesh("Ground", Mesh::Plane(Vec2(60.f), 4), {0.f, 0.f, 0.f}, Colored(Color{1.f, 1.f, 1.f, 1.f}));
    SceneObject& lamp = scene.world.CreateObject("Floodlight");
    lamp.GetTransform().SetPosition({0.f, 6.f, 0.f});
    lamp.GetTransform().LookAt({0.f, 0.f, 0.f}, Vec3(0.f, 0.f, 1.f));
    auto& light = lamp.AddComponent<Light>();
    light.SetType(LightType::Spot);
    light.SetRange(20.f);
    // The angle is the full width of the cone: 6 m × tan 20° gives a radius of 2.2 m, so the first
    // sample lies inside it and the one at 4 m outside.
    light.SetSpotAngle(40.f);  // a pool some 4.4 m across on the ground
    const Picture picture = scene.Draw();
    EXPECT_GT(Brightness(picture.At(scene.camera->WorldToScreenPoint({0.5f, 0.f, 0.5f}))), 300);
    EXPECT_EQ(Brightness(picture.At(scene.camera->WorldToScreenPoint({4.f, 0.f, 0.f}))), 0) << "outside the cone";

    // Lamps nearer to a box but aimed away from it leave the draw's few light slots to the one that shines on it.
    scene.AddMesh("Box", Mesh::Cube(), {8.f, 0.5f, 0.f}, Colored(Color{1.f, 1.f, 1.f, 1.f}));
    lamp.GetTransform().SetPosition({8.f, 7.f, 0.f});
    lamp.GetTransform().LookAt({8.f, 0.f, 0.f}, Vec3(0.f, 0.f, 1.f));
    // The decoys circle the box 2 m out and 3 m up, about 3.2 m from its centre, while the useful
    // lamp is 6.5 m away. Choosing lights by distance alone would let them crowd it out.
    for (int i = 0; i < 10; ++i) {
        SceneObject& decoy = scene.world.CreateObject("Decoy");
        decoy.GetTransform().SetPosition({8.f + std::cos(static_cast<float>(i)) * 2.f, 3.f, std::sin(static_cast<float>(i)) * 2.f});
        // Aimed straight up, so their cones miss the box; as the view is vertical, the up vector
        // has to be another axis.
        decoy.GetTransform().LookAt(decoy.GetTransform().Position() + Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f));
        auto& away = decoy.AddComponent<Light>();
        away.SetType(LightType::Spot);
        away.SetRange(20.f);
        away.SetSpotAngle(40.f);
    }
    EXPECT_GT(Brightness(scene.Draw().At(scene.camera->WorldToScreenPoint({8.f, 1.f, 0.f}))), 300);
}

// A low sun in view throws its flare across the lens, towards the far side of the picture.
// It fades once scenery hides the sun, and a sun behind the camera throws none.
TEST(LookTest, ALowSunInViewFlaresUntilSomethingHidesIt) {
    REQUIRE_GL();
    RenderScene scene;
    scene.camera->SetClearMode(ClearMode::Sky);
    // Kept as a reference, since `settled` changes the flare strength on the live renderer between
    // frames.
    RenderSettings& look = scene.GetRenderer().Settings();
    look = RenderSettings::Sunset();
    const Vec3 towards = math::Normalize(Vec3(0.35f, 0.14f, 1.f));
    Light& light = scene.AddSun({0.f, 0.f, 0.f}, 1.2f);
    // `towards` points at the sun and light travels the other way, hence the minus.
    light.GetTransform().SetRotation(math::LookRotation(-towards));
    light.SetColor(Color{1.f, 0.62f, 0.36f, 1.f});
    scene.AddMesh("Field", Mesh::Plane(Vec2(400.f)), {0.f, -1.5f, 0.f}, Colored(Color{0.12f, 0.1f, 0.08f, 1.f}));
    // A point 100 m off stands for the sun itself, which works because the camera sits at the
    // origin.
    const Vec3 sun = towards * 100.f;
    const Vec3 onScreen = scene.camera->WorldToScreenPoint(sun);
    const IVec2 size = scene.target->Size();
    // The sun must be in view and right of the middle, or the flare would have no distance to
    // cross. By the numbers it is at about 0.67 of the width.
    ASSERT_GT(onScreen.x, size.x * 0.55f);
    ASSERT_LT(onScreen.x, size.x * 0.95f);
    // The ghosts land on the dark field below the horizon, where they show.
    const auto total = [&](const Picture& picture) {
        long sum = 0;
        for (int y = 0; y < size.y / 2; ++y)
            for (int x = 0; x < size.x; ++x) sum += Brightness(picture.At(x, y));
        return sum;
    };
    const auto settled = [&](float flare) {
        // The flare fades in and out over several frames, so 30 are drawn and only the last is
        // measured. A single frame could still show the state before the change.
        look.sunFlare = flare;
        Picture picture;
        for (int i = 0; i < 30; ++i) picture = scene.Draw();
        return total(picture);
    };

    // The baseline is the same view with the flare off, so the sum differs only by what the flare
    // adds.
    const long plain = settled(0.f);
    const long flared = settled(1.f);
    Save(*scene.target, "sun_flare.png");
    EXPECT_GT(flared, plain + plain / 100) << "the flare shows";
    EXPECT_LE(scene.GetRenderer().Stats().drawCalls, 4) << "the field, the sky, the probe and the flare";

    // Stands 20 m out on the line to the sun and is 8 m wide, enough to cover it.
    MeshRenderer& wall = scene.AddMesh("Wall", Mesh::Cube(), sun * 0.2f, Colored(CLAY));
    wall.GetTransform().SetLocalScale(Vec3(8.f));
    // The wall changes the picture too, so the hidden case needs a baseline of its own.
    const long hiddenPlain = settled(0.f);
    EXPECT_EQ(settled(1.f), hiddenPlain) << "hidden, it fades away";
    // With the wall gone the scene is as it was at first, so the first baseline holds again.
    wall.SetEnabled(false);
    EXPECT_GT(settled(1.f), plain + plain / 100) << "and comes back";

    scene.camera->GetTransform().SetRotation(math::AngleAxis(180.f, math::UP));
    ASSERT_LT(scene.camera->WorldToScreenPoint(sun).z, 0.f);
    // The two calls may run in either order; that is harmless, as each draws enough frames to
    // settle.
    EXPECT_EQ(settled(1.f), settled(0.f)) << "behind the camera: none";
}

// Not a test of speed: prints what an 11-car frame with shadows costs here.
TEST(LookTest, FrameCostOfElevenCarsWithShadows) {
    REQUIRE_GL();
    TrackScene scene(TimeOfDay::Sunset, IVec2(1280, 720));
    // Rows of three, 3 m apart and 7 m behind one another: car 10 stands at x = 0, z = 21, turned
    // 30 degrees. The dirt cycles through four amounts from 0 to 0.6.
    for (int i = 0; i < 11; ++i)
        AddCar(scene, {static_cast<float>(i % 3) * 3.f - 3.f, 0.f, static_cast<float>(i / 3) * 7.f}, static_cast<float>(i * 3),
               Vec3(0.2f * static_cast<float>(i % 4)));
    scene.Chase({0.f, 0.f, -2.f});
    // Drawn once before the clock starts, so that the costs of a first frame stay out of the
    // average.
    scene.Draw();
    Save(*scene.target, "look_eleven_cars.png");
    const int frames = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // The 64 × 64 is only for cameras without a target; this one draws into its own 1280 ×
        // 720.
        scene.GetRenderer().Render(IVec2(64, 64));
        // Waits until the GPU has finished. Without it the clock would measure little more than
        // the queueing of commands.
        glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    const RenderStats& stats = scene.GetRenderer().Stats();
    std::printf("1280x720, 11 cars with shadows: %.1f ms a frame, %d draw calls, %d triangles\n", ms, stats.drawCalls, stats.triangles);
    // Only the draw calls are checked, as the time depends on the machine. Eleven cars have 55
    // parts, so 150 leaves room for fewer than three draws of each.
    EXPECT_LE(stats.drawCalls, 150);
}

}  // namespace
}  // namespace platform
