/*
 * Photographs car models off-screen and checks what can be measured: how much of the frame is sky,
 * which level of detail is chosen, and what a field of cars costs to draw. A test builds a Stage,
 * dresses one or more cars in it, aims the camera with Look and then calls Shoot, which renders
 * and reads the pixels back. Level and cost checks depend on the camera's last placement or the
 * last render, so they come after those calls. The cockpit and livery grid pictures are mainly for
 * looking at, since no test compares pixels with a stored image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/cars/CarClasses.h"
#include "content/cars/CarModel.h"
#include "content/cars/Livery.h"
#include "platform/render/LodGroup.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace {

using platform::Vec3;
using CarTypes = GameConstants::CarTypes;
namespace math = platform::math;

constexpr platform::IVec2 PICTURE{640, 400};

/// A car standing on clay under the sun, filmed from a chosen place; pictures land in
/// $VOSTREL_SCREEN_PICTURES when it is set.
struct Stage {
    platform::World world{[] { return 0.0; }};
    std::shared_ptr<platform::RenderTexture> target = std::make_shared<platform::RenderTexture>(PICTURE);
    platform::Camera* camera = nullptr;

    Stage() {
        platform::SceneObject& eye = world.CreateObject("Camera");
        camera = &eye.AddComponent<platform::Camera>();
        camera->SetTargetTexture(target);
        camera->SetClearMode(platform::ClearMode::Color);
        // SkyPixels recognises the background by this exact colour in bytes: 0.55, 0.68 and 0.82
        // times 255 give 140, 173 and 209. Change both together, or no sky is counted and the
        // framing check passes for an empty picture.
        camera->SetClearColor({0.55f, 0.68f, 0.82f, 1.f});
        camera->SetFieldOfView(32.f);
        platform::SceneObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({48.f, -30.f, 0.f});
        auto& light = sun.AddComponent<platform::Light>();
        light.SetType(platform::LightType::Directional);
        light.SetIntensity(1.1f);
        platform::SceneObject& ground = world.CreateObject("Clay");
        auto& renderer = ground.AddComponent<platform::MeshRenderer>();
        renderer.SetMesh(platform::Mesh::Plane(platform::Vec2(40.f)));
        renderer.SetSharedMaterial(platform::testing::Colored({0.55f, 0.33f, 0.2f, 1.f}));
    }

    // The two points must differ, since their difference is normalised into the viewing direction.
    void Look(const Vec3& from, const Vec3& at) {
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().SetRotation(math::LookRotation(math::Normalize(at - from)));
    }

    // Rendering has to come before the read-back, as the pixels are taken from the camera's target
    // texture. The PNG is an extra for people: without the environment variable nothing is
    // written, and the returned picture is the same either way.
    platform::testing::Picture Shoot(const std::string& name) {
        world.GetService<platform::Renderer>().Render(PICTURE);
        platform::testing::Picture picture{{}, PICTURE};
        target->ReadPixels(picture.rgba);
        if (const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES")) {
            std::string error;
            platform::WritePng((std::filesystem::path(folder) / (name + ".png")).string(), picture.rgba, PICTURE, error);
        }
        return picture;
    }
};

/// The model with a driver's livery on its skinned renderers, dirty or clean.
CarModel Dress(platform::SceneObject& root, const CarClass& car, GameConstants::Driver driver, float dirt, bool animatedDriver = false) {
    CarModel model = BuildCarModel(root, car, {.animatedDriver = animatedDriver});
    // The clone keeps this car's livery and dirt off the material the model came with, which other
    // cars may share. One clone then serves all the skinned renderers, so they change together.
    // The model must have at least one skinned renderer for front() to be valid.
    auto skin = model.skinned.front()->SharedMaterial()->Clone();
    skin->SetMainTexture(LiveryTexture(driver, car.type));
    for (const char* channel : {"_redValue", "_greenValue"}) skin->SetFloat(channel, dirt);
    // Blue gets about two thirds of the dirt of the other channels: 0.6 gives 0.396, and a clean
    // car has 0 in all three.
    skin->SetFloat("_blueValue", dirt * 0.66f);
    for (platform::MeshRenderer* renderer : model.skinned) renderer->SetSharedMaterial(skin);
    return model;
}

int SkyPixels(const platform::testing::Picture& picture) {
    int sky = 0;
    // Looks at every fourth pixel both ways, so a 640 by 400 picture yields 160 by 100, or 16,000
    // samples. Limits on the result must be in samples, not pixels.
    for (int y = 0; y < PICTURE.y; y += 4)
        for (int x = 0; x < PICTURE.x; x += 4) {
            const auto c = picture.At(x, y);
            if (c.r == 140 && c.g == 173 && c.b == 209) ++sky;
        }
    return sky;
}

// Each class's model, clean and dirty, from three sides: the car fills its frame and the
// near level of detail is what a close camera sees.
TEST(CarLook, EveryClassPhotographsFromThreeSides) {
    REQUIRE_GL();
    // Paired with CAR_CLASSES by position through index, so this list needs at least one driver
    // for each class.
    const GameConstants::Driver drivers[] = {GameConstants::Driver::Kade_Marlow, GameConstants::Driver::Rusty_Draveck,
                                             GameConstants::Driver::Jessa_Quillon, GameConstants::Driver::Colt_Ambersley};
    int index = 0;
    for (const CarClass& car : CAR_CLASSES) {
        SCOPED_TRACE(car.name);
        for (const float dirt : {0.f, 0.6f}) {
            // A new stage for each dirt level keeps the previous car out of the picture.
            Stage stage;
            platform::SceneObject& root = stage.world.CreateObject(car.name);
            const CarModel model = Dress(root, car, drivers[index], dirt);
            const std::string name = std::string("car_") + car.name + (dirt > 0.f ? "_dirty" : "_clean");
            const struct {
                const char* view;
                Vec3 from;
            } views[] = {{"front", {4.2f, 2.2f, 5.2f}}, {"side", {-7.5f, 1.4f, 0.f}}, {"rear", {-3.5f, 2.6f, -5.8f}}};
            for (const auto& view : views) {
                stage.Look(view.from, {0.f, 0.7f, 0.f});
                const platform::testing::Picture picture = stage.Shoot(name + "_" + view.view);
                EXPECT_EQ(model.detail->LevelFor(*stage.camera), 0) << view.view;
                // The limit is 160 * 100 * 8 / 10 = 12,800 samples, so at least a fifth of the
                // picture must be something other than sky.
                EXPECT_LT(SkyPixels(picture), (PICTURE.x / 4) * (PICTURE.y / 4) * 8 / 10) << view.view << ": the car fills its frame";
            }
        }
        ++index;
    }
}

// The player's car up close: the driver's own helmet and arms sit where the still figure's do.
TEST(CarLook, ThePlayersCockpitUpClose) {
    REQUIRE_GL();
    for (const CarClass& car : {CAR_CLASSES[0], CAR_CLASSES[3]}) {
        Stage stage;
        platform::SceneObject& root = stage.world.CreateObject(car.name);
        const CarModel model = Dress(root, car, GameConstants::Driver::Dax_Penhallow, 0.f, true);
        ASSERT_NE(model.helmet, nullptr);
        const CarSeat seat = SeatOf(car);
        // Placed from the seat so that it suits both classes: the camera is 1.5 to the side and
        // 1.5 ahead, looking back and slightly down at a point just above seat height.
        stage.Look({1.5f, seat.height + 0.45f, seat.z + 1.5f}, {0.f, seat.height + 0.1f, seat.z});
        stage.Shoot(std::string("cockpit_") + car.name);
        EXPECT_EQ(model.detail->LevelFor(*stage.camera), 0);
    }
}

// Sixteen drivers' liveries side by side on the winged car, from above the left rear.
TEST(CarLook, SixteenLiveriesInAGrid) {
    REQUIRE_GL();
    Stage stage;
    const CarClass& car = CAR_CLASSES[0];
    for (int i = 0; i < 16; ++i) {
        platform::SceneObject& root = stage.world.CreateObject("Car" + std::to_string(i));
        // Four columns 2.6 apart and four rows 4 apart, centred on the origin: car 0 stands at
        // (-3.9, -6) and car 15 at (3.9, 6).
        root.GetTransform().SetPosition({static_cast<float>(i % 4) * 2.6f - 3.9f, 0.f, static_cast<float>(i / 4) * 4.f - 6.f});
        // Steps of five spread the choice over the list of drivers, from value 4 to value 79, with
        // no driver repeated.
        Dress(root, car, static_cast<GameConstants::Driver>(4 + i * 5), 0.f);
    }
    stage.camera->SetFieldOfView(40.f);
    stage.Look({-11.f, 9.f, -9.f}, {0.f, 0.3f, 0.f});
    stage.Shoot("liveries_grid");
}

// A field of eleven behind the chase camera of the last car: the levels of detail keep the
// pack well inside the game's budgets for a whole scene.
TEST(CarLook, AFieldOfElevenKeepsToTheBudgets) {
    REQUIRE_GL();
    Stage stage;
    stage.camera->SetFieldOfView(60.f);
    for (int i = 0; i < 11; ++i) {
        const CarClass& car = CAR_CLASSES[0];
        platform::SceneObject& root = stage.world.CreateObject("Car" + std::to_string(i));
        // Two staggered files, 6 apart along z: car 0 is last at z = 0 and car 10 leads at z = 60.
        // Both are in the left file, where the camera follows.
        root.GetTransform().SetPosition({(i % 2 == 0 ? -1.2f : 1.2f), 0.f, static_cast<float>(i) * 6.f});
        Dress(root, car, static_cast<GameConstants::Driver>(4 + i), 0.f);
    }
    stage.Look({-1.2f, 2.6f, -6.5f}, {-1.2f, 1.f, 6.f});
    stage.Shoot("field_of_eleven");
    // Read after Shoot, so the figures belong to that picture, ground included.
    const platform::RenderStats& stats = stage.world.GetService<platform::Renderer>().Stats();
    std::printf("eleven cars: %d draw calls, %d triangles\n", stats.drawCalls, stats.triangles);
    EXPECT_LE(stats.drawCalls, 60);
    // About 1,800 triangles a car. Eleven cars at the 2,750 that CarModelTest allows the nearest
    // level would come to 30,250, so distant cars have to drop to cheaper levels if models use
    // that allowance.
    EXPECT_LE(stats.triangles, 20'000);
}

}  // namespace
