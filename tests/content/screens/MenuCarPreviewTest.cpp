/*
 * Tests the menus' car preview: its pose and cameras for each screen, showing and hiding, the skin
 * on each model, turning by drag, and the picture that reaches the screen. Most tests share a
 * fixture that boots the game on the first call to Preview(), whereas the drag test builds a small
 * widget world by hand. Tests that need known skins swap the global texture finder before that
 * first call, so that loading already goes through it, and set it back to null at the end.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../core/GameFlowFixture.h"
#include "ai/KALDCarControllerAI.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/race/CarSelectionUI.h"
#include "ui/race/RotateModelOnDrag.h"
#include "ui/shell/UIManager.h"

namespace {

using CarTypes = GameConstants::CarTypes;
using platform::Vec3;
using Screen = UIManager::UIScreen;

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

/// The difference of two angles in degrees, folded into -180..180.
float AngleGap(float a, float b) {
    // The remainder is taken to the nearest multiple of 360, so 10 against 350 gives 20 and not
    // -340, and 350 against -10 gives 0. Euler angles read back from a transform may differ from
    // the ones set by a full turn, which a plain subtraction would report as an error.
    return std::remainder(a - b, 360.f);
}

// Booting waits for Preview() instead of happening in the set-up, which leaves a test room to
// install its texture finder first. GoogleTest builds a new fixture object for each test, so
// booted_ starts out false every time.
class MenuCarPreview : public GameFlowFixture {
protected:
    CarRenderTexture& Preview() {
        if (!booted_) {
            Boot();
            booted_ = true;
        }
        CarRenderTexture* preview = CarRenderTexture::Instance();
        EXPECT_NE(preview, nullptr);
        return *preview;
    }
    bool booted_ = false;
};

TEST_F(MenuCarPreview, EveryScreenGetsItsPlacementAndCamerasAndUndoesTheDrag) {
    CarRenderTexture& preview = Preview();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->CarRenderTextureInstance.Get(), &preview) << "the shell knows its preview";
    struct Case {
        Screen screen;
        Vec3 position, rotation, camera1;
        bool first, second;
    };
    using C = CarRenderTexture;
    // Each row gives the screen, the expected position and rotation of the models, the place of
    // camera 1, and whether cameras 1 and 2 are on. The in-game and settings rows expect the
    // default pose with both cameras off, so a screen that films nothing still resets the
    // placement.
    const Case cases[] = {
        {Screen::HomeScreen, C::DEFAULT_VIEW_POSITION, C::DEFAULT_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, true, true},
        {Screen::RaceSetup, C::DEFAULT_VIEW_POSITION, C::DEFAULT_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, true, true},
        {Screen::EndOfGame, C::DEFAULT_VIEW_POSITION, C::DEFAULT_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, true, true},
        {Screen::CarSelection, C::CAR_SELECTION_VIEW_POSITION, C::CAR_SELECTION_VIEW_ROTATION, C::CAMERA_1_CAR_SELECTION_POSITION, true,
         false},
        // The statistics screen takes the car screen's placement with the camera where it usually stands.
        {Screen::StatisticsScreen, C::CAR_SELECTION_VIEW_POSITION, C::CAR_SELECTION_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, true,
         false},
        {Screen::CareerScreen, C::CAREER_VIEW_POSITION, C::CAREER_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, true, false},
        {Screen::InGame, C::DEFAULT_VIEW_POSITION, C::DEFAULT_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, false, false},
        {Screen::Settings, C::DEFAULT_VIEW_POSITION, C::DEFAULT_VIEW_ROTATION, C::CAMERA_1_DEFAULT_POSITION, false, false},
    };
    platform::Transform& parent = *preview.CarModelsRotationParent;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        // Several neighbouring rows expect the same pose, so without this turn they would pass
        // even if the call below did nothing. It also shows that the rotation is set outright: if
        // it were added to the old one, the 73 degrees would remain in the y angle.
        RotateModelOnDrag::RotateCar(73.f);  // a drag left over from the screen before
        preview.SetCarRotationForScreen(c.screen);
        ExpectNear(parent.LocalPosition(), c.position, "models");
        const Vec3 angles = parent.EulerAngles();
        EXPECT_NEAR(AngleGap(angles.x, c.rotation.x), 0.f, 0.05f);
        EXPECT_NEAR(AngleGap(angles.y, c.rotation.y), 0.f, 0.05f) << "the drag is undone";
        EXPECT_NEAR(AngleGap(angles.z, c.rotation.z), 0.f, 0.05f);
        ExpectNear(preview.Camera1->GetTransform().LocalPosition(), c.camera1, "camera 1");
        EXPECT_EQ(preview.Camera1->Enabled(), c.first);
        EXPECT_EQ(preview.Camera2->Enabled(), c.second);
    }
}

TEST_F(MenuCarPreview, ShowsAndHidesOnceAndItsModelsAreNoRaceCars) {
    CarRenderTexture& preview = Preview();
    platform::SceneObject& root = *preview.ParentGo;
    // Starts from a known hidden state, whatever the boot left behind.
    preview.Show(false);
    EXPECT_FALSE(preview.IsShowing());
    EXPECT_FALSE(root.ActiveSelf());
    for (int i = 0; i < 2; ++i) {
        preview.Show(true);
        EXPECT_TRUE(preview.IsShowing());
        EXPECT_TRUE(root.ActiveSelf());
    }
    // Switching the root off behind the preview's back makes a repeated call visible: the preview
    // still counts itself as showing, so Show(true) has to return without activating the root.
    // Code that switches the root directly will therefore not be corrected by another Show of the
    // same value.
    root.SetActive(false);  // a second show must not touch the root again
    preview.Show(true);
    EXPECT_FALSE(root.ActiveSelf());
    preview.Show(false);
    preview.Show(false);
    EXPECT_FALSE(preview.IsShowing());

    int models = 0;
    // The root is inactive by now, so the walk must reach inactive objects too, or it would find
    // no models and the count below would fail.
    root.VisitDepthFirst(true, [&](const platform::SceneObject& object) {
        EXPECT_EQ(object.GetComponent<KALDCarControllerAI>(), nullptr) << object.Name() << " would be enrolled in a race";
        EXPECT_EQ(object.GetComponent<platform::CarKit>(), nullptr) << object.Name();
        EXPECT_EQ(object.GetComponent<platform::Rigidbody>(), nullptr) << object.Name();
        // Adds one for each object whose name ends in "CarModel", so a new part with such a name
        // would upset the count of four.
        models += object.Name().ends_with("CarModel");
        return true;
    });
    EXPECT_EQ(models, 4);
}

TEST_F(MenuCarPreview, EachModelKeepsTheSkinItLastReceivedAndOnlyTheClassInUseShows) {
    std::map<std::string, std::shared_ptr<platform::Texture>> skins;
    // The first request for a path creates its texture and later requests return the same one. All
    // the textures hold one white pixel, so the checks compare pointers, and a pointer tells which
    // path a skin came from. The lambda refers to the local map, so the finder must not be used
    // after this test ends.
    GameConstants::SetTextureFinder([&skins](const std::string& path) {
        auto& skin = skins[path];
        if (!skin) skin = std::make_shared<platform::Texture>(platform::IVec2{1, 1}, std::vector<unsigned char>{255, 255, 255, 255});
        return skin;
    });
    CarRenderTexture& preview = Preview();
    Run(0.1f);
    // After loading, every class wears its saved skin and the preferred class shows.
    const CarTypes preferred = PlayerPreferencesManager::Instance()->GetPreferredCar();
    EXPECT_EQ(preview.ShownModel(), preview.ModelOf(preferred));

    // Knows two classes: anything other than the midget is answered from the big block renderers,
    // so it must not be asked about the winged or non-winged car. Matching materials on all
    // renderers mean that one texture change reskins the whole model.
    const auto skinOf = [&](CarTypes car) {
        auto& renderers = car == CarTypes::MidgetCar ? preview.MidgetCarRenderers : preview.BigBlockModifiedCarRenderers;
        std::shared_ptr<platform::Material> shared = renderers.front()->SharedMaterial();
        for (const auto& renderer : renderers) EXPECT_EQ(renderer->SharedMaterial(), shared) << "one material for the whole model";
        return shared->MainTexture();
    };
    // One call both dresses the model of the given class and makes it the shown one. The second
    // call, for another class, must hide the first model yet leave its skin alone, which the
    // texture checks below confirm.
    preview.SetCarTexture(GameConstants::Driver::Kade_Marlow, CarTypes::MidgetCar);
    EXPECT_EQ(preview.ShownModel(), preview.MidgetCarModel.Get());
    preview.SetCarTexture(GameConstants::Driver::Rusty_Draveck, CarTypes::BBModifiedCar);
    EXPECT_EQ(preview.ShownModel(), preview.BigBlockModifiedCarModel.Get()) << "one model at a time";
    EXPECT_FALSE(preview.MidgetCarModel->ActiveSelf());
    EXPECT_EQ(skinOf(CarTypes::MidgetCar),
              skins[GameConstants::GetDriverResourcePath(GameConstants::Driver::Kade_Marlow, CarTypes::MidgetCar)]);
    EXPECT_EQ(skinOf(CarTypes::BBModifiedCar),
              skins[GameConstants::GetDriverResourcePath(GameConstants::Driver::Rusty_Draveck, CarTypes::BBModifiedCar)]);

    // The car screen's class change shows that class's model in the skin it last received.
    ASSERT_NE(UIManager::Instance()->CarSelectionUIInstance.Get(), nullptr);
    // The event carries a class and no driver, so the skin expected afterwards can only be the one
    // the midget was given earlier.
    UIManager::Instance()->CarSelectionUIInstance->OnCarTypeSelectionChange.Raise(CarTypes::MidgetCar);
    EXPECT_EQ(preview.ShownModel(), preview.MidgetCarModel.Get());
    EXPECT_EQ(skinOf(CarTypes::MidgetCar),
              skins[GameConstants::GetDriverResourcePath(GameConstants::Driver::Kade_Marlow, CarTypes::MidgetCar)]);

    // A skin change in the preferences reaches the model of the class in use.
    PlayerPreferencesManager::Instance()->ChangeSkin(GameConstants::Driver::Jessa_Quillon);
    // `preferred` was read right after loading, so this expects the preview to be back on that
    // class even though the car screen last asked for the midget.
    EXPECT_EQ(preview.ShownModel(), preview.ModelOf(preferred));
    GameConstants::SetTextureFinder(nullptr);
}

// Runs without the game's boot: the preview gets just the one transform that it turns. The drag
// area is never handed the preview, as RotateCar is static and has to find it by itself.
TEST(MenuCarPreviewDrag, ADragTurnsTheCarAboutTheVerticalAxisAndAutoRotationEveryFrame) {
    platform::testing::WidgetWorld ui;
    platform::SceneObject& holder = ui.world.CreateObject("Preview");
    CarRenderTexture& preview = holder.AddComponent<CarRenderTexture>();
    platform::SceneObject& models = ui.world.CreateObject("CarModels", holder);
    preview.CarModelsRotationParent = &models.GetTransform();
    // Starts from the career pose, so the checks on x and z compare against that screen's tilt
    // after the drag.
    models.GetTransform().SetEulerAngles(CarRenderTexture::CAREER_VIEW_ROTATION);
    platform::SceneObject& area = ui.Widget("DragArea", {400.f, 225.f}, {400.f, 300.f});
    RotateModelOnDrag& drag = area.AddComponent<RotateModelOnDrag>();
    ui.Frame();

    const Vec3 before = models.GetTransform().EulerAngles();
    // The pointer moves 400 - 300 = 100 pixels to the right, and at -0.5 degrees per pixel the car
    // turns by -50. The 15 pixels of vertical movement must have no effect, which is why x and z
    // are checked as well.
    ui.Drag({300.f, 225.f}, {400.f, 240.f}, 4);  // 100 pixels to the right
    const Vec3 after = models.GetTransform().EulerAngles();
    EXPECT_NEAR(AngleGap(after.y, before.y), -50.f, 0.5f) << "half a degree against the drag per pixel";
    EXPECT_NEAR(AngleGap(after.x, before.x), 0.f, 0.05f) << "the tilt stays";
    EXPECT_NEAR(AngleGap(after.z, before.z), 0.f, 0.05f);

    drag.AutoRotate = true;
    for (int i = 0; i < 10; ++i) ui.Frame();
    // Measured from the angle the drag ended on: ten frames at -0.5 degrees each give -5, the same
    // direction as a drag to the right.
    EXPECT_NEAR(AngleGap(models.GetTransform().EulerAngles().y, after.y), -5.f, 0.05f);
}

// The preview as the menus draw it, at the usual screen shapes.
TEST_F(MenuCarPreview, FilmsTheCarIntoTheMenuBackgroundAtEveryScreenShape) {
    REQUIRE_GL();
    // A plain red skin, so the film's car reads by its colour whatever the livery.
    const auto red = std::make_shared<platform::Texture>(platform::IVec2{1, 1}, std::vector<unsigned char>{220, 20, 20, 255});
    // Answers every path with the one red texture, and holds it by value so that the finder keeps
    // it alive. It goes in before Preview() boots the game, so the skins fetched while loading are
    // red too.
    GameConstants::SetTextureFinder([red](const std::string&) { return red; });
    CarRenderTexture& preview = Preview();
    preview.SetCarTexture(GameConstants::Driver::Vostrel_Ember, CarTypes::WingedCar);
    preview.Show(true);
    preview.SetCarRotationForScreen(Screen::HomeScreen);
    // The shapes are 16:9, about 2.17:1 and 4:3, so both a wider and a narrower screen than the
    // first are covered.
    for (const platform::IVec2 size : {platform::IVec2{1280, 720}, platform::IVec2{2436, 1125}, platform::IVec2{1024, 768}}) {
        SCOPED_TRACE(size.x);
        platform::RenderTexture target(size);
        platform::testing::Picture shot{{}, size};
        // Each pass lays out the canvases for this size, runs one frame, renders the cameras, and
        // then draws the widgets over a cleared target. The order matters, because the menu image
        // shows what the cameras have just filmed. Only the last pass is read back, which gives
        // anything that follows the new size a frame late time to settle.
        for (int frame = 0; frame < 3; ++frame) {
            for (platform::Canvas* canvas : World().FindAll<platform::Canvas>()) canvas->UpdateLayout(size);
            Run(FRAME, FRAME);
            World().GetService<platform::Renderer>().Render(size);
            // Bound after the cameras have rendered, so that the clear and the widgets go to this
            // target. The clear colour comes to about (23, 26, 31) in bytes, which the red test
            // below does not count as paint.
            ASSERT_TRUE(target.Bind());
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.09f, 0.1f, 0.12f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            World().GetService<platform::CanvasRenderer>().Draw(World(), size);
        }
        ASSERT_TRUE(target.ReadPixels(shot.rgba));
        // Pictures are written only when the variable names a folder, and the outcome of the
        // writing does not decide the test.
        if (const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES")) {
            std::string error;
            platform::WritePng(
                (std::filesystem::path(folder) / ("menu_car_preview_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"))
                    .string(),
                shot.rgba, size, error);
        }
        EXPECT_TRUE(preview.CarImage->Enabled()) << "the film reached the menu";
        // The red car stands right of the home screen's tiles, and whole: the corners and
        // edges show the background.
        const auto red = [&](int x, int y) {
            const platform::testing::Rgba pixel = shot.At(x, y);
            return pixel.r > 2 * pixel.g + 20 && pixel.r > 2 * pixel.b + 20;
        };
        int redRight = 0, samples = 0;
        // Looks at every fourth pixel of the right 38 percent of the screen. At 1280x720 the
        // columns start at 793, which gives 122 columns by 180 rows, or 21960 samples, and more
        // than 878 of them must be red.
        for (int x = size.x * 62 / 100; x < size.x; x += 4)
            for (int y = 0; y < size.y; y += 4, ++samples) redRight += red(x, y);
        EXPECT_GT(redRight, samples / 25) << "the car's paint beside the tiles";
        int redAtEdges = 0;
        // Walks the border one pixel in from each side, first along the top and bottom rows and
        // then along the left and right columns. A single red sample means that the car is cut off
        // by the screen.
        for (int x = 0; x < size.x; x += 8)
            for (const int y : {1, size.y - 2}) redAtEdges += red(x, y);
        for (int y = 0; y < size.y; y += 8)
            for (const int x : {1, size.x - 2}) redAtEdges += red(x, y);
        EXPECT_EQ(redAtEdges, 0) << "the car fits the screen";
    }
    GameConstants::SetTextureFinder(nullptr);
}

}  // namespace
