/*
 * Feeds injected fingers, mouse and keys to the touch rigs on the fixture's hand-moved clock and
 * checks the steering and throttle axes that result. The ramp and wheel tests run at two frame
 * rates against the same expected values, so anything that counts frames instead of time fails.
 * Input is injected between frames and acts when the world steps, so a check follows at least one
 * frame. The last test works a single axis by hand, with no rig.
 */
#include <cmath>

#include "platform/widgets/Image.h"
#include "vehicle/touch/TouchButton.h"
#include "vehicle/touch/TouchRigFixture.h"

namespace {

using platform::TouchPhase;
using platform::Vec2;

// Seconds from rest to full; RAMP_DOWN is the time from full back to rest.
constexpr float RAMP_UP = 0.75f;
constexpr float RAMP_DOWN = 0.15f;

struct TouchRigFrameRate : TouchRigFixture, ::testing::WithParamInterface<int> {
    // Run rounds to whole frames, so the times used in these tests are multiples of 0.05 s: one
    // frame at 20 a second, three at 60.
    TouchRigFrameRate() { frameTime = 1.f / static_cast<float>(GetParam()); }
};

TEST_P(TouchRigFrameRate, ArrowsRampTheSteeringOverTheSameTimeAtAnyFrameRate) {
    ShowOnly(arrows);
    axes.Axis(VirtualInput::HORIZONTAL).SetRampTimes(RAMP_UP, RAMP_DOWN);
    Touch(0, TouchPhase::Began, CentreOf(arrows, "Right"));
    Run(0.3f);
    EXPECT_NEAR(Horizontal(), 0.3f / RAMP_UP, 1e-4f);
    // Now 0.9 s in all, past the 0.75 s ramp, so the value must stop at 1.
    Run(0.6f);
    EXPECT_FLOAT_EQ(Horizontal(), 1.f);

    Touch(0, TouchPhase::Ended, CentreOf(arrows, "Right"));
    Run(0.05f);
    // A third of the way down: 1 - 0.05 / 0.15 = 0.667. The next 0.1 s covers the rest.
    EXPECT_NEAR(Horizontal(), 1.f - 0.05f / RAMP_DOWN, 1e-4f);
    Run(0.1f);
    EXPECT_NEAR(Horizontal(), 0.f, 1e-5f);

    // The left arrow ramps the other way while a second finger holds the throttle.
    Touch(0, TouchPhase::Began, CentreOf(arrows, "Left"));
    Touch(1, TouchPhase::Began, CentreOf(arrows, "Throttle"));
    Run(0.3f);
    EXPECT_NEAR(Horizontal(), -0.3f / RAMP_UP, 1e-4f);
    // Only the horizontal axis was given ramp times, so the throttle is already full.
    EXPECT_FLOAT_EQ(Vertical(), 1.f);
}

TEST_P(TouchRigFrameRate, WheelFollowsTheFingerRoundItsCentreAndReturnsWhenLetGo) {
    ShowOnly(wheelRig);
    wheel->SetMaxTurnAngle(200.f);
    const Vec2 centre = CentreOf(wheelRig, "SteeringWheel");
    // Degrees clockwise from the top: 0 is (0, 80) from the centre and 90 is (80, 0).
    auto onRim = [&](float degrees) {
        const float r = glm::radians(degrees);
        return centre + 80.f * Vec2(std::sin(r), std::cos(r));
    };
    Touch(0, TouchPhase::Began, onRim(0.f));
    Frame();
    for (int step = 1; step <= 9; ++step) {
        Touch(0, TouchPhase::Moved, onRim(10.f * static_cast<float>(step)));
        Frame();
    }
    EXPECT_NEAR(wheel->Angle(), 90.f, 0.01f);
    EXPECT_NEAR(Horizontal(), 90.f / 200.f, 1e-4f);

    // Turning back anticlockwise past the top steers left.
    for (int step = 8; step >= -6; --step) {
        Touch(0, TouchPhase::Moved, onRim(10.f * static_cast<float>(step)));
        Frame();
    }
    // The angle is the net turn, not the distance the finger went: from 90 back through 0 to -60,
    // and -60 / 200 = -0.3.
    EXPECT_NEAR(Horizontal(), -60.f / 200.f, 1e-4f);

    Touch(0, TouchPhase::Ended, onRim(-60.f));
    Frame();  // the lift arrives at this frame's end
    Run(0.1f);
    // These checks need a return speed between 300 and 600 degrees a second: faster, and the wheel
    // would be home within the first 0.1 s; slower, and it would not be home after the second.
    EXPECT_NEAR(wheel->Angle(), -60.f + TouchWheel::DEFAULT_RETURN_SPEED * 0.1f, 0.01f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(Horizontal(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, TouchRigFrameRate, ::testing::Values(20, 60));

TEST_F(TouchRigFixture, FingersSlideBetweenArrowsAndHidingTheRigLetsGoOfEverything) {
    ShowOnly(arrows);
    const Vec2 left = CentreOf(arrows, "Left"), right = CentreOf(arrows, "Right");
    Touch(0, TouchPhase::Began, left);
    Touch(1, TouchPhase::Began, CentreOf(arrows, "Brake"));
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Horizontal(), -1.f);
    EXPECT_FLOAT_EQ(Vertical(), -1.f);

    auto button = [&](const std::string& name) {
        for (platform::SceneObject* child : arrows.Owner().Children())
            if (child->Name() == name) return child->GetComponent<TouchButton>();
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires. An unknown name yields null.
        return static_cast<TouchButton*>(nullptr);
    };
    // The idle colour is read from the right arrow while only the left one is held, so the two
    // must share an idle colour.
    const platform::Color idle = button("Right")->Owner().GetComponent<platform::Image>()->GetColor();
    EXPECT_NE(button("Left")->Owner().GetComponent<platform::Image>()->GetColor(), idle) << "a held arrow shows it";

    // The finger slides without lifting, so the left arrow has to let go by itself.
    Touch(0, TouchPhase::Moved, right);
    Frame();
    Frame();
    EXPECT_FALSE(button("Left")->IsHeld());
    EXPECT_TRUE(button("Right")->IsHeld());
    EXPECT_FLOAT_EQ(Horizontal(), 1.f);
    Touch(0, TouchPhase::Moved, {400.f, 300.f});  // off every button
    Frame();
    Frame();
    EXPECT_FALSE(button("Right")->IsHeld());
    EXPECT_FLOAT_EQ(Horizontal(), 0.f);
    Touch(0, TouchPhase::Moved, right);
    Frame();

    // No touch is ended here: both fingers are still down, so it is hiding the rig that must
    // release the buttons and the axes.
    arrows.Show(false);
    Frame();
    EXPECT_EQ(arrows.ActiveFingers(), 0);
    EXPECT_FALSE(button("Right")->IsHeld());
    EXPECT_FALSE(button("Brake")->IsHeld());
    EXPECT_FLOAT_EQ(Horizontal(), 0.f);
    EXPECT_FLOAT_EQ(Vertical(), 0.f);
}

TEST_F(TouchRigFixture, TheMouseIsATouch) {
    ShowOnly(tilt);
    input.InjectMouse(CentreOf(tilt, "Throttle"), true);
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 1.f);
    input.InjectMouse(CentreOf(tilt, "Throttle"), false);
    Frame();
    // As with a finger, the release needs a second frame before the axis shows it.
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 0.f);
}

TEST_F(TouchRigFixture, ArrowKeysFeedTheSameAxesWhicheverRigShows) {
    axes.Axis(VirtualInput::HORIZONTAL).SetRampTimes(RAMP_UP, RAMP_DOWN);
    for (TouchRig* rig : {&arrows, &wheelRig, &tilt}) {
        SCOPED_TRACE(rig->Owner().Name());
        ShowOnly(*rig);
        input.InjectKey(platform::Key::Right, true);
        input.InjectKey(platform::Key::Down, true);
        Run(0.3f);
        EXPECT_NEAR(Horizontal(), 0.3f / RAMP_UP, 1e-4f);
        EXPECT_FLOAT_EQ(Vertical(), -1.f);
        input.InjectKey(platform::Key::Right, false);
        input.InjectKey(platform::Key::Down, false);
        // Longer than the 0.15 s fall, so the next rig starts from rest.
        Run(0.5f);
        EXPECT_FLOAT_EQ(Horizontal(), 0.f);
        EXPECT_FLOAT_EQ(Vertical(), 0.f);
    }
}

TEST(VirtualAxisTest, ReversingFallsBackToRestFirstAndCountsFingers) {
    VirtualAxis axis("Horizontal");
    axis.SetRampTimes(0.5f, 0.25f);
    axis.Press(1);
    axis.Update(1.f, 0);
    ASSERT_FLOAT_EQ(axis.Value(), 1.f);
    axis.Press(1);  // a second finger on the same button
    // Two presses less one release leave the right side still held, so the press to the left meets
    // a push that has not gone away.
    axis.Release(1);
    axis.Press(-1);
    axis.Update(0.1f, 0);
    // 1 - 0.1 / 0.25 = 0.6, which at the same rate takes another 0.15 s to reach rest.
    EXPECT_NEAR(axis.Value(), 1.f - 0.1f / 0.25f, 1e-5f) << "pushed both ways is no push: it falls toward rest";
    axis.Release(1);
    axis.Update(0.2f, 0);  // 0.15 s to fall the rest of the way, then 0.05 s of ramping the other way
    EXPECT_NEAR(axis.Value(), -0.05f / 0.5f, 1e-5f);
    // An analogue source holds the axis until a digital push takes over.
    axis.Release(-1);
    // The axis stands at -0.1 here; an analogue value is taken at once, without a ramp.
    axis.SetAnalogue(0.3f);
    axis.Update(0.01f, 0);
    EXPECT_FLOAT_EQ(axis.Value(), 0.3f);
    // The push comes in through the second argument instead of Press, and the ramp carries on from
    // 0.3 rather than from rest.
    axis.Update(0.1f, 1);
    EXPECT_GT(axis.Value(), 0.3f);
}

}  // namespace
