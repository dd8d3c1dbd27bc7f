// The menu car turns under the player's finger on every screen that shows it, through the
// screen's own root, while the screen's controls keep their taps.

#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "platform/scene/Transform.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/shell/HomeScreenUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;

// Drags a finger across the menu car and compares the car's heading before and after, on each
// screen listed in the first test. Touches are injected in pixels while the tests think in canvas
// units, so Drag multiplies each point by the canvas scale. The second test guards the other side:
// a plain tap still reaches a button.
class MenuCarDrag : public ShellFixture {
protected:
    MenuCarDrag() { Boot(); }
    UIManager& Ui() { return *UIManager::Instance(); }
    float Heading() { return CarRenderTexture::Instance()->CarModelsRotationParent->EulerAngles().y; }
    /// Presses at `from`, moves `by` canvas units across in steps, and lets go.
    void Drag(platform::Vec2 from, float by) {
        const float scale = Scale();
        input.InjectTouch(0, platform::TouchPhase::Began, from * scale);
        Frame();
        // Five equal moves with a frame after each: for 120 units the finger stands at 24, 48, 72,
        // 96 and 120. The release repeats the last point, so it adds no movement.
        for (int step = 1; step <= 5; ++step) {
            input.InjectTouch(0, platform::TouchPhase::Moved, (from + platform::Vec2(by * step / 5.f, 0.f)) * scale);
            Frame();
        }
        input.InjectTouch(0, platform::TouchPhase::Ended, (from + platform::Vec2(by, 0.f)) * scale);
        Frame();
    }
    // The shortest signed turn from b to a, within half a circle either way, so passing 360 does
    // no harm: from 350 to 10 degrees is 20, not -340.
    static float Gap(float a, float b) { return std::remainder(a - b, 360.f); }
};

TEST_F(MenuCarDrag, ADragOverTheCarTurnsItOnEveryScreenThatShowsIt) {
    for (const Screen screen : {Screen::HomeScreen, Screen::RaceSetup, Screen::CarSelection}) {
        SCOPED_TRACE(static_cast<int>(screen));
        Ui().ShowUI(screen);
        Frames(2);
        const CarRenderTexture::FilmFrame frame = CarRenderTexture::FilmFrameFor(screen);
        const platform::Vec2 size = World().GetService<platform::CanvasInput>().SortedCanvases().front()->Size();
        const float before = Heading();
        // The film frame's centre is a fraction of the canvas. Starting 60 units left of it and
        // moving 120 keeps the drag centred on the car.
        Drag(frame.centre * size - platform::Vec2(60.f, 0.f), 120.f);
        const float pixels = 120.f * Scale();
        // At a scale of 1, 120 pixels should turn the car by -60 degrees. The expected turn must
        // stay below half a circle for Gap to tell its direction, which holds for scales under 3.
        EXPECT_NEAR(Gap(Heading(), before), pixels * -0.5f, 1.f) << "half a degree against the drag per pixel";
        EXPECT_EQ(Ui().CurrentUIScreen(), screen) << "the drag tapped nothing";
    }
}

TEST_F(MenuCarDrag, TheHomeTilesStillTakeTheirTaps) {
    Ui().ShowUI(Screen::HomeScreen);
    Frames(2);
    Tap(Ui().HomeScreenUIInstance->HotLapsButton->Owner());
    EXPECT_EQ(Ui().CurrentUIScreen(), Screen::RaceSetup);
}

}  // namespace
