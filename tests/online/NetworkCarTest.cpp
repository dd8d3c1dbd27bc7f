// The car templates' network parts: stripped offline, and online the set-up of the local
// player's own car and of the copies of other players' cars.

#include "OnlineTrackFixture.h"

#include <algorithm>

#include "ai/KALDCarControllerAI.h"
#include "core/util/EnumHelpers.h"
#include "online/AIAPI.h"
#include "online/CarSmoothing.h"
#include "online/MPAPI.h"
#include "online/NetworkIdentity.h"
#include "online/PhotonManager.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/DirtScript.h"
#include "race/KALDManager.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDPlaceCars.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/StandardCarInput.h"

namespace {

using platform::SceneObject;
using Driver = GameConstants::Driver;

// Cars are instantiated from the real templates, and the tests then run the world's clock. The
// disappearance of MPAPI is their sign that a car's network set-up has finished, so checks of the
// result come after it.
class NetworkCarTest : public OnlineTrackFixture {
protected:
    // The default is the winged car, and the skin checks below build their expected paths with
    // CarTypes::WingedCar; changing one means changing the other.
    SceneObject& Spawn(const std::string& path = "Cars/WingedCar") {
        return world.Instantiate(*world.FindTemplate(path), {0.f, 0.f, 0.f}, platform::math::Identity());
    }
    /// A copy of player 7's car, as the room's objects make one.
    SceneObject& Copy(const protocol::RoomProperties& ownerProperties, const std::string& nickName = "Rider7") {
        SceneObject& car = Spawn();
        // Used without a null check, so this helper needs an online race mode: offline the
        // identity is already gone when the template is instantiated. The owner is filled in
        // before any frame runs, so the set-up finds the nickname and properties in place.
        auto* identity = car.GetComponent<NetworkIdentity>();
        identity->Assign(7, 1, false);
        identity->SetOwnerPlayer({.actor = 7, .nickName = nickName, .properties = ownerProperties});
        return car;
    }
    static bool InList(const std::vector<platform::Handle<KALDCarControllerAI>>& list, const SceneObject& car) {
        // Handles can be empty, so each is tested before its owner is read. Cars are matched by
        // address, because copies may share a name.
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry && &entry->Owner() == &car; });
    }
};

TEST_F(NetworkCarTest, OfflineACarLosesItsNetworkPartsAtOnceAndCollectsDirt) {
    for (const auto mode : {GameConstants::RaceType::SinglePlayer, GameConstants::RaceType::Career, GameConstants::RaceType::HotLaps}) {
        // The mode has to be set before spawning, since the parts are stripped during
        // instantiation. No frame runs between the spawn and the checks.
        application->SetCurrentRaceMode(mode);
        for (const char* path : {"Cars/WingedCar", "Cars/NonWingedCar", "Cars/MidgetCar", "Cars/BBModifiedCar"}) {
            SCOPED_TRACE(path);
            SceneObject& car = Spawn(path);
            EXPECT_EQ(car.GetComponent<CarSmoothing>(), nullptr);
            EXPECT_EQ(car.GetComponent<NetworkIdentity>(), nullptr);
            EXPECT_EQ(car.GetComponent<MPAPI>(), nullptr);
            ASSERT_NE(car.GetComponent<DirtScript>(), nullptr);
            EXPECT_TRUE(car.GetComponent<DirtScript>()->Enabled());
            EXPECT_EQ(car.Layer(), 0);
            world.Destroy(car);
        }
    }
    // The field's templates never carry them.
    EXPECT_EQ(Spawn("Cars/WingedCarAI").GetComponent<MPAPI>(), nullptr);
}

