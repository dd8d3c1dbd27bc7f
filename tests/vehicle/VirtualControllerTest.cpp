// The player's car driven by a game controller that SDL itself reports: a virtual
// device with the standard layout, read through SDL's controller mappings and events
// exactly as a pad plugged into the machine would be.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "online/PlayerAPI.h"
#include "platform/car_kit/CarKitTestSupport.h"
#include "platform/input/Input.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/RectTransform.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/StandardCarInput.h"
#include "vehicle/StepOrder.h"
#include "vehicle/controller/GameControllers.h"
#include "vehicle/touch/TouchRig.h"
#include "vehicle/touch/TouchRigLayouts.h"
#include "vehicle/touch/TouchWheel.h"

namespace {

using Mode = GameConstants::ControlMode;

constexpr const char* PAD_NAME = "Vostrel Virtual Controller";
constexpr platform::IVec2 WINDOW{800, 450};

/// A game controller that exists only inside SDL, with every standard button and axis.
/// Values set here reach the game through SDL's events on the next poll.
class VirtualController {
public:
    VirtualController() = default;
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    ~VirtualController() { Detach(); }

    /// False, with SDL's reason, when SDL will not make the device.
    bool Attach(std::string& error) {
        if (!initialised_) {
            // SDL drops pad events while it has windows and none has the keyboard focus,
            // and a test process may hold an offscreen window for drawing.
            const char* background = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
            previousBackgroundHint_ = background ? std::optional<std::string>(background) : std::nullopt;
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
                error = SDL_GetError();
                return false;
            }
            initialised_ = true;
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = PAD_NAME;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            error = SDL_GetError();
            return false;
        }
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) {
            error = SDL_GetError();
            SDL_JoystickDetachVirtual(index);
            return false;
        }
        instance_ = SDL_JoystickInstanceID(joystick_);
        // A fresh virtual axis rests at the middle of its range, which SDL reads as a
        // half-pressed trigger: release both before anything reads the pad.
        SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.f);
        SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
        return true;
    }
    void Detach() {
        if (joystick_) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        }
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            initialised_ = false;
            if (previousBackgroundHint_)
                SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, previousBackgroundHint_->c_str());
            else
                SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        }
    }
    bool Attached() const { return joystick_ != nullptr; }

    /// -1..1, positive right.
    void SetStickX(float value) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(std::lround(value * 32767.f)));
    }
    /// 0 released .. 1 fully pressed, over the axis's whole raw range.
    void SetTrigger(SDL_GameControllerAxis axis, float value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(-32768.f + value * 65535.f)));
    }

private:
    bool initialised_ = false;
    std::optional<std::string> previousBackgroundHint_;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

// Records the steering the kit is about to use, in each physics step just before the kit's.
struct SteerProbe : platform::Component {
    std::vector<float> seen;
    int ExecutionOrder() const override { return StepOrder::KIT - 1; }
    void OnPhysicsStep() override { seen.push_back(Owner().GetComponent<platform::CarKit>()->Steer()); }
};

// The player's car on flat clay with the standard input and the facade, the touch rigs
// the devices manager needs, and a frame loop that hands SDL's events to the input.
struct VirtualControllerTest : platform::testing::CarKitFixture, ::testing::WithParamInterface<int> {
    VirtualController pad;  // outlives the input, which closes its own handle on the device first
    platform::Input input;
    CF2VOQManager* devices = nullptr;
    platform::CarKit* kit = nullptr;
    SteerProbe* probe = nullptr;
    float frameTime = 1.f / 60.f;

    void SetUp() override {
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
        world.GetService<platform::CanvasInput>().SetInput(&input);
        world.GetService<platform::CanvasInput>().SetDrawableSize(WINDOW);
        FlatGround();
        kit = &Car(platform::CarKitPresets::WingedSprint(), {0.f, 0.6f, 0.f});
        kit->Owner().AddComponent<PlayerAPI>();
        kit->Owner().AddComponent<StandardCarInput>();
        probe = &kit->Owner().AddComponent<SteerProbe>();
        world.CreateObject("Shell").AddComponent<UIManager>();

        platform::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<platform::Canvas>().UpdateLayout(WINDOW);
        devices = &world.CreateObject("Devices").AddComponent<CF2VOQManager>();
        TouchRigLayouts::BuildForDevices(canvas, *devices);
    }
    void TearDown() override {
        world.Quit();
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
    }

    /// Plugs the pad in; false, with SDL's reason in `refusal`, when SDL will not make it.
    bool PlugIn() {
        if (!pad.Attach(refusal)) return false;
        // The pad's released triggers are in SDL's state from here on; its events wait
        // in the queue for the next frame, as a pad's do when the game starts.
        SDL_JoystickUpdate();
        return true;
    }
    std::string refusal;

