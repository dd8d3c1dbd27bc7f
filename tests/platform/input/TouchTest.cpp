/*
 * Checks touches from fingers and from the mouse, which acts as a finger while its left button is
 * down. Injected touches carry their own id and window pixels from the bottom left; SDL events
 * come with long-lived finger ids and top-left coordinates and are translated first. BeginFrame
 * moves each touch on: it clears the movement, turns an active touch stationary and drops an ended
 * one. Several tests therefore depend on where the frame breaks fall.
 */
#include <gtest/gtest.h>

#include "platform/input/InputTestSupport.h"

namespace platform {
namespace {

using testing::FingerEvent;
using testing::MouseButtonEvent;
using testing::MouseMotionEvent;
using testing::Send;

TEST(Touch, GoesThroughItsPhasesAndIsDroppedTheFrameAfterEnding) {
    Input input;
    input.BeginFrame();
    input.InjectTouch(3, TouchPhase::Began, {10.f, 20.f});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.AnyKeyDown());

    input.BeginFrame();
    // With no event in this frame the touch is still listed, only at rest.
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Stationary);
    EXPECT_FALSE(input.AnyKeyDown());

    input.BeginFrame();
    input.InjectTouch(3, TouchPhase::Moved, {15.f, 20.f});
    input.InjectTouch(3, TouchPhase::Moved, {18.f, 25.f});
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Moved);
    // Movement adds up over the frame: from (10, 20) by way of (15, 20) to (18, 25) makes (8, 5),
    // not just the last step of (3, 5).
    EXPECT_EQ(input.FindTouch(3)->deltaPosition, Vec2(8.f, 5.f));
    EXPECT_EQ(input.FindTouch(3)->position, Vec2(18.f, 25.f));

    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.FindTouch(3)->deltaPosition, Vec2(0.f));

    input.BeginFrame();
    input.InjectTouch(3, TouchPhase::Ended, {18.f, 25.f});
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
    input.InjectTouch(3, TouchPhase::Moved, {50.f, 50.f});  // too late: the finger is gone
    EXPECT_EQ(input.FindTouch(3)->position, Vec2(18.f, 25.f));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Touch, ATapInsideOneFrameShowsBeganThenEnded) {
    Input input;
    input.BeginFrame();
    input.InjectTouch(0, TouchPhase::Began, {5.f, 5.f});
    // The end arrives before anyone has seen the beginning. It is held back for a frame, so code
    // that looks once a frame gets both phases.
    input.InjectTouch(0, TouchPhase::Ended, {6.f, 5.f});
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);

    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    // The place of release is kept along with the delayed end.
    EXPECT_EQ(input.Touches()[0].position, Vec2(6.f, 5.f));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Touch, TheMouseIsFingerZeroWhileTheLeftButtonIsDown) {
    Input input;
    input.BeginFrame();
    // Moving with the button up updates the pointer alone and makes no touch.
    input.InjectMouse({100.f, 50.f}, false);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.MousePosition(), Vec2(100.f, 50.f));

    input.InjectMouse({100.f, 50.f}, true);
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetKeyDown(Key::MouseLeft));
    EXPECT_TRUE(input.AnyKeyDown());

    input.BeginFrame();
    input.InjectMouse({120.f, 40.f}, true);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
    // (120 - 100, 40 - 50) = (20, -10); a negative y is downwards here.
    EXPECT_EQ(input.FindTouch(0)->deltaPosition, Vec2(20.f, -10.f));
    EXPECT_TRUE(input.GetKey(Key::MouseLeft));
    EXPECT_FALSE(input.GetKeyDown(Key::MouseLeft));

    input.BeginFrame();
    input.InjectMouse({120.f, 40.f}, false);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetKeyUp(Key::MouseLeft));
}

