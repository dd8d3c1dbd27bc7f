// The room's networked cars between real room clients on a loopback room service: made on
// every client, streamed at the send rate, stopped when their owner leaves and taken out of
// the race when their owner destroys them.

#include "OnlineTrackFixture.h"

#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "online/CarSmoothing.h"
#include "online/MPAPI.h"
#include "online/NetworkIdentity.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "race/KALDManager.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDStatistics.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

class RoomObjectsTest : public OnlineTrackFixture {
protected:
    RoomObjectsTest() {
        StartServer();
        LoadTrack();
        // Every player's cars share this one world, where an owner's car and its copies stand
        // on the same spot: they must not push each other about.
        const int cars = MPAPI::MP_COLLISION_LAYER_INDEX;
        world.GetService<platform::PhysicsWorld>().SetLayersCollide(cars, cars, false);
    }

    /// `owner`'s car on the track, and its copy on `other` once that has set it up.
    std::pair<SceneObject*, SceneObject*> Race(Peer& owner, Peer& other, const Vec3& at = {0.f, 0.5f, 0.f}) {
        SceneObject* car = owner.objects.Instantiate("Cars/WingedCar", at, platform::math::Identity());
        EXPECT_NE(car, nullptr);
        if (!car) return {nullptr, nullptr};
        const std::uint32_t id = car->GetComponent<NetworkIdentity>()->Id();
        EXPECT_TRUE(RunUntil([&] { return other.objects.Find(owner.Actor(), id) != nullptr; }));
        SceneObject* copy = other.objects.Find(owner.Actor(), id);
        EXPECT_TRUE(RunUntil([&] { return copy && !copy->GetComponent<MPAPI>(); }));
        return {car, copy};
    }
    static CarSmoothing& Smoothing(SceneObject& car) { return *car.GetComponent<CarSmoothing>(); }
    /// Reads what reaches `peer` (no frame runs, so nobody sends) until a while passes with nothing new.
    static void Drain(Peer& peer) {
        for (int quiet = 0; quiet < 50;) {
            const int before = peer.states;
            peer.client.Service();
            quiet = peer.states == before ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(RoomObjectsTest, ACarMadeByOnePlayerIsCopiedToTheOtherAndFollowsItsOwner) {
    Peer& ada = Join("ada");
    Peer& bob = Join("bob");
    auto [car, copy] = Race(ada, bob);
    ASSERT_TRUE(car && copy);
    EXPECT_NE(car, copy);
    const auto* own = car->GetComponent<NetworkIdentity>();
    const auto* theirs = copy->GetComponent<NetworkIdentity>();
    EXPECT_TRUE(own->IsMine());
    EXPECT_FALSE(theirs->IsMine());
    EXPECT_EQ(theirs->OwnerActor(), ada.Actor());
    EXPECT_EQ(theirs->Id(), own->Id());
    EXPECT_EQ(copy->Name(), "ada");
    EXPECT_EQ(ada.objects.Count(), 1u) << "the owner is not sent its own car back";
    EXPECT_EQ(bob.objects.Count(), 1u);

    // The owner's car moves; its copy is told where it is.
    car->GetTransform().SetPosition({30.f, 0.5f, 12.f});
    ASSERT_TRUE(RunUntil([&] { return platform::math::Distance(Smoothing(*copy).PastPosition(), car->GetTransform().Position()) < 0.5f; }));
    ASSERT_TRUE(RunUntil([&] { return platform::math::Distance(copy->GetTransform().Position(), car->GetTransform().Position()) < 1.f; }));

    // Twenty states a second, not one a frame: a second of frames, then the owner stops
    // streaming and what was sent is counted in.
    Drain(bob);
    const int before = bob.states;
    Run(1.0);
    ada.objects.Clear();
    Drain(bob);
    EXPECT_GE(bob.states - before, 19);
    EXPECT_LE(bob.states - before, 21);
}

TEST_F(RoomObjectsTest, ADestroyedCarLeavesTheRaceOnEveryClient) {
    Peer& ada = Join("ada");
    Peer& bob = Join("bob");
    auto [car, copy] = Race(ada, bob);
    ASSERT_TRUE(car && copy);
    ASSERT_EQ(track.raceRoot->OpponentsVar.size(), 1u);
    ASSERT_EQ(track.standings->GetAllDriversList().size(), 1u);
    ASSERT_EQ(track.assistant->OtherPlayers.size(), 1u);

    // Only the owner destroys it.
    bob.objects.Destroy(*copy);
    Run(FRAME);
    EXPECT_NE(bob.objects.Find(ada.Actor(), copy->GetComponent<NetworkIdentity>()->Id()), nullptr);

    const platform::Handle<SceneObject> ownCar(car), copied(copy);
    ada.objects.Destroy(*car);
    ASSERT_TRUE(RunUntil([&] { return !copied; }));
    EXPECT_FALSE(ownCar);
    EXPECT_TRUE(track.raceRoot->OpponentsVar.empty());
    EXPECT_TRUE(track.standings->GetAllDriversList().empty());
    EXPECT_TRUE(track.assistant->OtherPlayers.empty());
    EXPECT_EQ(bob.objects.Count(), 0u);
}

TEST_F(RoomObjectsTest, AFinishedLeaversCarStaysAndStopsWhereItWas) {
    Peer& ada = Join("ada");
    Peer& bob = Join("bob");
    auto [car, copy] = Race(ada, bob);
    ASSERT_TRUE(car && copy);
    const platform::Handle<SceneObject> copied(copy);

    ada.client.SetLocalProperties({{"TRT", 95.5f}, {"BLT", 31.25f}});
    ada.client.LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return bob.client.Room()->players.size() == 1; }));
    Run(FRAME);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copy->GetComponent<NetworkIdentity>()->OwnerLeft());
    // Whatever it last heard, it now stays put: a late state sets it going no more.
    const Vec3 stoppedAt = copy->GetTransform().Position();
    std::vector<std::uint8_t> fast = Smoothing(*car).GetMessage();
    fast[92] = 0, fast[93] = 0, fast[94] = 0x48, fast[95] = 0x42;  // 50 m/s along x
    bob.objects.OnCarState(copy->GetComponent<NetworkIdentity>()->OwnerActor(), copy->GetComponent<NetworkIdentity>()->Id(), fast);
    Run(2.0);
    EXPECT_EQ(Smoothing(*copy).CurrentVelocity(), Vec3(0.f));
    EXPECT_LT(platform::math::Distance(copy->GetTransform().Position(), stoppedAt), 0.5f);
    EXPECT_EQ(track.raceRoot->OpponentsVar.size(), 1u);
}

