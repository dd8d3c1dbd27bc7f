/*
 * Checks what a driver does when it touches something: losing the flag to a faster car, picking up
 * a loose flag, and counting checkpoint gates. The fixture builds two cars, a race root and track
 * data, and disables the drivers and trackers so that the tests decide when a driver acts.
 * Contacts and triggers are made by hand and passed straight to the driver's callbacks. Stepping
 * the world serves to let time pass, which the flag's waiting time depends on.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/KALDCarControllerAI.h"
#include "ai/package/PackageProbe.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDCheckPoints.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

using platform::Vec3;

/// Two bare cars in a world without gravity, with a race root and track data, whose
/// contacts the tests hand to the drivers.
/// Silences the log before the fixture's members are made.
struct QuietLog {
    QuietLog() { platform::Log::SetEcho(false); }
    // Bases are destroyed after members, so the log stays silent until the world and its objects
    // are gone.
    ~QuietLog() { platform::Log::SetEcho(true); }
};

struct ContactsTest : ::testing::Test, QuietLog {
    struct Car {
        platform::SceneObject* root = nullptr;
        platform::Rigidbody* body = nullptr;
        platform::BoxCollider* shell = nullptr;
        KALDCarControllerAI* ai = nullptr;
        KALDCarControllInput* hub = nullptr;
    };

    // The order of the members matters: the world's clock reads now, and the race objects and both
    // cars are made in the world. now stays 0, so time moves on through Step alone.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    KALDManager& raceRoot = world.CreateObject("Race").AddComponent<KALDManager>();
    KALDWPManager& trackData = world.CreateObject("WaypointManager").AddComponent<KALDWPManager>();
    Car holder = MakeCar("Holder", {0.f, 0.f, 0.f});
    // 5 m between centres and bodies 4 m long leave a 1 m gap, so the cars do not touch while the
    // fixture settles.
    Car rammer = MakeCar("Rammer", {0.f, 0.f, -5.f});
    platform::SceneObject& flag = world.CreateObject("Flag");

    ContactsTest() {
        world.GetService<platform::PhysicsWorld>().SetGravity(Vec3(0.f));
        raceRoot.waypointsManager = &trackData;
        // The components take their first step before the wiring below, so nothing that step sets
        // up can overwrite the values given here.
        world.Step(platform::Time::PHYSICS_STEP);
        for (Car* car : {&holder, &rammer}) {
            KALDPitProbe::SetTrack(*car->ai, trackData, *car->hub);
            KALDNavigateTWaypoints& tracker = car->root->AddComponent<KALDNavigateTWaypoints>();
            tracker.SetManager(&raceRoot);
            tracker.SetEnabled(false);
            KALDPitProbe::SetTracker(*car->ai, tracker);
            // A disabled driver still runs its callbacks when a test calls them, since they are
            // plain method calls.
            car->ai->SetEnabled(false);  // only its contact steps are under test
            // Half of each size decides where a carried flag hangs: 1.2 / 2 = 0.6 up and 4 / 2 = 2
            // back, the (0, 0.6, -2) expected in the tests.
            KALDPitProbe::SetSize(*car->ai, 1.2f, 4.f);
        }
        holder.ai->haveTheFlag = true;
        holder.ai->flag = &flag;
        // 60 steps of 0.02 s are 1.2 s. With too few, the first rams would be refused for the time
        // and not for the speed.
        Steps(60);  // past the first second, before which nobody may take the flag
    }
    // Quits the world while the members, and the clock it reads, still exist.
    ~ContactsTest() override { world.Quit(); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(platform::Time::PHYSICS_STEP);
    }
    Car MakeCar(const std::string& name, const Vec3& at) {
        Car car;
        car.root = &world.CreateObject(name);
        car.root->SetTag(KALDCarControllerAI::CAR_TAG);
        car.root->GetTransform().SetPosition(at);
        car.body = &car.root->AddComponent<platform::Rigidbody>();
        car.shell = &car.root->AddComponent<platform::BoxCollider>();
        car.shell->SetSize({2.f, 1.f, 4.f});
        car.ai = &car.root->AddComponent<KALDCarControllerAI>();
        car.hub = &car.root->AddComponent<KALDCarControllInput>();
        return car;
    }
    /// The holder is hit by the rammer at these speeds.
    void Ram(float holderSpeed, float rammerSpeed) {
        // Both speeds point forward along z. They are set anew on each call, so neither carries
        // over from the ram before.
        holder.body->SetVelocity({0.f, 0.f, holderSpeed});
        rammer.body->SetVelocity({0.f, 0.f, rammerSpeed});
        platform::Contact contact;
        contact.thisCollider = holder.shell;
        contact.otherCollider = rammer.shell;
        // The point lies on the holder's rear face, half its 4 m length behind its centre, with
        // the normal pointing forward, away from the rammer.
        contact.points.push_back({Vec3(0.f, 0.f, -2.f), Vec3(0.f, 0.f, 1.f), 0.f, holder.shell, rammer.shell});
        holder.ai->OnContactEnter(contact);
    }
};

// The rammer's squared speed must exceed the holder's squared speed times the hit strength. With
// strength 2 and a holder at 10 m/s the bar is 200: 14 m/s gives 196 and fails, 15 m/s gives 225
// and takes the flag.
TEST_F(ContactsTest, TheFlagGoesToACarThatRamsItsHolderStrictlyFasterAndNotBackWithinASecond) {
    Ram(10.f, 10.f);
    EXPECT_TRUE(holder.ai->haveTheFlag) << "as fast is not enough";
    holder.ai->captureTheFlagHitStrength = 2.f;
    Ram(10.f, 14.f);
    EXPECT_TRUE(holder.ai->haveTheFlag) << "196 is not above 2 × 100";
    Ram(10.f, 15.f);
    ASSERT_FALSE(holder.ai->haveTheFlag);
    EXPECT_TRUE(holder.ai->copMode) << "the car that lost it gives chase";
    EXPECT_TRUE(rammer.ai->haveTheFlag);
    EXPECT_FALSE(rammer.ai->copMode);
    EXPECT_EQ(rammer.ai->flag.Get(), &flag);
    EXPECT_EQ(holder.ai->flag.Get(), nullptr);
    EXPECT_EQ(flag.Parent(), rammer.root);
    EXPECT_EQ(flag.GetTransform().LocalPosition(), Vec3(0.f, 0.6f, -2.f)) << "on the roof at the back";
    EXPECT_FLOAT_EQ(holder.ai->lastTimeWithFlag, float(world.GetTime().time));

    // Half a second later the old holder rams back, hard: too soon.
    std::swap(holder, rammer);
    // After the swap, holder again names the car with the flag. In the rams below it stands still,
    // so its side of the speed comparison is 0 and 30 m/s is enough at any strength: the waiting
    // time alone decides. 25 steps are 0.5 s, and the 30 after them make 1.1 s.
    Steps(25);
    Ram(0.f, 30.f);
    EXPECT_TRUE(holder.ai->haveTheFlag);
    Steps(30);
    Ram(0.f, 30.f);
    EXPECT_FALSE(holder.ai->haveTheFlag);
    EXPECT_TRUE(rammer.ai->haveTheFlag);
}

TEST_F(ContactsTest, ACarPicksUpAFlagWithinItsWidthAndStopsWatchingIt) {
    // The flag is itself a driver that every car watched; it lies on the ground.
    KALDCarControllerAI& picker = *rammer.ai;
    platform::SceneObject& loose = world.CreateObject("LooseFlag");
    loose.SetTag(KALDCarControllerAI::FLAG_TAG);
    auto& pole = loose.AddComponent<platform::BoxCollider>();
    pole.SetIsTrigger(true);
    KALDCarControllerAI& flagDriver = loose.AddComponent<KALDCarControllerAI>();
    flagDriver.SetEnabled(false);
    // The width doubles as the pick-up distance, which puts the two positions tried below on
    // either side of it.
    picker.carWidth = 2.f;
    picker.OpponentsVar = {holder.ai, &flagDriver};
    // The flag's driver is put in both lists to show that a pick-up removes it from the other
    // car's list as well as the picker's.
    holder.ai->OpponentsVar = {&picker, &flagDriver};

    loose.GetTransform().SetPosition(rammer.root->GetTransform().Position() + Vec3(2.5f, 0.f, 0.f));
    picker.OnTriggerEnter(pole);
    EXPECT_FALSE(picker.haveTheFlag) << "2.5 m off a car 2 m wide";
    loose.GetTransform().SetPosition(rammer.root->GetTransform().Position() + Vec3(1.5f, 0.f, 0.f));
    picker.OnTriggerEnter(pole);
    ASSERT_TRUE(picker.haveTheFlag);
    EXPECT_EQ(picker.flag.Get(), &loose);
    EXPECT_FALSE(picker.copMode);
    // With its collider off, a carried flag sets off no further pick-up.
    EXPECT_FALSE(pole.Enabled());
    EXPECT_EQ(loose.Parent(), rammer.root);
    EXPECT_EQ(loose.GetTransform().LocalPosition(), Vec3(0.f, 0.6f, -2.f));
    ASSERT_EQ(picker.OpponentsVar.size(), 1u);
    EXPECT_EQ(picker.OpponentsVar[0].Get(), holder.ai);
    ASSERT_EQ(holder.ai->OpponentsVar.size(), 1u) << "nor does any car it watches";
    // Arrays indexed by opponent have to shrink with the list, or an index would reach an entry
    // that belongs to no listed car.
    EXPECT_EQ(picker.opponentInFront.size(), 1u) << "the per-opponent arrays follow the list";
}

// currentCheckPoint is the number of the gate expected next, and another gate changes neither it
// nor the timer. From 20 s, gates 0 to 3 add 5 s each and give 40; gate 4 adds the last 5.
TEST_F(ContactsTest, CheckpointGatesCountOnlyInOrderAndTheLastOneWrapsToTheFirst) {
    raceRoot.raceModes = KALDManager::RaceModes::CheckPoints;
    KALDCarControllerAI& ai = *holder.ai;
    holder.hub->carPilot = true;
    ai.checkPointTimer = 20.f;
    std::vector<platform::BoxCollider*> gates;
    for (int i = 0; i < 5; ++i) {
        platform::SceneObject& gate = world.CreateObject("CheckPoint" + std::to_string(i));
        KALDCheckPoints& check = gate.AddComponent<KALDCheckPoints>();
        check.myCheckPointNumber = i;
        check.checkPointExtraTime = 5.f;
        // Five entries make gate 4 the last one, so the number after it is 0 and not 5.
        trackData.checkPoints.emplace_back(&check);
        // The driver is handed just this collider, so it sits on the same object as the gate's
        // number and extra time.
        gates.push_back(&gate.AddComponent<platform::BoxCollider>());
        gates.back()->SetIsTrigger(true);
    }
    ai.OnTriggerEnter(*gates[2]);
    EXPECT_EQ(ai.currentCheckPoint, 0) << "out of order";
    EXPECT_EQ(ai.checkPointTimer, 20.f);
    for (int i = 0; i < 4; ++i) ai.OnTriggerEnter(*gates[std::size_t(i)]);
    EXPECT_EQ(ai.currentCheckPoint, 4);
    EXPECT_EQ(ai.checkPointTimer, 40.f);
    ai.OnTriggerEnter(*gates[4]);
    EXPECT_EQ(ai.currentCheckPoint, 0) << "after the fifth gate the first is next";
    EXPECT_EQ(ai.checkPointTimer, 45.f);

    // A speed-trap race adds the car's speed at each gate instead, for any driver.
    raceRoot.raceModes = KALDManager::RaceModes::SpeedTrap;
    holder.hub->carPilot = false;
    // Gate 0 is expected again after the wrap, so progress moves to 1. The timer stays at 45
    // because this mode grants no extra time.
    ai.OnTriggerEnter(*gates[0]);
    EXPECT_EQ(ai.currentCheckPoint, 1);
    EXPECT_EQ(ai.checkPointTimer, 45.f);
}

}  // namespace
