#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/PointerHandler.h"
#include "race/KALDPlaceCars.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDPlayerControls.h"
#include "vehicle/KALDUITouchSectorEventHandler.h"

namespace {

using Key = platform::Key;
using ControlType = KALDPlayerControls::ControlType;
constexpr float FRAME = 0.02f;

/// The player controls on a floating body with its hub, each frame one physics step long.
/// The body keeps whatever velocity a test gives it.
struct Controls : ::testing::Test {
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::Input input;
    platform::SceneObject& car = world.CreateObject("Car");
    platform::Rigidbody& body = car.AddComponent<platform::Rigidbody>();
    KALDCarControllInput& hub = car.AddComponent<KALDCarControllInput>();
    KALDPlayerControls* controls = nullptr;

    Controls() {
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
        body.SetUseGravity(false);
        hub.carPilot = true;
        hub.maxSteerLock = 28.f;
    }
    ~Controls() override {
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
    }
    KALDPlayerControls& Make(ControlType type = ControlType::Keyboard) {
        controls = &car.AddComponent<KALDPlayerControls>();
        controls->controlType = type;
        return *controls;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            input.BeginFrame();
            now += FRAME;
            world.Step(FRAME);
        }
    }
    /// Frames until `done` holds, at most `seconds`; the seconds it took.
    float Until(const std::function<bool()>& done, float seconds) {
        int frames = 0;
        while (!done() && frames * FRAME < seconds) {
            Frames(1);
            ++frames;
        }
        return float(frames) * FRAME;
    }
    float Steering() const { return controls->Car.Steering(); }
    static int StepsOf(float seconds) { return int(std::lround(seconds / FRAME)); }
};

TEST_F(Controls, KeyboardSteeringTakesItsTimePlusTimePerSpeedAndReturnsFasterWithItsCorrection) {
    struct Case {
        float speed, seconds;
    };
    // 1.2 s of steering travel, plus 0.1 s per m/s: 2.2 s at 10 m/s.
    for (const Case c : {Case{0.f, 1.2f}, Case{10.f, 2.2f}}) {
        Make();
        body.SetVelocity({0.f, 0.f, c.speed});
        input.InjectKey(Key::Right, true);
        EXPECT_NEAR(Until([&] { return Steering() >= 1.f; }, 5.f), c.seconds, 2.f * FRAME) << c.speed;
        EXPECT_EQ(hub.inputSteer, 1.f);
        input.InjectKey(Key::Right, false);
        world.Destroy(*controls);
        Frames(1);
    }
    // Back from full lock at rest: 1 / 0.6 per second, raised by 4 s + 1 towards a
    // centre without drift, so about 0.6 / 4 × ln 5 = 0.24 s rather than 0.6 s.
    body.SetVelocity(platform::Vec3{0.f});
    Make();
    input.InjectKey(Key::Right, true);
    Until([&] { return Steering() >= 1.f; }, 5.f);
    input.InjectKey(Key::Right, false);
    EXPECT_NEAR(Until([&] { return Steering() <= 0.f; }, 5.f), 0.24f, 3.f * FRAME);
}

TEST_F(Controls, KeyboardPedalsRampAtTheirTimesAndTheBrakeIsSlowWithoutAGrippingDrivetrain) {
    // Without a package drivetrain the brake counts as slipping: 10 s to full, 0.1 s back.
    Make();
    input.InjectKey(Key::Down, true);
    EXPECT_NEAR(Until([&] { return controls->Car.Brake() >= 1.f; }, 20.f), 10.f, 2.f * FRAME);
    input.InjectKey(Key::Down, false);
    EXPECT_NEAR(Until([&] { return controls->Car.Brake() <= 0.f; }, 5.f), 0.1f, 2.f * FRAME);
    // Throttle: 1 s to full, 0.5 s back; the hub takes it unclamped.
    input.InjectKey(Key::Up, true);
    EXPECT_NEAR(Until([&] { return controls->Car.Throttle() >= 1.f; }, 5.f), 1.f, 2.f * FRAME);
    Frames(1);
    EXPECT_EQ(hub.inputTorque(), 1.f);
    input.InjectKey(Key::Up, false);
    EXPECT_NEAR(Until([&] { return controls->Car.Throttle() <= 0.f; }, 5.f), 0.5f, 2.f * FRAME);

    // With a drivetrain whose wheels grip, the brake ramps at the throttle times.
    auto& drivetrain = car.AddComponent<KALDDrivetrain>();
    drivetrain.slipRatio = 0.f;
    world.Destroy(*controls);
    Frames(1);
    Make();
    input.InjectKey(Key::Down, true);
    EXPECT_NEAR(Until([&] { return controls->Car.Brake() >= 1.f; }, 20.f), 1.f, 2.f * FRAME);
}

