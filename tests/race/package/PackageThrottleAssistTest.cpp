#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "race/package/PackageTrackFixture.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDPlayerControls.h"

namespace {

using Key = platform::Key;

/// A human at the keys of the package's fixture car on the oval, with the AI's throttle
/// assist on and nothing else: the player steers and brakes, the AI opens the throttle.
struct PackageThrottleAssistTest : PackageTrackFixture {
    platform::Input input;
    Car car;
    KALDPlayerControls* controls = nullptr;
    KALDDrivetrain* engine = nullptr;

    PackageThrottleAssistTest() {
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
        car = PlacePackageCar(WaypointAt(10.f), 20.f);
        controls = car.hub->GetPlayerControls();
        controls->controlType = KALDPlayerControls::ControlType::Keyboard;
        engine = car.object->GetComponent<KALDDrivetrain>();
        car.hub->carPilot = true;
        car.ai->autoThrottle = true;
        car.tracker->SetEnabled(true);
        car.ai->SetEnabled(true);
        Steps(StepsIn(1.f));
        KALDStatistics::SetCanRace(true);
    }
    ~PackageThrottleAssistTest() override {
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
    }
    float Speed() const { return car.hub->GetCarSpeed(); }
};

TEST_F(PackageThrottleAssistTest, TheAIsThrottleDrivesOnlyWhileThePlayersPedalsRest) {
    // Pedals at rest: the assist pulls away from neutral and accelerates.
    ASSERT_TRUE(RunUntil(3.f, [&] { return Speed() > 4.f; }));
    EXPECT_GE(engine->gear, KALDCarControllerAI::FIRST_GEAR);
    EXPECT_GT(car.hub->inputTorque(), 0.f);

    // Either pedal takes the AI's throttle away; the brake pedal reaches the car.
    for (const Key pedal : {Key::Down, Key::Up}) {
        SCOPED_TRACE(pedal == Key::Down ? "brake pedal" : "throttle pedal");
        input.InjectKey(pedal, true);
        Steps(3);
        EXPECT_EQ(car.hub->inputTorque(), 0.f);
        EXPECT_EQ(car.hub->GetBrakeInput() > 0.f, pedal == Key::Down);
        input.InjectKey(pedal, false);
        ASSERT_TRUE(RunUntil(2.f, [&] { return car.hub->inputTorque() > 0.f; })) << "the assist takes over again";
    }
}

TEST_F(PackageThrottleAssistTest, InReverseThePlayersThrottleDrivesAndTheBrakeChannelIsHandedToTheAI) {
    ASSERT_TRUE(RunUntil(3.f, [&] { return Speed() > 2.f; }));
    engine->gear = engine->gearWanted = KALDDrivetrain::REVERSE;
    Steps(3);
    // Pedals at rest: no drive, and the AI's throttle request brakes the car.
    EXPECT_EQ(car.hub->inputTorque(), 0.f);
    EXPECT_GT(car.hub->GetBrakeInput(), 0.f);
    EXPECT_TRUE(car.hub->auto1) << "the player's controls leave the brake alone";

    input.InjectKey(Key::Up, true);
    Steps(StepsIn(0.5f));
    EXPECT_GT(controls->Car.Throttle(), 0.4f);
    EXPECT_GT(car.hub->inputTorque(), 0.f);
    EXPECT_EQ(car.hub->GetBrakeInput(), 0.f);
    input.InjectKey(Key::Up, false);

    // Out of reverse the player has the brake back.
    engine->gear = engine->gearWanted = KALDCarControllerAI::FIRST_GEAR;
    Steps(2);
    EXPECT_FALSE(car.hub->auto1);
}

}  // namespace
