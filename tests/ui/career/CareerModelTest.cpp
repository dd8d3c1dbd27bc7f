// The career's standings, scoring, progression through every series and the time of
// day of its races, against a backend that stores what the career saves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerFixture.h"
#include "core/VOQDriver.h"

namespace {

using DayNight = GameConstants::DayNight;

// Runs the career manager against the storing backend that the fixture creates by default. Most
// tests load a career from the stored values, score races with a given finishing order, and
// compare what the manager or the store holds afterwards; the first two work on the scoring and
// naming functions directly. Saves are delayed, so SettleSaves has to run before a test looks into
// the store. Finishing orders are built from the standings of the moment, so the series must be
// chosen before its order is made.
class CareerModel : public CareerFixture {};

TEST_F(CareerModel, AFreshSeriesHasThePlayerFirstAndScoresByPlaceWithTiesToTheEarlierEntry) {
    CareerStageData stage;
    stage.InitSeries(Series::WingedCarHard);
    ASSERT_EQ(stage.CareerSeriesDriversAndScore.size(), 9u);
    auto entry = stage.CareerSeriesDriversAndScore.begin();
    EXPECT_EQ(entry->first, "(Player)");
    // The iterator is advanced before it is read, which steps over the player and pairs the eight
    // roster drivers with the entries behind it.
    for (GameConstants::Driver driver : GameConstants::WingedHardDrivers)
        EXPECT_EQ((++entry)->first, GameConstants::GetDriverData(driver)->RealName);

    // Places count from 0: the winner gets 10, index 8, the last car of a full field of nine,
    // still gets 1, and index 9 and beyond get 0.
    const std::vector<std::pair<int, int>> points = {{0, 10}, {1, 8}, {2, 7}, {7, 2}, {8, 1}, {9, 0}, {15, 0}};
    for (const auto& [place, expected] : points) EXPECT_EQ(CareerStageData::GetPointsForPosition(place), expected) << place;

    // Two cars without a roster name both score for the player; a stranger joins with its points.
    const std::vector<std::string> rivals = [&] {
        // The rivals keep their stored order, so rivals[7] is the last entry of the table, well
        // behind the player.
        std::vector<std::string> names;
        for (const auto& [key, total] : stage.CareerSeriesDriversAndScore)
            if (key != "(Player)") names.push_back(key);
        return names;
    }();
    // The places give 10 to rivals[7], 8 and 7 to the player, and 6 to the stranger, whose entry
    // is created at the end of the table.
    stage.UpdateResults({rivals[7], "(Player)", "(Player)", "Stranger"});
    EXPECT_EQ(stage.CareerSeriesDriversAndScore.PointsOf(rivals[7]), 10);
    EXPECT_EQ(stage.CareerSeriesDriversAndScore.PointsOf("(Player)"), 8 + 7);
    EXPECT_EQ(stage.CareerSeriesDriversAndScore.PointsOf("Stranger"), 6);
    EXPECT_EQ((stage.CareerSeriesDriversAndScore.end() - 1)->first, "Stranger");

    // Equal points rank in stored order, never by name.
    stage.UpdateResults({"(Player)", rivals[7]});              // 25 and 18
    // The stranger gains 10 + 8 and reaches 24, while rivals[7] gets 7 for third place and goes
    // from 18 to 25. That leaves exactly two entries tied at the top.
    stage.UpdateResults({"Stranger", "Stranger", rivals[7]});  // 25 and 25
    ASSERT_EQ(stage.CareerSeriesDriversAndScore.PointsOf("(Player)"), stage.CareerSeriesDriversAndScore.PointsOf(rivals[7]));
    EXPECT_EQ(stage.CareerSeriesDriversAndScore.Ranked()[0].first, "(Player)");
    EXPECT_EQ(stage.CareerSeriesDriversAndScore.Ranked()[1].first, rivals[7]);
}

TEST_F(CareerModel, FinishingNamesScoreUnderTheProfilesRealNamesAndEveryOtherCarAsThePlayer) {
    const VOQDriver& rival = *GameConstants::GetDriverData(GameConstants::MidgetEasyDrivers[2]);
    // Only the first entry is the name of a driver's enum value and is turned into the real name.
    // "Ronja" and the real name itself match no such value, so both become the player.
    const std::vector<std::string> order =
        CareerModeManager::FinishingOrderOf({VOQ::Util::Helpers::EnumHelpers::Name(rival.DriverRef), "Ronja", rival.RealName});
    EXPECT_EQ(order, (std::vector<std::string>{rival.RealName, "(Player)", "(Player)"}))
        << "a real name is a player's name, not a roster value";
}

TEST_F(CareerModel, BeforeTheCareerIsLoadedItAnswersForTheFirstRaceAndNeitherScoresNorResets) {
    Career().SetCareerLoaded(false);
    EXPECT_EQ(Career().GetCurrentCarType(), GameConstants::CarTypes::MidgetCar);
    EXPECT_EQ(Career().GetCurrentAIDifficulty(), GameConstants::AIDifficulty::Easy);
    EXPECT_EQ(Career().GetCurrentRaceTrack(), GameConstants::Tracks::CushinPushin);
    EXPECT_EQ(Career().GetMyRankingPosition(), 0);
    EXPECT_EQ(Career().GetDriverRefsForCurrentSeries().size(), 8u);

    Career().ScoreRace({"(Player)"});
    Career().ResetCareerModeData();
    SettleSaves();
    // The backend records an update before it decides whether to deliver it, so an empty list
    // means that none was even asked for.
    EXPECT_TRUE(backend->updates.empty()) << "nothing made up before the load reaches the backend";
    EXPECT_FALSE(Career().PlayerCareerStatusDataInstance());
    EXPECT_TRUE(AnyLineHas("not loaded yet"));

    // The value goes straight into the store, past the manager, and takes effect only with the
    // Load below.
    backend->values[std::string(CareerModeManager::CareerStatusDataKey)] = R"({"SeriesId":"WingedCarHard","RaceSeriesIndex":"4"})";
    Load();
    Career().ScoreRace(OrderWithPlayerAt(0));
    SettleSaves();
    EXPECT_EQ(StoredProgress().RaceSeriesIndex, "5") << "the stored career goes on where it was";
    EXPECT_EQ(StoredProgress().SeriesId, Series::WingedCarHard);
}

TEST_F(CareerModel, EachSeriesLeadsToTheNextLevelThenTheNextClassOrItsInsaneSeriesOnceACareerIsDone) {
    struct Case {
        Series from;
        bool completedBefore;
        Series next;
    };
    // A completed career matters only when an Insane series ends: MidgetCarInsane then leads to
    // NonWingedCarInsane and not to NonWingedCarEasy, while NonWingedCarMedium still leads to
    // NonWingedCarHard. The last Insane series wraps round to the first class.
    const Case cases[] = {
        {Series::MidgetCarEasy, false, Series::MidgetCarMedium},     {Series::MidgetCarHard, false, Series::MidgetCarInsane},
        {Series::MidgetCarInsane, false, Series::NonWingedCarEasy},  {Series::MidgetCarInsane, true, Series::NonWingedCarInsane},
        {Series::WingedCarInsane, false, Series::BBModifiedCarEasy}, {Series::WingedCarInsane, true, Series::BBModifiedCarInsane},
        {Series::BBModifiedCarInsane, false, Series::MidgetCarEasy}, {Series::NonWingedCarMedium, true, Series::NonWingedCarHard},
    };
    for (const Case& entry : cases) {
        // The cases share one backend, so the completion flag of an earlier case has to go before
        // the next load.
        backend->values.clear();
        if (entry.completedBefore) backend->values[std::string(CareerModeManager::CompletedCareerModeKey)] = "1";
        Load();
        Career().SetCurrentSeriesId(static_cast<int>(entry.from));
        EXPECT_EQ(Career().GetNextSeriesId(), entry.next) << Name(entry.from) << " " << entry.completedBefore;
    }
}

TEST_F(CareerModel, TheTimeOfDayTurnsWithEachRaceIsNightInAustraliaAndStaysAcrossASeriesEnd) {
    Load();
    Career().SetLastTimeOfDay(DayNight::Day);
    std::vector<DayNight> seen;
    for (int race = 0; race < 8; ++race) {
        Career().ScoreRace(OrderWithPlayerAt(0));
        // What is read after a race is the time for the race that follows it. The seventh value
        // belongs to race 8 and is Night, although SunSet would come after Day; the turn then goes
        // on from Night to Day.
        seen.push_back(Career().LastTimeOfDay());
    }
    // Races 2..8 and the first of the second lap; race 8 is at the Australian track.
    const std::vector<DayNight> expected = {DayNight::SunSet, DayNight::Night, DayNight::Day,   DayNight::SunSet,
                                            DayNight::Night,  DayNight::Day,   DayNight::Night, DayNight::Day};
    EXPECT_EQ(seen, expected);
    // Eight races are scored, so the index is 8 and the eight tracks start over.
    EXPECT_EQ(Career().GetCurrentRaceTrack(), GameConstants::CareerStage[0]);

    // Seven more races bring the index to 15, so the next score ends the series.
    for (int race = 8; race < 15; ++race) Career().ScoreRace(OrderWithPlayerAt(0));
    const DayNight before = Career().LastTimeOfDay();
    Career().ScoreRace(OrderWithPlayerAt(0));
    EXPECT_EQ(Career().CurrentCareerStatus(), Status::CompletedSeries);
    EXPECT_EQ(Career().LastTimeOfDay(), before) << "the next series starts at the last race's time";
}

TEST_F(CareerModel, TheFieldOfTheNextRaceFollowsTheStandingsOrderAndNeverHoldsThePlayer) {
    Load();
    Career().SetCurrentSeriesId(static_cast<int>(Series::NonWingedCarEasy));
    std::vector<std::string> order = OrderWithPlayerAt(2);
    // Reversing makes the finish differ from the stored order, so a field that merely kept the old
    // order would fail. The player moves from index 2 to index 6 of 9, too low to win the series.
    std::reverse(order.begin(), order.end());
    Career().SetCurrentRaceIndex(15);
    Career().ScoreRace(order);  // fails the series: the repeat is stored in this finish's order
    ASSERT_EQ(Career().CurrentCareerStatus(), Status::FailedSeries);
    std::vector<std::string> expected;
    for (const std::string& key : order)
        if (key != "(Player)")
            expected.push_back(VOQ::Util::Helpers::EnumHelpers::Name(GameConstants::GetDriverDataFromRealName(key)->DriverRef));
    EXPECT_EQ(Career().GetDriverRefsForCurrentSeries(), expected);
    EXPECT_EQ(Career().GetDriverNameOnGridPosition(0), order[0]) << "all on 0, the last finish decides";
    // The table has nine entries, at positions 0 to 8, so position 9 is past its end and gives an
    // empty name.
    EXPECT_EQ(Career().GetDriverNameOnGridPosition(9), "");
}

TEST_F(CareerModel, ACareerRunsThroughAllSixteenSeriesWithAFailedSeriesAndTheRestart) {
    // This plays 20 legs: 15 series once, MidgetCarMedium three times because it is failed twice,
    // and two Insane series after the restart.
    PlayWholeCareer();
}

}  // namespace
