// The track's spawner on the package's fixture oval, with what only the racing package's
// launches ask of it: car templates taken by resource path instead of from the car folder,
// a second human car with its own settings, and a last-man-standing race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "race/KALDLevelLoadVariables.h"
#include "race/KALDPlaceCars.h"
#include "race/package/PackageTrackFixture.h"

namespace {

using Settings = KALDLevelLoadVariables;

/// A launch's record on an object kept across the load, filled by `Fill` before the
/// oval's spawner reads it.
template <void (*Fill)(Settings&), bool Open = false>
struct PackageGridFixture : PackageTrackFixture {
    PackageGridFixture()
        : PackageTrackFixture(
              [](platform::World& w) {
                  platform::SceneObject& holder = w.CreateObject("LaunchRecord");
                  holder.KeepAcrossLoads();
                  Settings& record = holder.AddComponent<Settings>();
                  record.playerName = "Tester";
                  record.laps = 3;
                  record.raceStartType = Settings::RaceStartType::Standing;
                  record.initialPreviewOnRace = false;
                  record.driverSettings = {DriversSettings{}};
                  record.assignCarsToAIDrivers = false;
                  record.numberOfAiCars = 2;
                  record.driversNames = {"Ash", "Birch", "Tester"};
                  Fill(record);
              },
              Open) {}

