/*
 * Checks the race helpers that need no room: time formatting, the choice of standings rows, the
 * player's finishing position and the driver name for a grid slot. The rows fixture creates the
 * managers the helpers read from and fills the standings with disabled drivers, one of them marked
 * as the player by a PlayerAPI component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "online/PlayerAPI.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDStatistics.h"
#include "race/RaceHelpers.h"
#include "race/TrackManager.h"

namespace {

// Digits past the third are cut, not rounded: 0.99999 stays 0.999. Minutes remain in the seconds,
// but whole hours drop out, so 3725.5 - 3600 reads 125.500.
TEST(RaceHelpersTest, TimesReadAsSecondsWithThreeCutDigits) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{83.5f, "83.500"}, Case{7.25f, "7.250"}, Case{12.f, "12.000"}, Case{3725.5f, "125.500"},
                          Case{0.99999f, "0.999"}, Case{12.00005f, "12.000"}, Case{83.456f, "83.456"}}) {
        EXPECT_EQ(RaceHelpers::FormatTime(c.seconds), c.text) << c.seconds;
    }
}

// Standings of `count` bare cars with the player's facade on the car at `player`.
class RaceHelpersRowsTest : public ::testing::Test {
protected:
    RaceHelpersRowsTest() {
        platform::Log::SetEcho(false);
        application = &world.CreateObject("Application").AddComponent<ApplicationManager>();
        preferences = &world.CreateObject("Preferences").AddComponent<PlayerPreferencesManager>();
        track = &world.CreateObject("TrackManager").AddComponent<TrackManager>();
        track->KALDStatisticsInstance = &world.CreateObject("Standings").AddComponent<KALDStatistics>();
    }
    ~RaceHelpersRowsTest() override {
        world.Quit();
        platform::Log::SetEcho(true);
    }

    // Appends to the standings, so a caller that wants a fresh field clears them first. The order
    // of creation is the race order, and index 0 leads.
    void Field(int count, int player) {
        auto& standings = track->KALDStatisticsInstance->OpponentsVar;
        for (int k = 0; k < count; ++k) {
            platform::SceneObject& car = world.CreateObject("Car" + std::to_string(k));
            auto& driver = car.AddComponent<KALDCarControllerAI>();
            driver.SetEnabled(false);
            standings.emplace_back(&driver);
            if (k == player) car.AddComponent<PlayerAPI>();
        }
    }
    static std::vector<int> Indexes(const RaceHelpers::Rows& rows) {
        std::vector<int> indexes;
        for (const auto& row : rows) indexes.push_back(row.first);
        return indexes;
    }

    platform::World world{[] { return 0.0; }};
    ApplicationManager* application = nullptr;
    PlayerPreferencesManager* preferences = nullptr;
    TrackManager* track = nullptr;
};

// With 8 rows the first three are the leaders and five surround the player: at index 7 that is 5
// to 9. Near the end the window slides back to 7 to 11, near the front it starts at 3 after the
// leaders, and a field smaller than the row count is shown whole.
TEST_F(RaceHelpersRowsTest, TheListShowsTheTopAndAWindowAroundThePlayer) {
    struct Case {
        int count, player, rows;
        std::vector<int> shown;
    };
    for (const Case& c :
         {Case{12, 7, 8, {0, 1, 2, 5, 6, 7, 8, 9}}, Case{12, 11, 8, {0, 1, 2, 7, 8, 9, 10, 11}},
          Case{12, 10, 8, {0, 1, 2, 7, 8, 9, 10, 11}}, Case{12, 3, 8, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{5, 4, 8, {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.player);
        track->KALDStatisticsInstance->OpponentsVar.clear();
        Field(c.count, c.player);
        const RaceHelpers::Rows rows = RaceHelpers::GetSubsetOfDriversToDisplay(c.rows);
        EXPECT_EQ(Indexes(rows), c.shown);
        EXPECT_EQ(RaceHelpers::GetPlayerFinishPosition(track->KALDStatisticsInstance->OpponentsVar), c.player);
        for (const auto& [index, car] : rows)
            EXPECT_EQ(car, track->KALDStatisticsInstance->OpponentsVar[static_cast<std::size_t>(index)].Get());
        // The next case must find just one PlayerAPI, so the old player's car is destroyed, and
        // the step lets that take effect.
        for (auto* facade : world.FindAll<PlayerAPI>(true)) world.Destroy(facade->Owner());
        world.Step(0.02f);
    }
}

TEST_F(RaceHelpersRowsTest, AGridSlotNamesItsRosterDriverOrElseThePlayer) {
    AICarsDrivers entry;
    entry.driverName = "Kade_Marlow";
    entry.gridPosNumber = 2;
    application->KALDLoader->carsDrivers = {entry};
    preferences->Prefs.Settings.PlayerName = "Tester";
    // Slot 2 is in the roster, whose entry is turned into the driver's real name. Slot 0 has no
    // entry and falls back to the name in the preferences.
    EXPECT_EQ(RaceHelpers::GetDriverOnGridPos(2), GameConstants::GetDriverData(GameConstants::Driver::Kade_Marlow)->RealName);
    EXPECT_EQ(RaceHelpers::GetDriverOnGridPos(0), "Tester");
    // Nobody in the list counts as first.
    EXPECT_EQ(RaceHelpers::GetPlayerFinishPosition({}), 0);
}

}  // namespace
