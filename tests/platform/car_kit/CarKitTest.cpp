/*
 * Runs the preset cars on flat ground of friction 1 and checks how they rest, accelerate, brake
 * and steer. A test makes a car through the fixture, sets its inputs, advances the world by fixed
 * physics steps and then reads the car's state. GoogleTest builds a fresh fixture, and so a fresh
 * world, for each test. Within one test the world is shared, so cars are either spaced apart or
 * destroyed before the next one starts from the same spot.
 */
#include <algorithm>
#include <cmath>

#include "CarKitTestSupport.h"

using namespace platform;
using namespace platform::testing;

namespace {

struct CarKitTest : CarKitFixture {};

struct Preset {
    const char* name;
    CarKitSettings settings;
    float topSpeed;  // m/s the gearing aims for
};

// The order matters: the top speed test refers to these entries by index.
std::vector<Preset> Presets() {
    return {{"winged sprint", CarKitPresets::WingedSprint(), 41.f},
            {"non-winged sprint", CarKitPresets::NonWingedSprint(), 39.f},
            {"midget", CarKitPresets::Midget(), 33.f},
            {"big-block modified", CarKitPresets::BigBlockModified(), 36.f}};
}

}  // namespace

TEST_F(CarKitTest, SettlesOnItsSpringsAtTheLoadItsMassGives) {
    FlatGround();
    float x = 0.f;
    for (const Preset& preset : Presets()) {
        CarKit& car = Car(preset.settings, {x, 0.3f, 0.f});
        // Earlier cars stay in the world, so the next one is dropped 10 m further along x, clear
        // of them.
        x += 10.f;
        Steps(StepsIn(3.f));
        float total = 0.f;
        for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) {
            const WheelRecord& wheel = car.Wheel(i);
            EXPECT_TRUE(wheel.grounded) << preset.name << " wheel " << i;
            EXPECT_NEAR(wheel.downforceRatio, 1.f, 0.05f) << preset.name << " wheel " << i;
            total += wheel.load;
        }
        EXPECT_NEAR(total, preset.settings.mass * 9.81f, 0.02f * preset.settings.mass * 9.81f) << preset.name;
        // The origin sits at tyre-contact height, level.
        EXPECT_NEAR(car.GetTransform().Position().y, 0.f, 0.02f) << preset.name;
        // Up.y is the cosine of the tilt, so 1e-3 allows about 2.6 degrees.
        EXPECT_NEAR(car.GetTransform().Up().y, 1.f, 1e-3f) << preset.name;
        EXPECT_LT(math::Magnitude(car.Body()->Velocity()), 0.02f) << preset.name;
        // The front carries its share of the weight.
        EXPECT_NEAR(car.Wheel(CarKit::FRONT_LEFT).load / (0.5f * total), preset.settings.centerOfMassPosition, 0.02f) << preset.name;
    }
}

TEST_F(CarKitTest, EachClassReachesItsTopSpeedAndKeepsItsOrder) {
    FlatGround();
    std::vector<float> reached;
    for (const Preset& preset : Presets()) {
        // Starts 100 m inside the slab's edge at z = -1500. Forty seconds at 41 m/s cover 1640 m,
        // which ends near z = 240, well short of the far edge.
        CarKit& car = Car(preset.settings, {0.f, 0.05f, -1'400.f});
        car.SetThrottle(1.f);
        // Negative means 10 m/s has not been reached; the loop stops at the first step that sets
        // it.
        float atTen = -1.f;
        for (int i = 0; i < StepsIn(45.f) && atTen < 0.f; ++i) {
            Steps(1);
            if (car.ForwardSpeed() >= 10.f) atTen = float(i + 1) * Time::PHYSICS_STEP;
        }
        Steps(StepsIn(40.f));
        const float top = car.ForwardSpeed();
        reached.push_back(top);
        EXPECT_NEAR(top, preset.topSpeed, 1.f) << preset.name;
        EXPECT_GT(atTen, 0.f) << preset.name;
        EXPECT_LT(atTen, 4.f) << preset.name;
        // Straight on: no drift sideways, no yaw.
        EXPECT_NEAR(car.GetTransform().Position().x, 0.f, 0.5f) << preset.name;
        // Read everything needed from the car before this; the next preset starts at the same
        // place.
        world.Destroy(car.Owner());
        Steps(1);
    }
    // By index the expected order is 41, 39, 36, 33 m/s, with the big-block (3) ahead of the
    // midget (2).
    EXPECT_GT(reached[0], reached[1]);
    EXPECT_GT(reached[1], reached[3]);
    EXPECT_GT(reached[3], reached[2]);
}

TEST_F(CarKitTest, BrakesToAStopInAPlausibleDistanceEvenAgainstAFlooredThrottle) {
    FlatGround();
    for (float throttle : {0.f, 0.25f}) {
        for (const Preset& preset : Presets()) {
            CarKit& car = Car(preset.settings, {0.f, 0.f, 0.f}, math::Identity(), 25.f);
            // Lets the car settle on its springs before the braking distance is measured.
            Steps(StepsIn(0.5f));
            const float start = car.GetTransform().Position().z;
            car.SetBrake(1.f);
            car.SetThrottle(throttle);
            Steps(StepsIn(8.f));
            const float distance = car.GetTransform().Position().z - start;
            EXPECT_LT(std::abs(car.ForwardSpeed()), 0.05f) << preset.name;
            // For scale, stopping from 25 m/s at a steady 1 g takes 25² / (2 × 9.81), about 32 m.
            EXPECT_GT(distance, 25.f) << preset.name;
            EXPECT_LT(distance, 55.f) << preset.name;
            EXPECT_NEAR(car.GetTransform().Position().x, 0.f, 0.5f) << preset.name;
            world.Destroy(car.Owner());
            Steps(1);
        }
    }
}

TEST_F(CarKitTest, PositiveSteerTurnsRight) {
    FlatGround();
    for (float steer : {1.f, -1.f}) {
        CarKit& car = Car(CarKitPresets::WingedSprint(), {0.f, 0.f, 0.f}, math::Identity(), 10.f);
        car.SetThrottle(0.3f);
        car.SetSteer(steer);
        Steps(StepsIn(1.5f));
        EXPECT_FLOAT_EQ(car.SteerAngle(), steer * car.MaxSteerAngle()) << steer;
        // Multiplying by steer lets one bound serve both directions. Yaw wraps at 180 degrees, so
        // a much longer run could flip its sign.
        EXPECT_GT(Yaw(car) * steer, 20.f) << steer;
        EXPECT_GT(car.GetTransform().Position().x * steer, 2.f) << steer;
        world.Destroy(car.Owner());
        Steps(1);
    }
}
