// The rank point a player loses by walking out of a ranked online race.

#include <gtest/gtest.h>

#include "CarFacadeFixture.h"
#include "LoopbackRooms.h"
#include "core/PersistentData.h"
#include "platform/storage/KeyValueStore.h"
#include "race/KALDStatistics.h"

namespace {

// Follows the mark a ranked race leaves in the saved key-value store when the game goes to the
// background, and the rank point that quitting costs. RankPenalty builds a running ranked race
// with one car; the tests pause, resume or quit the world, then look for REMOVE_RANK_POINTS_FLAG
// through Pending and count the log lines that hold POINT_TAKEN. The mark depends on a race under
// way, so both tests call RankedRace before SetApplicationPaused.
constexpr const char* POINT_TAKEN = "one rank point taken";

class RankPenalty : public CarFacadeFixture {
protected:
    /// The player's car in a running ranked online race.
    PlayerAPI& RankedRace() {
        application->SetCurrentRaceMode(GameConstants::RaceType::MultiPlayer);
        auto& standings = World().CreateObject("Standings").AddComponent<KALDStatistics>();
        PlayerAPI& player = SpawnPlayer();
        // One driver entered MIN_PLAYERS_FOR_MP_RANKED_RACE times fills the standings, so the race
        // counts as ranked with a single car.
        standings.OpponentsVar.assign(GameConstants::MIN_PLAYERS_FOR_MP_RANKED_RACE, driver);
        driver->onRaceStart.Raise();
        EXPECT_TRUE(player.IsCurrentRaceMpRanked());
        return player;
    }
    bool Pending() { return PersistentData::Current()->KeyValues()->HasKey(PhotonManager::REMOVE_RANK_POINTS_FLAG); }
};

TEST_F(RankPenalty, GoingToTheBackgroundMarksThePointAndComingBackInTimeClearsIt) {
    LoopbackRooms service;
    ASSERT_TRUE(service.Connect(*rooms, "ADA"));
    rooms->CreateRoom("Race", "", GameConstants::Tracks::ElbowsUp, GameConstants::CarTypes::MidgetCar, GameConstants::DayNight::Day, 5, 15);
    ASSERT_TRUE(service.Settle([&] { return rooms->InRoom(); }));
    RankedRace();

    shell->ShowUI(UIManager::UIScreen::EndOfGame);
    World().SetApplicationPaused(true);
    EXPECT_FALSE(Pending()) << "the results screen is past the race";
    World().SetApplicationPaused(false);

    shell->ShowUI(UIManager::UIScreen::InGame);
    World().SetApplicationPaused(true);
    EXPECT_TRUE(Pending());
    World().SetApplicationPaused(false);
    EXPECT_FALSE(Pending()) << "back in the room with the car: nothing lost";
    EXPECT_EQ(CountLines(POINT_TAKEN), 0);
}

TEST_F(RankPenalty, QuittingAfterGoingToTheBackgroundCostsOnePointNotTwo) {
    RankedRace();
    World().SetApplicationPaused(true);
    ASSERT_TRUE(Pending());
    // Taken before Quit, so that the last check need not go through PersistentData::Current() once
    // the world has shut down.
    platform::KeyValueStore& saved = *PersistentData::Current()->KeyValues();
    World().Quit();
    EXPECT_EQ(CountLines(POINT_TAKEN), 1);
    EXPECT_FALSE(saved.HasKey(PhotonManager::REMOVE_RANK_POINTS_FLAG)) << "the quit took the point: the next login takes none";
}

}  // namespace
