/*
 * Checks the keyboard, text, mouse button and wheel side of Input. A key has a lasting held state
 * and, beside it, pressed and released marks that hold for one frame; text and scroll likewise
 * gather during a frame and are emptied by BeginFrame. Most events come in as SDL events, so the
 * translation from SDL is checked along with the state.
 */
#include <gtest/gtest.h>

#include "platform/input/InputTestSupport.h"

namespace platform {
namespace {

using testing::KeyEvent;
using testing::Send;
using testing::TextEvent;

TEST(Keys, ScancodesMapByPosition) {
    // SDL numbers its digit row 1 to 9 and then 0, so 0 cannot be reached by counting down from 1
    // and has its own row. Keypad Enter shares a key with the main one.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RALT, Key::RightAlt},
    };
    for (const auto& [scancode, key] : cases) {
        // A new Input for each row keeps an earlier key from hiding a wrong mapping.
        Input input;
        Send(input, KeyEvent(scancode, true));
        EXPECT_TRUE(input.GetKeyDown(key)) << SDL_GetScancodeName(scancode);
        EXPECT_TRUE(input.GetKey(key)) << SDL_GetScancodeName(scancode);
    }
}

TEST(Keys, HeldPressedAndReleasedFollowTheFrames) {
    Input input;
    input.BeginFrame();
    Send(input, KeyEvent(SDL_SCANCODE_SPACE, true));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.AnyKeyDown());

    input.BeginFrame();
    // The last argument marks the event as a repeat: the key stays held, but neither it nor
    // AnyKeyDown reports a press.
    Send(input, KeyEvent(SDL_SCANCODE_SPACE, true, true));  // auto-repeat is not a new press
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.AnyKeyDown());

    input.BeginFrame();
    Send(input, KeyEvent(SDL_SCANCODE_SPACE, false));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));

    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));

    // A key with no name here is ignored rather than confused with another.
    Send(input, KeyEvent(SDL_SCANCODE_KP_5, true));
    EXPECT_FALSE(input.AnyKeyDown());
    // An unmapped scancode must not be stored under None either, or asking for None would answer
    // true.
    EXPECT_FALSE(input.GetKey(Key::None));
}

TEST(Keys, TextArrivesAsUtf8AndLastsOneFrame) {
    Input input;
    input.BeginFrame();
    input.StartTextInput();
    EXPECT_TRUE(input.TextInputActive());
    Send(input, TextEvent("Jö"));
    input.InjectText("\xE2\x82\xAC");  // the euro sign
    // Text from SDL and injected text join in order of arrival: two bytes for the o with umlaut,
    // then three for the euro sign.
    EXPECT_EQ(input.TextInput(), "J\xC3\xB6\xE2\x82\xAC");

    input.BeginFrame();
    EXPECT_EQ(input.TextInput(), "");
    input.StopTextInput();
    EXPECT_FALSE(input.TextInputActive());
}

TEST(Keys, MouseButtonsAndWheelComeThroughSdl) {
    Input input;
    input.BeginFrame();
    Send(input, testing::MouseButtonEvent(SDL_BUTTON_RIGHT, true, 10, 10));
    EXPECT_TRUE(input.GetKeyDown(Key::MouseRight));
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_EQ(input.TouchCount(), 0);  // only the left button is a touch

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is filled and the whole-step one stays 0, so the result shows which
    // is read.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Send(input, wheel);
    input.InjectScroll(0.5f);
    // A flipped wheel has its sign turned, and injected scroll adds to it: -1.5 + 0.5 = -1.
    EXPECT_FLOAT_EQ(input.MouseScroll(), -1.f);

    input.BeginFrame();
    EXPECT_EQ(input.MouseScroll(), 0.f);
}

}  // namespace
}  // namespace platform
