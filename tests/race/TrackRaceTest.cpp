/*
 * Builds a race world in memory, loads the track scene and checks what the spawner, assistant,
 * standings and display make of the launch record. The fixture's constructor fills the record and
 * hooks the car announcements and skin requests; loading the scene then builds the track from that
 * record, so a record change has to come before the load. Tests that need such a change derive
 * from the settings fixture and call Load themselves. After loading, time moves through Run alone,
 * which drives both the fake clock and the world's steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "online/AIAPI.h"
#include "online/PlayerAPI.h"
#include "platform/base/Log.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/scene/World.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDManager.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

namespace {

using platform::SceneObject;

// Tests reach for slots up to `AI_CARS + 2`, here 6, so the built grid needs at least seven, and
// the class's name list needs at least this many names.
constexpr int AI_CARS = 4;

// A race on a built track: the application manager's record asks for the player and
// `AI_CARS` roster cars on the launch's fixed grid, the player last.
class TrackRaceTest : public ::testing::Test {
protected:
    // Snapshot taken while the car is being announced. The position is copied then, so later
    // driving does not disturb the comparison with the grid slots.
    struct Announced {
        std::string driver;
        bool isPlayer;
        int slot;
        platform::Vec3 position;
    };

    TrackRaceTest() {
        platform::Log::SetEcho(false);
        // This flag is class-wide and outlives a test, so it is cleared here and again in the
        // destructor; a race released by one test would otherwise start the next one's cars early.
        KALDStatistics::SetCanRace(false);
        RegisterCarTemplates(world);
        SceneObject& managers = world.CreateObject("Managers");
        // The record lives on this object and the fixture holds a raw pointer to it, so the object
        // has to outlive the scene loads that follow.
        managers.KeepAcrossLoads();
        record = managers.AddComponent<ApplicationManager>().KALDLoader.Get();
        ui = &managers.AddComponent<UIManager>();
        SceneObject& display = world.CreateObject("InGame", managers);
        ui->InGameScreenUIInstance = &display.AddComponent<InGameScreenUI>();
        tags = &world.CreateObject("NameTags", display).AddComponent<TrackerManager>();
        ui->InGameScreenUIInstance->TrackerManagerInstance = tags;

        record->selectedCar = "WingedCar";
        record->playerName = "Tester";
        record->laps = 3;
        record->numberOfAiCars = AI_CARS;
        // The roster takes slots 0 to 3 in the loop below, so the player's slot 4 is directly
        // behind them.
        record->gridPosNumber = AI_CARS;
        record->initialPreviewOnRace = false;
        record->raceStartType = KALDLevelLoadVariables::RaceStartType::Standing;
        record->driverSettings = {DriversSettings{}};
        const std::vector<std::string> names = GameConstants::GetDriverNamesForCarType(GameConstants::CarTypes::WingedCar);
        for (int k = 0; k < AI_CARS; ++k) {
            AICarsDrivers entry;
            entry.car = "WingedCarAI";
            entry.driverName = names[static_cast<std::size_t>(k)];
            // Numbers run 20, 21, 22, 23, which lets a test recognise a roster entry on a spawned
            // car without going by its name.
            entry.carNumber = std::to_string(20 + k);
            entry.gridPosNumber = k;
            record->carsDrivers.push_back(entry);
            record->driversNames.push_back(entry.driverName);
        }
        // The player's name goes in after the roster's, matching the grid order.
        record->driversNames.push_back(record->playerName);

        // The handler reads the controller without a null check, so it relies on announced cars
        // carrying one. The returned id is kept because the event is class-wide and has to be
        // unhooked in the destructor.
        announced = KALDPlaceCars::OnCarCreated.Add([this](SceneObject& car, bool isPlayer) {
            const auto* driver = car.GetComponent<KALDCarControllerAI>();
            cars.push_back({driver->driverName, isPlayer, driver->myGridPosition, car.GetTransform().Position()});
        });
        // Registering builds nothing yet: `track` is filled when the scene loads, so Driver and
        // Slot have nothing to read before Load.
        world.RegisterScene("Track", 1, [this](platform::World& w, platform::Scene& scene) {
            track = TrackBuilder::BuildTrackScene(w, scene, GameConstants::Tracks::CushinPushin);
        });
        world.RegisterScene("Empty", 2, [](platform::World&, platform::Scene&) {});
        // Stands in for picture loading: it notes the path asked for and hands back a null
        // texture, so the order of requests can be checked without any image files.
        GameConstants::SetTextureFinder([this](const std::string& path) {
            skins.push_back(path);
            return std::shared_ptr<platform::Texture>();
        });
    }
    void SetUp() override {
        // The test framework calls this once the whole object is constructed, so a flag set in a
        // derived constructor is already visible here.
        if (!loadLater) Load();
    }
    // Loads the track and takes one step, so a test body starts 0.02 s into the scene with the
    // first step done.
    void Load() {
        world.LoadScene("Track");
        Run(0.02);
    }
    ~TrackRaceTest() override {
        // The finder and the announcement handler both capture this fixture, so they are dropped
        // before it goes. The world is shut down here as well, while the members its callbacks use
        // still exist.
        GameConstants::SetTextureFinder(nullptr);
        KALDPlaceCars::OnCarCreated.Remove(announced);
        world.Quit();
        KALDStatistics::SetCanRace(false);
        KALDCarCamera::SetInitialView(true);
        platform::Log::SetEcho(true);
    }

    void Run(double seconds) {
        // The small tolerance absorbs rounding in the summed steps, which could otherwise add one
        // too many. Run(0.04) takes two steps: t is 0, then 0.02, and 0.04 ends the loop. The
        // clock moves before the step, so the step already sees the new time.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02) {
            now += 0.02;
            world.Step(0.02f);
        }
    }
    // Index 0 is the player and index k + 1 is roster entry k, as long as no car has been removed;
    // a removal shifts the later ones down. An index past the end throws.
    KALDCarControllerAI* Driver(std::size_t index) const { return track.raceRoot->OpponentsVar.at(index).Get(); }
    platform::Vec3 Slot(int k) const { return track.gridPositions->Children()[static_cast<std::size_t>(k)]->GetTransform().Position(); }

    // Declared ahead of the world, whose clock callback reads it; members are initialised in
    // declaration order, so the callback never sees an unset time.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    KALDLevelLoadVariables* record = nullptr;
    UIManager* ui = nullptr;
    TrackerManager* tags = nullptr;
    TrackBuilder::Built track;
    std::vector<Announced> cars;
    std::vector<std::string> skins;  ///< skin pictures asked for, in order
    platform::Event<SceneObject&, bool>::Id announced = 0;
    bool loadLater = false;  ///< the test changes the record before the track loads
};

class TrackRaceSettingsTest : public TrackRaceTest {
protected:
    // Setting the flag in the constructor is early enough, because the load it holds back happens
    // in SetUp.
    TrackRaceSettingsTest() { loadLater = true; }
};

TEST_F(TrackRaceTest, TheTrackSpawnsThePlayerLastOnTheGridAndTheFieldInRosterOrder) {
    ASSERT_EQ(cars.size(), static_cast<std::size_t>(AI_CARS + 1));
    // The player is announced first although its slot is the last one, so announcement order and
    // grid order differ: cars[0] stands on slot 4 and cars[1] on slot 0.
    EXPECT_TRUE(cars[0].isPlayer);
    EXPECT_EQ(cars[0].driver, "Tester");
    EXPECT_EQ(cars[0].slot, AI_CARS);
    EXPECT_LT(platform::math::Distance(cars[0].position, Slot(AI_CARS)), 1e-3f);
    for (int k = 0; k < AI_CARS; ++k) {
        const Announced& car = cars[static_cast<std::size_t>(k + 1)];
        EXPECT_FALSE(car.isPlayer);
        EXPECT_EQ(car.driver, record->carsDrivers[static_cast<std::size_t>(k)].driverName);
        EXPECT_EQ(car.slot, k);
        EXPECT_LT(platform::math::Distance(car.position, Slot(k)), 1e-3f) << k;
        EXPECT_EQ(Driver(static_cast<std::size_t>(k + 1))->carNumber, std::to_string(20 + k));
    }

    // Each car wears its driver's skin for the class: the player the house driver's, as no
    // preference names another.
    std::vector<std::string> wanted{GameConstants::GetDriverResourcePath(GameConstants::HOUSE_DRIVER, GameConstants::CarTypes::WingedCar)};
    // The expected list is the player's skin followed by the roster's in order, so the comparison
    // covers the number and order of requests as well as the paths.
    for (const AICarsDrivers& entry : record->carsDrivers)
        wanted.push_back(GameConstants::GetDriverResourcePath(GameConstants::GetDriverData(std::string_view(entry.driverName))->DriverRef,
                                                              GameConstants::CarTypes::WingedCar));
    EXPECT_EQ(skins, wanted);

    // The race parts came up in order: the assistant heard every car, the keeper has them all.
    EXPECT_TRUE(Driver(0)->IsPlayer());
    EXPECT_NE(Driver(0)->Owner().GetComponent<PlayerAPI>(), nullptr);
    // The assistant and the name tags count rivals, so they hold four, while the standings include
    // the player and hold five.
    EXPECT_EQ(track.assistant->OtherPlayers.size(), static_cast<std::size_t>(AI_CARS));
    EXPECT_EQ(tags->TrackedCount(), static_cast<std::size_t>(AI_CARS));
    EXPECT_EQ(track.standings->GetAllDriversList().size(), static_cast<std::size_t>(AI_CARS + 1));
    EXPECT_EQ(KALDStatistics::totalLaps, 3);
    // Slots 0 to 4 are compared as a block; the check on slot 5 then shows that marking stopped at
    // the field's size.
    const std::vector<bool> taken(track.spawner->usedGridPosition.begin(), track.spawner->usedGridPosition.begin() + AI_CARS + 1);
    EXPECT_EQ(taken, std::vector<bool>(AI_CARS + 1, true));
    EXPECT_FALSE(track.spawner->usedGridPosition[AI_CARS + 1]);
}

TEST_F(TrackRaceTest, TheCountdownReachesTheDisplayAndReleasesTheRace) {
    const InGameScreenUI& display = *ui->InGameScreenUIInstance;
    // With the step taken by Load this is about 4.52 s into the scene: the last countdown picture
    // checked here is up and the race is still held. One second later the race is released and the
    // picture gone.
    Run(4.5);
    EXPECT_TRUE(display.CountdownShown());
    EXPECT_EQ(display.CountdownImageIndex(), 3);
    EXPECT_FALSE(KALDStatistics::GetCanRace());
    Run(1.0);
    EXPECT_TRUE(KALDStatistics::GetCanRace());
    EXPECT_FALSE(display.CountdownShown());
    // Cars carry their own copy of the start time, and it has to equal the shared one exactly, not
    // just closely.
    for (const auto& car : track.standings->GetAllDriversList()) EXPECT_EQ(car->raceStartTime, KALDStatistics::raceStartTime);
}

TEST_F(TrackRaceTest, TheRacesClassWideReferencesReadAsEmptyOnceItsSceneIsGone) {
    // Set by hand so there is a current car to lose; the null check after the scene change would
    // prove nothing if it had been null all along.
    KALDStatistics::SetCurrentCar(Driver(0));
    ASSERT_NE(KALDWPManager::GetWaypointsList(), nullptr);
    world.LoadScene("Empty");
    Run(0.04);
    EXPECT_EQ(KALDStatistics::GetCurrentCar(), nullptr);
    EXPECT_EQ(KALDWPManager::GetWaypointsList(), nullptr);
    EXPECT_EQ(KALDStatistics::Instance(), nullptr);
    EXPECT_EQ(KALDPlaceCars::Instance(), nullptr);
}

TEST_F(TrackRaceTest, CarsJoinTheRaceOnceAndLeaveItFreeingTheirSlot) {
    KALDPlaceCars& spawner = *track.spawner;
    EXPECT_FALSE(spawner.RegisterNewCar(nullptr, true));

    // A remote car arrives placed; registering it twice lists it once everywhere.
    SceneObject& remoteObject = world.Instantiate(*world.FindTemplate("Cars/WingedCarAI"), Slot(AI_CARS + 1), platform::math::Identity());
    // A handle rather than a pointer, because the object is destroyed further down and the handle
    // then reads as empty instead of dangling.
    const platform::Handle<SceneObject> remoteAlive(&remoteObject);
    auto* remote = remoteObject.GetComponent<KALDCarControllerAI>();
    remote->myGridPosition = 99;  // as a peer may send it: no slot of this grid
    ASSERT_TRUE(spawner.RegisterNewCar(remote, true));
    ASSERT_TRUE(spawner.RegisterNewCar(remote, true));
    EXPECT_TRUE(remote->isNetworkCar);
    // Counts entries instead of just finding one, so a car listed twice by the second registration
    // would show up as 2.
    const auto count = [&](const auto& list) { return std::count(list.begin(), list.end(), remote); };
    EXPECT_EQ(count(track.raceRoot->OpponentsVar), 1);
    EXPECT_EQ(count(track.standings->OpponentsVar), 1);
    // A car's own list names its opponents, so it must not contain the car itself.
    EXPECT_EQ(count(remote->OpponentsVar), 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(AI_CARS + 1); ++i) EXPECT_EQ(count(Driver(i)->OpponentsVar), 1) << i;

    // Its player leaves before finishing: the car goes, and its unknown slot frees nothing.
    const std::vector<bool> slotsBefore = spawner.usedGridPosition;
    EXPECT_TRUE(spawner.RemoveCar(remote));
    EXPECT_EQ(spawner.usedGridPosition, slotsBefore);
    EXPECT_EQ(count(track.raceRoot->OpponentsVar), 0);
    EXPECT_EQ(count(track.standings->OpponentsVar), 0);
    // The destroyed object is checked after a step has passed, not straight after the removal.
    Run(0.02);
    EXPECT_FALSE(remoteAlive);

    // An AI car taken out but kept: out of every list, its slot free, its object still there.
    KALDCarControllerAI* leaving = Driver(2);
    const int slot = leaving->myGridPosition;
    platform::Handle<SceneObject> kept(&leaving->Owner());
    EXPECT_TRUE(spawner.RemoveCar(leaving, false));
    Run(0.02);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(spawner.usedGridPosition[static_cast<std::size_t>(slot)]);
    for (const auto& car : track.raceRoot->OpponentsVar)
        EXPECT_EQ(std::count(car->OpponentsVar.begin(), car->OpponentsVar.end(), leaving), 0);

    // A car no other car lists: false, its slot stays taken and it is not destroyed, but it
    // leaves the race root's list and the standings all the same.
    SceneObject& lonerObject = world.Instantiate(*world.FindTemplate("Cars/WingedCarAI"), Slot(AI_CARS + 2), platform::math::Identity());
    const platform::Handle<SceneObject> lonerAlive(&lonerObject);
    auto* loner = lonerObject.GetComponent<KALDCarControllerAI>();
    // Slot 0 already belongs to the first roster car. If removing this car freed its slot, the
    // flag of a car still racing would be cleared.
    loner->myGridPosition = 0;
    // Put into the two lists directly instead of through RegisterNewCar, which would also have
    // entered it in the other cars' own lists.
    track.raceRoot->OpponentsVar.emplace_back(loner);
    track.standings->AddOpponent(loner);
    EXPECT_FALSE(spawner.RemoveCar(loner));
    Run(0.02);
    EXPECT_TRUE(lonerAlive);
    EXPECT_TRUE(spawner.usedGridPosition[0]);
    EXPECT_EQ(std::count(track.raceRoot->OpponentsVar.begin(), track.raceRoot->OpponentsVar.end(), loner), 0);
    EXPECT_EQ(std::count(track.standings->OpponentsVar.begin(), track.standings->OpponentsVar.end(), loner), 0);

    // A template car takes the first free slot, and none is made once every slot is taken.
    KALDCarControllerAI* added = spawner.AddNewCar(*world.FindTemplate("Cars/WingedCarAI"), true);
    ASSERT_NE(added, nullptr);
    // Slots 0, 2, 3 and 4 are still taken, so the first free one is slot 1, given up by the car
    // removed above.
    EXPECT_EQ(added->myGridPosition, slot);
    EXPECT_EQ(std::count(track.standings->OpponentsVar.begin(), track.standings->OpponentsVar.end(), added), 1);
    std::fill(spawner.usedGridPosition.begin(), spawner.usedGridPosition.end(), true);
    EXPECT_EQ(spawner.AddNewCar(*world.FindTemplate("Cars/WingedCarAI"), true), nullptr);
}

TEST_F(TrackRaceTest, RivalsCarryTheirDriversNamesAndLeaveTheRoomByTheirFinish) {
    KALDManagerVOQAssistant& assistant = *track.assistant;
    for (int k = 0; k < AI_CARS; ++k) {
        const AIAPI& facade = *assistant.OtherPlayers[static_cast<std::size_t>(k)];
        const VOQDriver* profile =
            GameConstants::GetDriverData(std::string_view(record->carsDrivers[static_cast<std::size_t>(k)].driverName));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(facade.Owner().Name(), profile->RealName);
        EXPECT_FALSE(facade.ShortenedName().empty());
    }
    // A car whose driver has no profile is still tagged, as "AI Driver".
    SceneObject& stranger = world.Instantiate(*world.FindTemplate("Cars/WingedCarAI"), Slot(AI_CARS + 1), platform::math::Identity());
    stranger.AddComponent<CarVisuals>();
    stranger.GetComponent<KALDCarControllerAI>()->driverName = "Somebody";
    // Called directly, without the spawner, so the assistant alone handles this car; the tag count
    // goes from 4 to 5.
    assistant.OnCarCreated(stranger, false);
    EXPECT_EQ(stranger.Name(), "AI Driver");
    EXPECT_EQ(tags->TrackedCount(), static_cast<std::size_t>(AI_CARS + 1));

    // Positions: the player's own is no rival's.
    KALDStatistics::SetCurrentCar(Driver(0));
    // Positions are worked out while the world steps. The check that they are above 0 guards the
    // lookups that follow against an unranked field.
    Run(0.1);
    const int playerPosition = Driver(0)->racePosition;
    ASSERT_GT(playerPosition, 0);
    EXPECT_EQ(assistant.GetPlayerAtPosition(playerPosition), nullptr);
    const AIAPI* rival = assistant.OtherPlayers[0].Get();
    ASSERT_GT(rival->RacePosition(), 0);
    EXPECT_EQ(assistant.GetPlayerAtPosition(rival->RacePosition()), rival);

    // A player who leaves after finishing keeps the car on the track; one who leaves earlier does not.
    const std::string finisher = Driver(1)->GetDriverName();
    // Names are copied before anyone leaves, since the quitter's car is gone by the time the
    // results are checked.
    const std::string quitter = Driver(2)->GetDriverName();
    const platform::Handle<SceneObject> quitterCar(&Driver(2)->Owner());
    // Read here instead of assumed to be four, as the extra car was announced to the assistant
    // earlier in this test.
    const std::size_t rivals = assistant.OtherPlayers.size();
    // The two leavers differ in the "BLT" entry: the one that has it counts as finished and keeps
    // its car, the one with just "TRT" loses it. The unknown name must change nothing, so the
    // rival count drops by exactly one.
    assistant.OnOtherPlayerLeftRoom(finisher, {{"TRT", 95.5f}, {"BLT", 31.25f}});
    assistant.OnOtherPlayerLeftRoom(quitter, {{"TRT", 95.5f}});
    assistant.OnOtherPlayerLeftRoom("NobodyHere", {});
    Run(0.04);
    EXPECT_EQ(assistant.OtherPlayers.size(), rivals - 1);
    EXPECT_FALSE(quitterCar);
    EXPECT_EQ(Driver(1)->GetDriverName(), finisher);
}

// A field larger than the grid is cut to the slots, and the record keeps the lowered count.
TEST_F(TrackRaceSettingsTest, AGridShortOfTheFieldPlacesWhatFitsAndLowersTheRecordsCount) {
    const std::vector<std::string> names = GameConstants::GetDriverNamesForCarType(GameConstants::CarTypes::WingedCar);
    record->numberOfAiCars = 20;
    record->gridPosNumber = 20;
    // The added entries are copies of the first, including its slot 0, which is why the loop below
    // gives them slots 0 to 19 of their own.
    record->carsDrivers.resize(20, record->carsDrivers.front());
    record->driversNames.assign(names.begin(), names.begin() + 21);
    for (int k = 0; k < 20; ++k) record->carsDrivers[static_cast<std::size_t>(k)].gridPosNumber = k;
    Load();
    const int slots = TrackBuilder::GRID_SLOTS;
    // One slot goes to the player, so the AI count is lowered to one less than the grid holds.
    EXPECT_EQ(record->numberOfAiCars, slots - 1);
    ASSERT_EQ(cars.size(), static_cast<std::size_t>(slots));
    EXPECT_TRUE(cars[0].isPlayer);
    EXPECT_EQ(cars[0].slot, 0);  // its slot 20 is off the grid
    EXPECT_EQ(record->gridPosNumber, 0);
    std::vector<int> taken;
    for (const Announced& car : cars) taken.push_back(car.slot);
    // Sorted, the slots must read 0, 1, 2 and so on without a gap, which proves that no two cars
    // share one. With the player on 0, the AI cars fill the rest, even though the first roster
    // entry asked for 0.
    std::sort(taken.begin(), taken.end());
    for (int k = 0; k < slots; ++k) EXPECT_EQ(taken[static_cast<std::size_t>(k)], k);
}

// Online the set-up stops at the first human car: the online layer builds the field.
TEST_F(TrackRaceSettingsTest, AnOnlineRacePlacesNoCarButKeepsTheGrid) {
    ApplicationManager::Instance()->SetCurrentRaceMode(GameConstants::RaceType::MultiPlayer);
    Load();
    EXPECT_TRUE(cars.empty());
    EXPECT_TRUE(track.raceRoot->OpponentsVar.empty());
    EXPECT_TRUE(track.standings->GetAllDriversList().empty());
    ASSERT_EQ(track.spawner->usedGridPosition.size(), static_cast<std::size_t>(TrackBuilder::GRID_SLOTS));
    // The player's slot is reserved although no car stands on it, and the count below shows that
    // it is the one slot marked.
    EXPECT_TRUE(track.spawner->usedGridPosition[AI_CARS]);
    EXPECT_EQ(std::count(track.spawner->usedGridPosition.begin(), track.spawner->usedGridPosition.end(), true), 1);
}

// With the dirt setting off no car of the field throws clods, so none can dirty another.
TEST_F(TrackRaceSettingsTest, WithDirtOffNoCarThrowsClods) {
    SceneObject& managers = ApplicationManager::Instance()->Owner();
    // The setting has to be in place before the load, while the cars are still to be built.
    managers.AddComponent<PlayerPreferencesManager>().Prefs.Settings.IsDirtOn = false;
    Load();
    const std::vector<platform::CarKitEffects*> effects = world.FindAll<platform::CarKitEffects>();
    // Without this count the loop below would pass on an empty list and prove nothing.
    ASSERT_EQ(effects.size(), static_cast<std::size_t>(AI_CARS + 1));
    for (const platform::CarKitEffects* car : effects) EXPECT_FALSE(car->DirtOn()) << car->Owner().Name();
}

}  // namespace
