/*
 * Exercises the spawner's grid order, car numbers and AI tuning by calling its methods directly,
 * with no race set up. The inputs are mostly fields of one settings record, which the fixture
 * hands to the spawner; a test fills the record, calls a method and compares the result with a
 * worked-out order or range. Some calls also write to the record, so a later call in the same test
 * sees the changed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Log.h"
#include "platform/math/Random.h"
#include "platform/scene/World.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDPlaceCars.h"

namespace {

// A spawner whose set-up never runs (its object is inactive), with a record to read.
class KALDPlaceCarsGridTest : public ::testing::Test {
protected:
    KALDPlaceCarsGridTest() {
        platform::Log::SetEcho(false);
        record = &world.CreateObject("Settings").AddComponent<KALDLevelLoadVariables>();
        platform::SceneObject& holder = world.CreateObject("Spawner");
        // The object must be inactive before the component is added, or the spawner's set-up could
        // start. That is also why the record is handed over by hand below.
        holder.SetActive(false);
        spawner = &holder.AddComponent<KALDPlaceCars>();
        spawner->loadedSettings = record;
        driver = &world.CreateObject("Car").AddComponent<KALDCarControllerAI>();
        driver->SetEnabled(false);
    }
    ~KALDPlaceCarsGridTest() override {
        // Quit comes before the echo is switched back on, so anything logged during shutdown stays
        // quiet. The echo is a static setting and would otherwise stay off for later tests.
        world.Quit();
        platform::Log::SetEcho(true);
    }

    // Replaces the whole roster. Roster(3) gives slots 0, 1, 2 and the numbers "10", "11", "12".
    void Roster(int count) {
        record->carsDrivers.clear();
        for (int k = 0; k < count; ++k) {
            AICarsDrivers entry;
            entry.gridPosNumber = k;
            entry.carNumber = std::to_string(10 + k);
            record->carsDrivers.push_back(entry);
        }
    }

    static void ExpectDistinct(const std::vector<int>& order) { EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size()); }

    platform::World world{[] { return 0.0; }};
    KALDLevelLoadVariables* record = nullptr;
    KALDPlaceCars* spawner = nullptr;
    KALDCarControllerAI* driver = nullptr;
};

// What the race launch writes: AI k on roster slot k, the player on the last slot.
TEST_F(KALDPlaceCarsGridTest, TheLaunchsFixedGridPutsThePlayerLastAndTheFieldInRosterOrder) {
    record->numberOfAiCars = 5;
    record->gridPosNumber = 5;
    Roster(5);
    // Entry 0 is the player's slot and entry k + 1 that of AI k, so 5 comes first and 0 to 4
    // follow.
    EXPECT_EQ(spawner->GetOtherPlayersPositions(false, 1, 6, false), (std::vector<int>{5, 0, 1, 2, 3, 4}));
}

TEST_F(KALDPlaceCarsGridTest, APlayerSlotOutsideThePoolBecomesSlotZeroAndTheFieldMovesUp) {
    record->numberOfAiCars = 3;
    record->gridPosNumber = 7;
    Roster(3);
    // The player takes slot 0; roster AI 0 wanted it too and takes the lowest free one.
    const std::vector<int> order = spawner->GetOtherPlayersPositions(false, 1, 4, false);
    // AI 1 then finds slot 1 gone and moves to 2, and AI 2 moves to 3 in the same way.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // The corrected slot is written back to the record, so code reading it afterwards sees 0 and
    // not 7.
    EXPECT_EQ(record->gridPosNumber, 0);
}

TEST_F(KALDPlaceCarsGridTest, NoCarsGiveAnEmptyOrder) {
    record->numberOfAiCars = 0;
    EXPECT_TRUE(spawner->GetOtherPlayersPositions(false, 1, 0, false).empty());
    EXPECT_TRUE(spawner->GetOtherPlayersPositions(false, 1, 0, true).empty());
}

TEST_F(KALDPlaceCarsGridTest, RandomGridsHandOutEverySlotOfThePoolOnce) {
    record->numberOfAiCars = 7;
    record->randomGridAI = true;
    record->otherPlayers.resize(1);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        world.GetRandom().Seed(seed);
        std::vector<int> order = spawner->GetOtherPlayersPositions(true, 2, 9, true);
        ASSERT_EQ(order.size(), 9u);
        std::sort(order.begin(), order.end());
        // Once sorted, equality with 0 to 8 rules out repeats, gaps and slots outside the pool in
        // one comparison.
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

// Cops at random slots shrink the pool below the field; once it is full the next cars
// take the slots beyond it instead of drawing for ever.
TEST_F(KALDPlaceCarsGridTest, AFullPoolSendsTheNextCarsBeyondItInsteadOfDrawingForEver) {
    record->activateCopMode = true;
    record->spawnCopsAtRandomPos = true;
    record->dontAddCops = false;
    record->numberOfAiCars = 4;
    record->numberOfCops = 2;  // pool of 3 for 5 cars
    for (bool random : {false, true}) {
        SCOPED_TRACE(random);
        const std::vector<int> order = spawner->GetOtherPlayersPositions(false, 1, 5, random);
        ASSERT_EQ(order.size(), 5u);
        ExpectDistinct(order);
        // Slots 0 to 2 fill the pool and the last two cars get 3 and 4. Skipping a slot beyond the
        // pool would raise the maximum.
        EXPECT_EQ(*std::max_element(order.begin(), order.end()), 4);
    }
}

TEST_F(KALDPlaceCarsGridTest, EveryDrawnNumberIsDistinctAndInRangeAndAFixedOneIsNeverDrawn) {
    spawner->maxCars = 101;  // every number of 0..100
    std::vector<int> numbers = spawner->GetRandomCarsNumbers();
    ASSERT_EQ(numbers.size(), 101u);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers.front(), 0);
    EXPECT_EQ(numbers.back(), 100);
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 101u);

    Roster(3);
    record->carsDrivers[1].randomCarNumber = true;  // 10 and 12 stay fixed
    spawner->maxCars = 20;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        world.GetRandom().Seed(seed);
        const std::vector<int> drawn = spawner->GetRandomCarsNumbers();
        EXPECT_GE(drawn.size(), 18u);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 10), 0);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 12), 0);
        for (int number : drawn) EXPECT_TRUE(number >= 0 && number <= 100) << number;
    }
}

TEST_F(KALDPlaceCarsGridTest, ARangeTooSmallForTheFieldGrowsUpwards) {
    record->carNumberMin = 5;
    record->carNumberMax = 7;
    // 5 to 7 holds three numbers for six cars, so the upper end moves to 5 + 6 - 1 = 10 while the
    // lower stays.
    spawner->maxCars = 6;
    std::vector<int> numbers = spawner->GetRandomCarsNumbers();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{5, 6, 7, 8, 9, 10}));
}

TEST_F(KALDPlaceCarsGridTest, TheTuningRowIsDrawnBelowTheUpperLevelAndEachValueWithinItsRange) {
    DriversSettings row;
    row.CorneringSpeedFactorMin = row.CorneringSpeedFactorMax = 1.25f;
    row.AggressivenessOnBrakeMin = 0.5f;
    row.AggressivenessOnBrakeMax = 0.75f;
    row.LookAheadConst = 12.f;

    // One row and the launch's range 0..0: row 0, and a range of one value gives that value.
    record->driverSettings = {row};
    spawner->loadAI(*driver, "Vostrel_Ember", record->driverSettings);
    EXPECT_EQ(driver->driverName, "Vostrel_Ember");
    EXPECT_EQ(driver->CorneringSpeedFactor, 1.25f);
    EXPECT_EQ(driver->LookAheadConst, 12.f);
    EXPECT_GE(driver->AggressivenessOnBrake, 0.5f);
    EXPECT_LE(driver->AggressivenessOnBrake, 0.75f);

    // Rows 0..3, levels 1..3: rows 1 and 2 are drawn, never 3.
    std::vector<DriversSettings> rows(4, row);
    // Each row carries its own index in LookAheadConst, so the value found on the driver tells
    // which row was drawn.
    for (int k = 0; k < 4; ++k) rows[static_cast<std::size_t>(k)].LookAheadConst = static_cast<float>(k);
    record->levelOfAICarsMin = 1;
    record->levelOfAICarsMax = 3;
    std::set<float> seen;
    // Enough draws that missing one of two equally likely rows is practically impossible, while a
    // single draw of row 0 or 3 would spoil the set.
    for (int draw = 0; draw < 200; ++draw) {
        spawner->loadAI(*driver, "AI", rows);
        seen.insert(driver->LookAheadConst);
    }
    EXPECT_EQ(seen, (std::set<float>{1.f, 2.f}));

    // A car's own row alone writes the range 0..0 back.
    spawner->loadAI(*driver, "AI", row);
    // The range was 1 to 3 until this call, so the zeros come from the single-row overload.
    EXPECT_EQ(record->levelOfAICarsMin, 0);
    EXPECT_EQ(record->levelOfAICarsMax, 0);

    // No rows at all: only the name.
    spawner->loadAI(*driver, "Nobody", std::vector<DriversSettings>{});
    EXPECT_EQ(driver->driverName, "Nobody");
}

TEST_F(KALDPlaceCarsGridTest, DrawnNumbersAreHandedOutInTurnAndFixedOnesAsGiven) {
    int index = 0;
    // The index is the caller's place in the drawn list and moves only when a drawn number is
    // used: 0 gives 42, the fixed "99" leaves it at 1, then 1 gives 7 and it ends at 2.
    spawner->AssignCarNumber(true, *driver, index, {42, 7}, "99");
    EXPECT_EQ(driver->carNumber, "42");
    spawner->AssignCarNumber(false, *driver, index, {42, 7}, "99");
    EXPECT_EQ(driver->carNumber, "99");
    spawner->AssignCarNumber(true, *driver, index, {42, 7}, "99");
    EXPECT_EQ(driver->carNumber, "7");
    EXPECT_EQ(index, 2);
}

}  // namespace
