// The career's records on the backend: their exact text, what a login reads back from
// them (damaged ones included), the saves at a series end and the reset.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "core/VOQDriver.h"

namespace {

// Both keys sit in the same key-value store as the series tables. The first holds a JSON record of
// series and race index. The second holds a bare number such as "2" and survives a reset.
const std::string PROGRESS_KEY(CareerModeManager::CareerStatusDataKey);
const std::string COMPLETED_KEY(CareerModeManager::CompletedCareerModeKey);

// Each test works on the fixture's backend: it fills backend->values to set what a login finds,
// reads backend->updates to see what was sent, and uses backend->delivers to decide whether an
// update gets through.
class CareerStorage : public CareerFixture {};

// The text is compared whole, so a changed key order, an added space or a race index written as a
// number instead of a string fails here.
TEST_F(CareerStorage, RecordsAreCompactJsonThatKeepsTheEntrantsOrderAndReadsBackLeniently) {
    PlayerCareerStatusData progress;
    progress.SeriesId = Series::NonWingedCarHard;
    progress.RaceSeriesIndex = "7";
    EXPECT_EQ(progress.SerializeToJson(), R"({"SeriesId":"NonWingedCarHard","RaceSeriesIndex":"7"})");

    CareerStageData fresh;
    fresh.InitSeries(Series::MidgetCarEasy);
    // The raw string needs a delimiter of its own, because the text contains a closing bracket
    // followed by a quote after "(Player", which would end a plain raw string early.
    std::string expected = R"j({"SeriesId":"MidgetCarEasy","CareerSeriesDriversAndScore":{"(Player)":0)j";
    // The player comes first, then the series' drivers in the order of their list, each under
    // RealName and at 0 points. The closing braces are added in the comparison.
    for (GameConstants::Driver driver : GameConstants::MidgetEasyDrivers)
        expected += ",\"" + GameConstants::GetDriverData(driver)->RealName + "\":0";
    EXPECT_EQ(fresh.SerializeToJson(), expected + "}}");

    // Names out of alphabetical order, a name with a quote and a tie keep their places.
    CareerStageData stage;
    stage.SeriesId = Series::BBModifiedCarHard;
    stage.ResetScoreData({"Zed \"Z\" Young", "(Player)", "Abe Ash"});
    stage.UpdateResults({"Abe Ash", "Zed \"Z\" Young"});
    EXPECT_EQ(CareerStageData::DeserializeFromJson(stage.SerializeToJson()), stage);

    // This input has spaces, a line break and a lower-case series name, none of which the writer
    // produces, so reading must accept more than writing gives out.
    const std::optional<CareerStageData> spaced = CareerStageData::DeserializeFromJson(
        "{ \"SeriesId\" : \"bbmodifiedcarhard\",\n \"CareerSeriesDriversAndScore\" : { \"b\" : 3, \"a\" : 3 } }");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->SeriesId, Series::BBModifiedCarHard) << "series names read without regard to case";
    // Both have 3 points and "b" is stored first. Sorting the names, in the table or to break the
    // tie, would put "a" on top.
    EXPECT_EQ(spaced->CareerSeriesDriversAndScore.Ranked()[0].first, "b");
    EXPECT_EQ(PlayerCareerStatusData::DeserializeFromJson(R"({"SeriesId":"midgetcarhard","RaceSeriesIndex":"12"})")->SeriesId,
              Series::MidgetCarHard);
}

// 2147483647 is the largest 32-bit signed value. The 10 points for a win would overflow it, which
// is undefined behaviour in C++, so the total has to stop at the limit.
TEST_F(CareerStorage, StoredStandingsAtTheLargestTotalScoreAnotherRaceWithoutWrappingRound) {
    std::optional<CareerStageData> stage = CareerStageData::DeserializeFromJson(
        R"json({"SeriesId":"MidgetCarEasy","CareerSeriesDriversAndScore":{"(Player)":2147483647,"Rival":5}})json");
    ASSERT_TRUE(stage);
    stage->UpdateResults({"(Player)", "Rival"});
    EXPECT_EQ(stage->CareerSeriesDriversAndScore.PointsOf("(Player)"), 2147483647);
    // The cap touches only the full total: second place is worth 8, so 5 becomes 13 as usual.
    EXPECT_EQ(stage->CareerSeriesDriversAndScore.PointsOf("Rival"), 13);
}

