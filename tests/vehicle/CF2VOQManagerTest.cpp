/*
 * Plays scripted touches, tilts and pad events into a simulated car and checks what comes out at
 * the far end: the kit's steering and pedals, which rig is visible, which menu events fire and how
 * the pad rumbles. A fixture builds the world once per test, then each test injects input, steps
 * frames and reads the result. Order matters in three places: a pad is connected before the mode
 * that needs it, a mode is applied before the controls are enabled, and input is injected between
 * frames. Two frame rates are covered for steering, so a result that depends on frame length
 * fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKitTestSupport.h"
#include "platform/input/Input.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/RectTransform.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/StandardCarInput.h"
#include "vehicle/controller/ControllerJoystick.h"
#include "vehicle/controller/GameControllers.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchRigLayouts.h"
#include "vehicle/touch/TouchWheel.h"
#include "vehicle/touch/VirtualInput.h"

namespace {

using Mode = GameConstants::ControlMode;
using platform::PadAxis;
using platform::PadButton;
using platform::TouchPhase;
using platform::Vec2;
using Screen = UIManager::UIScreen;

// Device id of the injected pad. One test uses PAD + 1 for a second pad, so the id has to match in
// each injection meant for the same device.
constexpr int PAD = 7;

// Records the steering the kit is about to use, in each physics step just before the kit's.
struct SteerProbe : platform::Component {
    // Grows by one entry per physics step, so a test clears it just before the stretch it wants to
    // measure.
    std::vector<float> seen;
    int ExecutionOrder() const override { return StepOrder::KIT - 1; }
    void OnPhysicsStep() override { seen.push_back(Owner().GetComponent<platform::CarKit>()->Steer()); }
};

// The player's car on flat clay with the standard input and the facade, the three rigs
// on an 800 x 450 canvas, and the devices manager wired to them, on an injected input.
struct DevicesFixture : platform::testing::CarKitFixture {
    platform::Input input;
    platform::SceneObject* canvasObject = nullptr;
    CF2VOQManager* devices = nullptr;
    platform::CarKit* kit = nullptr;
    SteerProbe* probe = nullptr;
    UIManager* shell = nullptr;
    // Read by both Frame and Run. The parameterised test changes it before its first frame, which
    // keeps a whole run at one rate.
    float frameTime = 1.f / 60.f;

    DevicesFixture() {
        // The axes are reached through static calls and outlive a fixture, so they are cleared
        // here and again on teardown; otherwise steering held by one test could leak into the
        // next.
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
        world.GetService<platform::CanvasInput>().SetInput(&input);
        // Has to match the size given to the canvas layout below, because the tests take widget
        // centres from the layout and inject them as touch positions.
        world.GetService<platform::CanvasInput>().SetDrawableSize({800, 450});
        FlatGround();
        kit = &Car(platform::CarKitPresets::WingedSprint(), {0.f, 0.6f, 0.f});
        kit->Owner().AddComponent<PlayerAPI>();
        kit->Owner().AddComponent<StandardCarInput>();
        probe = &kit->Owner().AddComponent<SteerProbe>();
        shell = &world.CreateObject("Shell").AddComponent<UIManager>();

        canvasObject = &world.CreateObject("Canvas");
        canvasObject->AddComponent<platform::Canvas>().UpdateLayout({800, 450});
        devices = &world.CreateObject("Devices").AddComponent<CF2VOQManager>();
        // Comes last, as it needs the laid-out canvas to put the rigs on and the manager to wire
        // them to.
        TouchRigLayouts::BuildForDevices(*canvasObject, *devices);
    }
    ~DevicesFixture() override {
        // The input is a member of this class and is destroyed before the base class's world.
        // Quitting here lets components shut down while the input they may use still exists.
        world.Quit();
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
    }

    // One frame. The input moves on to its next frame after the step, so whatever a test injects
    // between two calls is still fresh when the world next steps.
    void Frame() {
        now += frameTime;
        world.Step(frameTime);
        input.BeginFrame();
    }
    void Run(float seconds) {
        // Rounded, not truncated, because the division may land just under a whole number: 0.3 s
        // at 60 frames a second must give 18 frames, not 17.
        const int frames = static_cast<int>(std::lround(seconds / frameTime));
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// The race start: the mode applied during the countdown, then the controls on.
    void StartRace(Mode mode) {
        // Gives the newly created components a frame before a mode is applied. The order of the
        // next two calls matters, since applying a mode switches the controls off.
        Frame();
        devices->SetControlMode(mode);
        devices->EnableControls();
    }
    // Looks through the rig's direct children for an exact name. A missing widget marks the test
    // as failed but lets it run on with a default position.
    Vec2 CentreOf(const platform::Handle<TouchRig>& rig, const std::string& name) const {
        for (platform::SceneObject* child : rig->Owner().Children())
            if (child->Name() == name) return platform::RectOf(*child)->Rect().Center();
        ADD_FAILURE() << "no widget " << name;
        return {};
    }
    // Goes by way of the home screen, so a test can move from one screen to another, as from
    // InGame to RaceOptionsScreen, by the same route.
    void OnScreen(Screen screen) {
        shell->ShowUI(Screen::HomeScreen);
        shell->ShowUI(screen);
    }
};

// ---- steering from every device, at two frame rates ----

struct Device {
    // Becomes part of the generated test name, so it must be plain letters and digits and unique
    // in the table.
    const char* name;
    Mode mode;
    std::function<void(DevicesFixture&)> start;  ///< begins steering right and holds it
    float settled;                               ///< the kit's steering once it has settled
};

// GoogleTest finds this by argument-dependent lookup and prints the device's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const Device& device, std::ostream* out) {
    *out << device.name;
}

struct DeviceSteering : DevicesFixture, ::testing::WithParamInterface<std::tuple<Device, int>> {};

// Each start function leaves its input held, so steering can settle at the listed value. The arrow
// touch, for one, is never lifted and ramps up to 1.
const Device DEVICES[] = {
    {"Arrows", Mode::DirectionalArrows,
     [](DevicesFixture& f) { f.input.InjectTouch(0, TouchPhase::Began, f.CentreOf(f.devices->ArrowControl, "Right")); }, 1.f},
    {"Wheel", Mode::VirtualWheel,
     [](DevicesFixture& f) {
         // A quarter turn clockwise, a few degrees a frame.
         const Vec2 centre = f.CentreOf(f.devices->WheelControl, "SteeringWheel");
         // Degrees run clockwise from the top of the wheel, 80 units from its centre: 0 gives an
         // offset of (0, 80) and 90 gives (80, 0).
         auto rim = [&](float degrees) { return centre + 80.f * Vec2(std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees))); };
         // The grip gets a frame of its own before the finger moves, so the turn is measured from
         // the top of the rim.
         f.input.InjectTouch(0, TouchPhase::Began, rim(0.f));
         f.Frame();
         // Nine moves of 10 degrees make 90. With a full lock of 200 degrees the wheel settles at
         // 90 / 200 = 0.45.
         for (int step = 1; step <= 9; ++step) {
             f.input.InjectTouch(0, TouchPhase::Moved, rim(10.f * static_cast<float>(step)));
             f.Frame();
         }
     },
     90.f / 200.f},
    {"Tilt", Mode::TiltSteering,
     [](DevicesFixture& f) {
         // The dead zone of 0.05 comes off and the rest is scaled by one minus the dead zone: 0.5
         // × 0.95 = 0.475.
         f.input.InjectAcceleration({0.55f, -0.83f, 0.f});
     },
     (0.55f - 0.05f) * (1.f - 0.05f)},
    {"Controller", Mode::ExternalController, [](DevicesFixture& f) { f.input.InjectPadAxis(PAD, PadAxis::LeftX, 0.8f); },
     // The default controller sensitivity of -0.5 takes a quarter off.
     0.8f * 0.75f},
};

// Starts from straight ahead, begins the device's input, waits for it to settle and then judges
// the values seen by the physics steps, not just the one left after the last frame.
TEST_P(DeviceSteering, SteersThePlayersCarTheSameAtTwentyAndSixtyFramesASecond) {
    const auto& [device, fps] = GetParam();
    frameTime = 1.f / static_cast<float>(fps);
    // The pad has to be there before the mode is applied, because the controller mode steers
    // nothing without one.
    if (device.mode == Mode::ExternalController) input.InjectControllerConnected(PAD, "Pad", true);
    StartRace(device.mode);
    ASSERT_FLOAT_EQ(kit->Steer(), 0.f);
    device.start(*this);
    if (device.mode == Mode::DirectionalArrows) {
        // Ramping up over 0.75 s: part way after 0.3 s, to within a frame's lag.
        Run(0.3f);
        // Expected is 0.3 / 0.75 = 0.4. One frame at 20 a second lasts 0.05 s, which is 0.067 of
        // the ramp, hence the tolerance of 0.07.
        EXPECT_NEAR(kit->Steer(), 0.3f / 0.75f, 0.07f);
    }
    // Longer than the whole 0.75 s ramp, so the arrows have reached full lock too.
    Run(1.f);
    // What the kit used in the physics steps of the last frames, after every other writer.
    probe->seen.clear();
    Run(0.2f);
    // 0.2 s holds ten physics steps of 0.02 s; nine allows for one that falls just outside the
    // window.
    ASSERT_GE(probe->seen.size(), 9u);
    // Checking each step catches two writers that take turns at the steering, which a single
    // reading at the end could miss.
    for (float steer : probe->seen) EXPECT_NEAR(steer, device.settled, 1e-4f);
}

// Four devices at two rates give eight tests.
INSTANTIATE_TEST_SUITE_P(Devices, DeviceSteering, ::testing::Combine(::testing::ValuesIn(DEVICES), ::testing::Values(20, 60)),
                         [](const auto& info) {
                             // Yields names such as WheelAt20 and TiltAt60.
                             return std::string(std::get<0>(info.param).name) + "At" + std::to_string(std::get<1>(info.param));
                         });

// ---- modes ----

TEST_F(DevicesFixture, EachModeShowsOnlyItsRigAndHidingReleasesIt) {
    StartRace(Mode::DirectionalArrows);
    EXPECT_TRUE(devices->ArrowControl->IsShown());
    EXPECT_FALSE(devices->WheelControl->IsShown());
    EXPECT_FALSE(devices->TiltControl->IsShown());
    // This touch is never lifted in the test, so the zero throttle axis checked after the mode
    // change has to come from hiding the rig.
    input.InjectTouch(0, TouchPhase::Began, CentreOf(devices->ArrowControl, "Throttle"));
    Run(0.1f);
    EXPECT_GT(kit->Throttle(), 0.f);

    devices->SetControlMode(Mode::TiltSteering);
    EXPECT_FALSE(devices->ArrowControl->IsShown());
    EXPECT_TRUE(devices->TiltControl->IsShown());
    EXPECT_FALSE(devices->AreControlsOn()) << "applying a mode turns the controls off until the race goes on";
    Run(0.1f);
    // Read from the axis and not from the kit, because the controls are off at this point and the
    // kit alone would not show who let go.
    EXPECT_FLOAT_EQ(InputAxes::GetAxis(InputAxes::VERTICAL), 0.f) << "the hidden arrows let go of the throttle";

    // A controller mode without a controller shows nothing and steers nothing.
    devices->SetControlMode(Mode::ExternalController);
    devices->EnableControls();
    // A strong tilt that would steer if the previous mode were still being read. No pad is
    // connected, so the kit must stay at 0.
    input.InjectAcceleration({0.9f, -0.4f, 0.f});
    Run(0.2f);
    EXPECT_FALSE(devices->ArrowControl->IsShown() || devices->WheelControl->IsShown() || devices->TiltControl->IsShown());
    EXPECT_FLOAT_EQ(kit->Steer(), 0.f);

    devices->DisableAllControls(true);
    EXPECT_FALSE(devices->ControlMode().has_value());
}

TEST_F(DevicesFixture, SavedSensitivitiesShapeEachMode) {
    platform::testing::TemporaryFolder folder;
    std::string error;
    const auto data = platform::DataFolder::Open(folder.Path(), error);
    ASSERT_TRUE(data) << error;
    world.GetService<PersistentData>().Open(*data);
    auto& preferences = world.CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
    Frame();
    auto save = [&](Mode mode, float sensitivity, float deadZone = 0.f) {
        // Writes straight into the loaded settings, in the slot numbered after the mode. The tests
        // apply the mode again after each save, which is when the new values are expected to
        // count.
        preferences.Prefs.Settings.ControlsSensitivity[static_cast<std::size_t>(mode)] = {mode, sensitivity, deadZone};
    };
    // The full lock narrows from 250 degrees by 50 per unit of sensitivity, so 0.5 gives 225.
    for (const auto& [sensitivity, angle] : {std::pair{1.f, 200.f}, {0.f, 250.f}, {0.5f, 225.f}}) {
        save(Mode::VirtualWheel, sensitivity);
        devices->SetControlMode(Mode::VirtualWheel);
        EXPECT_FLOAT_EQ(devices->SteeringWheelControl->MaxTurnAngle(), angle) << "wheel sensitivity " << sensitivity;
    }
    // More sensitivity means a quicker ramp: 1.15 s at 0 and 0.75 s at 1, while the ramp back down
    // stays at 0.15 s.
    for (const auto& [sensitivity, rampUp] : {std::pair{1.f, 0.75f}, {0.f, 1.15f}}) {
        save(Mode::DirectionalArrows, sensitivity);
        devices->SetControlMode(Mode::DirectionalArrows);
        const VirtualAxis& steering = world.GetService<VirtualInput>().Axis(VirtualInput::HORIZONTAL);
        EXPECT_FLOAT_EQ(steering.RampUpTime(), rampUp) << "arrow sensitivity " << sensitivity;
        EXPECT_FLOAT_EQ(steering.RampDownTime(), 0.15f);
    }
    // Tilt: the dead zone comes off first, then the saved sensitivity is a gain.
    save(Mode::TiltSteering, 2.f, 0.1f);
    devices->SetControlMode(Mode::TiltSteering);
    devices->EnableControls();
    input.InjectAcceleration({-0.3f, -0.95f, 0.f});
    Frame();
    // 0.3 less 0.1 is 0.2, times 0.9 is 0.18, times the gain of 2 is 0.36, with the sign of the
    // tilt put back.
    EXPECT_NEAR(kit->Steer(), -(0.3f - 0.1f) * (1.f - 0.1f) * 2.f, 1e-5f);
    input.InjectAcceleration({0.08f, -1.f, 0.f});
    Frame();
    EXPECT_FLOAT_EQ(kit->Steer(), 0.f) << "inside the dead zone";

    // Controller: full stick at sensitivity 1 reaches the kit at 1.5 with a gain curve to 0.5, unclamped.
    save(Mode::ExternalController, 1.f, 0.f);
    devices->ExternalControllerHighSensitivityCurve = platform::Curve::Linear(0.f, 0.f, 1.f, 0.5f);
    input.InjectControllerConnected(PAD, "Pad", true);
    // The arrows mode is applied although a pad is connected: the stick still steers, shaped by
    // the sensitivity saved under ExternalController.
    devices->SetControlMode(Mode::DirectionalArrows);
    devices->EnableControls();
    input.InjectPadAxis(PAD, PadAxis::LeftX, 1.f);
    Frame();
    EXPECT_FLOAT_EQ(kit->Steer(), 1.5f);
    world.Quit();  // the preferences write their file while its folder is there
}

// ---- the controller ----

TEST_F(DevicesFixture, APadPresentAtLaunchCountsWithoutAConnectEventAndLaterOnesPauseTheRace) {
    int pauses = 0;
    devices->raceScreenPause.Add([&] { ++pauses; });
    // Connected before the first frame, so it must be counted as present without a pause being
    // raised for it.
    input.InjectControllerConnected(PAD, "Pad", true);
    OnScreen(Screen::InGame);
    StartRace(Mode::DirectionalArrows);
    EXPECT_TRUE(devices->IsControllerConnected());
    EXPECT_FALSE(devices->ArrowControl->IsShown()) << "with a controller in use no rig shows";
    EXPECT_EQ(pauses, 0);

    input.InjectControllerConnected(PAD, "Pad", false);
    // No frame runs between the injection and these checks, so the manager has to react while the
    // event is being delivered.
    EXPECT_FALSE(devices->IsControllerConnected());
    EXPECT_EQ(pauses, 1);
    input.InjectControllerConnected(PAD + 1, "Other pad", true);
    EXPECT_TRUE(devices->IsControllerConnected());
    // Losing a pad and gaining one each pause the race once, and a pad with a different id counts
    // just the same.
    EXPECT_EQ(pauses, 2);
}

TEST_F(DevicesFixture, PedalsButtonsAndMenuButtonsFollowTheActionMap) {
    input.InjectControllerConnected(PAD, "Pad", true);
    int camera = 0, pause = 0, home = 0, resume = 0;
    devices->raceScreenCamera.Add([&] { ++camera; });
    devices->raceScreenPause.Add([&] { ++pause; });
    devices->topBarHome.Add([&] { ++home; });
    devices->topBarResume.Add([&] { ++resume; });
    OnScreen(Screen::InGame);
    StartRace(Mode::ExternalController);

    input.InjectPadAxis(PAD, PadAxis::RightTrigger, 0.3f);
    input.InjectPadAxis(PAD, PadAxis::LeftTrigger, 0.6f);
    Frame();
    EXPECT_FLOAT_EQ(devices->ThrottelInput(), 0.3f);
    EXPECT_FLOAT_EQ(devices->BrakeInput(), 0.6f);
    // Both triggers stay held at 0.3 and 0.6, so the two buttons have to override them to bring
    // each pedal to 1.
    input.InjectPadButton(PAD, PadButton::South, true);
    input.InjectPadButton(PAD, PadButton::West, true);
    Frame();
    EXPECT_FLOAT_EQ(devices->ThrottelInput(), 1.f) << "the full-throttle button beats the trigger";
    EXPECT_FLOAT_EQ(devices->BrakeInput(), 1.f);

    input.InjectPadButton(PAD, PadButton::North, true);
    input.InjectPadButton(PAD, PadButton::Start, true);
    Frame();
    // North and Start are still held through this second frame. The counts of 1 below show that a
    // press fires once and does not repeat.
    input.InjectPadButton(PAD, PadButton::Back, true);  // not on the race options screen: nothing
    Frame();
    EXPECT_EQ(camera, 1);
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(resume, 0);

    OnScreen(Screen::RaceOptionsScreen);
    // Both buttons are still down from before. They need a frame released, or the presses below
    // would not count as new ones.
    input.InjectPadButton(PAD, PadButton::Start, false);
    input.InjectPadButton(PAD, PadButton::Back, false);
    Frame();
    input.InjectPadButton(PAD, PadButton::Start, true);
    input.InjectPadButton(PAD, PadButton::Back, true);
    Frame();
    EXPECT_EQ(home, 1);
    EXPECT_EQ(resume, 1);
    // Pressing Start here must not raise another pause: the same two buttons now give one home and
    // one resume between them.
    EXPECT_EQ(pause, 1);
}

TEST_F(DevicesFixture, ImpactsRumbleTheFirstPadOnlyWithAControllerInUse) {
    devices->VibrateHardImpact();  // no pad: harmless
    input.InjectControllerConnected(PAD, "Pad", true);
    StartRace(Mode::ExternalController);
    devices->VibrateHardImpact();
    // The pointer is used again after the second impact without another lookup, so it must refer
    // to the live state and not to a snapshot.
    const platform::ControllerState* pad = input.FindController(PAD);
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->rumbleLow, 0.2f);
    EXPECT_FLOAT_EQ(pad->rumbleHigh, 0.2f);
    EXPECT_FLOAT_EQ(pad->rumbleSeconds, 0.05f);
    devices->VibrateSoftImpact();
    // The soft impact replaces the earlier values with half the strength and half the time.
    EXPECT_FLOAT_EQ(pad->rumbleLow, 0.1f);
    EXPECT_FLOAT_EQ(pad->rumbleSeconds, 0.025f);
}

TEST(GameControllersTest, HardwareNamesCarryControllerAndRemovedPadsKeepTheirNames) {
    // Declared before the world, so it is destroyed after it.
    platform::Input input;
    platform::World world{[] { return 0.0; }};
    input.InjectControllerConnected(1, "Arcade Stick", true);
    GameControllers& controllers = world.GetService<GameControllers>();
    // Pad 1 is connected before the service gets the input, which makes it a pad found at the
    // start and not a newly arrived one.
    controllers.SetInput(&input);
    std::string connected, removed;
    controllers.controllerConnected.Add([&](const ControllerJoystick& pad) { connected = pad.name + "|" + pad.hardwareName; });
    controllers.controllerDisconnected.Add([&](const ControllerJoystick& pad) { removed = pad.name; });
    ASSERT_EQ(controllers.GetPlayer().JoystickCount(), 1);
    // The device's own name lacks the word, so the service has to supply a hardware name that
    // contains it.
    EXPECT_NE(controllers.GetPlayer().Joysticks().front().hardwareName.find("Controller"), std::string::npos);
    EXPECT_TRUE(connected.empty()) << "a pad there from the start raises nothing";

    input.InjectControllerConnected(2, "Wireless Pad", true);
    EXPECT_EQ(connected, std::string("Wireless Pad|") + ControllerJoystick::STANDARD_HARDWARE_NAME);
    // The removal arrives with an empty name; the handler must still get the one remembered from
    // the connection.
    input.InjectControllerConnected(1, "", false);
    EXPECT_EQ(removed, "Arcade Stick");
    // The d-pad steers fully, and the stronger of stick and d-pad wins.
    input.InjectPadAxis(2, PadAxis::LeftX, 0.4f);
    input.InjectPadButton(2, PadButton::DpadLeft, true);
    // The stick pulls right at 0.4 and the d-pad left at 1. The larger magnitude wins outright,
    // where a sum would give -0.6.
    EXPECT_FLOAT_EQ(controllers.GetPlayer().GetAxis(3), -1.f);
    controllers.SetInput(nullptr);
}

}  // namespace
