/*
 * Tests the readouts and helpers around a car without driving one: a floating body is given its
 * speed directly, and a hand-moved clock runs the world in fixed frames. The timers and the G
 * reading find their car through the static current car in KALDStatistics, so each test chooses
 * when a car is followed. The inertia, needle, gauge layout and gear tests call their subjects
 * directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ai/KALDCarControllerAI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarReadouts.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDPerCarGUI.h"
#include "vehicle/KALDUIUtility.h"
#include "vehicle/KALDWheel.h"
#include "vehicle/ScaleInertia.h"

namespace {

constexpr float FRAME = 0.02f;

/// A followed car (driver and hub on a floating body) and a readout object.
struct Readouts : ::testing::Test {
    // Must stay above the world, whose clock reads it through the captured this.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::SceneObject& car = world.CreateObject("Car");
    platform::Rigidbody& body = car.AddComponent<platform::Rigidbody>();
    KALDCarControllInput& hub = car.AddComponent<KALDCarControllInput>();
    KALDCarControllerAI* driver = nullptr;
    platform::SceneObject& readouts = world.CreateObject("Readouts");

    Readouts() {
        // There is no ground here; without gravity the body keeps the velocity a test gives it.
        body.SetUseGravity(false);
        driver = &car.AddComponent<KALDCarControllerAI>();
        driver->SetEnabled(false);
    }
    // The current car is static and outlives the fixture, while the driver goes with the world.
    // Clearing it keeps a dangling pointer from the next test.
    ~Readouts() override { KALDStatistics::SetCurrentCar(nullptr); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += FRAME;
            world.Step(FRAME);
        }
    }
};

TEST_F(Readouts, TimeBelowASpeedCountsOnlyWhileTheFollowedCarIsSlow) {
    auto& slow = readouts.AddComponent<TimeBellowSpeed>();
    slow.minSpd = 5.f;
    Frames(10);
    EXPECT_EQ(slow.EllapsedTime(), 0.f) << "no followed car: no count";
    KALDStatistics::SetCurrentCar(driver);
    // The car stands still, below the limit of 5, so ten frames of 0.02 s add 0.2 s.
    Frames(10);
    EXPECT_NEAR(slow.EllapsedTime(), 0.2f, 1e-4f);
    KALDStatistics::SetCurrentCar(nullptr);
    Frames(10);
    EXPECT_NEAR(slow.EllapsedTime(), 0.2f, 1e-4f) << "kept without a followed car";
    KALDStatistics::SetCurrentCar(driver);
    body.SetVelocity({0.f, 0.f, 8.f});
    // Above the limit the time goes back to zero, unlike the loss of the followed car, which only
    // halts it.
    Frames(2);
    EXPECT_EQ(slow.EllapsedTime(), 0.f);
}

TEST_F(Readouts, TimeWithoutWheelSpinCountsUntilAWheelSlipsPastItsShare) {
    auto& grip = readouts.AddComponent<TimeWheelSpin>();
    grip.minWheelSpinPercentage = 0.5f;
    KALDStatistics::SetCurrentCar(driver);
    Frames(5);
    EXPECT_NEAR(grip.EllapsedTime(), 0.1f, 1e-4f) << "a car without package wheels never slips";

    // A wheel slipping at 0.25 + 0.5 of its peaks is past a share of 0.5.
    auto& wheel = world.CreateObject("Wheel", car).AddComponent<KALDWheel>();
    wheel.maxSlip = 0.08f;
    wheel.maxAngle = 4.f;
    hub.wheels.emplace_back(&wheel);
    // The slip of 0.02 is a quarter of the 0.08 peak and the angle of 2 is half of the 4 peak,
    // which makes 0.75.
    wheel.CombinedForce(2000.f, 0.02f, 2.f);
    Frames(1);
    EXPECT_EQ(grip.EllapsedTime(), 0.f);
}

TEST_F(Readouts, LongitudinalGIsAFifthOfTheSpeedChangePerFrameInG) {
    auto& g = readouts.AddComponent<LongitudinalGForce>();
    KALDStatistics::SetCurrentCar(driver);
    // Lets the readout take in a speed of zero first, so that the jump to 1 m/s falls within the
    // single frame measured.
    Frames(2);
    body.SetVelocity({0.f, 0.f, 1.f});
    Frames(1);
    // Lerp(0, 1 m/s, 0.02 × 10) / 9.81 = 0.2 / 9.81 = 0.020387 g
    EXPECT_NEAR(g.TotalGForce(), 0.020387f, 1e-5f);
}

TEST_F(Readouts, ScaledInertiaHoldsOnlyWhileEnabled) {
    auto& shell = car.AddComponent<platform::BoxCollider>();
    // Three different sides give three different moments, so a scale applied to the wrong axis
    // would show.
    shell.SetSize({2.f, 1.f, 4.f});
    const platform::Vec3 automatic = body.InertiaTensor();
    auto& scaled = car.AddComponent<ScaleInertia>();
    // The scale is set while the component is off, so that enabling it applies the finished values
    // to the automatic tensor.
    scaled.SetEnabled(false);
    scaled.scale = {2.f, 1.f, 0.5f};
    scaled.SetEnabled(true);
    const platform::Vec3 inertia = body.InertiaTensor();
    EXPECT_NEAR(inertia.x, 2.f * automatic.x, 1e-3f * automatic.x);
    EXPECT_NEAR(inertia.z, 0.5f * automatic.z, 1e-3f * automatic.z);
    scaled.SetEnabled(false);
    EXPECT_NEAR(body.InertiaTensor().x, automatic.x, 1e-3f * automatic.x);
}

TEST_F(Readouts, NeedlesTurnByTheirShareAndStopAtTheTop) {
    platform::SceneObject& needle = world.CreateObject("Needle");
    needle.GetTransform().SetLocalEulerAngles({10.f, 0.f, 0.f});
    using KALD::UI::KALDUIUtility;
    // 50 of 200 is a quarter, and a quarter of the way from 0 to 80 degrees is 20. The later 300
    // of 200 is held at the full 80, and 100 of 200 with an end of 60 gives 30 about y.
    KALDUIUtility::UpdateRotation(&needle, 50.f, 200.f, 0.f, 80.f);
    EXPECT_NEAR(needle.GetTransform().LocalEulerAngles().z, 20.f, 1e-3f);
    EXPECT_NEAR(needle.GetTransform().LocalEulerAngles().x, 10.f, 1e-3f) << "the other angles stay";
    KALDUIUtility::UpdateRotation(&needle, 300.f, 200.f, 0.f, 80.f);
    EXPECT_NEAR(needle.GetTransform().LocalEulerAngles().z, 80.f, 1e-3f);
    KALDUIUtility::UpdateRotation(&needle, 100.f, 200.f, 0.f, 60.f, KALDUIUtility::Axis::yAxis);
    EXPECT_NEAR(needle.GetTransform().LocalEulerAngles().y, 30.f, 1e-3f);
    KALDUIUtility::UpdateRotation(nullptr, 1.f, 2.f, 0.f, 1.f);  // nothing to turn
}

TEST_F(Readouts, TheGaugeLayoutScalesItsDialsToTheScreenWidth) {
    auto& gauges = readouts.AddComponent<KALDPerCarGUI>();
    gauges.carHud.dialRpmWidth = 100.f;
    gauges.carHud.dialRpmHeight = 50.f;
    gauges.carHud.dialSpeedoWidth = 300.f;
    // A 3000-pixel screen doubles every dial: 3000 - 2 × 100, 1500 - 2 × 50.
    gauges.FitToScreen({3000, 1500});
    EXPECT_EQ(gauges.carHud.proportionalSize, 2.f);
    EXPECT_EQ(gauges.carHud.rpmBarDialscreenWidth, 2800.f);
    EXPECT_EQ(gauges.carHud.rpmBarDialscreenHeight, 1400.f);
    // Each dial is placed by its own width: 3000 - 2 × 300 leaves 2400.
    EXPECT_EQ(gauges.carHud.speedGaugeDialscreenWidth, 2400.f);
    EXPECT_EQ(gauges.carHud.gearScreenWidth, 3000.f);
    EXPECT_EQ(gauges.carHud.digitalSpeedScreenHeight, 1500.f);
}

TEST_F(Readouts, AGearChangePassesThroughNeutralAndWaitsItsShiftTime) {
    auto& drivetrain = car.AddComponent<KALDDrivetrain>();
    drivetrain.SetEnabled(false);  // the requests alone
    drivetrain.SetGear(4);         // third
    // The first request only drops to neutral and raises the shift signals. The caller has to
    // repeat it until the shift time has passed before the gear goes in.
    drivetrain.changeGearToTarget(3, 0.5f);
    EXPECT_EQ(drivetrain.gear, KALDDrivetrain::NEUTRAL);
    EXPECT_TRUE(drivetrain.shiftingDown);
    EXPECT_TRUE(drivetrain.shiftingDownSoundSignal);
    Frames(10);  // 0.2 s
    drivetrain.changeGearToTarget(3, 0.5f);
    EXPECT_EQ(drivetrain.gear, KALDDrivetrain::NEUTRAL) << "too soon";
    // Together with the ten frames before, this makes 26 × 0.02 = 0.52 s, just past the 0.5 s
    // shift time and clear of rounding at the limit.
    Frames(16);
    drivetrain.changeGearToTarget(3, 0.5f);
    EXPECT_EQ(drivetrain.gear, 3);

    // A manual clutch engaged at 0.3 or more keeps the gear out.
    drivetrain.automaticClucth = false;
    drivetrain.SetGear(KALDDrivetrain::NEUTRAL);
    drivetrain.clutchInput = 0.3f;
    // 0.6 s is longer than the shift time, so only the clutch can be holding the gear out. Once it
    // is released, the next request succeeds without a further wait.
    Frames(30);
    drivetrain.changeGearToTarget(2, 0.5f);
    EXPECT_EQ(drivetrain.gear, KALDDrivetrain::NEUTRAL);
    drivetrain.clutchInput = 0.f;
    drivetrain.changeGearToTarget(2, 0.5f);
    EXPECT_EQ(drivetrain.gear, 2);
    drivetrain.engineLoad = 0.4f;
    EXPECT_EQ(drivetrain.EngineLoad(), 0.4f);
}

}  // namespace