    /// What the game's loop does with SDL's queue each frame.
    void PumpSdl() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.ProcessSdlEvent(&event, WINDOW);
    }
    void Frame() {
        PumpSdl();
        now += frameTime;
        world.Step(frameTime);
        input.BeginFrame();
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / frameTime));
        for (int i = 0; i < frames; ++i) Frame();
    }
    const platform::ControllerState* Opened() const {
        const auto& pads = input.Controllers();
        auto it = std::find_if(pads.begin(), pads.end(), [](const platform::ControllerState& state) { return state.name == PAD_NAME; });
        return it == pads.end() ? nullptr : &*it;
    }
    /// The race start: the mode applied during the countdown, then the controls on.
    void StartRace() {
        Frame();
        devices->SetControlMode(Mode::ExternalController);
        devices->EnableControls();
    }
};

TEST_P(VirtualControllerTest, ThePadThereAtLaunchSteersAndDrivesThePlayersCarAlikeAtAnyFrameRate) {
    frameTime = 1.f / static_cast<float>(GetParam());
    if (!PlugIn()) GTEST_SKIP() << "SDL refused to attach a virtual game controller here: " << refusal;
    input.OpenDevices();
    const platform::ControllerState* opened = Opened();
    ASSERT_NE(opened, nullptr) << "the input did not open the virtual pad through SDL's controller mappings";
    const ControllerPlayer player = world.GetService<GameControllers>().GetPlayer();
    ASSERT_EQ(player.JoystickCount(), 1);
    EXPECT_EQ(player.Joysticks().front().name, PAD_NAME);

    StartRace();
    ASSERT_TRUE(devices->IsControllerConnected()) << "the first poll counts a pad that reads through a controller mapping";
    EXPECT_FALSE(devices->ArrowControl->IsShown() || devices->WheelControl->IsShown() || devices->TiltControl->IsShown());
    EXPECT_FLOAT_EQ(devices->ThrottelInput(), 0.f) << "released triggers read as released";
    EXPECT_FLOAT_EQ(devices->BrakeInput(), 0.f);

    // Stick right and full throttle, held.
    pad.SetStickX(0.8f);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    Run(1.f);
    EXPECT_NEAR(opened->axes[static_cast<int>(platform::PadAxis::LeftX)], 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(devices->ThrottelInput(), 1.f);
    EXPECT_GT(kit->Throttle(), 0.5f);
    probe->seen.clear();
    Run(0.5f);
    // The default controller sensitivity of -0.5 takes a quarter off, in every physics step.
    ASSERT_GE(probe->seen.size(), 24u);
    for (float steer : probe->seen) ASSERT_NEAR(steer, 0.8f * 0.75f, 1e-4f);
    EXPECT_GT(kit->ForwardSpeed(), 4.f);
    EXPECT_GT(Yaw(*kit), 3.f) << "the car turns right";

    // Off the throttle, on the brake, stick back in the middle.
    const float speed = kit->ForwardSpeed();
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.f);
    pad.SetStickX(0.f);
    // Short of a stop: once stopped, the brake pedal drives the car backwards instead.
    Run(0.25f);
    EXPECT_FLOAT_EQ(devices->ThrottelInput(), 0.f);
    EXPECT_FLOAT_EQ(devices->BrakeInput(), 1.f);
    EXPECT_GT(kit->Brake(), 0.5f);
    EXPECT_FLOAT_EQ(kit->Steer(), 0.f);
    EXPECT_LT(kit->ForwardSpeed(), speed - 1.f);
}

TEST_P(VirtualControllerTest, APadPluggedInAndPulledOutDuringTheRaceReachesTheGameThroughSdlEvents) {
    frameTime = 1.f / static_cast<float>(GetParam());
    input.OpenDevices();
    int pauses = 0;
    devices->raceScreenPause.Add([&] { ++pauses; });
    UIManager::Instance()->ShowUI(UIManager::UIScreen::HomeScreen);
    UIManager::Instance()->ShowUI(UIManager::UIScreen::InGame);
    StartRace();
    ASSERT_FALSE(devices->IsControllerConnected());

    if (!PlugIn()) GTEST_SKIP() << "SDL refused to attach a virtual game controller here: " << refusal;
    Frame();
    ASSERT_NE(Opened(), nullptr);
    EXPECT_TRUE(devices->IsControllerConnected());
    EXPECT_EQ(pauses, 1) << "a pad that comes mid-race pauses it";

    devices->SetControlMode(Mode::ExternalController);
    devices->EnableControls();
    pad.SetStickX(-1.f);
    Run(0.5f);
    EXPECT_NEAR(kit->Steer(), -0.75f, 1e-4f);

    pad.Detach();
    Frame();
    EXPECT_EQ(Opened(), nullptr);
    EXPECT_FALSE(devices->IsControllerConnected());
    EXPECT_EQ(pauses, 2);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, VirtualControllerTest, ::testing::Values(20, 60),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

}  // namespace