// Each case replaces the whole store, logs in again and checks series, race, status and completion
// count together, since a damaged record must cost only its own value and not those read beside
// it.
TEST_F(CareerStorage, ALoginReadsTheStoredCareerAndGivesEveryMissingOrDamagedRecordItsDefault) {
    const std::string hardAtEight = R"({"SeriesId":"NonWingedCarHard","RaceSeriesIndex":"7"})";
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        Series series;
        int race;
        Status status;
        int completedCount;
    };
    // A stored completion count moves the default start from MidgetCarEasy to MidgetCarInsane,
    // even when the count is unreadable and reads as 0. A bad race index keeps its series and
    // falls back to race 0. Index 16 means a completed career only in BBModifiedCarInsane; in
    // WingedCarEasy the status stays InRaces.
    const Case cases[] = {
        {"nothing stored", {}, Series::MidgetCarEasy, 0, Status::InRaces, 0},
        {"only a completion", {{COMPLETED_KEY, "2"}}, Series::MidgetCarInsane, 0, Status::InRaces, 2},
        {"mid-career", {{PROGRESS_KEY, hardAtEight}}, Series::NonWingedCarHard, 7, Status::InRaces, 0},
        {"last series passed",
         {{PROGRESS_KEY, R"({"SeriesId":"BBModifiedCarInsane","RaceSeriesIndex":"16"})"}, {COMPLETED_KEY, "1"}},
         Series::BBModifiedCarInsane,
         16,
         Status::CompletedFullCareer,
         1},
        {"another series at 16",
         {{PROGRESS_KEY, R"({"SeriesId":"WingedCarEasy","RaceSeriesIndex":"16"})"}},
         Series::WingedCarEasy,
         16,
         Status::InRaces,
         0},
        {"progress not JSON", {{PROGRESS_KEY, "{\"SeriesId\":"}, {COMPLETED_KEY, "1"}}, Series::MidgetCarInsane, 0, Status::InRaces, 1},
        {"index not a number",
         {{PROGRESS_KEY, R"({"SeriesId":"WingedCarHard","RaceSeriesIndex":"seven"})"}},
         Series::WingedCarHard,
         0,
         Status::InRaces,
         0},
        {"count not a number", {{COMPLETED_KEY, "lots"}}, Series::MidgetCarInsane, 0, Status::InRaces, 0},
    };
    for (const Case& entry : cases) {
        backend->values = entry.stored;
        // The flag is still set from the previous case. Without clearing it, the check after Load
        // would pass even if this login had loaded nothing.
        Career().SetCareerLoaded(false);
        Load();
        ASSERT_TRUE(Career().IsCareerLoaded()) << entry.name;
        EXPECT_EQ(Career().CurrentSeriesId(), static_cast<int>(entry.series)) << entry.name;
        EXPECT_EQ(Career().CurrentRaceIndex(), entry.race) << entry.name;
        EXPECT_EQ(Career().CurrentCareerStatus(), entry.status) << entry.name;
        EXPECT_EQ(Career().TimesCompletedCareerMode(), entry.completedCount) << entry.name;
        // Every series must have a table after a login, whether or not one was stored: the player
        // and eight rivals make the nine entries.
        for (int id = 0; id < CareerModeManager::SERIES_COUNT; ++id) {
            const CareerStageData* stage = Career().StageData(static_cast<Series>(id));
            ASSERT_NE(stage, nullptr) << entry.name << " " << id;
            EXPECT_EQ(stage->CareerSeriesDriversAndScore.size(), 9u) << entry.name << " " << id;
        }
    }

    // Standings under their own key, in stored order; damaged ones start fresh, and a
    // table filed under another series' key stays that series' table.
    backend->values = {{"WingedCarMedium", R"j({"SeriesId":"WingedCarMedium","CareerSeriesDriversAndScore":{"Zed":4,"(Player)":4}})j"},
                       {"WingedCarHard", "not json"},
                       {"WingedCarInsane", R"j({"SeriesId":"MidgetCarEasy","CareerSeriesDriversAndScore":{"(Player)":12}})j"}};
    Load();
    const CareerScores& medium = Career().StageData(Series::WingedCarMedium)->CareerSeriesDriversAndScore;
    // A readable stored table is taken as it stands: its two entrants are not filled up to the
    // usual nine.
    ASSERT_EQ(medium.size(), 2u);
    EXPECT_EQ(medium.begin()->first, "Zed");
    EXPECT_EQ(Career().StageData(Series::WingedCarHard)->CareerSeriesDriversAndScore.PointsOf("(Player)"), 0);
    EXPECT_EQ(Career().StageData(Series::WingedCarInsane)->CareerSeriesDriversAndScore.PointsOf("(Player)"), 12);
    // The 12 points would turn up here if the SeriesId inside the record, and not its key, chose
    // the table.
    EXPECT_EQ(Career().StageData(Series::MidgetCarEasy)->CareerSeriesDriversAndScore.PointsOf("(Player)"), 0);
}

