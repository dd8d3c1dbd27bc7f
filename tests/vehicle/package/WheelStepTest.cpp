/*
 * Steps a fixture car in a small world and checks its settled load, ride height, airborne
 * spin-down, tyre grip and creation-time set-up, then checks the suspension geometry by plain
 * arithmetic without a world. The tests that rest the car lay the ground first, spawn it just
 * above, and let it settle before they measure. Spawn goes through a registered template so that a
 * test can alter wheels while the car is being built. The current input and the input axes live
 * outside the fixture, so it sets them up and clears them around each test.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/package/PackageCar.h"
#include "platform/input/Input.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDSkidmarks.h"
#include "vehicle/KALDSuspension.h"

namespace {

/// The fixture car, standing on flat clay or on a slope, with no one at the controls.
struct WheelStep : platform::testing::CarKitFixture {
    platform::Input input;

    // The axes are reset at both ends of a test, so a key held in one test cannot drive the car in
    // the next.
    WheelStep() {
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
    }
    // The body runs before `input` is destroyed, so the shared pointer is cleared while its target
    // still exists.
    ~WheelStep() override {
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
    }
    /// A fixture car whose wheels take `change` before they are created.
    PackageCar::Parts Spawn(const platform::Vec3& position, const platform::Quat& rotation,
                            const std::function<void(KALDWheel&)>& change = {}) {
        const std::string name = "Fixtures/PackageCarChanged";
        // The world keeps the template after Spawn returns, so `change` is captured by value
        // rather than by reference to the argument.
        world.RegisterTemplate(name, platform::Template{"PackageCar", [change](platform::SceneObject& root) {
                                                            PackageCar::Build(root);
                                                            // The default `change` is an empty std::function,
                                                            // and calling one throws.
                                                            if (!change) return;
                                                            for (KALDWheel* wheel : root.GetComponentsInChildren<KALDWheel>(true))
                                                                change(*wheel);
                                                        }});
        return PackageCar::Parts::Of(world.Instantiate(*world.FindTemplate(name), position, rotation));
    }
};

TEST_F(WheelStep, ACarAtRestOnASlopeHoldsWithoutCreeping) {
    // 8 degrees rising towards +x; the car faces up the slope.
    Banking(8.f);
    const platform::Quat tilt = platform::math::AngleAxis(8.f, platform::math::FORWARD);
    // The right-hand factor applies first: the car turns 90 degrees about the upright axis, then
    // leans with the slope. Swapped, the lean would no longer match the ground.
    const platform::Quat uphill = tilt * platform::math::AngleAxis(90.f, platform::math::UP);
    PackageCar::Parts car = Spawn(platform::math::Rotate(tilt, {0.f, 0.1f, 0.f}), uphill);
    Steps(StepsIn(1.f));
    // The first second is for dropping onto the slope and settling; creep counts only from here.
    const platform::Vec3 settled = car.root->GetTransform().Position();
    Steps(StepsIn(3.f));
    EXPECT_LT(glm::length(car.root->GetTransform().Position() - settled), 0.05f);
    EXPECT_LT(glm::length(car.body->Velocity()), 0.05f);
}

TEST_F(WheelStep, ALoadBeyondTheSpringsTravelRestsOnTheBumpStop) {
    FlatGround();
    PackageCar::Parts car = Spawn({0.f, 0.1f, 0.f}, platform::math::Identity());
    // At full compression a fixture spring gives 1 × 0.2 × 0.2 × 100000 = 4000 N; a
    // 2400 kg car puts 5886 N on each wheel, and the bump stop carries the rest.
    car.body->SetMass(2400.f);
    // The light damper lets so heavy a car bob for a while: over two seconds the wheels
    // carry its weight on average, and what goes past full travel shows as 1.
    Steps(StepsIn(3.f));
    const int steps = StepsIn(2.f);
    float load = 0.f, most = 0.f;
    for (int i = 0; i < steps; ++i) {
        Steps(1);
        for (const KALDWheel* wheel : car.wheels) {
            // Dividing every sample by 4 × steps makes the sum a mean per wheel: 2400 kg × 9.81 /
            // 4 = 5886 N.
            load += wheel->GetNormalForce() / float(4 * steps);
            most = std::max(most, wheel->compression);
        }
    }
    EXPECT_NEAR(load, 5886.f, 0.04f * 5886.f);
    // Exact on purpose: some wheel must have reached full travel, and none may report more than 1.
    EXPECT_EQ(most, 1.f);
}

TEST_F(WheelStep, OnASinkingSurfaceTheCarSettlesLowerBySoMuch) {
    FlatGround();
    // The first car finds no surface table; the second finds one that sinks tyres into
    // the clay by 5 cm.
    PackageCar::Parts firm = Spawn({0.f, 0.1f, 0.f}, platform::math::Identity());
    // The order matters. Were the table made before the first car, both would find it and the
    // height difference would be near 0.
    auto& table = world.CreateObject("Surfaces").AddComponent<KALDSkidmarks>();
    table.trackPhysicMaterial.physicsMaterials = track;
    table.trackPhysicMaterial.sinkFactor = 0.05f;
    PackageCar::Parts soft = Spawn({10.f, 0.1f, 0.f}, platform::math::Identity());
    Steps(StepsIn(2.f));
    // Here -1 means the track itself and not a failed lookup; the radius below, 0.34 - 0.05 = 0.29
    // m, shows that the table was found.
    EXPECT_EQ(soft.wheels[0]->materialIndex, -1) << "on the table's track";
    EXPECT_NEAR(soft.wheels[0]->GetEffectiveRadius(), 0.34f - 0.05f, 1e-6f);
    const float sunk = firm.root->GetTransform().Position().y - soft.root->GetTransform().Position().y;
    EXPECT_NEAR(sunk, 0.05f, 0.002f);
}

TEST_F(WheelStep, AWheelInTheAirSpinsDownAndLetsGoOfItsForces) {
    FlatGround();
    // Two steps of 0.02 s drop the car by about a centimetre, so from 3 m its wheels stay clear of
    // the ground.
    PackageCar::Parts car = Spawn({0.f, 3.f, 0.f}, platform::math::Identity());
    KALDWheel& wheel = *car.wheels[0];
    Steps(1);
    wheel.angularVelocity = 10.f;
    Steps(1);
    // Bearing friction only: 10 N·m × 0.02 s / 2.8 kg·m² = 0.0714 rad/s a step.
    EXPECT_NEAR(wheel.angularVelocity, 10.f - 0.0714f, 1e-3f);
    EXPECT_FALSE(wheel.GetOnGround());
    // The zeros are exact, not near: a wheel off the ground carries no leftover force or slip.
    EXPECT_EQ(wheel.GetNormalForce(), 0.f);
    EXPECT_EQ(wheel.Fx, 0.f);
    EXPECT_EQ(wheel.slipRatio, 0.f);
    EXPECT_FALSE(wheel.GetRayHit().collider);
}

TEST_F(WheelStep, AColdTyreStartsAtNinetyPercentOfItsGripAndWarmsWithSlip) {
    FlatGround();
    PackageCar::Parts car = Spawn({0.f, 0.1f, 0.f}, platform::math::Identity(), [](KALDWheel& w) { w.wear = true; });
    KALDWheel& wheel = *car.wheels[2];
    // No step has run yet, so the cut is made at creation: 0.9 × 1688 = 1519.2. The full figure
    // stays in originalB2, the ceiling that the warmed grip is held to below.
    EXPECT_NEAR(wheel.b[2], 0.9f * 1688.f, 0.01f);
    EXPECT_NEAR(wheel.a[2], 0.9f * 1688.f, 0.01f);
    EXPECT_EQ(wheel.originalB2, 1688.f);
    Steps(StepsIn(1.f));
    const float cold = wheel.b[2];
    EXPECT_LT(cold, 1688.f);
    // Spinning the driven tyre heats it and brings its grip up.
    input.InjectKey(platform::Key::Up, true);
    car.controls->controlType = KALDPlayerControls::ControlType::Keyboard;
    car.hub->carPilot = true;
    Steps(StepsIn(3.f));
    EXPECT_GT(wheel.GetTyreTemp(), 0.f);
    // Equality is allowed at both ends: warming may not lower the grip, nor lift it past the uncut
    // 1688.
    EXPECT_GE(wheel.b[2], cold);
    EXPECT_LE(wheel.b[2], 1688.f);
}

TEST_F(WheelStep, CreationReadsTheCornerAndALoneWheelNeverWears) {
    // "middle" names no corner and is expected to come out as rear right, with both flags false.
    struct Case {
        const char* corner;
        bool front, left;
    };
    for (const Case c : {Case{"FL", true, true}, Case{"FR", true, false}, Case{"RL", false, true}, Case{"RR", false, false},
                         Case{"middle", false, false}}) {
        platform::SceneObject& parent = world.CreateObject("Car");
        // The builder refers to this round's `c`, so the template has to be instantiated before
        // the loop moves on. A name per corner keeps the templates apart.
        world.RegisterTemplate(std::string("Fixtures/Wheel") + c.corner,
                               platform::Template{"Wheel", [&c](platform::SceneObject& root) {
                                                      auto& wheel = root.GetWorld().CreateObject("Wheel", root).AddComponent<KALDWheel>();
                                                      wheel.wheelPosition = c.corner;
                                                      wheel.wear = true;
                                                  }});
        platform::SceneObject& made =
            world.Instantiate(*world.FindTemplate(std::string("Fixtures/Wheel") + c.corner), {}, platform::math::Identity(), &parent);
        const KALDWheel& wheel = *made.GetComponentInChildren<KALDWheel>();
        EXPECT_EQ(wheel.isFront, c.front) << c.corner;
        EXPECT_EQ(wheel.isLeft, c.left) << c.corner;
        EXPECT_TRUE(wheel.GetWear()) << c.corner;
        EXPECT_EQ(wheel.GetInertia(), 2.8f) << "raised for its radius";
        EXPECT_EQ(wheel.GetCamberTransform().Owner().Name(), "CamberTransform");
    }
    world.RegisterTemplate("Fixtures/LoneWheel",
                           platform::Template{"Wheel", [](platform::SceneObject& root) { root.AddComponent<KALDWheel>().wear = true; }});
    // No parent is passed and the wheel sits on the template's root, so nothing is above it: the
    // wear it asked for comes out switched off.
    platform::SceneObject& alone = world.Instantiate(*world.FindTemplate("Fixtures/LoneWheel"), {}, platform::math::Identity());
    EXPECT_FALSE(alone.GetComponent<KALDWheel>()->GetWear());
}

TEST(SuspensionGeometry, StrutAndWishboneHubsRunFromFullDroopToTheTop) {
    const platform::Vec3 wheel{0.8f, 0.3f, 1.2f};
    KALDMacPhersonSuspension strut;
    strut.top = {0.6f, 0.9f, 1.2f};
    strut.end = {0.75f, 0.25f, 1.2f};
    strut.hinge = {0.3f, 0.25f, 1.2f};
    strut.Init();
    KALDWishboneSuspension wishbone;
    wishbone.up_ch0 = {0.35f, 0.55f, 1.2f};
    wishbone.up_hub = {0.7f, 0.5f, 1.2f};
    wishbone.lo_ch0 = {0.3f, 0.15f, 1.2f};
    wishbone.lo_hub = {0.75f, 0.15f, 1.2f};
    wishbone.Init();
    // Compression 1 is the top of the travel at y = 0 and compression 0 is full droop, so a travel
    // of 0.3 ends at -0.3. Mind the argument order: the strut takes the travel before the wheel
    // position, the wishbone after it.
    for (const float travel : {0.2f, 0.3f}) {
        EXPECT_NEAR(strut.GetWheelPosition(1.f, travel, wheel, false).y, 0.f, 1e-6f);
        EXPECT_NEAR(strut.GetWheelPosition(0.f, travel, wheel, false).y, -travel, 1e-6f);
        EXPECT_NEAR(wishbone.GetWheelPosition(1.f, wheel, travel, true).y, 0.f, 1e-6f);
        EXPECT_NEAR(wishbone.GetWheelPosition(0.f, wheel, travel, true).y, -travel, 1e-6f);
    }
    // Beyond the arm's reach the angle is not a number: the arm stays unturned.
    KALDWishboneSuspension tiny = wishbone;
    tiny.lo_hub = tiny.lo_ch0 + platform::Vec3{0.01f, 0.f, 0.f};
    tiny.up_hub = tiny.up_ch0 + platform::Vec3{0.01f, 0.f, 0.f};
    // The copy still holds what Init worked out for the long arms, so it runs again for the 1 cm
    // ones.
    tiny.Init();
    // Called for the rot_lo_hub it leaves behind, not for its result. A NaN there would fail the
    // check below, since no comparison with NaN holds.
    tiny.GetWheelPosition(1.f, wheel, 0.3f, false);
    EXPECT_NEAR(glm::length(tiny.rot_lo_hub - tiny.lo_hub), 0.f, 1e-6f);
    // The law of cosines: sides 3 and 4 about a right angle face 5.
    EXPECT_NEAR(KALDSuspensionGeometry::AngleFromSides(3.f, 4.f, 5.f), platform::math::PI / 2.f, 1e-6f);
    // The way back from angle to side: at a right angle the cosine term vanishes, leaving √(9 +
    // 16) = 5.
    EXPECT_NEAR(KALDSuspensionGeometry::SideFromAngle(platform::math::PI / 2.f, 3.f, 4.f), 5.f, 1e-5f);
}

}  // namespace
