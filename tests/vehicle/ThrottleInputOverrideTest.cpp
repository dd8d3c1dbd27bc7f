/*
 * Runs the throttle bands with the standard input on a real car: first the clamps they write at
 * given speeds, then the effect of the ceiling on a launch and of the floor on a fast car under
 * braking.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "VehicleControlFixture.h"

namespace {

using ThrottleBandsTest = VehicleControlFixture;

TEST_F(ThrottleBandsTest, TheCeilingComesFromTheFirstFasterBandAndTheFloorOnlyPastTheLast) {
    ControlledCar car = MakeCar(true);
    // No band writes 0.1, so it shows where the floor is left alone: at 100 and 200 it survives,
    // 280 writes 0 and 320 writes 0.25, which the return to 100 keeps.
    car.standard->MinThrottle = 0.1f;
    struct Case {
        float squaredSpeed;  ///< m²/s²
        float min;
        float max;
    };
    // In order: each row starts from the clamps the row before left.
    for (const Case c :
         {Case{100.f, 0.1f, 0.5f}, Case{200.f, 0.1f, 1.f}, Case{280.f, 0.f, 1.f}, Case{320.f, 0.25f, 1.f}, Case{100.f, 0.25f, 0.5f}}) {
        SetSpeed(car, std::sqrt(c.squaredSpeed));
        Steps(1);
        EXPECT_EQ(car.standard->MinThrottle, c.min) << c.squaredSpeed;
        EXPECT_EQ(car.standard->MaxThrottle, c.max) << c.squaredSpeed;
    }
}

TEST_F(ThrottleBandsTest, ALaunchRunsAtHalfThrottleUntilThirteenMetresASecond) {
    ControlledCar car = MakeCar(true);
    InputAxes::SetAxis(InputAxes::VERTICAL, 1.f);
    // Counts the steps that met the condition, so the test cannot pass without having compared
    // anything.
    int checked = 0;
    Drive(6.f, [&] {
        if (car.body->Velocity().z < 13.f && car.kit->ForwardSpeed() > 0.2f) {
            EXPECT_EQ(car.kit->Throttle(), 0.5f) << car.kit->ForwardSpeed();
            ++checked;
        }
    });
    EXPECT_GT(checked, 20);
    EXPECT_GT(car.kit->ForwardSpeed(), 14.f) << "the ceiling lifts once the car is quick";
    EXPECT_EQ(car.kit->Throttle(), 1.f);
}

TEST_F(ThrottleBandsTest, AboveSeventeenMetresASecondAQuarterThrottleStaysEvenUnderFullBrake) {
    ControlledCar car = MakeCar(true, 19.f);
    InputAxes::SetAxis(InputAxes::VERTICAL, -1.f);
    // 19 m/s is above the last band, so the throttle is lifted from 0 to 0.25 while the brake
    // stays full.
    Steps(1);
    EXPECT_EQ(car.kit->Throttle(), 0.25f);
    EXPECT_EQ(car.kit->Brake(), 1.f);
    Drive(4.f, [] {});
    EXPECT_LT(car.kit->ForwardSpeed(), 10.f) << "the brakes beat the floor";
    EXPECT_EQ(car.kit->Throttle(), -1.f) << "and at a standstill the brake pedal reverses";
}

}  // namespace
