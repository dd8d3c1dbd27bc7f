/*
 * Checks game controllers from connection to removal: buttons, axes, rumble and the listener that
 * hears of pads coming and going. Events enter either as SDL events or through the Inject methods,
 * and both act on the same Input. Presses are judged per frame, so BeginFrame separates a new
 * press from a held one. The accelerometer test at the end needs no pad and so does without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/input/InputTestSupport.h"

namespace platform {
namespace {

using testing::PadAxisEvent;
using testing::PadButtonEvent;
using testing::Send;

// The one connected pad; PAD + 1 serves as an id that no controller has.
constexpr int PAD = 5;

class Controller : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the pad is connected, so the first entry in the list is that connection.
        input.SetControllerListener([this](int id, bool connected) { changes.emplace_back(id, connected); });
        input.InjectControllerConnected(PAD, "Test Pad", true);
        input.BeginFrame();
    }

    Input input;
    std::vector<std::pair<int, bool>> changes;
};

TEST_F(Controller, HotPlugIsAnnouncedOnceEachWay) {
    input.InjectControllerConnected(PAD, "Test Pad", true);
    ASSERT_EQ(input.Controllers().size(), 1u);
    EXPECT_EQ(input.Controllers()[0].name, "Test Pad");

    // Pressed and then unplugged without a release: the button must not stay held after the pad
    // has gone.
    input.InjectPadButton(PAD, PadButton::South, true);
    input.InjectControllerConnected(PAD, {}, false);
    input.InjectControllerConnected(PAD, {}, false);
    EXPECT_TRUE(input.Controllers().empty());
    EXPECT_FALSE(input.GetPadButton(PAD, PadButton::South));
    EXPECT_FALSE(input.GetPadButtonDown(PAD, PadButton::South));

    // Removal through SDL's event works without SDL's devices open.
    input.InjectControllerConnected(9, "Other", true);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL gives the instance id here, the same kind of id that button and axis
    // events carry.
    removed.cdevice.which = 9;
    Send(input, removed);
    // Six connects and disconnects were sent, but the two that repeated a known state are not
    // announced.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{PAD, true}, {PAD, false}, {9, true}, {9, false}}));
}

TEST_F(Controller, SdlButtonsAndAxesUseOurDirections) {
    Send(input, PadButtonEvent(PAD, SDL_CONTROLLER_BUTTON_A, true));
    Send(input, PadButtonEvent(PAD, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    Send(input, PadAxisEvent(PAD, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // SDL's vertical axis grows downwards, so its lowest value becomes +1 here. The range reaches
    // one further below zero than above, yet both ends must come out as exactly 1.
    Send(input, PadAxisEvent(PAD, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL's up
    Send(input, PadAxisEvent(PAD, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384));
    Send(input, PadButtonEvent(PAD + 1, SDL_CONTROLLER_BUTTON_B, true));  // not connected

    EXPECT_TRUE(input.GetPadButton(PAD, PadButton::South));
    EXPECT_TRUE(input.GetPadButtonDown(PAD, PadButton::DpadRight));
    EXPECT_FALSE(input.GetPadButton(PAD, PadButton::East));
    EXPECT_FLOAT_EQ(input.GetPadAxis(PAD, PadAxis::LeftX), 1.f);
    EXPECT_FLOAT_EQ(input.GetPadAxis(PAD, PadAxis::LeftY), 1.f);
    // 16384 of 32767 is 0.500015, hence the tolerance.
    EXPECT_NEAR(input.GetPadAxis(PAD, PadAxis::RightTrigger), 0.5f, 1e-4f);
    EXPECT_FALSE(input.GetPadButton(PAD + 1, PadButton::East));

    input.BeginFrame();
    EXPECT_TRUE(input.GetPadButton(PAD, PadButton::South));
    EXPECT_FALSE(input.GetPadButtonDown(PAD, PadButton::South));
    Send(input, PadButtonEvent(PAD, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_FALSE(input.GetPadButton(PAD, PadButton::South));
}

// A controller player never touches the keyboard, so sticks and triggers must
// keep them from looking idle; resting past the threshold must not.
TEST_F(Controller, SticksAndTriggersCountAsKeysWhenTheyCrossHalfway) {
    struct Step {
        PadAxis axis;
        float value;
        bool pressed;
    };
    // Rows for one axis build on each other. LeftX counts at 0.6, not at 0.9 since it is already
    // past halfway, and not at -0.7 since it jumped across without a rest between. Dropping to 0.1
    // arms it again, and -0.5 shows that exactly halfway counts.
    const Step steps[] = {
        {PadAxis::LeftX, 0.4f, false},      {PadAxis::LeftX, 0.6f, true},        {PadAxis::LeftX, 0.9f, false},
        {PadAxis::LeftX, -0.7f, false},     {PadAxis::LeftX, 0.1f, false},       {PadAxis::LeftX, -0.5f, true},
        {PadAxis::RightY, 0.49f, false},    {PadAxis::RightY, -1.f, true},       {PadAxis::LeftTrigger, 0.3f, false},
        {PadAxis::LeftTrigger, 0.8f, true}, {PadAxis::LeftTrigger, 0.2f, false}, {PadAxis::RightTrigger, -1.f, false},
    };
    for (const Step& step : steps) {
        // Each row gets its own frame, otherwise a press from the row before would still count as
        // new.
        input.BeginFrame();
        input.InjectPadAxis(PAD, step.axis, step.value);
        EXPECT_EQ(input.AnyKeyDown(), step.pressed) << static_cast<int>(step.axis) << " to " << step.value;
    }
    EXPECT_EQ(input.GetPadAxis(PAD, PadAxis::RightTrigger), 0.f);  // triggers do not go below rest

    input.BeginFrame();
    input.InjectPadButton(PAD, PadButton::Start, true);
    EXPECT_TRUE(input.AnyKeyDown());
}

TEST_F(Controller, RumbleKeepsTheLastRequestWithinRange) {
    input.Rumble(PAD, 0.25f, 3.f, 0.5f);
    // This points at the live state, so the checks after the second request read the new values
    // through the same pointer.
    const ControllerState* pad = input.FindController(PAD);
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->rumbleLow, 0.25f);
    EXPECT_FLOAT_EQ(pad->rumbleHigh, 1.f);
    EXPECT_FLOAT_EQ(pad->rumbleSeconds, 0.5f);

    // NaN compares false with both bounds and would slip through a plain clamp, so it has to be
    // turned into 0 separately.
    input.Rumble(PAD, std::numeric_limits<float>::quiet_NaN(), -1.f, -2.f);
    EXPECT_EQ(pad->rumbleLow, 0.f);
    EXPECT_EQ(pad->rumbleHigh, 0.f);
    EXPECT_EQ(pad->rumbleSeconds, 0.f);

    input.Rumble(PAD + 1, 1.f, 1.f, 1.f);  // not connected: harmless
}

TEST(Accelerometer, ADesktopHasNoneAndReadsGravityDown) {
    Input input;
    input.OpenDevices();
    EXPECT_FALSE(input.HasAccelerometer());
    // Without a sensor the reading is that of a device held upright and still, so callers need no
    // special case.
    EXPECT_EQ(input.Acceleration(), Vec3(0.f, -1.f, 0.f));

    // The first injected reading is also what makes the sensor count as present.
    input.InjectAcceleration({0.f, 0.f, -1.f});
    EXPECT_TRUE(input.HasAccelerometer());
    EXPECT_EQ(input.Acceleration(), Vec3(0.f, 0.f, -1.f));
}

}  // namespace
}  // namespace platform