// A series end sends two saves, one at once and one after the delay. The second is dropped here,
// so the store keeps what a player would find if the game stopped in between.
TEST_F(CareerStorage, ASeriesEndSavesAtOnceAndAgainLaterAndAFailedLastSeriesNeverStoresACompletedCareer) {
    struct Case {
        const char* name;
        Series series;
        int place;
        Status outcome;
        Series firstSavedSeries;
        std::string firstSavedIndex;
        bool firstSavedZeroed;
    };
    // A failed series is first saved at index 16 with its points. The last series cannot be,
    // because BBModifiedCarInsane at 16 is what a login reads as a completed career, so its first
    // save holds race 0 and an empty table. A passed series is first saved as the next one:
    // WingedCarHard gives WingedCarInsane at race 0.
    const Case cases[] = {
        {"failed", Series::WingedCarHard, 2, Status::FailedSeries, Series::WingedCarHard, "16", false},
        {"failed last", Series::BBModifiedCarInsane, 2, Status::FailedSeries, Series::BBModifiedCarInsane, "0", true},
        {"passed", Series::WingedCarHard, 0, Status::CompletedSeries, Series::WingedCarInsane, "0", true},
    };
    for (const Case& entry : cases) {
        backend->values.clear();
        Load();
        Career().SetCurrentSeriesId(static_cast<int>(entry.series));
        // The index counts from 0, so 15 is the sixteenth race and scoring it ends the series.
        // With every table at zero after the fresh load, this one race decides the standings.
        Career().SetCurrentRaceIndex(15);
        // Cleared after the setup, so that the counts below cover only what the scoring sends.
        backend->updates.clear();
        // Only the first save gets through: the second is lost on the way.
        int sent = 0;
        backend->delivers = [&sent](const PlayFabManager::UserDataUpdate&) { return sent++ == 0; };
        const std::vector<std::string> order = OrderWithPlayerAt(entry.place);
        Career().ScoreRace(order);
        EXPECT_EQ(Career().CurrentCareerStatus(), entry.outcome) << entry.name;
        // The cached table must still hold the winner's 10 points when the career has already
        // moved on to an empty table for the next series.
        EXPECT_EQ(Career().CachedSeriesData()->PointsOf(order[0]), 10) << "the final table, for the screen";
        // Three frames are far short of the save delay, so whatever has arrived by now was sent at
        // once.
        Run(3 * FRAME, FRAME);
        ASSERT_EQ(backend->updates.size(), 1u) << entry.name << ": one save at once";
        EXPECT_EQ(StoredProgress().SeriesId, entry.firstSavedSeries) << entry.name;
        EXPECT_EQ(StoredProgress().RaceSeriesIndex, entry.firstSavedIndex) << entry.name;
        const CareerStageData first = StoredStandings(entry.firstSavedSeries);
        int total = 0;
        for (const auto& [key, points] : first.CareerSeriesDriversAndScore) total += points;
        // Compares two truths: whether the stored points add up to nothing, and whether the case
        // expects that.
        EXPECT_EQ(total == 0, entry.firstSavedZeroed) << entry.name;
        SettleSaves();
        // The backend lists an update even when it is not delivered, so the lost save counts here
        // although it changed nothing in the store.
        EXPECT_EQ(backend->updates.size(), 2u) << entry.name << ": and one 5 s later";
        EXPECT_TRUE(AnyLineHas("Failed to saved career data. 1123"));

        // A login that finds only the first save never takes it for a completed career.
        Career().SetCareerLoaded(false);
        Load();
        EXPECT_NE(Career().CurrentCareerStatus(), Status::CompletedFullCareer) << entry.name;
        // The lambda above holds a reference to this pass's `sent`, so it has to be replaced
        // before that variable goes out of scope.
        backend->delivers = [](const PlayFabManager::UserDataUpdate&) { return true; };
    }
}

