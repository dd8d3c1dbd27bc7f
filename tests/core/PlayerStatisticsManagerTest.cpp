/*
 * Drives the statistics manager through results, saves, backend pushes, restarts and clock
 * changes, and checks its totals, its file and what reached the backend. A result changes the
 * record in memory, a delayed save writes it to disk about five seconds later, and a counter
 * decides whether that save also pushes. Pushing needs a login followed by a merge for that same
 * player, so tests that expect pushes call LogIn() or merge by hand first. Writes are counted
 * through log lines and pushes through the fake backend. After a Restart() the application objects
 * have to be made again before the next manager.
 */
#include "core/PlayerStatisticsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <limits>

#include "GameStorageFixture.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsExtension.h"
#include "online/PlayFabManager.h"
#include "platform/storage/KeyValueStore.h"
#include "race/KALDLevelLoadVariables.h"

namespace {

using platform::testing::ReadRaw;
using platform::testing::WriteRaw;
using CarTypes = GameConstants::CarTypes;
using Tracks = GameConstants::Tracks;
using Clock = std::chrono::system_clock;

// Counting this log line is how the tests count file writes, so a changed wording in the log would
// make them fail.
constexpr const char* SAVED = "Save to file complete";

/// A backend that records pushes and answers at once, or fails while `failing`.
class FakeBackend : public PlayFabManager {
public:
    bool loggedIn = false;
    std::string playerId = "player-1";
    bool failing = false;
    std::vector<std::map<std::string, std::string>> pushes;

    bool IsClientLoggedIn() const override { return loggedIn; }
    // The id exists only while logged in. Changing `playerId` with `loggedIn` still true plays a
    // switch of account without a logout in between.
    std::optional<std::string> LoggedInPlayerId() const override { return loggedIn ? std::optional<std::string>(playerId) : std::nullopt; }
    void UpdateUserData(const std::map<std::string, std::string>& data, UserDataPermission permission, Success onSuccess,
                        Failure onFailure) override {
        EXPECT_EQ(permission, UserDataPermission::Public);
        // A failed push is not recorded, so `pushes` holds the successful ones only. Both
        // callbacks run inside this call, which lets a test check the outcome without stepping the
        // world.
        if (failing) return onFailure("backend unavailable");
        pushes.push_back(data);
        onSuccess();
    }
};

class StatisticsManager : public GameStorageFixture {
protected:
    StatisticsManager() { MakeApplication(); }

    // Sets the race that AddStatistics() books results to: midgets on ElbowsUp in single player
    // mode, the same pair that Raced() looks up. Tests run it again after Restart(), which also
    // points `backend` at the new component.
    void MakeApplication() {
        platform::SceneObject& object = World().CreateObject("Application");
        ApplicationManager& application = object.AddComponent<ApplicationManager>();
        KALDLevelLoadVariables& race = object.AddComponent<KALDLevelLoadVariables>();
        race.trackToRace = "ElbowsUp";
        race.selectedCar = "MidgetCar";
        application.KALDLoader = &race;
        application.SetCurrentRaceMode(GameConstants::RaceType::SinglePlayer);
        backend = &World().CreateObject("Backend").AddComponent<FakeBackend>();
    }
    // Steps the world once before returning; tests read loaded statistics straight afterwards, so
    // a file meant to be loaded has to be on disk before this call.
    PlayerStatisticsManager& Make() {
        PlayerStatisticsManager& manager = World().CreateObject("Statistics").AddComponent<PlayerStatisticsManager>();
        World().Step(0.02f);
        return manager;
    }
    // The login flag must be set before the merge, because a merge opens pushing for the player
    // logged in at that moment. The empty default stands for a backend that has no statistics yet.
    void LogIn(PlayerStatisticsManager& manager, const std::map<std::string, std::string>& server = {}) {
        backend->loggedIn = true;
        manager.MergeDataWithJson(server);
    }
    std::filesystem::path File() const { return folder / "PlayerStatistics.json"; }
    // Returns a copy, so an earlier result can be kept and compared after further races.
    PlayerStatistics::TrackCarPlayedData Raced(const PlayerStatisticsManager& manager) const {
        return manager.GetDetailsFor(CarTypes::MidgetCar, Tracks::ElbowsUp);
    }

