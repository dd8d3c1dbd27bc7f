#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameConstants.h"
#include "core/PlayerStatistics.h"
#include "core/VOQSingleton.h"
#include "platform/math/Math.h"
#include "platform/routines/Routine.h"

/// Owns the player's statistics for the whole run: adds each race's result, counts the
/// minutes played, keeps the statistics file and the backend copy, and answers the
/// statistics screen.
///
/// The file is read in the creation step, so the record is ready before any first
/// frame. Each change is written `MAX_SAVE_WAIT_TIME` s of game time after the last
/// one, and every `CHANGES_PER_PUSH`-th change also pushes the record to the player's
/// backend data; the count of changes still to come survives restarts in the key-value
/// preference `PLAYER_PREF_BATCH_KEY`. A forced save writes and pushes on its first
/// step. After a login nothing is pushed until `MergeDataWithJson` has run for that
/// login, so a fresh install never overwrites the backend's counts: the login calls it
/// even when the backend holds no statistics. A failed push is retried with every
/// later save. Main thread only.
class PlayerStatisticsManager : public VOQSingleton<PlayerStatisticsManager> {
public:
    static constexpr std::string_view JSON_FILE_NAME = "PlayerStatistics";
    static constexpr std::string_view RESOURCES_PATH = "/{0}.json";
    static constexpr float MAX_SAVE_WAIT_TIME = 5.f;  ///< s of game time after the last change
    static constexpr int CHANGES_PER_PUSH = 5;
    static constexpr std::string_view PLAYER_PREF_BATCH_KEY = "PlayerStatsCountBatch";
    /// A playing slice longer than this is logged as suspect, and still counted.
    static constexpr int MAX_PLAUSIBLE_SESSION_MINUTES = 120;

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    PlayerStatistics Statistics;

    /// Reads the file again.
    void LoadPlayerStatistics();
    /// Counts one race of the current race type on the current track and car class.
    /// `position` is 1-based; a race left early passes 0 and counts no laps and no driver.
    void AddStatistics(int position, int totalLaps, bool didNotFinishRace);
    /// Adds the time since the slice began, rounded to whole minutes (halves to even),
    /// starts a new slice and writes the file at once.
    void AddMinutesPlayed();
    void SavePlayerStatsChanges();
    /// Writes and pushes on the save's next step: at once when none is pending.
    void SavePlayerStatsChangesForced();
    /// Best times from the backend's leaderboard statistics, by "{track}_{class}";
    /// entries without one go back to 0. Then a forced save.
    void UpdateAllLocalBestTimes(const std::map<std::string, int>& statistics);
    /// 0 stored on the backend means none. Then a forced save.
    void UpdateLocalBestTime(GameConstants::Tracks track, GameConstants::CarTypes carType, int timeStoredInServer);
    /// Merges the backend's copy (its user data by key) into the record, the larger count
    /// winning, and allows pushes for the current login. Nothing is saved until the next
    /// change.
    void MergeDataWithJson(const std::map<std::string, std::string>& userData);

    /// The entry of the current race's pair, or of the given pair; a new empty entry, not
    /// added to the record, when there is none.
    PlayerStatistics::TrackCarPlayedData GetDetailsFor() const;
    PlayerStatistics::TrackCarPlayedData GetDetailsFor(GameConstants::CarTypes car, GameConstants::Tracks track) const;
    int GetTimePlayedInMinutes() const { return Statistics.MinutesPlayed; }
    /// Most single, career and hot-lap races; ties go to the track listed first.
    GameConstants::Tracks GetMostPlayedTrack() const;
    /// Most races of every kind; ties go to the class listed first.
    GameConstants::CarTypes GetMostPlayedCarType() const;
    GameConstants::Driver GetMostPlayedDriver() const;
    int GetTotalLapsDone(bool filteredByCar, GameConstants::CarTypes car, bool filteredByTrack, GameConstants::Tracks track) const;
    int GetRacesComplete(bool getSoloGames, bool getAiGames, bool getMPGames, bool filteredByCar, GameConstants::CarTypes car,
                         bool filteredByTrack, GameConstants::Tracks track) const;
    /// Shares of (second, third, other, first) places over every race; all 0 without races.
    platform::Vec4 GetNormalizedWinPercentage() const;
    /// Back to a fresh record, and the file removed; nothing is saved.
    void DeleteStatistics();

    const std::filesystem::path& FilePath() const { return path_; }
    /// Changes still to come before the next push; 0 or less means one is due.
    int BatchingCounter() const { return batchingCounter_; }
    /// Where "now" comes from; the current playing slice starts again from it.
    void SetClock(Clock clock);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    platform::Routine SaveAfterQuietTime();
    void SaveToDisk();
    void Push();
    PlayerStatistics::TrackCarPlayedData* FindEntry(GameConstants::CarTypes car, GameConstants::Tracks track);

    std::filesystem::path path_;
    float saveTimer_ = 0.f;  ///< s left before the pending save
    int batchingCounter_ = CHANGES_PER_PUSH;
    platform::RoutineHandle saveRoutine_;
    Clock clock_ = [] { return std::chrono::system_clock::now(); };
    std::optional<std::chrono::system_clock::time_point> gameStartTime_;
    /// The login whose backend copy has been merged; pushes wait for it.
    std::optional<std::string> mergedForPlayer_;
};