TEST_F(RoomObjectsTest, ALeaverWhoHadNotFinishedLeavesTheRace) {
    Peer& ada = Join("ada");
    Peer& bob = Join("bob");
    auto [car, copy] = Race(ada, bob);
    ASSERT_TRUE(car && copy);
    // A best lap alone, or a time of the wrong type, is no finish.
    ada.client.SetLocalProperties({{"TRT", std::string("95.5")}, {"BLT", 31.25f}});
    ada.client.LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return track.assistant->OtherPlayers.empty(); }));
    EXPECT_TRUE(track.raceRoot->OpponentsVar.empty());
    EXPECT_TRUE(track.standings->GetAllDriversList().empty());
}

TEST_F(RoomObjectsTest, OnlyTheCarTemplatesAreMadeAndOnlyInARoom) {
    Peer& ada = Join("ada");
    EXPECT_EQ(ada.objects.Instantiate("Cars/WingedCarAI", {}, platform::math::Identity()), nullptr);
    EXPECT_EQ(ada.objects.Instantiate("Cars/Nothing", {}, platform::math::Identity()), nullptr);
    ada.client.LeaveRoom();
    ASSERT_TRUE(RunUntil([&] { return !ada.client.InRoom(); }));
    EXPECT_EQ(ada.objects.Instantiate("Cars/WingedCar", {}, platform::math::Identity()), nullptr);
    EXPECT_EQ(ada.objects.Count(), 0u);
}

}  // namespace