TEST_F(NetworkCarTest, OnlineACarPutsItsCollidersOnTheNetworkLayerAndOutlivesTheLoadUnderWay) {
    SceneObject& car = Copy({});
    EXPECT_EQ(car.GetComponent<platform::BoxCollider>()->Owner().Layer(), MPAPI::MP_COLLISION_LAYER_INDEX);
    const auto* kit = car.GetComponent<platform::CarKit>();
    for (int wheel = 0; wheel < platform::CarKit::WHEEL_COUNT; ++wheel)
        EXPECT_EQ(kit->WheelObject(wheel)->Layer(), MPAPI::MP_COLLISION_LAYER_INDEX) << wheel;
    // Dirt and player input are off while the copy waits; dirt comes back on once set-up is done.
    EXPECT_FALSE(car.GetComponent<DirtScript>()->Enabled());
    EXPECT_FALSE(car.GetComponent<StandardCarInput>()->Enabled());
    EXPECT_FALSE(car.GetComponent<KALDCarControllInput>()->carPilot);

    // No track yet: the copy waits, across the scene change, for the grid spawner.
    const platform::Handle<SceneObject> kept(car);
    world.LoadScene("Empty");
    Run(2.0);
    // An assertion rather than an expectation, because the lines below use the plain reference,
    // which would dangle had the scene change destroyed the car.
    ASSERT_TRUE(kept);
    // Two seconds without a spawner neither complete the set-up nor remove the car.
    EXPECT_NE(car.GetComponent<MPAPI>(), nullptr);
    EXPECT_FALSE(car.GetComponent<CarSmoothing>()->ShouldHandlePosition());
    LoadTrack();
    Run(0.1);
    EXPECT_NE(car.GetComponent<MPAPI>(), nullptr) << "set up 0.2 s after the spawner is found";
    // The search finds the spawner at most 0.25 s after the track loads and set-up follows 0.2 s
    // later, so 0.45 s at worst. The two runs add up to 0.5 s, while the first 0.1 s is too short
    // even if the spawner is found at once.
    Run(0.4);  // the spawner is looked for every 0.25 s
    EXPECT_EQ(car.GetComponent<MPAPI>(), nullptr);
    EXPECT_TRUE(car.GetComponent<CarSmoothing>()->ShouldHandlePosition());
    // Set-up moves the car into the active scene, which is what ends its survival across loads.
    EXPECT_EQ(car.GetScene(), world.ActiveScene());

    // Now it goes with the track.
    world.LoadScene("Empty");
    // The load takes effect as frames run. Afterwards just the handle may be looked at, not the
    // reference.
    Run(FRAME);
    EXPECT_FALSE(kept);
}

TEST_F(NetworkCarTest, AnotherPlayersCarBecomesARemoteCarOfTheRace) {
    LoadTrack();
    const auto skin = static_cast<std::int32_t>(Driver::Kade_Marlow);
    SceneObject& car = Copy({{std::string(PhotonManager::DRIVER_KEY), skin}, {std::string(PhotonManager::GRID_POSITION_KEY), 3}});
    // Long enough for the slowest case, 0.25 s of searching plus the 0.2 s delay.
    Run(0.5);

    ASSERT_EQ(car.GetComponent<MPAPI>(), nullptr);
    // The copy is moved by smoothing from received states, so its own physics and car kit must not
    // drive it as well.
    EXPECT_TRUE(car.GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(car.GetComponent<platform::CarKit>()->Enabled());
    EXPECT_FALSE(car.GetComponent<KALDCarControllInput>()->Enabled());
    EXPECT_EQ(car.GetComponent<KALDCarControllInputPelko>(), nullptr);
    EXPECT_TRUE(car.GetComponent<KALDNavigateTWaypoints>()->Enabled());
    EXPECT_TRUE(car.GetComponent<DirtScript>()->Enabled());
    EXPECT_TRUE(car.GetComponent<CarSmoothing>()->ShouldHandlePosition());

    auto* driver = car.GetComponent<KALDCarControllerAI>();
    EXPECT_TRUE(driver->Enabled());
    EXPECT_TRUE(driver->isNetworkCar);
    EXPECT_FALSE(driver->respawn);
    // Taken from the owner's grid property, just as the name below comes from the owner's
    // nickname.
    EXPECT_EQ(driver->myGridPosition, 3);
    EXPECT_EQ(driver->driverName, "Rider7");
    EXPECT_EQ(car.Name(), "Rider7");
    // The owner's driver skin, the race's lists and a name tag.
    EXPECT_NE(std::find(skins.begin(), skins.end(),
                        GameConstants::GetDriverResourcePath(Driver::Kade_Marlow, GameConstants::CarTypes::WingedCar)),
              skins.end());
    EXPECT_TRUE(InList(track.raceRoot->OpponentsVar, car));
    EXPECT_TRUE(InList(track.standings->GetAllDriversList(), car));
    auto* facade = car.GetComponent<AIAPI>();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->ShortenedName(), "Rider7");
    EXPECT_EQ(tags->TrackedCount(), 1u);
}