TEST(Touch, SdlMouseAndFingersArriveInBottomLeftWindowPixels) {
    Input input;
    input.BeginFrame();
    // The window is 800x600; SDL measures from the top left.
    Send(input, MouseButtonEvent(SDL_BUTTON_LEFT, true, 200, 150));
    ASSERT_NE(input.FindTouch(0), nullptr);
    // The height is turned over: 600 - 150 = 450.
    EXPECT_EQ(input.FindTouch(0)->position, Vec2(200.f, 450.f));
    EXPECT_EQ(input.MousePosition(), Vec2(200.f, 450.f));

    Send(input, FingerEvent(SDL_FINGERDOWN, 42, 0.25f, 0.75f));
    ASSERT_NE(input.FindTouch(1), nullptr);  // 0 belongs to the mouse
    // Fractions are scaled by the window and y is turned over: 0.25 * 800 = 200 and (1 - 0.75) *
    // 600 = 150.
    EXPECT_EQ(input.FindTouch(1)->position, Vec2(200.f, 150.f));

    Send(input, FingerEvent(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    EXPECT_EQ(input.FindTouch(1)->position, Vec2(400.f, 300.f));
    // No frame has begun since the finger came down, so the movement is measured from that point:
    // (400 - 200, 300 - 150).
    EXPECT_EQ(input.FindTouch(1)->deltaPosition, Vec2(200.f, 150.f));
}

// The window's event loop knows only the height; the width comes from the window itself.
TEST(Touch, SdlFingersOverARealWindowUseItsWidth) {
    // A machine without a video driver cannot make a window, so the test is skipped there and not
    // failed.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("touch", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Event down = FingerEvent(SDL_FINGERDOWN, 9, 0.5f, 0.25f);
    // The event must name its window, as that is how the width is found when only a height is
    // passed.
    down.tfinger.windowID = SDL_GetWindowID(window);

    Input input;
    input.BeginFrame();
    input.ProcessSdlEvent(&down, 480);
    ASSERT_EQ(input.TouchCount(), 1);
    // 0.5 * 640 = 320 across, and (1 - 0.25) * 480 = 360 up.
    EXPECT_EQ(input.Touches()[0].position, Vec2(320.f, 360.f));

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Touch, SdlFingersTakeTheLowestFreeIdAndReleaseIt) {
    Input input;
    input.BeginFrame();
    // With no mouse button down even id 0 is free for a finger, so these two take 0 and 1.
    Send(input, FingerEvent(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    Send(input, FingerEvent(SDL_FINGERDOWN, 1002, 0.9f, 0.9f));
    EXPECT_NE(input.FindTouch(0), nullptr);
    EXPECT_NE(input.FindTouch(1), nullptr);

    input.BeginFrame();
    // The released touch keeps id 0 for the rest of this frame, so the id becomes free only with
    // the next BeginFrame.
    Send(input, FingerEvent(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    Send(input, FingerEvent(SDL_FINGERMOTION, 1001, 0.5f, 0.5f));  // a stray event after release
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);

    input.BeginFrame();
    Send(input, FingerEvent(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
    // The second finger keeps id 1 although a lower one was free for a while; ids do not shift
    // during a touch.
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.TouchCount(), 2);
}

TEST(Touch, SdlCopiesBetweenMouseAndTouchAreNotCountedTwice) {
    Input input;
    input.BeginFrame();
    Send(input, FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // SDL also reports a finger as a mouse, and a mouse as a finger.
    Send(input, MouseButtonEvent(SDL_BUTTON_LEFT, true, 400, 300, SDL_TOUCH_MOUSEID));
    Send(input, MouseMotionEvent(10, 10, SDL_TOUCH_MOUSEID));
    Send(input, FingerEvent(SDL_FINGERDOWN, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_FALSE(input.GetKey(Key::MouseLeft));
    EXPECT_EQ(input.MousePosition(), Vec2(0.f));
}

TEST(Touch, LosingFocusCancelsTouchesAndReleasesKeys) {
    Input input;
    input.BeginFrame();
    // Mouse, finger and key all go down a frame earlier, so what is seen after the focus loss is
    // the release alone.
    input.InjectMouse({1.f, 1.f}, true);
    input.InjectTouch(4, TouchPhase::Began, {2.f, 2.f});
    input.InjectKey(Key::W, true);

    input.BeginFrame();
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(input, focusLost);
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_TRUE(input.GetKeyUp(Key::MouseLeft));
    ASSERT_EQ(input.TouchCount(), 2);
    // Either ending will do; what counts is that no touch stays active when its real release may
    // go to another window.
    for (const Touch& touch : input.Touches()) EXPECT_TRUE(touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled);

    // Cancelled touches leave at the next frame just as ended ones do.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

}  // namespace
}  // namespace platform