    Settings& Record() { return *world.FindFirst<Settings>(); }
    std::vector<KALDCarControllerAI*> Field() const {
        std::vector<KALDCarControllerAI*> cars;
        for (const auto& car : track.raceRoot->OpponentsVar)
            if (car) cars.push_back(car.Get());
        return cars;
    }
};

Settings::KALDCarsPaths Group(std::vector<std::string> paths, bool forPlayers, bool forAI, bool enabled = true) {
    Settings::KALDCarsPaths group;
    group.preloadedCarsPath = std::move(paths);
    group.enabledForPlayers = forPlayers;
    group.enabledForAI = forAI;
    group.enabled = enabled;
    return group;
}

/// The package's fixture car as a race template: with a driver, as a level's car is.
void RegisterPackageRacer(platform::World& world) {
    if (world.FindTemplate("Fixtures/PackageRacer")) return;
    world.RegisterTemplate("Fixtures/PackageRacer", platform::Template{"PackageRacer", [](platform::SceneObject& root) {
                                                                           PackageCar::Build(root);
                                                                           root.SetTag(KALDCarControllerAI::CAR_TAG);
                                                                           auto& ai = root.AddComponent<KALDCarControllerAI>();
                                                                           ai.isExternalCarPhysics = false;
                                                                           for (KALDWheel* wheel : PackageCar::Parts::Of(root).wheels)
                                                                               ai.wheels.emplace_back(wheel);
                                                                       }});
}

/// A shipped AI car under a name of its own, marked by a child of that name.
void RegisterMarkedRacer(platform::World& world, const std::string& name) {
    const std::string path = "Fixtures/" + name;
    if (world.FindTemplate(path)) return;
    world.RegisterTemplate(path, platform::Template{name, [name](platform::SceneObject& root) {
                                                        root.GetWorld().FindTemplate("Cars/WingedCarAI")->build(root);
                                                        root.GetWorld().CreateObject(name, root);
                                                    }});
}
std::string MarkOf(const KALDCarControllerAI& car) {
    for (const platform::SceneObject* child : car.Owner().Children())
        if (child->Name().rfind("Racer", 0) == 0) return child->Name();
    return {};
}

constexpr float MAPPED_THROTTLE_TIME = 0.123f;

void PreloadTwoHumans(Settings& record) {
    RegisterPackageRacer(record.GetWorld());
    for (const char* name : {"RacerA", "RacerB", "RacerC"}) RegisterMarkedRacer(record.GetWorld(), name);
    record.preloadCarsEnabled = true;
    // Paths as a level file writes them; only the groups enabled for a side are drawn from.
    record.preloadedCarsPath = {Group({"Fixtures\\PackageRacer", "Cars\\NonWingedCar"}, true, false),
                                Group({"Fixtures\\RacerA", "Fixtures\\RacerB"}, false, true),
                                Group({"Fixtures\\RacerC"}, true, true, false)};
    record.uniqueAICars = true;
    record.fuelComsumptionMultiplier = 3;
    record.selectedCar = "NonWingedCar";
    record.imACop = false;
    KALDOtherPlayers second;
    second.playerName = "Second";
    second.selectedCar = "Racer";  // a part of the path picks it
    second.imACop = true;
    second.automaticGearShifting = false;
    second.automaticClutch = false;
    second.controlAsigments.emplace();
    second.controlAsigments->throttleTime = MAPPED_THROTTLE_TIME;
    second.controlDigital = true;
    second.autoSteering = true;
    second.enableABS = false;
    record.otherPlayers = {second};
}

using PackagePreloadGridTest = PackageGridFixture<&PreloadTwoHumans>;

TEST_F(PackagePreloadGridTest, APackageCarAddedDuringTheRaceLeavesInFirstGearWithTheRacesFuelUse) {
    KALDPlaceCars& spawner = *world.FindFirst<KALDPlaceCars>();
    KALDCarControllerAI* late = spawner.AddNewAICar(*world.FindTemplate("Fixtures/PackageRacer"), {}, "Late", nullptr);
    ASSERT_NE(late, nullptr);
    const PackageCar::Parts parts = PackageCar::Parts::Of(late->Owner());
    EXPECT_EQ(parts.drivetrain->gear, KALDDrivetrain::NEUTRAL + 1);
    EXPECT_EQ(parts.drivetrain->gearWanted, KALDDrivetrain::NEUTRAL + 1);
    EXPECT_EQ(parts.drivetrain->fuelConsumptionMultiplier, 3.f);
    EXPECT_FALSE(late->IsPlayer());
}

TEST_F(PackagePreloadGridTest, PreloadedTemplatesGiveTwoHumanCarsTheirOwnSettingsAndTheAIOnlyItsOwnPaths) {
    const std::vector<KALDCarControllerAI*> field = Field();
    ASSERT_EQ(field.size(), 4u) << "two humans and the two AI cars asked for";

    const KALDCarControllerAI& player = *field[0];
    EXPECT_EQ(player.Owner().Name(), "NonWingedCar(Clone)");
    EXPECT_EQ(player.playerNumber, 0);
    EXPECT_EQ(player.driverName, "Tester");
    EXPECT_FALSE(player.copMode);
    EXPECT_TRUE(player.GetCarInputs()->absEnable);

    const KALDCarControllerAI& second = *field[1];
    EXPECT_EQ(second.Owner().Name(), "PackageRacer(Clone)");
    EXPECT_EQ(second.playerNumber, 1);
    EXPECT_EQ(second.driverName, "Second");
    EXPECT_TRUE(second.copMode) << "the second human's own role";
    EXPECT_TRUE(second.autoSteering);
    EXPECT_TRUE(second.GetCarInputs()->controllerInputDigital);
    EXPECT_FALSE(second.GetCarInputs()->absEnable);
    const PackageCar::Parts racer = PackageCar::Parts::Of(second.Owner());
    EXPECT_FALSE(racer.drivetrain->automatic) << "the package car's own gearbox is set from the human's settings";
    EXPECT_FALSE(racer.drivetrain->automaticClucth);
    EXPECT_EQ(racer.drivetrain->fuelConsumptionMultiplier, 3.f) << "and its fuel use from the race's";
    EXPECT_EQ(racer.controls->GetThrottleTime(), MAPPED_THROTTLE_TIME) << "and its controls from the human's mapping";
    for (const KALDCarControllerAI* human : {&player, &second}) {
        EXPECT_TRUE(human->IsPlayer());
        EXPECT_TRUE(human->GetCarInputs()->carPilot);
    }

    std::set<std::string> ai;
    for (std::size_t k = 2; k < field.size(); ++k) {
        EXPECT_FALSE(field[k]->IsPlayer());
        EXPECT_EQ(field[k]->playerNumber, -1);
        ai.insert(MarkOf(*field[k]));
    }
    EXPECT_EQ(ai, (std::set<std::string>{"RacerA", "RacerB"})) << "each AI path once, none of the disabled group";

    std::set<int> slots;
    for (const KALDCarControllerAI* car : field) slots.insert(car->myGridPosition);
    EXPECT_EQ(slots.size(), field.size()) << "every car on a slot of its own";

    // The AI cars race from their slots.
    std::vector<platform::Vec3> from;
    for (const KALDCarControllerAI* car : field) from.push_back(car->GetTransform().Position());
    KALDStatistics::SetCanRace(true);
    Steps(StepsIn(6.f));
    for (std::size_t k = 2; k < field.size(); ++k)
        EXPECT_GT(platform::math::Magnitude(field[k]->GetTransform().Position() - from[k]), 10.f) << MarkOf(*field[k]);
}

void LastManStanding(Settings& record) {
    record.raceModes = KALDManager::RaceModes::LastManStanding;
    record.laps = 7;
    record.lastManStandingIsByTime = true;
    record.lastManStandingCounterTime = 12.f;
    KALDOtherPlayers second;
    second.playerName = "Second";
    second.selectedCar = "WingedCar";
    record.otherPlayers = {second};
}

using PackageLastManStandingTest = PackageGridFixture<&LastManStanding>;

// A lap for every car but the last: the cars after the player, whichever drives them.
TEST_F(PackageLastManStandingTest, ALastManStandingRaceRunsALapForEveryCarButOneAndKeepsItsTimer) {
    ASSERT_EQ(Field().size(), 4u);
    EXPECT_EQ(KALDStatistics::totalLaps, 3);
    EXPECT_EQ(track.raceRoot->raceModes, KALDManager::RaceModes::LastManStanding);
    EXPECT_EQ(Record().raceModes, KALDManager::RaceModes::LastManStanding) << "a closed track keeps the mode";
    Steps(1);
    EXPECT_TRUE(track.raceRoot->lastManStandingIsByTime);
    EXPECT_EQ(track.raceRoot->lastManStandingCounterTime, 12.f);
}

// A capture-the-flag race: every car ahead of the flag's holder drives on half its
// throttle, so a holder starting behind the field closes on it. The same grid racing for
// laps holds every car to its own pace.
template <KALDManager::RaceModes Mode>
void FlagAtTheBack(Settings& record) {
    record.raceModes = Mode;
    record.AIcarDemo = true;  // the AI drives the player's car, last on the grid
    record.gridPosNumber = 2;
    record.selectedCar = "WingedCarAI";
    record.assignCarsToAIDrivers = true;  // one class for the whole field
    for (int k = 0; k < 2; ++k) {
        AICarsDrivers entry;
        entry.car = "WingedCarAI";
        entry.driverName = record.driversNames[std::size_t(k)];
        entry.gridPosNumber = k;
        record.carsDrivers.push_back(entry);
    }
}

template <class Fixture>
float HoldersLeadOverTheField(Fixture& race) {
    const std::vector<KALDCarControllerAI*> field = race.Field();
    EXPECT_EQ(field.size(), 3u);
    if (field.size() != 3u) return 0.f;
    KALDStatistics::SetCurrentCar(field[0]);
    KALDStatistics::SetCanRace(true);
    race.Steps(race.StepsIn(1.f));
    const auto last = std::find_if(field.begin(), field.end(), [](const KALDCarControllerAI* car) { return car->racePosition == 3; });
    EXPECT_NE(last, field.end()) << "the field is ranked";
    if (last == field.end()) return 0.f;
    KALDCarControllerAI& holder = **last;
    holder.haveTheFlag = true;
    holder.racePosition = 0;  // as a car that has just picked it up and is ranked again
    const auto speed = [](const KALDCarControllerAI* car) { return car->GetCarInputs()->GetCarSpeed(); };
    std::vector<float> from;
    for (const KALDCarControllerAI* car : field) from.push_back(speed(car));
    race.Steps(race.StepsIn(2.f));
    EXPECT_EQ(holder.racePosition, 3) << "the holder is still behind the field";
    // The speed each car has gained since the flag changed hands.
    float holderGain = 0.f, bestAhead = -1e9f;
    for (std::size_t k = 0; k < field.size(); ++k) {
        const float gain = speed(field[k]) - from[k];
        std::printf("%s gains %.2f m/s\n", field[k] == &holder ? "holder" : "ahead", gain);
        if (field[k] == &holder)
            holderGain = gain;
        else
            bestAhead = std::max(bestAhead, gain);
    }
    return holderGain - bestAhead;
}

using PackageCaptureTheFlagTest = PackageGridFixture<&FlagAtTheBack<KALDManager::RaceModes::CaptureTheFlag>>;
using PackageCircuitWithAFlagTest = PackageGridFixture<&FlagAtTheBack<KALDManager::RaceModes::Circuit>>;

TEST_F(PackageCaptureTheFlagTest, EveryCarAheadOfTheFlagsHolderDrivesOnHalfItsThrottle) {
    const float lead = HoldersLeadOverTheField(*this);
    EXPECT_EQ(KALDStatistics::racePositionFlag, 3);
    EXPECT_GT(lead, 2.f) << "m/s more than the quicker of the two ahead";
}

TEST_F(PackageCircuitWithAFlagTest, OutsideACaptureTheFlagRaceTheFlagSlowsNoCar) {
    KALDStatistics::racePositionFlag = 0;
    EXPECT_LT(HoldersLeadOverTheField(*this), 1.f);
    EXPECT_EQ(KALDStatistics::racePositionFlag, 0);
}

// On a track that is not a closed loop a race is one pass from start to finish: a lap race
// of either kind is run as a sprint, and the record says so afterwards; the other modes keep
// their rules over that one pass.
template <KALDManager::RaceModes Mode>
void OnOpenTrack(Settings& record) {
    record.raceModes = Mode;
    record.laps = 4;
}

template <KALDManager::RaceModes Asked, KALDManager::RaceModes Raced>
struct OpenTrackRace : PackageGridFixture<&OnOpenTrack<Asked>, true> {
    static constexpr KALDManager::RaceModes RACED = Raced;
};

template <class Race>
struct PackageOpenTrackTest : Race {};

using OpenTrackRaces = ::testing::Types<OpenTrackRace<KALDManager::RaceModes::Circuit, KALDManager::RaceModes::Sprint>,
                                        OpenTrackRace<KALDManager::RaceModes::LastManStanding, KALDManager::RaceModes::Sprint>,
                                        OpenTrackRace<KALDManager::RaceModes::CaptureTheFlag, KALDManager::RaceModes::CaptureTheFlag>>;
TYPED_TEST_SUITE(PackageOpenTrackTest, OpenTrackRaces);

TYPED_TEST(PackageOpenTrackTest, ALapRaceOnAnOpenTrackIsASprintOfOnePass) {
    ASSERT_FALSE(this->track.waypointManager->AutoClose);
    EXPECT_EQ(this->Record().raceModes, TypeParam::RACED);
    EXPECT_EQ(this->track.raceRoot->raceModes, TypeParam::RACED);
    EXPECT_EQ(KALDStatistics::totalLaps, 1) << "one pass, whatever laps the record asked for";
    ASSERT_EQ(this->Field().size(), 3u);
}

}  // namespace

