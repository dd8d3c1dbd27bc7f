/*
 * Runs cars from VehicleControlFixture through steps and checks what reaches the kit from the hub,
 * the AI driver and the player's input. A test writes requests on the hub, the keys or the axes,
 * calls Steps and only then reads the kit. Which source wins depends on the race flag, the hub's
 * aid flags and who drives the car. The race flag, the axes and the pit speed are set through
 * static members, so they belong to no single car.
 */
#include <gtest/gtest.h>

#include "VehicleControlFixture.h"
#include "race/KALDWPManager.h"

namespace {

using KitAdapterTest = VehicleControlFixture;

TEST_F(KitAdapterTest, HandsTheDriverTheKitsConstantsAndTheHubItsGearFields) {
    ControlledCar car = MakeCar(false);
    // No step has been asked for yet, so these values must be in place when MakeCar returns.
    EXPECT_EQ(car.ai->kFriction, car.adapter->kfriction);
    EXPECT_EQ(car.ai->wingca, 1.f);
    EXPECT_EQ(car.ai->h, 0.2f);
    EXPECT_EQ(car.ai->cl, 0.3f);
    EXPECT_EQ(car.hub->GetTopSpeed(), 150.f);

    Steps(1);
    EXPECT_EQ(car.ai->maxSteerLock, 28.f);
    EXPECT_EQ(car.hub->GetTopSpeed(), 150.f) << "the hub's own first frame leaves a set top speed";
    EXPECT_EQ(car.hub->gearRatiosLengthExternalPhysics, 3);
    EXPECT_EQ(car.hub->maxRpmExternalPhysics, 1000.f);
    EXPECT_EQ(car.hub->gearSpeedsExternalCarPhysics, (std::vector<float>(3, 0.f)));
    // ASSERT ends the test on a null centre, which the lines below dereference.
    ASSERT_NE(car.ai->WheelsCenter(), nullptr);
    EXPECT_EQ(car.ai->WheelsCenter()->Name(), "FrontKALDWheelsCenter");
    EXPECT_NEAR(car.ai->WheelsCenter()->GetTransform().LocalPosition().z, 1.2f, 1e-4f);
    EXPECT_NEAR(car.ai->WheelsCenter()->GetTransform().LocalPosition().x, 0.f, 1e-4f);
}

TEST_F(KitAdapterTest, AnAICarsLatchedRequestsReachTheKitInTheSameStep) {
    KALDStatistics::SetCanRace(true);
    ControlledCar car = MakeCar(false);
    struct Case {
        int gear;
        float throttle;
    };
    // The same 0.6 request arrives as -0.6 in gears 0 and 1 and as 0.6 in gears 2 and 3, so the
    // gear index decides the sign.
    for (const Case c : {Case{1, -0.6f}, Case{0, -0.6f}, Case{2, 0.6f}, Case{3, 0.6f}}) {
        car.hub->targetGearExtarnelPhysics = c.gear;
        car.hub->setThrottleInput(0.6f);
        car.hub->SetBrake(1.3f);  // unclamped on the way in, and so to the kit
        // Written straight to the field, since setSteerInput would clamp -1.4 to -1.
        car.hub->inputSteer = -1.4f;
        car.hub->handbrake = 0.7f;
        Steps(1);
        EXPECT_FLOAT_EQ(car.kit->Throttle(), c.throttle) << "gear " << c.gear;
        EXPECT_FLOAT_EQ(car.kit->Brake(), 1.3f);
        EXPECT_FLOAT_EQ(car.kit->Steer(), -1.4f) << "the raw request, not clamped";
        EXPECT_FLOAT_EQ(car.kit->Handbrake(), 0.7f);
    }
}

TEST_F(KitAdapterTest, BeforeTheGreenACarWithoutARollingStartIsHeldButSteers) {
    ControlledCar standing = MakeCar(false);
    standing.ai->rollingStart = false;
    ControlledCar rolling = MakeCar(false);
    for (const ControlledCar* car : {&standing, &rolling}) {
        car->hub->targetGearExtarnelPhysics = 2;
        car->hub->setThrottleInput(0.8f);
        car->hub->setSteerInput(0.4f);
    }
    // Both cars carry the same requests through the same step, yet the one without a rolling start
    // gets throttle 0 and full brake instead of 0.8 and 0.
    Steps(1);
    EXPECT_EQ(standing.kit->Throttle(), 0.f);
    EXPECT_EQ(standing.kit->Brake(), 1.f);
    EXPECT_EQ(standing.kit->Steer(), 0.4f);
    EXPECT_EQ(rolling.kit->Throttle(), 0.8f);
    EXPECT_EQ(rolling.kit->Brake(), 0.f);

    KALDStatistics::SetCanRace(true);
    Steps(1);
    EXPECT_EQ(standing.kit->Throttle(), 0.8f);
}

TEST_F(KitAdapterTest, TheStandardInputRunsOnlyOnAPlayersCarWithoutAids) {
    ControlledCar ai = MakeCar(false);
    ControlledCar player = MakeCar(true);
    ControlledCar aided = MakeCar(true);
    aided.hub->auto2 = true;
    Steps(1);
    EXPECT_FALSE(ai.standard->Enabled());
    EXPECT_TRUE(player.standard->Enabled());
    EXPECT_FALSE(aided.standard->Enabled());

    // Both flags are set the wrong way round, to show that they are corrected in later steps and
    // not just in the first.
    ai.standard->SetEnabled(true);
    player.standard->SetEnabled(false);
    Steps(1);
    EXPECT_FALSE(ai.standard->Enabled()) << "an AI-driven car switches it off again";
    EXPECT_TRUE(player.standard->Enabled()) << "and the player's car on";
}

TEST_F(KitAdapterTest, AnAidlessPedalOfTheAidPathFollowsTheArrowKeyAndStays) {
    ControlledCar car = MakeCar(true);
    car.hub->auto2 = true;  // the AI steers; the pedals are the player's arrows
    car.hub->setSteerInput(-0.3f);
    input.InjectKey(platform::Key::Up, true);
    Steps(10);
    // Ten steps with the key held give 0.5, an average rise of 0.05 per step.
    EXPECT_NEAR(car.kit->Throttle(), 0.5f, 1e-5f);
    EXPECT_EQ(car.kit->Brake(), 0.f);
    EXPECT_EQ(car.kit->Steer(), -0.3f);
    input.InjectKey(platform::Key::Up, false);
    Steps(5);
    EXPECT_NEAR(car.kit->Throttle(), 0.5f, 1e-5f) << "never falls while the key is up";
    input.InjectKey(platform::Key::Up, true);
    // At that rate ten steps lead from 0.5 to 1; the other ten show that the pedal stops there.
    Steps(20);
    EXPECT_EQ(car.kit->Throttle(), 1.f);

    // Swapping the aids swaps the sources: the hub still holds a steer request of -0.3, but the
    // kit now gets 0.6 from the axis.
    car.hub->auto2 = false;
    car.hub->auto3 = true;
    car.hub->setThrottleInput(0.35f);
    InputAxes::SetAxis(InputAxes::HORIZONTAL, 0.6f);
    Steps(1);
    EXPECT_EQ(car.kit->Throttle(), 0.35f) << "with its aid the throttle is the AI's";
    EXPECT_EQ(car.kit->Steer(), 0.6f) << "without, the steering is the player's axis";
}

TEST_F(KitAdapterTest, ThePitLaneCapsAPlayersSpeedOnceAndForAll) {
    // The limit is static and outlives this test, so it is put back at the end. EXPECT does not
    // abort, so that line is reached even when a check fails.
    const float saved = KALDWPManager::pitMaxSpeed;
    KALDWPManager::pitMaxSpeed = 12.f;
    ControlledCar car = MakeCar(true, 20.f);
    Steps(1);
    EXPECT_EQ(car.kit->SpeedLimit(), platform::math::INFINITY_F);
    car.hub->SetGoPits(true);
    Steps(1);
    EXPECT_EQ(car.kit->SpeedLimit(), 12.f);
    car.hub->SetGoPits(false);
    Steps(1);
    EXPECT_EQ(car.kit->SpeedLimit(), 12.f);
    KALDWPManager::pitMaxSpeed = saved;
}

TEST_F(KitAdapterTest, TheStartReleaseHandsThePlayersCarFromTheAdapterToTheStandardInput) {
    ControlledCar car = MakeCar(false);  // rolling start: the AI drives the player's car to the green
    car.ai->isPlayer = true;
    car.hub->targetGearExtarnelPhysics = 2;
    car.hub->setBrakeInput(0.4f);
    // The axis is at -1 while the hub asks for 0.4 brake; the kit showing 0.4 proves that the axis
    // has no say yet.
    InputAxes::SetAxis(InputAxes::VERTICAL, -1.f);
    Steps(3);
    EXPECT_FALSE(car.standard->Enabled());
    EXPECT_TRUE(car.adapter->Enabled());
    EXPECT_EQ(car.kit->Brake(), 0.4f);

    KALDStatistics::SetCanRace(true);
    Steps(1);
    EXPECT_TRUE(car.ai->Released());
    EXPECT_TRUE(car.hub->GetCarPilot());
    EXPECT_TRUE(car.standard->Enabled());
    EXPECT_FALSE(car.adapter->Enabled());
    Steps(1);
    EXPECT_EQ(car.kit->Throttle(), -1.f) << "the player's brake pedal, at a standstill, backs the car up";
    EXPECT_EQ(car.kit->Brake(), 0.f);

    // Later hub requests no longer reach the kit.
    car.hub->setThrottleInput(1.f);
    // The hub asks for 1 and the axis for 0, so the kit's 0 shows which of them is in charge.
    InputAxes::SetAxis(InputAxes::VERTICAL, 0.f);
    Steps(1);
    EXPECT_EQ(car.kit->Throttle(), 0.f);
}

}  // namespace