TEST_F(Controls, ChannelsThatAnAidOwnsAndAPausedGameAreLeftAlone) {
    Make();
    input.InjectKey(Key::Up, true);
    input.InjectKey(Key::Right, true);
    hub.auto2 = true;  // the AI steers
    hub.inputSteer = -0.5f;
    Frames(10);
    EXPECT_EQ(hub.inputSteer, -0.5f);
    EXPECT_GT(hub.inputTorque(), 0.f);
    EXPECT_GT(Steering(), 0.f) << "the controls still track the keys";

    world.SetTimeScale(0.f);
    hub.SetInputTorque(0.3f);
    Frames(5);
    EXPECT_EQ(controls->Car.Throttle(), 0.f);
    EXPECT_EQ(Steering(), 0.f);
    world.SetTimeScale(1.f);
    Frames(1);  // the hub latches before the controls write again
    EXPECT_EQ(hub.inputTorque(), 0.3f) << "nothing was written while paused";
}

TEST_F(Controls, AZeroRampTimeActsAtOnce) {
    KALDPlayerControls& c = Make();
    c.throttleTime = 0.f;
    input.InjectKey(Key::Up, true);
    Frames(1);
    EXPECT_EQ(c.Car.Throttle(), 1.f);
}

TEST_F(Controls, AnalogueAxesShapePedalsAndSteeringAndButtonsActOncePerPress) {
    KALDPlayerControls& c = Make(ControlType::Analogue);
    c.combinedAxisPedals = true;
    c.steerRawInput.analogRawInputs = true;
    c.steerRawInput.LowPassKernelWidthInSeconds = c.steerRawInput.updateInterval;  // no smoothing
    c.steerRawInput.deadZone = 0.1f;
    InputAxes::SetAxis("Vertical1", 0.4f);  // below the press of the throttle button of the same name
    InputAxes::SetAxis("Horizontal", 0.55f);
    Frames(1);
    // (0.55 - 0.1) / (1 - 0.1) = 0.5
    EXPECT_NEAR(c.Car.Steering(), 0.5f, 1e-5f);
    EXPECT_EQ(c.Car.ThrottleInput(), 0.4f);
    Frames(StepsOf(1.f));
    // It hunts about the pedal by one frame of its press and release ramps.
    EXPECT_NEAR(c.Car.Throttle(), 0.4f, 0.045f) << "the axis throttle ramps to the pedal";

    // The siren toggles once for a press held over several frames.
    InputAxes::SetAxis("Siren", 1.f);
    Frames(5);
    EXPECT_TRUE(hub.activatePoliceSiren);
    InputAxes::SetAxis("Siren", 0.f);
    Frames(1);
    InputAxes::SetAxis("Siren", 1.f);
    Frames(1);
    EXPECT_FALSE(hub.activatePoliceSiren);
}

TEST_F(Controls, TheGearShifterSelectsByTheFirstHeldButton) {
    auto& drivetrain = car.AddComponent<KALDDrivetrain>();
    drivetrain.automatic = false;
    KALDPlayerControls& c = Make(ControlType::Analogue);
    c.useGearShifter = true;
    c.gearShifterButtons = {"GearR", "Gear1", "Gear2"};
    struct Case {
        const char* held;
        int gear;
    };
    for (const Case k : {Case{"Gear1", 2}, Case{nullptr, 1}, Case{"GearR", 0}}) {
        for (const char* name : {"GearR", "Gear1", "Gear2"}) InputAxes::SetAxis(name, 0.f);
        if (k.held) InputAxes::SetAxis(k.held, 1.f);
        Frames(1);
        EXPECT_EQ(drivetrain.gearWanted, k.gear) << (k.held ? k.held : "none");
    }
}

TEST_F(Controls, TheSpawnersAssignmentSetsTheControls) {
    KALDControlAsigment assignment;
    assignment.controlType = ControlType::Mobile;
    assignment.steerTime = 0.7f;
    assignment.gearShifterButtons = {"R"};
    KALDPlayerControls& c = Make();
    KALDPlaceCars::PlayerControlsAsigment(c, assignment);
    EXPECT_EQ(c.controlType, ControlType::Mobile);
    EXPECT_EQ(c.GetSteerTime(), 0.7f);
    EXPECT_EQ(c.gearShifterButtons.size(), 1u);
}

/// A mobile layout in the scene's holder.
struct MobileControls : Controls {
    KALDUIMobileControls& holder = world.CreateObject("MobileControls").AddComponent<KALDUIMobileControls>();
    platform::SceneObject& layoutObject = world.CreateObject("Layout");
    platform::SceneObject& wheelImage = world.CreateObject("SteeringImage");
    platform::SceneObject& accelImage = world.CreateObject("AccelerateImage");
    platform::SceneObject& sector = world.CreateObject("SteeringSector");

