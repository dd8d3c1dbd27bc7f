/*
 * Draws the touch rigs into an offscreen target with the canvas renderer and reads single pixels
 * back, to tell held controls from idle ones. For each rig the test shows it, injects any touches,
 * steps frames, draws and samples; fingers are lifted before the next rig appears. Widget
 * positions come from the laid-out rectangles, so a rig is shown before its centres are asked for.
 */
#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/RenderTestSupport.h"
#include "platform/render/Screenshot.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Image.h"
#include "vehicle/touch/TouchRigFixture.h"

namespace {

using platform::TouchPhase;
using platform::Vec2;

// Each rig drawn over warm clay with some of its targets held. With
// VOSTREL_CONTROL_PICTURES set to a folder, the three are saved there, one
// above the other, to be looked at.
struct TouchRigPicture : TouchRigFixture {
    TouchRigPicture() {
        platform::SceneObject& backdrop = world.CreateObject("Backdrop");
        auto& back = backdrop.AddComponent<platform::Canvas>();
        // This canvas is made after the rigs' one, so a lower order keeps the clay behind them.
        back.SetSortOrder(-1);
        platform::SceneObject& clay = world.CreateObject("Clay", backdrop);
        clay.AddComponent<platform::RectTransform>().Stretch();
        clay.AddComponent<platform::Image>().SetColor(platform::Color::FromHex(0x9a6a4a));
        // ShowOnly lays out the rigs' canvas alone, so the backdrop gets its layout here.
        back.UpdateLayout(SCREEN);
    }

    platform::testing::Picture Draw() {
        platform::RenderTexture target(SCREEN);
        platform::testing::Picture picture;
        // A failed bind returns a picture whose size was never set; the test's size assertion then
        // stops it before a pixel is read.
        if (!target.Bind()) return picture;
        glViewport(0, 0, SCREEN.x, SCREEN.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        world.GetService<platform::CanvasRenderer>().Draw(world, SCREEN);
        target.ReadPixels(picture.rgba);
        picture.size = SCREEN;
        return picture;
    }
};

// Yellow and green read high in red or green and low in blue; the dark panels over clay stay dim.
bool Lit(const platform::testing::Rgba& pixel) {
    // Bare clay, 0x9a6a4a, is 154, 106, 74 and fails the first test; white passes that one but
    // fails on blue.
    return std::max(pixel.r, pixel.g) > 190 && pixel.b < 120;
}

TEST_F(TouchRigPicture, HeldTargetsLightUpAndIdleOnesStayDark) {
    REQUIRE_GL();
    std::vector<platform::testing::Picture> shots;

    ShowOnly(arrows);
    const Vec2 right = CentreOf(arrows, "Right"), left = CentreOf(arrows, "Left"), gas = CentreOf(arrows, "Throttle");
    Touch(0, TouchPhase::Began, right);
    Touch(1, TouchPhase::Began, gas);
    Frame();
    Frame();
    shots.push_back(Draw());
    ASSERT_EQ(shots.back().size, SCREEN);
    // Sample beside the icons, inside each button's panel.
    EXPECT_TRUE(Lit(shots.back().At(static_cast<int>(right.x) - 50, static_cast<int>(right.y) - 50))) << "held arrow";
    EXPECT_FALSE(Lit(shots.back().At(static_cast<int>(left.x) - 50, static_cast<int>(left.y) - 50))) << "idle arrow";
    EXPECT_TRUE(Lit(shots.back().At(static_cast<int>(gas.x) - 40, static_cast<int>(gas.y) - 70))) << "held throttle";
    // Both fingers are lifted here because the wheel rig below starts touches with the same two
    // numbers.
    Touch(0, TouchPhase::Ended, right);
    Touch(1, TouchPhase::Ended, gas);
    Frame();

    ShowOnly(wheelRig);
    const Vec2 centre = CentreOf(wheelRig, "SteeringWheel");
    Touch(0, TouchPhase::Began, centre + Vec2(0.f, 85.f));
    Frame();
    for (int step = 1; step <= 6; ++step) {
        const float r = glm::radians(10.f * static_cast<float>(step));
        // The angle runs clockwise from the top of the rim: 0 degrees is (0, 85) from the centre,
        // and the last step, 60 degrees, is about (73.6, 42.5).
        Touch(0, TouchPhase::Moved, centre + 85.f * Vec2(std::sin(r), std::cos(r)));
        Frame();
    }
    Touch(1, TouchPhase::Began, CentreOf(wheelRig, "Brake"));
    Frame();
    shots.push_back(Draw());
    // The sample lies left of the centre, well away from the finger at the upper right, so the rim
    // as a whole must light up.
    EXPECT_TRUE(Lit(shots.back().At(static_cast<int>(centre.x) - 90, static_cast<int>(centre.y)))) << "held wheel rim";
    Touch(0, TouchPhase::Ended, centre);
    Touch(1, TouchPhase::Ended, CentreOf(wheelRig, "Brake"));
    Frame();

    ShowOnly(tilt);
    Frame();
    shots.push_back(Draw());
    const Vec2 brake = CentreOf(tilt, "Brake");
    EXPECT_FALSE(Lit(shots.back().At(static_cast<int>(brake.x) - 40, static_cast<int>(brake.y) - 50))) << "idle brake";

    if (const char* folder = std::getenv("VOSTREL_CONTROL_PICTURES")) {
        // The shots share one width, so joining their rows end to end gives a valid 800 x 1350
        // image.
        std::vector<unsigned char> all;
        for (const auto& shot : shots) all.insert(all.end(), shot.rgba.begin(), shot.rgba.end());
        std::string error;
        const std::string path = std::string(folder) + "/touch_rigs.png";
        EXPECT_TRUE(platform::WritePng(path, all, {SCREEN.x, SCREEN.y * 3}, error)) << error;
    }
}

}  // namespace