namespace {

using PackageOpenCircuitTest = OpenTrackRace<KALDManager::RaceModes::Circuit, KALDManager::RaceModes::Sprint>;

// One pass: an AI car finishes the first time it comes round to the line and is then held
// where it stops.
TEST_F(PackageOpenCircuitTest, AnAICarFinishesAfterOnePassAndIsHeld) {
    const std::vector<KALDCarControllerAI*> field = Field();
    ASSERT_EQ(field.size(), 3u);
    KALDCarControllerAI& car = *field[1];
    ASSERT_FALSE(car.IsPlayer());
    KALDStatistics::SetCanRace(true);
    const platform::Vec3 start = car.GetTransform().Position();
    float travelled = 0.f;
    platform::Vec3 last = start;
    ASSERT_TRUE(RunUntil(80.f, [&] {
        travelled += platform::math::Magnitude(car.GetTransform().Position() - last);
        last = car.GetTransform().Position();
        return car.GetEndRace();
    })) << "finished";
    std::printf("finished after %.0f m\n", travelled);
    EXPECT_GT(travelled, track.waypointManager->SegmentDistanceFromStart1.back()) << "round to the line, not at its first crossing";
    EXPECT_EQ(car.GetLap(), KALDStatistics::totalLaps);
    Steps(StepsIn(6.f));
    EXPECT_LT(car.GetCarInputs()->GetCarSpeed(), 0.5f) << "held after the finish";
}

}  // namespace
