/*
 * Steps a small world with one car body and checks how the hub turns requests and wheel readings
 * into latched inputs, wheel brakes, aid flags and a measured car size. A test prepares the car,
 * calls Hub, writes requests or readings, calls Step and reads the result. That order matters,
 * because a request shows in the getters only after the next step. GoogleTest builds a new fixture
 * for each test, so no hub, wheel or velocity carries over.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarDamage.h"
#include "vehicle/KALDWheel.h"

namespace {

/// A hub on a bare body, with wheel components to hand to it where a test needs them.
struct HubFixture : ::testing::Test {
    double now = 0.0;
    // Members are initialised in declaration order, so the clock must stand before the world, the
    // world before the car and the car before its body.
    platform::World world{[this] { return now; }};
    platform::SceneObject& car = world.CreateObject("Car");
    platform::Rigidbody& body = car.AddComponent<platform::Rigidbody>();
    KALDCarControllInput* hub = nullptr;
    std::vector<KALDWheel*> wheels;

    // Without gravity, falling adds nothing to the velocity a test sets.
    HubFixture() { body.SetUseGravity(false); }

    KALDCarControllInput& Hub(int wheelCount = 0) {
        hub = &car.AddComponent<KALDCarControllInput>();
        for (int i = 0; i < wheelCount; ++i) {
            auto& wheel = world.CreateObject("Wheel", car).AddComponent<KALDWheel>();
            // Switched off, its own step leaves the readings the tests write.
            wheel.SetEnabled(false);
            // Any value above zero would do for contact; tests write 0 to lift a wheel off the
            // ground.
            wheel.compression = 0.1f;
            wheels.push_back(&wheel);
            hub->wheels.emplace_back(&wheel);
        }
        return *hub;
    }
    void Step() { world.Step(platform::Time::PHYSICS_STEP); }
    /// The body moving at `speed` m/s, `degrees` to the right of the car's nose.
    void Moving(float speed, float degrees) {
        // 0 degrees is world +z and 90 is world +x, so the angle is relative to the nose only
        // while the car is unrotated. Moving(9, 4) gives about x 0.63 and z 8.98.
        const float a = degrees * platform::math::DEG_TO_RAD;
        body.SetVelocity(platform::Vec3{std::sin(a), 0.f, std::cos(a)} * speed);
    }
};

TEST_F(HubFixture, RequestsAreLatchedOncePerStepAndOnlyTheClampingSettersClamp) {
    KALDCarControllInput& h = Hub();
    h.SetBrake(1.5f);
    h.SetInputTorque(-0.3f);
    EXPECT_EQ(h.brake(), 0.f) << "reads the previous latch until the next step";
    Step();
    EXPECT_EQ(h.brake(), 1.5f);
    EXPECT_EQ(h.GetThrottleInput(), -0.3f);

    h.setBrakeInput(1.5f);
    h.setThrottleInput(-0.3f);
    h.setSteerInput(-4.f);
    h.setHandBrakeInput(2.f);
    h.setClutchInput(-1.f);
    // Still the 1.5 latched by the step before, although the new request is already clamped to 1.
    EXPECT_EQ(h.brake(), 1.5f);
    Step();
    EXPECT_EQ(h.GetBrakeInput(), 1.f);
    EXPECT_EQ(h.inputTorque(), 0.f);
    EXPECT_EQ(h.GetSteerInput(), -1.f);
    EXPECT_EQ(h.GetHandBrakeInput(), 1.f);
    EXPECT_EQ(h.GetClutchInput(), 0.f);
}

TEST_F(HubFixture, MeasuresLocalVelocityAndUnsignedForwardSpeed) {
    // The turn lays the nose along the world x axis, so a velocity read in world axes would fail
    // the z check. The forward speed is 12, the size of z alone; the whole vector would give about
    // 12.4.
    car.GetTransform().SetRotation(platform::math::AngleAxis(90.f, platform::math::UP));
    KALDCarControllInput& h = Hub();
    body.SetVelocity(car.GetTransform().Forward() * -12.f + car.GetTransform().Right() * 3.f);
    Step();
    EXPECT_NEAR(h.bodyVelocity.z, -12.f, 1e-3f);
    EXPECT_NEAR(h.bodyVelocity.x, 3.f, 1e-3f);
    EXPECT_NEAR(h.GetCarSpeed(), 12.f, 1e-3f);
}

TEST_F(HubFixture, WithoutWheelsTheReadingsKeepTheirDefaults) {
    KALDCarControllInput& h = Hub();
    Moving(20.f, 30.f);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_TRUE(h.GetOnGround());
    EXPECT_TRUE(h.GetOnTrack());
    EXPECT_EQ(h.GetSlipVelo(), 0.f);
    EXPECT_EQ(h.GetDriftAngle(), 0.f);
}

TEST_F(HubFixture, WheelsGetTheLatchedBrakeAndReportMeanSlipSurfaceAndContact) {
    KALDCarControllInput& h = Hub(4);
    for (int i = 0; i < 4; ++i) wheels[i]->slipVelo = float(i + 1);
    wheels[2]->materialFriction = 0.7f;
    h.setBrakeInput(0.3f);
    h.setHandBrakeInput(0.6f);
    h.setSteerInput(0.25f);
    // The mean is (1 + 2 + 3 + 4) / 4 = 2.5, and repeating the step shows that it does not build
    // up.
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_FLOAT_EQ(h.GetSlipVelo(), 2.5f);
    }
    for (const KALDWheel* wheel : wheels) {
        EXPECT_EQ(wheel->brake, 0.3f);
        EXPECT_EQ(wheel->handbrake, 0.6f);
        EXPECT_EQ(wheel->steering, 0.25f);
    }
    EXPECT_TRUE(h.GetOnTrack());
    EXPECT_TRUE(h.GetOnGround());

    // One wheel at 0.7 left the car on track, four take it off. For ground contact a single lifted
    // wheel is enough to clear GetOnGround, but not to set allTiresOffGround.
    for (KALDWheel* wheel : wheels) wheel->materialFriction = 0.7f;
    wheels[1]->compression = 0.f;
    Step();
    EXPECT_FALSE(h.GetOnTrack());
    EXPECT_FALSE(h.GetOnGround());
    EXPECT_FALSE(h.allTiresOffGround);
}

TEST_F(HubFixture, AntiLockReleasesTheBrakeOfEveryWheelAboveSixMetresASecond) {
    KALDCarControllInput& h = Hub(4);
    // Stability control also writes wheel brakes, so it is off while anti-lock is tested.
    h.escEnable = false;
    wheels[1]->slipRatio = 2.f;  // 2 x (1 - 0.45) = 1.1 of the limit
    h.setBrakeInput(0.8f);
    struct Case {
        float speed;
        float brake;
        bool triggered;
    };
    // Exactly 6 m/s does not count as above the limit. The 0.8 request is written once and
    // survives the release, so the second case latches it again.
    for (const Case c : {Case{10.f, 0.f, true}, Case{6.f, 0.8f, false}}) {
        Moving(c.speed, 0.f);
        Step();
        EXPECT_EQ(h.brake(), c.brake) << c.speed;
        EXPECT_EQ(h.absTriggered, c.triggered) << c.speed;
        for (const KALDWheel* wheel : wheels) EXPECT_EQ(wheel->brake, c.brake) << c.speed;
    }
}

TEST_F(HubFixture, AntiLockWaitsAStepAfterTheCarWasInTheAir) {
    KALDCarControllInput& h = Hub(4);
    h.escEnable = false;
    wheels[0]->slipRatio = 2.f;
    h.setBrakeInput(0.8f);
    Moving(10.f, 0.f);
    for (KALDWheel* wheel : wheels) wheel->compression = 0.f;
    Step();
    EXPECT_TRUE(h.allTiresOffGround);
    // Anti-lock goes by the airborne flag of the step before: the first step sets it, the second
    // brakes with 0.8 and clears it, the third releases.
    for (KALDWheel* wheel : wheels) wheel->compression = 0.1f;
    Step();
    EXPECT_EQ(h.brake(), 0.8f) << "the landing step still sees the car airborne";
    Step();
    EXPECT_EQ(h.brake(), 0.f);
}

TEST_F(HubFixture, StabilityControlBrakesOneRearWheelPastThreeDegreesOfDrift) {
    KALDCarControllInput& h = Hub(4);
    h.absEnable = false;
    h.findKALDWheelsPosition();  // no positions: no wheel is labelled and the first one serves
    struct Case {
        float degrees;
        float brake;
        bool triggered;
    };
    // No brake is requested, so any braking comes from stability control. With no wheel labelled,
    // the first one is braked for drift to either side.
    for (const Case c : {Case{4.f, 0.5f, true}, Case{2.99f, 0.f, false}, Case{-4.f, 0.5f, true}}) {
        Moving(9.f, c.degrees);
        Step();
        EXPECT_NEAR(h.GetDriftAngle(), c.degrees, 1e-3f);
        EXPECT_EQ(wheels[0]->brake, c.brake) << c.degrees;
        EXPECT_EQ(wheels[1]->brake, 0.f) << c.degrees;
        EXPECT_EQ(h.escTriggered, c.triggered) << c.degrees;
    }
    // 2000 / 8000 = 0.25, which is below the 0.5 applied in the cases above.
    wheels[0]->brakeFrictionTorque = 8000.f;
    Moving(9.f, 4.f);
    Step();
    EXPECT_EQ(wheels[0]->brake, 0.25f) << "never more than 2000 N·m";
}

TEST_F(HubFixture, FirstFrameSettlesTopSpeedAndTheGearIndexIsUnbounded) {
    KALDCarControllInput& h = Hub();
    Step();
    EXPECT_EQ(h.GetTopSpeed(), 10.f);
    EXPECT_TRUE(h.IsThirdPartyPhysics());
    h.shiftDown();
    EXPECT_EQ(h.targetGearExtarnelPhysics, -1);
    // Five shifts up from -1 end at 4.
    for (int i = 0; i < 5; ++i) h.shiftUp();
    EXPECT_EQ(h.targetGearExtarnelPhysics, 4);
    EXPECT_EQ(h.GetDrivetrain(), nullptr);
}

TEST_F(HubFixture, CarSizeIsTheSolidCollidersInTheCarsOwnFrame) {
    // With the car turned by 35 degrees, a box along the world axes would be about 3.9 wide
    // instead of 2.
    car.GetTransform().SetPositionAndRotation({50.f, 3.f, -20.f}, platform::math::AngleAxis(35.f, platform::math::UP));
    auto& shell = car.AddComponent<platform::BoxCollider>();
    shell.SetSize({2.f, 1.f, 4.f});
    shell.SetCenter({0.f, 0.5f, 0.f});
    auto& trigger = world.CreateObject("Sensor", car).AddComponent<platform::BoxCollider>();
    trigger.SetSize({30.f, 30.f, 30.f});
    trigger.SetIsTrigger(true);
    // The colliders must exist before this call, because the size is read without a step.
    const KALDCarControllInput& h = Hub();
    EXPECT_NEAR(h.carSize.Size().x, 2.f, 1e-3f);
    EXPECT_NEAR(h.carSize.Size().y, 1.f, 1e-3f);
    EXPECT_NEAR(h.carSize.Size().z, 4.f, 1e-3f);
    EXPECT_NEAR(h.carSize.center.y, 0.5f, 1e-3f);
    EXPECT_NEAR(car.GetTransform().Position().x, 50.f, 1e-4f) << "the car's pose is put back";
}

// A template that calls it gets a solid-box inertia from the car's measured size, and
// its damage data learns the same size (length, width, height).
TEST_F(HubFixture, CentreOfMassGivesABoxInertiaAndTellsTheDamageDataTheCarsSize) {
    auto& shell = car.AddComponent<platform::BoxCollider>();
    shell.SetSize({2.f, 1.f, 4.f});
    // A solid box has m / 12 times the sum of two squared sides: 600 / 12 = 50, so with the factor
    // 2 the x axis gets 2 x 50 x 17 = 1700.
    body.SetMass(600.f);
    auto& damage = car.AddComponent<KALDCarDamage>();
    KALDCarControllInput& h = Hub();
    h.carDamage = platform::Handle<KALDCarDamage>(&damage);
    h.inertiaFactor = 2.f;
    h.SetCenterOfMass();
    EXPECT_NEAR(damage.carDepth, 4.f, 1e-3f);
    EXPECT_NEAR(damage.carWidth, 2.f, 1e-3f);
    EXPECT_NEAR(damage.carHeight, 1.f, 1e-3f);
    const platform::Vec3 inertia = body.InertiaTensor();
    EXPECT_NEAR(inertia.x, 2.f * 50.f * (1.f + 16.f), 0.5f);
    EXPECT_NEAR(inertia.y, 2.f * 50.f * (4.f + 16.f), 0.5f);
    EXPECT_NEAR(inertia.z, 2.f * 50.f * (4.f + 1.f), 0.5f);
}

// The spawner makes cars inactive and switches them on afterwards; their colliders only
// take a size once they are in the physics.
TEST_F(HubFixture, ACarMadeInactiveIsMeasuredOnceItIsSwitchedOn) {
    car.SetActive(false);
    auto& shell = car.AddComponent<platform::BoxCollider>();
    shell.SetSize({2.f, 1.f, 4.f});
    const KALDCarControllInput& h = Hub();
    car.SetActive(true);
    // A step of zero length lets the world run once without advancing time.
    world.Step(0.f);
    EXPECT_NEAR(h.carSize.Size().x, 2.f, 1e-3f);
    EXPECT_NEAR(h.carSize.Size().z, 4.f, 1e-3f);
}

}  // namespace