    /// A press, drag or lift that the widget layer hands to `object`'s relay.
    static void Pointer(platform::SceneObject& object, KALDUITouchSectorEventHandler::EventTriggerType type, platform::Vec2 at = {}) {
        platform::PointerEvent event;
        event.position = at;
        KALDUITouchSectorEventHandler& relay = *object.GetComponent<KALDUITouchSectorEventHandler>();
        using Type = KALDUITouchSectorEventHandler::EventTriggerType;
        if (type == Type::PointerDown) relay.OnPointerDown(event);
        if (type == Type::PointerUp) relay.OnPointerUp(event);
        if (type == Type::Drag) relay.OnDrag(event);
    }

    KALDPlayerControls& MakeLayout(KALDPlayerControls::MobileType type) {
        layoutObject.SetActive(false);
        KALDPlayerControls::KALDMobileControlers layout;
        layout.mobileType = type;
        layout.layoutObject = &layoutObject;
        layout.gt_touchSteering.image = &wheelImage;
        layout.gt_touchSteering.alphaDown = 1.f;
        layout.gt_accel.image = &accelImage;
        layout.touchSectorObject = &sector;
        layout.rTouchStrSector = {{100.f, 100.f}, {200.f, 200.f}};
        holder.mobileControlsLayouts = {layout};
        KALDPlayerControls& c = Make(ControlType::Mobile);
        Frames(1);
        return c;
    }
};

TEST_F(MobileControls, TheLayoutIsShownAndItsButtonsDrive) {
    KALDPlayerControls& c = MakeLayout(KALDPlayerControls::MobileType::ButtonsSteering);
    EXPECT_TRUE(layoutObject.ActiveSelf());
    // The accelerate image passes its presses on.
    Pointer(accelImage, KALDUITouchSectorEventHandler::EventTriggerType::PointerDown);
    c.RightSteerMobile(true);
    Frames(StepsOf(1.2f));
    EXPECT_EQ(c.Car.Throttle(), 1.f);
    EXPECT_NEAR(c.Car.Steering(), 1.f, 0.02f);
    EXPECT_EQ(hub.inputSteer, c.Car.Steering());

    // A held shift button shifts once.
    const int gear = hub.targetGearExtarnelPhysics;
    c.ShiftUpMobile(true);
    Frames(3);
    EXPECT_EQ(hub.targetGearExtarnelPhysics, gear + 1);
    c.ShiftUpMobile(false);
    c.ShiftUpMobile(true);
    Frames(1);
    EXPECT_EQ(hub.targetGearExtarnelPhysics, gear + 2);

    Pointer(accelImage, KALDUITouchSectorEventHandler::EventTriggerType::PointerUp);
    Frames(1);
    EXPECT_LT(c.Car.Throttle(), 1.f);

    c.ClearCurrentMobileInput();
    EXPECT_FALSE(layoutObject.ActiveSelf());
}

TEST_F(MobileControls, TouchSteeringFollowsTheDragAlongTheSector) {
    KALDPlayerControls& c = MakeLayout(KALDPlayerControls::MobileType::TouchSteering);
    c.mobileControls[0].touchSteeringType = KALDPlayerControls::TouchSteeringType::Static;
    // Static: the first hit is the image's own place, x = 0; a drag to 45 of a length of 90
    // is half lock. The sector's centre is at (200, 200).
    using Type = KALDUITouchSectorEventHandler::EventTriggerType;
    Pointer(sector, Type::PointerDown, {200.f, 200.f});
    EXPECT_EQ(c.mobileControls[0].gt_touchSteering.alpha, 1.f);
    Pointer(sector, Type::Drag, {245.f, 210.f});
    EXPECT_EQ(c.MobileSteer(), 0.5f);
    c.DragTo({400.f, 0.f});
    EXPECT_EQ(c.MobileSteer(), 1.f);
    Frames(1);
    EXPECT_NEAR(std::remainder(wheelImage.GetTransform().LocalEulerAngles().z, 360.f), -90.f, 1e-3f) << "a quarter turn to the right";
    Pointer(sector, Type::PointerUp);
    EXPECT_EQ(c.MobileSteer(), 0.f);
    c.DragTo({45.f, 0.f});
    EXPECT_EQ(c.MobileSteer(), 0.f) << "a drag without a press does nothing";
}

TEST_F(MobileControls, TiltSteersPastItsDeadZone) {
    input.InjectAcceleration({0.f, -1.f, 0.f});
    KALDPlayerControls& c = MakeLayout(KALDPlayerControls::MobileType::AccelerometerX);
    c.mobileControls[0].LowPassFilterFactor = 1.f;  // no smoothing
    input.InjectAcceleration({0.505f, -0.8f, 0.f});
    Frames(1);
    // (0.505 - 0.01) / (1 - 0.01) = 0.5
    EXPECT_NEAR(c.Car.Steering(), 0.5f, 1e-5f);
    input.InjectAcceleration({0.005f, -1.f, 0.f});
    Frames(1);
    EXPECT_NEAR(c.Car.Steering(), 0.5f, 1e-5f) << "inside the dead zone the steering stays";
}

}  // namespace
