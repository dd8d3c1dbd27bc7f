#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/util/EnumHelpers.h"
#include "harness/PracticeRun.h"
#include "online/PlayerAPI.h"
#include "platform/bridge/PhysicsDrawing.h"
#include "platform/car_kit/CarKit.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/LogCapture.h"
#include "vehicle/KALDCarCamera.h"

namespace {

namespace math = platform::math;
using platform::Vec3;
using Views = GameConstants::CarCameraTypes;
using VOQ::Util::Helpers::EnumHelpers;

constexpr platform::IVec2 SIZE{480, 270};

/// m: the largest frame-to-frame change of the car's speed across the picture, where
/// the car sits in the camera's frame; a jerk that size or less reads as smooth.
float Jerk(const std::vector<Vec3>& seen) {
    float worst = 0.f;
    for (std::size_t i = 2; i < seen.size(); ++i) worst = std::max(worst, math::Magnitude(seen[i] - 2.f * seen[i - 1] + seen[i - 2]));
    return worst;
}

// A race with the keyboard driver at the wheel, seen through each of the seven views in
// turn as the player's camera button picks them: where the car sits in the picture
// moves smoothly from frame to frame, and the view fixed to the car holds it still.
// With VOSTREL_CAMERA_PICTURES set to a folder, each view's pictures are saved there.
TEST(CameraViews, EveryViewFollowsTheCarSmoothlyInARace) {
    platform::Log::SetEcho(false);
    std::string why;
    const bool drawing = platform::testing::SharedGlWindow(why) != nullptr;
    const char* folder = std::getenv("VOSTREL_CAMERA_PICTURES");

    PracticeRun::Options options;
    options.framesPerSecond = 60.f;
    PracticeRun run(options);
    platform::World& world = run.GetWorld();
    run.RunToTheStart();
    for (int i = 0; i < 6 * 60; ++i) run.Frame();

    KALDCarCamera* race = world.FindFirst<KALDCarCamera>();
    ASSERT_NE(race, nullptr);
    platform::Camera* camera = race->Owner().GetComponent<platform::Camera>();
    ASSERT_NE(camera, nullptr);
    auto target = std::make_shared<platform::RenderTexture>(SIZE);
    if (drawing) camera->SetTargetTexture(target);
    if (!world.FindFirst<platform::Light>()) {
        platform::SceneObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({35.f, 140.f, 0.f});
        sun.AddComponent<platform::Light>().SetType(platform::LightType::Directional);
    }
    const platform::SceneObject& car = run.Kit().Owner();

    for (int index = 0; index <= static_cast<int>(Views::Hood); ++index) {
        const std::string name = EnumHelpers::Name(static_cast<Views>(index));
        SCOPED_TRACE(name);
        ASSERT_EQ(PlayerAPI::Instance()->ChangeCamera(name), name);
        for (int i = 0; i < 60; ++i) run.Frame();
        std::vector<Vec3> seen;
        for (int i = 0; i < 45; ++i) {
            run.Frame();
            platform::Mat4 drawn{1.f};
            ASSERT_TRUE(platform::DrawnPose(world, car, drawn));
            seen.push_back(camera->GetTransform().InverseTransformPoint(Vec3(drawn[3])));
            if (drawing && folder && i % 15 == 0) {
                world.GetService<platform::Renderer>().Render(SIZE);
                platform::testing::Picture picture{{}, target->Size()};
                target->ReadPixels(picture.rgba);
                std::string error;
                EXPECT_TRUE(platform::WritePng(std::string(folder) + "/" + name + "_" + std::to_string(i / 15) + ".png", picture.rgba,
                                               picture.size, error))
                    << error;
            }
        }
        const bool chase = index <= static_cast<int>(Views::ExteriorFar);
        EXPECT_LT(Jerk(seen), chase ? 0.05f : 0.002f) << "the car jumps about in the picture";
        if (!chase) {
            EXPECT_LT(math::Distance(seen.front(), seen.back()), 0.01f) << "a view fixed to the car lets it drift";
        }
    }
    platform::Log::SetEcho(true);
}

}  // namespace
