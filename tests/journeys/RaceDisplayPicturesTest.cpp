#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/PracticeRun.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/LogCapture.h"
#include "platform/widgets/CanvasGroup.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/ScreenPictures.h"
#include "ui/race/TrackerManager.h"
#include "ui/race/TrackerOHD.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

namespace {

namespace pictures = screen_pictures;
constexpr platform::IVec2 SIZES[] = {{1280, 720}, {2436, 1125}, {1024, 768}};

// A race of the real game with a field, seen through the race camera with the race
// display over it, at three screen shapes. The display stays readable and keeps to the
// edges: nothing of it but the name tags lies over the road ahead of the car, the middle
// of the picture from a third of its width to two thirds and from the bottom to above
// the horizon. With VOSTREL_SCREEN_PICTURES set, the pictures are saved there.
TEST(RaceDisplayPictures, TheDisplayIsReadableAndLeavesTheRoadClear) {
    platform::Log::SetEcho(false);
    REQUIRE_GL();
    PracticeRun::Options options;
    options.aiCars = 7;
    options.laps = 5;
    PracticeRun run(options);
    platform::World& world = run.GetWorld();
    UIManager& ui = *UIManager::Instance();
    ui.ShowUI(UIManager::UIScreen::InGame);
    InGameScreenUI& display = *ui.InGameScreenUIInstance;
    ASSERT_TRUE(display.IsShowing());
    run.RunToTheStart();
    for (int i = 0; i < 3 * 50; ++i) run.Frame();
    if (!world.FindFirst<platform::Light>()) {
        platform::SceneObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({35.f, 140.f, 0.f});
        sun.AddComponent<platform::Light>().SetType(platform::LightType::Directional);
    }
    KALDCarCamera* race = world.FindFirst<KALDCarCamera>();
    ASSERT_NE(race, nullptr);
    platform::Camera* camera = race->Owner().GetComponent<platform::Camera>();
    ASSERT_NE(camera, nullptr);
    platform::SceneObject& hud = display.MainBackgroundButton->Owner();

    for (const platform::IVec2 size : SIZES) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        pictures::SetScreen(world, size);
        camera->SetScreenSize(size);
        for (int i = 0; i < 3; ++i) run.Frame();
        const std::vector<unsigned char> shot = pictures::Render(world, size, camera);
        ASSERT_FALSE(shot.empty());
        pictures::Save(shot, size, "race");

        const platform::Vec2 canvas = pictures::CanvasSizeOf(hud);
        pictures::ExpectReadable(hud, canvas, "race display");
        const platform::CanvasRect road{{canvas.x / 3.f, 0.f}, {canvas.x * 2.f / 3.f, canvas.y * 0.62f}};
        pictures::Walk(hud, [&](platform::SceneObject& object) {
            const platform::RectTransform* rect = platform::RectOf(object);
            if (!rect || !object.GetComponent<platform::Graphic>() || &object == &hud || object.Name() == "Countdown") return;
            const platform::CanvasRect box = rect->Rect();
            const bool overlaps = box.min.x < road.max.x && box.max.x > road.min.x && box.min.y < road.max.y && box.max.y > road.min.y;
            EXPECT_FALSE(overlaps) << object.Name() << " lies over the road";
        });
        int tags = 0;
        for (const auto& tag : display.TrackerManagerInstance->TrackerOHDs()) tags += tag->Alpha() > 0.f;
        EXPECT_GT(tags, 0) << "the rivals ahead carry their name tags";
    }
    platform::Log::SetEcho(true);
}

}  // namespace