// A waiting save must carry a copy of the career made when the race was scored. If it read the
// career at sending time, both saves here would hold the second race.
TEST_F(CareerStorage, ARaceSavesFiveSecondsLaterWithTheCareerAsItWasWhenScoredEvenLoggedOut) {
    Load();
    Career().ScoreRace(OrderWithPlayerAt(1));
    // Taken between the two races, because the second one changes the same table.
    const std::string expected = Career().CurrentStageData()->SerializeToJson();
    Career().ScoreRace(OrderWithPlayerAt(1));  // the second save carries the second race
    // Stops 0.2 s before the saves fall due, to show that neither leaves early.
    Run(CareerModeManager::SERIES_SAVE_DELAY - 0.2f, 0.05f);
    EXPECT_TRUE(backend->updates.empty());
    SettleSaves();
    ASSERT_EQ(backend->updates.size(), 2u);
    // The standings come before the progress record, and the order counts in this comparison. The
    // index is "1" although the career in memory had reached 2 before the save was sent.
    EXPECT_EQ(backend->updates[0].Data,
              (std::vector<std::pair<std::string, std::string>>{{"MidgetCarEasy", expected},
                                                                {PROGRESS_KEY, R"({"SeriesId":"MidgetCarEasy","RaceSeriesIndex":"1"})"}}));
    EXPECT_EQ(backend->updates[0].Permission, PlayFabManager::UserDataPermission::Public);
    EXPECT_EQ(StoredProgress().RaceSeriesIndex, "2");

    // The third race is sent while logged out. The store stays at "2" while memory goes on to 3,
    // so the two differ from here on.
    backend->loggedIn = false;
    Career().ScoreRace(OrderWithPlayerAt(1));
    SettleSaves();
    EXPECT_EQ(backend->updates.size(), 3u) << "sent, refused and logged; never retried";
    EXPECT_EQ(StoredProgress().RaceSeriesIndex, "2");
    EXPECT_EQ(Career().CurrentRaceIndex(), 3) << "the career in memory stays as scored";
}

// Seventeen keys are the sixteen series tables and the progress record, removed as 5 + 4 + 4 + 4.
// The completion count is in none of the requests.
TEST_F(CareerStorage, AResetRemovesSeventeenKeysInFourRequestsKeepsTheCompletionsAndDropsAWaitingSave) {
    backend->values = {{COMPLETED_KEY, "3"}, {PROGRESS_KEY, R"({"SeriesId":"WingedCarHard","RaceSeriesIndex":"4"})"}};
    Load();
    Career().ScoreRace(OrderWithPlayerAt(0));  // its save waits 5 s
    // Drops what has been sent so far; the race's save is still waiting and would show up as a
    // fifth update if the reset let it live.
    backend->updates.clear();
    Career().ResetCareerModeData();
    SettleSaves();
    ASSERT_EQ(backend->updates.size(), 4u) << "the race's waiting save would have put the old career back";
    // One request for each kind of car, with the progress key in the first. Requests and keys are
    // compared by position, so reordering either fails the test.
    const std::vector<std::vector<std::string>> removed = {
        {PROGRESS_KEY, "WingedCarEasy", "WingedCarMedium", "WingedCarHard", "WingedCarInsane"},
        {"NonWingedCarEasy", "NonWingedCarMedium", "NonWingedCarHard", "NonWingedCarInsane"},
        {"MidgetCarEasy", "MidgetCarMedium", "MidgetCarHard", "MidgetCarInsane"},
        {"BBModifiedCarEasy", "BBModifiedCarMedium", "BBModifiedCarHard", "BBModifiedCarInsane"}};
    for (std::size_t i = 0; i < removed.size(); ++i) {
        EXPECT_EQ(backend->updates[i].KeysToRemove, removed[i]) << i;
        // The requests only remove: fresh tables are not written back in their place.
        EXPECT_TRUE(backend->updates[i].Data.empty()) << i;
    }
    // Comparing the whole store also catches a key that was removed and then written again.
    EXPECT_EQ(backend->values, (std::map<std::string, std::string>{{COMPLETED_KEY, "3"}}));
    EXPECT_EQ(Career().CurrentSeriesId(), static_cast<int>(Series::MidgetCarInsane)) << "a completed career restarts at Insane";
    EXPECT_EQ(Career().CurrentRaceIndex(), 0);
    EXPECT_TRUE(AnyLineHas("Reset 410 Wing career data"));
    EXPECT_TRUE(AnyLineHas("Reset Big Block Modified career data"));
}

}  // namespace