    FakeBackend* backend = nullptr;
};

}  // namespace

TEST_F(StatisticsManager, EveryFifthChangeIsPushedAndEachIsWritten) {
    PlayerStatisticsManager& manager = Make();
    LogIn(manager);
    const int before = CountLines(SAVED);
    // The loop variable is also the finishing place: places 1, 2 and 3 go to their own counts, and
    // 4 and 5 both land in OtherPlacements. Five races of 5 laps give 25.
    for (int race = 1; race <= 5; ++race) {
        manager.AddStatistics(race, 5, false);
        // Slightly longer than the five-second delay, so the pending save has run before the
        // checks.
        Run(5.1f);
        EXPECT_EQ(CountLines(SAVED), before + race);
        EXPECT_EQ(backend->pushes.size(), race < 5 ? 0u : 1u) << race;
    }
    // The counter runs down by one for each change and is set back to its full value by a
    // successful push.
    EXPECT_EQ(manager.BatchingCounter(), PlayerStatisticsManager::CHANGES_PER_PUSH);
    const auto pushed = nlohmann::json::parse(backend->pushes[0].at("PlayerStatisticsPlayedGames"));
    // Records lie track by track with four car classes each, so the index is track * 4 + class:
    // ElbowsUp is 2 and midgets are 2, which gives 10.
    EXPECT_EQ(pushed[2 * 4 + 2]["AIGamesPlayed"], 5) << "ElbowsUp with midgets";

    const PlayerStatistics::TrackCarPlayedData raced = Raced(manager);
    EXPECT_EQ(raced.SinglePlayer.FirstPlacements, 1);
    EXPECT_EQ(raced.SinglePlayer.OtherPlacements, 2);
    EXPECT_EQ(raced.LapsCompleted, 25);
    EXPECT_EQ(manager.Statistics.DriversUsed[static_cast<int>(GameConstants::HOUSE_DRIVER)].TimesPlayed, 5) << "the class's skin";

    manager.AddStatistics(1, 5, false);
    manager.AddStatistics(2, 5, false);
    Run(5.1f);
    EXPECT_EQ(CountLines(SAVED), before + 6) << "two results within five seconds are one write";
    // The two results share one write but still count as two changes.
    EXPECT_EQ(manager.BatchingCounter(), PlayerStatisticsManager::CHANGES_PER_PUSH - 2);
}

TEST_F(StatisticsManager, NothingIsPushedBeforeThisLoginsMerge) {
    PlayerStatisticsManager& manager = Make();
    // Logged in but not merged: this is the state in which neither an ordinary nor a forced save
    // may push.
    backend->loggedIn = true;
    manager.AddStatistics(1, 5, false);
    manager.SavePlayerStatsChangesForced();
    Run(5.1f);
    EXPECT_TRUE(backend->pushes.empty()) << "the backend's copy would be overwritten";
    EXPECT_LE(manager.BatchingCounter(), 0) << "the push stays due";

    PlayerStatistics server;
    server.PlayedGames[2 * 4 + 2].AIGamesPlayed = 40;
    server.MinutesPlayed = 300;
    // The local record already holds one AI race from above, yet 40 is expected in the push below:
    // the merge does not add the two counts, which would give 41.
    manager.MergeDataWithJson(PlayerStatisticsExtension::SerializeToDictionary(server));
    EXPECT_TRUE(backend->pushes.empty()) << "a merge saves nothing by itself";
    // An ordinary save is enough here, because the push held back earlier is still due.
    manager.SavePlayerStatsChanges();
    Run(5.1f);
    ASSERT_EQ(backend->pushes.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(backend->pushes[0].at("PlayerStatisticsPlayedGames"))[2 * 4 + 2]["AIGamesPlayed"], 40);
    EXPECT_EQ(backend->pushes[0].at("PlayerStatisticsMinutesPlayed"), "300");

    // The merge done for player-1 does not count for player-2, so the forced save below pushes
    // nothing until a merge for the new id has run.
    backend->playerId = "player-2";  // another account logs in on this device
    manager.SavePlayerStatsChangesForced();
    EXPECT_EQ(backend->pushes.size(), 1u);
    manager.MergeDataWithJson({});
    manager.SavePlayerStatsChangesForced();
    EXPECT_EQ(backend->pushes.size(), 2u) << "a backend without statistics still counts as merged";
}

