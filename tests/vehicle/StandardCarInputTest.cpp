/*
 * Sets pedal and steering axes and injected keys, runs a physics step and reads the resulting
 * throttle, brake, steer and handbrake off the kit. Axis values and held keys persist between
 * steps, so later checks in a test build on what earlier ones left.
 */
#include <gtest/gtest.h>

#include "VehicleControlFixture.h"

namespace {

struct StandardCarInputTest : VehicleControlFixture {
    ControlledCar car = MakeCar(true);
    // The bands would cap the throttle at low speed, turning the 0.8 expected at a standstill into
    // 0.5, so they are switched off to show the input's own result.
    StandardCarInputTest() { car.bands->SetEnabled(false); }

    /// One step at `speed` m/s with the signed pedal axis at `axis`.
    void StepAt(float speed, float axis) {
        InputAxes::SetAxis(InputAxes::VERTICAL, axis);
        // The speed is set again before each step, since the previous one may have driven or
        // braked the car.
        SetSpeed(car, speed);
        Steps(1);
    }
};

TEST_F(StandardCarInputTest, ThePedalAxisDrivesBrakesAndReversesByTheCarsSpeed) {
    struct Case {
        float axis;
        float speed;  ///< m/s, signed
        float throttle;
        float brake;
        const char* what;
    };
    const Case cases[] = {
        {-0.5f, 0.f, -0.5f, 0.f, "standing, the brake pedal backs up"},
        {-0.5f, 5.f, 0.f, 0.5f, "moving, it brakes"},
        {0.05f, 0.f, 0.f, 0.f, "a touch of throttle at a standstill does nothing"},
        {0.8f, 0.f, 0.8f, 0.f, "standing, the throttle drives off"},
        {0.8f, -2.f, 0.f, 0.8f, "rolling backwards, the throttle brakes"},
        {0.6f, 5.f, 0.6f, 0.f, "moving, it drives"},
    };
    for (const Case& c : cases) {
        StepAt(c.speed, c.axis);
        EXPECT_FLOAT_EQ(car.kit->Throttle(), c.throttle) << c.what;
        EXPECT_FLOAT_EQ(car.kit->Brake(), c.brake) << c.what;
    }
}

TEST_F(StandardCarInputTest, SteeringAndHandbrakeComeFromTheirAxesAndTheArrowKeys) {
    InputAxes::SetAxis("Jump", 0.6f);
    input.InjectKey(platform::Key::Right, true);
    Steps(1);
    EXPECT_EQ(car.kit->Steer(), 1.f);
    EXPECT_EQ(car.kit->Handbrake(), 0.6f);
    // Right has to come up first, or it would count against Left in the sum. What remains is -1
    // from the key and -0.5 from the axis, -1.5 in all, clamped to -1.
    input.InjectKey(platform::Key::Right, false);
    input.InjectKey(platform::Key::Left, true);
    InputAxes::SetAxis(InputAxes::HORIZONTAL, -0.5f);
    input.InjectKey(platform::Key::Up, true);
    Steps(1);
    EXPECT_EQ(car.kit->Steer(), -1.f) << "a touch rig and a key add up, clamped";
    EXPECT_EQ(car.kit->Throttle(), 1.f);
}

TEST_F(StandardCarInputTest, SeparateAxesAndTheControlKeyReverse) {
    car.standard->throttleAndBrakeInput = StandardCarInput::ThrottleAndBrakeInput::SeparateAxes;
    InputAxes::SetAxis("Fire2", 0.7f);
    // Deliberately beyond the range: the brake must arrive at the kit as 1.
    InputAxes::SetAxis("Fire3", 1.4f);
    StepAt(5.f, 0.f);
    EXPECT_EQ(car.kit->Throttle(), 0.7f);
    EXPECT_EQ(car.kit->Brake(), 1.f);

    car.standard->continuousForwardAndReverse = false;
    InputAxes::SetAxis("Fire3", 0.4f);
    StepAt(0.f, 0.f);
    EXPECT_EQ(car.kit->Throttle(), 0.7f) << "without the key, standing still changes nothing";
    EXPECT_EQ(car.kit->Brake(), 0.4f);
    // With the key held, the 0.4 on the brake axis becomes a throttle of -0.4 and the brake drops
    // to 0, although "Fire2" still stands at 0.7.
    input.InjectKey(platform::Key::RightControl, true);
    StepAt(0.f, 0.f);
    EXPECT_EQ(car.kit->Throttle(), -0.4f);
    EXPECT_EQ(car.kit->Brake(), 0.f);
}

TEST_F(StandardCarInputTest, TheResetKeyPutsTheCarBackOnItsWheelsAtTheNextStep) {
    SetSpeed(car, 8.f);
    input.InjectKey(platform::Key::Return, true);
    Steps(1);
    EXPECT_TRUE(car.standard->m_doReset);
    EXPECT_GT(car.kit->ForwardSpeed(), 5.f);
    // Return stays down into the new input frame, so the cleared flag also shows that holding the
    // key does not request another reset.
    input.BeginFrame();
    Steps(1);
    EXPECT_FALSE(car.standard->m_doReset);
    EXPECT_LT(std::fabs(car.kit->ForwardSpeed()), 0.5f);
}

}  // namespace