TEST_F(NetworkCarTest, AnOwnersMissingOrMalformedSkinAndSlotCountAsAbsent) {
    LoadTrack();
    const std::string D(PhotonManager::DRIVER_KEY), GP(PhotonManager::GRID_POSITION_KEY);
    const int drivers = VOQ::Util::Helpers::EnumHelpers::GetLength<Driver>();
    // Four cases: nothing set; a driver equal to the enum's length, one past the last index, with
    // slot 15; both negative; and values of the wrong type, a string and a float.
    for (const protocol::RoomProperties& properties :
         {protocol::RoomProperties{}, protocol::RoomProperties{{D, drivers}, {GP, 15}}, protocol::RoomProperties{{D, -1}, {GP, -1}},
          protocol::RoomProperties{{D, std::string("4")}, {GP, 2.f}}}) {
        // Without this, the house skin requested in an earlier round would satisfy the check for a
        // later one.
        skins.clear();
        SceneObject& car = Copy(properties);
        // 9 appears in none of the property sets, so a slot wrongly taken from them, or reset to
        // zero, would show.
        car.GetComponent<KALDCarControllerAI>()->myGridPosition = 9;
        Run(0.5);
        ASSERT_EQ(car.GetComponent<MPAPI>(), nullptr);
        EXPECT_EQ(car.GetComponent<KALDCarControllerAI>()->myGridPosition, 9) << "slot kept";
        const std::string house = GameConstants::GetDriverResourcePath(GameConstants::HOUSE_DRIVER, GameConstants::CarTypes::WingedCar);
        EXPECT_NE(std::find(skins.begin(), skins.end(), house), skins.end()) << "the house driver's skin";
        EXPECT_EQ(car.Name(), "Rider7");
    }
}

TEST_F(NetworkCarTest, TheLocalPlayersOwnCarKeepsItsPhysicsAndJoinsTheScene) {
    LoadTrack();
    SceneObject& car = Spawn();
    // The last argument marks the car as the local player's, where the copies pass false. No owner
    // player is set here.
    car.GetComponent<NetworkIdentity>()->Assign(1, 1, true);
    // With the track already loaded, set-up falls between 0.2 and 0.3 s after the spawn, and the
    // two runs bracket that moment.
    Run(0.2);
    EXPECT_NE(car.GetComponent<MPAPI>(), nullptr);
    Run(0.1);
    EXPECT_EQ(car.GetComponent<MPAPI>(), nullptr);
    EXPECT_EQ(car.GetScene(), world.ActiveScene());
    EXPECT_TRUE(car.GetComponent<DirtScript>()->Enabled());
    // The reverse of a remote copy: the body stays dynamic, the kit and the player's input remain,
    // and smoothing leaves the position alone.
    EXPECT_FALSE(car.GetComponent<platform::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(car.GetComponent<platform::CarKit>()->Enabled());
    EXPECT_NE(car.GetComponent<KALDCarControllInputPelko>(), nullptr);
    EXPECT_FALSE(car.GetComponent<CarSmoothing>()->ShouldHandlePosition());
    EXPECT_FALSE(car.GetComponent<KALDCarControllerAI>()->isNetworkCar);
}

}  // namespace