TEST_F(StatisticsManager, AForcedSaveFinishesInsideItsCallAndLaterSavesStillRun) {
    PlayerStatisticsManager& manager = Make();
    LogIn(manager);
    const int before = CountLines(SAVED);
    manager.SavePlayerStatsChangesForced();
    // Checked without a step of the world: with no save pending, the forced save writes and pushes
    // before it returns.
    EXPECT_EQ(CountLines(SAVED), before + 1);
    EXPECT_EQ(backend->pushes.size(), 1u) << "pushed whatever the counter held";

    manager.AddStatistics(1, 3, false);
    Run(5.1f);
    EXPECT_EQ(CountLines(SAVED), before + 2);

    manager.AddStatistics(1, 3, false);
    // Stops inside the five-second delay, so a save is still pending when the forced one arrives.
    Run(1.f);
    manager.SavePlayerStatsChangesForced();  // a pending save takes it on its next step
    World().Step(0.02f);
    // One write covers both requests, and the pending save takes over the push that the forced
    // call demanded.
    EXPECT_EQ(CountLines(SAVED), before + 3);
    EXPECT_EQ(backend->pushes.size(), 2u);
}

TEST_F(StatisticsManager, AFailedPushIsRetriedWithEveryLaterSave) {
    PlayerStatisticsManager& manager = Make();
    LogIn(manager);
    backend->failing = true;
    manager.SavePlayerStatsChangesForced();
    EXPECT_TRUE(AnyLineHas("The statistics could not be pushed to the backend: backend unavailable"));
    // The failed push leaves the counter unreset, so each later save tries again instead of
    // waiting for five more changes. One result after the backend recovers is therefore enough.
    manager.AddStatistics(2, 5, false);
    Run(5.1f);
    EXPECT_TRUE(backend->pushes.empty());
    backend->failing = false;
    manager.AddStatistics(2, 5, false);
    Run(5.1f);
    EXPECT_EQ(backend->pushes.size(), 1u);
    EXPECT_EQ(manager.BatchingCounter(), PlayerStatisticsManager::CHANGES_PER_PUSH);
}

TEST_F(StatisticsManager, StatisticsAndThePushCountSurviveARestart) {
    PlayerStatisticsManager& manager = Make();
    auto& games = manager.Statistics.PlayedGames;
    // Removes index 10, the pair that is raced, which leaves 31 of 32 records. The new one is
    // appended, so it is found at the back and no longer at its usual index.
    games.erase(games.begin() + 2 * 4 + 2);  // a record without the pair raced on
    // A race that is left still counts as an AI race with a place among the others, but adds no
    // laps and no use of the driver.
    manager.AddStatistics(0, 0, true);       // left with the home button
    ASSERT_EQ(games.size(), 32u) << "the pair is added";
    EXPECT_EQ(games.back().Track, Tracks::ElbowsUp);
    EXPECT_EQ(games.back().CarType, CarTypes::MidgetCar);
    const PlayerStatistics::TrackCarPlayedData left = Raced(manager);
    EXPECT_EQ(left.AIGamesPlayed, 1);
    EXPECT_EQ(left.SinglePlayer.OtherPlacements, 1);
    EXPECT_EQ(left.LapsCompleted, 0);
    EXPECT_EQ(manager.GetMostPlayedDriver(), GameConstants::HOUSE_DRIVER);
    EXPECT_EQ(manager.Statistics.DriversUsed[static_cast<int>(GameConstants::HOUSE_DRIVER)].TimesPlayed, 0);
    ApplicationManager::Instance()->SetCurrentRaceMode(GameConstants::RaceType::HotLaps);
    manager.AddStatistics(0, 0, true);
    EXPECT_EQ(Raced(manager).SoloGamesPlayed, 1);
    EXPECT_EQ(Raced(manager).SinglePlayer, left.SinglePlayer) << "a hot lap records no place";
    // Back to single player, so that the next result is booked as an AI race with a third place.
    ApplicationManager::Instance()->SetCurrentRaceMode(GameConstants::RaceType::SinglePlayer);
    manager.AddStatistics(3, 5, false);
    Run(5.1f);
    // Three changes, the hot lap among them, have brought the counter from 5 to 2. The restart
    // must give back 2 and not a full counter, or frequent restarts could put off a push without
    // end.
    EXPECT_EQ(manager.BatchingCounter(), 2);

    Restart();
    MakeApplication();
    PlayerStatisticsManager& again = Make();
    EXPECT_EQ(again.BatchingCounter(), 2);
    EXPECT_EQ(Raced(again).AIGamesPlayed, 2);
    EXPECT_EQ(Raced(again).SinglePlayer.ThirdPlacements, 1);
}

