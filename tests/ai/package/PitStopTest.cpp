/*
 * Exercises the pit stop, the request for one, the handover at the finish and the pit line curve,
 * without a race around them. The stop is called in a loop while the world stands still; each call
 * counts as one physics step of 0.02 s, so a number of calls is also a time. A package car changes
 * tyres and refuels side by side, and its stop ends when the later of the two is done. A kit car's
 * stop goes on until FinishPitting ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "ai/package/PackageProbe.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDWheel.h"

namespace {

using platform::Vec3;
constexpr float ORIGINAL_GRIP = 1.2f;

/// A car with the racing package's own drivetrain, fuel tank and four wheels, and a
/// jack, standing in a world without a track; the stop is driven call by call.
struct PitStopTest : ::testing::Test {
    // Declaration order matters here: the world comes first, then the root, then the components
    // added to it.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::SceneObject& root = world.CreateObject("Car");
    platform::Rigidbody& body = root.AddComponent<platform::Rigidbody>();
    KALDDrivetrain& engine = root.AddComponent<KALDDrivetrain>();
    KALDCarControllerAI& ai = root.AddComponent<KALDCarControllerAI>();
    platform::Rigidbody& tank = world.CreateObject("FuelTank").AddComponent<platform::Rigidbody>();
    platform::SceneObject& jack = world.CreateObject("Jack");
    std::vector<KALDWheel*> wheels;

    PitStopTest() {
        platform::Log::SetEcho(false);
        world.GetService<platform::PhysicsWorld>().SetGravity(Vec3(0.f));
        root.AddComponent<platform::BoxCollider>().SetSize({2.f, 1.f, 4.f});
        jack.AddComponent<platform::BoxCollider>().SetEnabled(false);
        // Selects the package's own physics, where the driver itself works on the wheels and the
        // tank. Tests that need a kit car switch this over.
        ai.isExternalCarPhysics = false;
        // The order of the names fixes the indexes the tests use: 0 and 1 are the front wheels, 2
        // and 3 the rear.
        for (const char* position : {"FL", "FR", "RL", "RR"}) {
            KALDWheel& wheel = world.CreateObject(std::string("Wheel") + position, root).AddComponent<KALDWheel>();
            wheel.wheelPosition = position;
            wheels.push_back(&wheel);
            ai.wheels.emplace_back(&wheel);
        }
        // The components take their first step before the values below are given, so that step
        // cannot replace them.
        world.Step(platform::Time::PHYSICS_STEP);
        engine.fuelTank = &tank;
        // The tank's mass is the amount of fuel. Starting at 10 leaves 65 to fill, which takes
        // longer than the tyre change.
        tank.SetMass(10.f);
        ai.SetJack(&jack);
        for (KALDWheel* wheel : wheels) {
            wheel->b.assign(14, 1.f);
            // Starts at 0.5 × 1.2 = 0.6, while a tyre change leaves 0.8 × 1.2 = 0.96. The two heat
            // values below also start away from the 0 a change leaves, so a changed wheel can be
            // told from an untouched one.
            wheel->b[2] = 0.5f * ORIGINAL_GRIP;
            wheel->originalB2 = ORIGINAL_GRIP;
            wheel->tyreTemp = 0.7f;
            wheel->tyreHot = 1.f;
            wheel->radius = 0.3f;
        }
    }
    ~PitStopTest() override {
        world.Quit();
        platform::Log::SetEcho(true);
    }
};

TEST_F(PitStopTest, TheStopChangesTyresUnderTheJackAndEndsOnlyOnceTheTankIsFull) {
    ai.changeRearTires = false;
    std::vector<float> jackHeights;
    int calls = 0, tyresChangedAt = 0;
    // The world is not stepped inside this loop, so the body stays where it is and each value seen
    // comes from pitting itself.
    while (ai.pitting()) {
        ++calls;
        jackHeights.push_back(jack.GetTransform().Position().y);
        // Keeps the first call at which the front left wheel differs from its starting value; 0
        // means not yet changed.
        if (!tyresChangedAt && wheels[0]->b[2] != 0.5f * ORIGINAL_GRIP) tyresChangedAt = calls;
        // The hold on the body is checked just up to the tyre change. Turning and sideways
        // movement are locked, while height must stay free.
        if (!tyresChangedAt) {
            ASSERT_TRUE(platform::Has(body.Constraints(), platform::FreezeAxes::Rotation | platform::FreezeAxes::PositionX));
            ASSERT_FALSE(platform::Has(body.Constraints(), platform::FreezeAxes::PositionY)) << "the car may settle on the jack";
        }
        // Ends the test if the stop never finishes, which would otherwise loop forever.
        ASSERT_LT(calls, 1000);
    }
    // 4 timer units a second, done past 15: the 188th step, 3.76 s in.
    EXPECT_EQ(tyresChangedAt, 188);
    EXPECT_NEAR(wheels[0]->b[2], 0.8f * ORIGINAL_GRIP, 1e-6f);
    EXPECT_NEAR(wheels[1]->b[2], 0.8f * ORIGINAL_GRIP, 1e-6f);
    EXPECT_EQ(wheels[0]->tyreTemp, 0.f);
    EXPECT_EQ(wheels[0]->tyreHot, 0.f);
    // The rear wheels keep all their starting values, which shows that changeRearTires is looked
    // at for each of them.
    EXPECT_NEAR(wheels[2]->b[2], 0.5f * ORIGINAL_GRIP, 1e-6f) << "rear tyres were not to be changed";
    EXPECT_EQ(wheels[3]->tyreTemp, 0.7f);
    // The jack is put 0.8 m under the box (the car's own height here) for the first 0.25 s,
    // then rises 0.05 a step until it is within a step of a wheel radius and clearance
    // over 0.5 m under the box.
    EXPECT_NEAR(jackHeights[0], -0.75f, 1e-5f);
    EXPECT_NEAR(jackHeights[11], -0.75f, 1e-5f);
    EXPECT_NEAR(jackHeights[12], -0.7f, 1e-5f);
    // From -0.7 at index 12, fourteen more rises of 0.05 bring the jack to 0 at index 26. By index
    // 30 it is at rest, so indexes 30 and 36 must agree; the range allows for one step more or
    // less from rounding.
    EXPECT_GT(jackHeights[36], -1e-4f);
    EXPECT_LT(jackHeights[36], 0.05f + 1e-4f);
    EXPECT_EQ(jackHeights[36], jackHeights[30]);
    EXPECT_EQ(jack.GetTransform().Position(), Vec3(0.f));
    EXPECT_FALSE(jack.GetComponent<platform::Collider>()->Enabled());
    // Refuelling goes on past the tyre change, 8 a second, until the tank holds 75.
    EXPECT_EQ(calls, 407);
    // At 0.16 a call, 406 calls reach 74.96 and the 407th 75.12. The tank is filled in whole steps
    // and can end slightly above its capacity, hence no test for equality.
    EXPECT_GE(tank.Mass(), ai.fuelTankCapacity);
    EXPECT_TRUE(ai.alreadyPit);
    EXPECT_EQ(body.Constraints(), platform::FreezeAxes::None);
}

TEST_F(PitStopTest, WithAFullTankTheStopEndsWithTheTyreChangeAndAKitCarsStopOnlyEndsWhenFinished) {
    // 80 is above the capacity of 75, so there is nothing to fill and the tyre change alone sets
    // the length. The mass must also not be cut back to the capacity.
    tank.SetMass(80.f);
    int calls = 0;
    while (ai.pitting() && calls < 1000) ++calls;
    // One less than the 188 of the test above: the 188th call changes the tyres and returns false
    // at once, and the loop does not count it.
    EXPECT_EQ(calls, 187);
    EXPECT_NEAR(tank.Mass(), 80.f, 1e-4f);

    ai.isExternalCarPhysics = true;
    // The first stop set this, so it is cleared to let the second one show that it leaves it
    // alone.
    ai.alreadyPit = false;
    // 500 calls are 10 s, well past the 3.76 s after which a package car with a full tank is done.
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(ai.pitting());
    EXPECT_FALSE(ai.alreadyPit);
    EXPECT_NE(body.Constraints(), platform::FreezeAxes::None);
    ai.FinishPitting();
    EXPECT_FALSE(ai.alreadyPit) << "only a stop in progress is finished";
    // pitting does not set this flag itself, so the test sets it to stand for a stop in progress.
    ai.isPitting = true;
    ai.FinishPitting();
    EXPECT_TRUE(ai.alreadyPit);
    EXPECT_EQ(body.Constraints(), platform::FreezeAxes::None);
}

TEST_F(PitStopTest, ACarAsksForThePitsWhenFuelOrGripRunsLowButNotOnTheLastLap) {
    KALDCarControllInput& hub = root.AddComponent<KALDCarControllInput>();
    KALDWPManager& track = world.CreateObject("WaypointManager").AddComponent<KALDWPManager>();
    world.Step(platform::Time::PHYSICS_STEP);
    KALDPitProbe::SetTrack(ai, track, hub);
    struct Case {
        const char* name;
        float fuel;
        float wear;  ///< of the original grip
        int lap;
        bool kit, human, pits;
        bool asks;
    };
    // The last four rows are low on both fuel and grip, so the lap, the kit, the pilot or the
    // missing pits must be what holds the request back. The second and third rows are low on one
    // alone, which shows that either is enough.
    const Case cases[] = {
        {"plenty of both", 60.f, 0.9f, 2, false, false, true, false},
        {"low fuel", 30.f, 0.9f, 2, false, false, true, true},
        {"worn tyres", 60.f, 0.4f, 2, false, false, true, true},
        {"last lap", 30.f, 0.4f, KALDStatistics::totalLaps, false, false, true, false},
        {"kit car", 30.f, 0.4f, 2, true, false, true, false},
        {"human pilot", 30.f, 0.4f, 2, false, true, true, false},
        {"track without pits", 30.f, 0.4f, 2, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, or a request from the row before would still be standing.
        hub.SetGoPits(false);
        tank.SetMass(c.fuel);
        ai.SetTyreWearExternalPhysics(c.wear * ORIGINAL_GRIP);
        KALDPitProbe::Lap(ai) = c.lap;
        ai.isExternalCarPhysics = c.kit;
        hub.carPilot = c.human;
        track.pitsActive = c.pits;
        ai.PitRequest();
        EXPECT_EQ(hub.GetGoPits(), c.asks);
    }
}

TEST_F(PitStopTest, AtTheFinishThePackageGearboxIsHandedToTheAIAndTheEngineSoundWindsDown) {
    KALDCarControllInput& hub = root.AddComponent<KALDCarControllInput>();
    KALDSoundController& sound = root.AddComponent<KALDSoundController>();
    hub.soundController = &sound;
    KALDWPManager& track = world.CreateObject("WaypointManager").AddComponent<KALDWPManager>();
    world.Step(platform::Time::PHYSICS_STEP);
    KALDPitProbe::SetTrack(ai, track, hub);
    track.AutoClose = true;
    int ends = 0;
    ai.onRaceEnd.Add([&] { ++ends; });
    for (const bool kit : {true, false}) {
        SCOPED_TRACE(kit ? "kit car" : "package car");
        // Both rounds use the same driver, so the finish, the gearbox, the sound and the pilot are
        // put back first. The gearbox values are the opposite of what a package car's finish
        // leaves, which makes a change visible.
        KALDPitProbe::EndRace(ai) = false;
        ai.isExternalCarPhysics = kit;
        engine.automatic = true;
        engine.automaticClucth = false;
        sound.raceEnded = false;
        hub.carPilot = true;
        // The finish is recognised one past the last lap, and the lap is then set back to the last
        // one.
        KALDPitProbe::Lap(ai) = KALDStatistics::totalLaps + 1;
        KALDPitProbe::GeneralCalculations(ai);
        EXPECT_TRUE(ai.GetEndRace());
        EXPECT_EQ(ai.GetLap(), KALDStatistics::totalLaps);
        EXPECT_FALSE(hub.carPilot) << "the AI takes the car over";
        // The kit moves a kit car: the package's gearbox and sound are left alone.
        EXPECT_EQ(engine.automatic, kit);
        EXPECT_EQ(engine.automaticClucth, !kit);
        EXPECT_EQ(sound.raceEnded, !kit);
        // A second pass after the finish must not raise the event again; the count of 2 below is
        // one for each round.
        KALDPitProbe::GeneralCalculations(ai);
    }
    EXPECT_EQ(ends, 2) << "once per finish";
    EXPECT_EQ(ai.GetMaxRpms(), engine.maxRPM);
}

// A section of the curve uses four points: it runs from the second to the third, and the outer two
// shape its bend. Four points make one section, so t = 0 gives the second point and t = 1 the
// third.
TEST(PitLineCurve, TheCurvePassesThroughItsInnerPointsAndBendsBetweenThem) {
    const std::vector<Vec3> straight{{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}};
    EXPECT_EQ(KALDCarControllerAI::Interp(0.f, straight), Vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(KALDCarControllerAI::Interp(0.5f, straight), Vec3(1.5f, 0.f, 0.f));
    EXPECT_EQ(KALDCarControllerAI::Interp(1.f, straight), Vec3(2.f, 0.f, 0.f));
    // By hand: 0.5 × ((-3c + d) / 8 + (4c - d) / 4 + c / 2) with a = b = 0.
    const std::vector<Vec3> bend{{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 0.f}, {2.f, 0.f, 0.f}};
    const Vec3 mid = KALDCarControllerAI::Interp(0.5f, bend);
    // For x, with c = 1 and d = 2: 0.5 × (-1/8 + 2/4 + 1/2) = 0.4375. For y, with c = 1 and d = 0:
    // 0.5 × (-3/8 + 4/4 + 1/2) = 0.5625.
    EXPECT_NEAR(mid.x, 0.4375f, 1e-6f);
    EXPECT_NEAR(mid.y, 0.5625f, 1e-6f);
    // Five points make two sections: t = 0.75 is halfway along the second.
    const std::vector<Vec3> two{{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {4.f, 0.f, 0.f}};
    // 0.75 × 2 sections = 1.5, so half of the section from x = 2 to x = 3, which is 2.5.
    EXPECT_NEAR(KALDCarControllerAI::Interp(0.75f, two).x, 2.5f, 1e-6f);
}

}  // namespace