// An unreadable file is kept under another name and counting starts again from zero minutes, while
// a file that merely uses former names is read as it is. In both cases the next save has to
// produce a file that reads without faults.
TEST_F(StatisticsManager, ADamagedFileIsKeptAsideAndCountingGoesOn) {
    PlayerStatistics saved;
    saved.PlayedGames[5].SoloGamesPlayed = 6;
    saved.MinutesPlayed = 77;
    const std::string whole = PlayerStatisticsExtension::Serialize(saved);
    struct Case {
        const char* what;
        std::string bytes;
        int minutes;  ///< what the record holds afterwards
    };
    const Case cases[] = {
        {"not JSON", "{{{{", 0},
        {"truncated", whole.substr(0, whole.size() / 2), 0},
        {"mistyped", R"({"PlayedGames":[],"MinutesPlayed":"lots"})", 0},
        {"an older form",
         R"({"MinutesPlayed":77,"PlayedGames":[{"Track":"Borderline","CarType":"BigBlockModifiedCar","SoloGamesPlayed":2}]})", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The prefix matches the file and its damaged copies alike, so the count of copies below
        // starts from zero in every case.
        for (const auto& name : folder.Names())
            if (name.starts_with("PlayerStatistics.json")) std::filesystem::remove(folder / name);
        WriteRaw(File(), c.bytes);
        PlayerStatisticsManager& manager = Make();
        EXPECT_EQ(manager.Statistics.MinutesPlayed, c.minutes);
        // 77 minutes is expected only for the older form, so the number tells the two outcomes
        // apart.
        const bool older = c.minutes == 77;
        EXPECT_EQ(DamagedCopiesOf("PlayerStatistics.json"), older ? 0 : 1);
        EXPECT_EQ(AnyLineHas("the file was kept as PlayerStatistics.json.damaged-"), !older);
        if (older) {
            // The single record in the old file stays alone; loading does not fill the list up to
            // all 32 pairs.
            ASSERT_EQ(manager.Statistics.PlayedGames.size(), 1u);
            EXPECT_EQ(manager.Statistics.PlayedGames[0].Track, Tracks::DownUnderSpeedway);
            EXPECT_EQ(manager.Statistics.PlayedGames[0].CarType, CarTypes::BBModifiedCar);
        }
        manager.AddStatistics(1, 5, false);
        Run(5.1f);
        PlayerStatistics reread;
        EXPECT_EQ(PlayerStatisticsExtension::Deserialize(reread, ReadRaw(File())), 0) << "the new file is sound";
        EXPECT_EQ(reread.MinutesPlayed, c.minutes);
        // Without this, the message logged for one damaged case would still be found in the next,
        // and the last case expects none.
        log.clear();
        Restart();
        MakeApplication();
    }
}

// Overflow of a signed int is undefined in C++, so both the sums over 32 records and the single
// increments have to stop at 2147483647.
TEST_F(StatisticsManager, CountsReadAtTheLargestNumberSumAndCountOnWithoutOverflowing) {
    constexpr int MOST = std::numeric_limits<int>::max();
    PlayerStatistics saved;
    for (auto& entry : saved.PlayedGames) {
        entry.SoloGamesPlayed = entry.AIGamesPlayed = entry.MpGamesPlayed = entry.LapsCompleted = MOST;
        entry.SinglePlayer.FirstPlacements = MOST;
    }
    WriteRaw(File(), PlayerStatisticsExtension::Serialize(saved));
    PlayerStatisticsManager& manager = Make();
    EXPECT_EQ(manager.GetTotalLapsDone(false, CarTypes::MidgetCar, false, Tracks::VXM), MOST);
    EXPECT_EQ(manager.GetRacesComplete(true, true, true, false, CarTypes::MidgetCar, false, Tracks::VXM), MOST);
    // With no races at all the answers are Floodplains and MidgetCar, so these results show that
    // the full counts really were compared.
    EXPECT_EQ(manager.GetMostPlayedTrack(), Tracks::CushinPushin) << "every track ties at the most; the first listed wins";
    EXPECT_EQ(manager.GetMostPlayedCarType(), CarTypes::WingedCar);
    manager.AddStatistics(1, 5, false);
    EXPECT_EQ(Raced(manager).AIGamesPlayed, MOST);
    EXPECT_EQ(Raced(manager).LapsCompleted, MOST);
    EXPECT_EQ(Raced(manager).SinglePlayer.FirstPlacements, MOST);
}

TEST_F(StatisticsManager, PlayingTimeCountsWholeMinutesBetweenTripsToTheBackground) {
    PlayerStatisticsManager& manager = Make();
    Clock::time_point now = Clock::time_point(std::chrono::hours(500'000));
    // The lambda reads `now` by reference, so adding to `now` moves the manager's time. The first
    // case expects 2 minutes, which requires the session to start at this clock's time and not at
    // the one used in Make().
    manager.SetClock([&] { return now; });
    const struct {
        std::chrono::seconds played;
        // Halves go to the even minute: 150 seconds are 2.5 and count as 2, 210 seconds are 3.5
        // and count as 4.
        int minutes;
    } cases[] = {{std::chrono::seconds(150), 2}, {std::chrono::seconds(210), 4}, {std::chrono::seconds(29), 0}};
    int total = 0;
    for (const auto& c : cases) {
        now += c.played;
        World().SetApplicationPaused(true);
        total += c.minutes;
        EXPECT_EQ(manager.GetTimePlayedInMinutes(), total) << c.played.count();
        // Coming back to the foreground has to restart the session, or these three hours would
        // show up in the next total.
        now += std::chrono::hours(3);  // time in the background is not counted
        World().SetApplicationPaused(false);
    }
    EXPECT_FALSE(AnyLineHas("Over 120 minutes"));
    now += std::chrono::minutes(121);
    // The warning does not discard the time: 121 minutes are added in full to the 6 counted so
    // far, giving 127.
    manager.AddMinutesPlayed();
    EXPECT_EQ(manager.GetTimePlayedInMinutes(), total + 121);
    EXPECT_TRUE(AnyLineHas("Over 120 minutes played in 1 session. Looks wrong."));
    PlayerStatistics onDisk;
    PlayerStatisticsExtension::Deserialize(onDisk, ReadRaw(File()));
    EXPECT_EQ(onDisk.MinutesPlayed, total + 121) << "written at once";
}

TEST_F(StatisticsManager, FavouritesAndShares) {
    PlayerStatisticsManager& manager = Make();
    // The answers for a record without a single race; dividing by zero places must also give zeros
    // and not NaN.
    EXPECT_EQ(manager.GetMostPlayedTrack(), Tracks::Floodplains);
    EXPECT_EQ(manager.GetMostPlayedCarType(), CarTypes::MidgetCar);
    EXPECT_EQ(manager.GetMostPlayedDriver(), GameConstants::HOUSE_DRIVER);
    EXPECT_EQ(manager.GetNormalizedWinPercentage(), platform::Vec4(0.f));

    auto& games = manager.Statistics.PlayedGames;
    games[4 * 4 + 1].AIGamesPlayed = 3;    // TheClip, NonWinged
    games[1 * 4 + 3].SoloGamesPlayed = 3;  // VXM, BBModified: an equal sum listed earlier
    games[1 * 4 + 3].MpGamesPlayed = 9;    // online races do not make a favourite track
    games[0].SinglePlayer.FirstPlacements = 2;
    games[0].MultiPlayer.SecondPlacements = 1;
    games[5].SinglePlayer.OtherPlacements = 1;
    games[0].LapsCompleted = 10;
    games[5].LapsCompleted = 4;
    // Two drivers with equal counts: the one listed first wins, as with tracks.
    manager.Statistics.DriversUsed[12].TimesPlayed = 2;
    manager.Statistics.DriversUsed[30].TimesPlayed = 2;
    EXPECT_EQ(manager.GetMostPlayedTrack(), Tracks::VXM);
    EXPECT_EQ(manager.GetMostPlayedCarType(), CarTypes::BBModifiedCar);
    EXPECT_EQ(manager.GetMostPlayedDriver(), manager.Statistics.DriversUsed[12].Driver);
    // Four places in all: 2 first, 1 second and 1 other. The last component is the share of first
    // places, 2 / 4 = 0.5, and the second one is that of third places, here 0.
    EXPECT_EQ(manager.GetNormalizedWinPercentage(), platform::Vec4(0.25f, 0.f, 0.25f, 0.5f));
    // Each flag switches on the filter for the argument after it. With both off, the class and
    // track passed are ignored and 10 + 4 laps are summed.
    EXPECT_EQ(manager.GetTotalLapsDone(false, CarTypes::MidgetCar, false, Tracks::VXM), 14);
    EXPECT_EQ(manager.GetTotalLapsDone(true, CarTypes::WingedCar, false, Tracks::VXM), 10);
    EXPECT_EQ(manager.GetTotalLapsDone(true, CarTypes::NonWingedCar, true, Tracks::VXM), 4);
    EXPECT_EQ(manager.GetRacesComplete(true, true, true, false, CarTypes::MidgetCar, false, Tracks::VXM), 15);
    // The first flag stands for solo races. Leaving them out and keeping only VXM drops both
    // counts of 3 and leaves the 9 online races.
    EXPECT_EQ(manager.GetRacesComplete(false, true, true, false, CarTypes::MidgetCar, true, Tracks::VXM), 9);
}

TEST_F(StatisticsManager, BestTimesFollowTheBackend) {
    PlayerStatisticsManager& manager = Make();
    LogIn(manager);
    manager.Statistics.PlayedGames[1].BestTime = 50.f;
    // The backend holds a time as 2147483647 minus its microseconds, so a faster lap is a larger
    // number: 45250000 microseconds are 45.25 seconds. A value of 0 means that there is no time.
    manager.UpdateLocalBestTime(Tracks::CushinPushin, CarTypes::WingedCar, 2147483647 - 45250000);
    EXPECT_FLOAT_EQ(manager.Statistics.PlayedGames[0].BestTime, 45.25f);
    EXPECT_EQ(backend->pushes.size(), 1u) << "a forced save";
    manager.UpdateLocalBestTime(Tracks::CushinPushin, CarTypes::WingedCar, 0);
    EXPECT_EQ(manager.Statistics.PlayedGames[0].BestTime, 0.f);

    // Keys join track and class with an underscore. The list is taken as complete, so the 50
    // seconds set earlier on record 1, which has no key here, are cleared.
    manager.UpdateAllLocalBestTimes({{"VXM_MidgetCar", 2147483647 - 30000000}});
    EXPECT_FLOAT_EQ(manager.GetDetailsFor(CarTypes::MidgetCar, Tracks::VXM).BestTime, 30.f);
    EXPECT_EQ(manager.Statistics.PlayedGames[1].BestTime, 0.f) << "no statistic goes back to 0";
}
