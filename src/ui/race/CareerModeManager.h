#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "platform/routines/Routine.h"
#include "ui/career/CareerScores.h"
#include "ui/career/CareerStageData.h"
#include "ui/career/PlayerCareerStatusData.h"

/// The career: sixteen series (`GameConstants::CareerSeries`), one per car class and AI
/// level, of sixteen races each on the career's track order, against the series' own
/// eight drivers. Every race scores points by place; after the sixteenth the player moves
/// on only when leading the series, else races it again from nothing. Passing the last
/// series completes the career; a career started again after that runs the Insane series
/// only.
///
/// The career lives only on the backend: the progress record and the standings of every
/// series come from the player's user data after each login (`ParseCareerPlayerData`).
/// Until then the queries answer as for the first race of the first series, the scoring
/// does nothing and a reset only logs, so nothing made up here can overwrite the stored
/// career. Saves are started by the scoring and never retried; the in-memory career is
/// what counts for the rest of the run. Main thread only.
class CareerModeManager : public VOQSingleton<CareerModeManager> {
public:
    using Series = GameConstants::CareerSeries;
    using UserDataValues = std::map<std::string, std::string>;

    static constexpr int SERIES_COUNT = 16;
    static constexpr int RACE_COUNT_IN_SERIES = 16;
    static constexpr int NUMBER_OF_AI_CARS_IN_CAREER_MODE = 8;
    static constexpr int LAPS_PER_RACE = 20;
    static constexpr int WINGED_SERIES_LAP_COUNT = LAPS_PER_RACE;
    static constexpr int NON_WINGED_SERIES_LAP_COUNT = LAPS_PER_RACE;
    static constexpr int MIDGET_SERIES_LAP_COUNT = LAPS_PER_RACE;
    static constexpr int BIG_BLOCK_MODIFIED_SERIES_LAP_COUNT = LAPS_PER_RACE;
    static constexpr std::string_view PlayerTag = CareerStageData::PLAYER_TAG;
    /// Backend key of the progress record; each series' standings are under its name.
    static constexpr std::string_view CareerStatusDataKey = "CareerStatusDataKey";
    /// Backend key of the number of completed careers, decimal text; never removed.
    static constexpr std::string_view CompletedCareerModeKey = "CompletedCareerModeKey";
    static constexpr float SERIES_SAVE_DELAY = 5.f;  ///< s from a race's scoring to its save

    /// Which sequence the career screen plays next; memory only.
    enum class CareerStatus : std::int32_t { InRaces = 0, CompletedSeries = 1, FailedSeries = 2, CompletedFullCareer = 3 };

    // ---- state ----
    CareerStatus CurrentCareerStatus() const { return status_; }
    void SetCurrentCareerStatus(CareerStatus status) { status_ = status; }
    /// The standings of the series that has just ended, as they were at its end, for the
    /// career screen; none after any other race.
    const std::optional<CareerScores>& CachedSeriesData() const { return cachedSeriesData_; }
    /// The time of day of the next career race.
    GameConstants::DayNight LastTimeOfDay() const { return lastTimeOfDay_; }
    void SetLastTimeOfDay(GameConstants::DayNight time) { lastTimeOfDay_ = time; }
    int TimesCompletedCareerMode() const { return timesCompletedCareerMode_; }
    const std::optional<PlayerCareerStatusData>& PlayerCareerStatusDataInstance() const { return progress_; }
    /// A series' standings; null until the career is loaded.
    const CareerStageData* StageData(Series series) const;
    /// The current series' standings; null until the career is loaded.
    const CareerStageData* CurrentStageData() const;

    /// Whether the player's career has been read from the backend.
    bool IsCareerLoaded() const { return progress_.has_value() && stages_.has_value(); }
    /// True loads the career of a player with nothing stored, keeping a progress record
    /// that is already set; false forgets the career as if no login had read it. For
    /// tools and tests that stand in for the backend.
    void SetCareerLoaded(bool loaded);
    /// The current series and the 0-based index of its next race. The setters write the
    /// progress record (making one when there is none) and are for tools and tests.
    int CurrentSeriesId() const { return static_cast<int>(CurrentSeries()); }
    void SetCurrentSeriesId(int id);
    int CurrentRaceIndex() const;
    void SetCurrentRaceIndex(int index);

    // ---- queries for the race launch, the preferences and the screens ----
    /// The series of a class and level.
    static Series GetStageId(GameConstants::CarTypes car, GameConstants::AIDifficulty level);
    /// Midgets for series 0-3, non-winged 4-7, winged 8-11, big blocks 12-15; midgets,
    /// with an error logged, for any other id.
    GameConstants::CarTypes GetCurrentCarType() const;
    /// Series id modulo 4; Easy, with an error logged, for an id outside the series.
    GameConstants::AIDifficulty GetCurrentAIDifficulty() const;
    /// 20; an id above the series also logs an error.
    int GetCurrentNumberOfLapsForCareerSeries() const;
    /// The next race's track: the career track order at the race index modulo 8.
    GameConstants::Tracks GetCurrentRaceTrack() const;
    /// The time of day after `LastTimeOfDay` for the next race: night at the Australian
    /// track, else day, sunset, night in turn.
    GameConstants::DayNight GetNextTimeOfDay() const;
    /// The `Driver` value names of the next race's field, in the order of the series'
    /// standings (roster order before the career is loaded); the player and names
    /// without a registered profile are left out, logged.
    std::vector<std::string> GetDriverRefsForCurrentSeries() const;
    /// The player's 0-based place in the current series; the number of entrants, logged,
    /// when the player is not among them.
    int GetMyRankingPosition() const;
    /// The entrant at a 0-based place of the current series' ranking; empty past the end.
    std::string GetDriverNameOnGridPosition(int gridPosition) const;
    /// The series after the current one, given whether a career was completed.
    Series GetNextSeriesId() const;

    // ---- scoring ----
    /// Scores the career race whose finish the player facade has just handled, from the
    /// track scene's final standings.
    void UpdateResultsForRace();
    /// Scores one race with its finishing order (standings keys, winner first); the body
    /// of `UpdateResultsForRace`. Does nothing, logged, before the career is loaded.
    void ScoreRace(const std::vector<std::string>& finishingOrder);
    /// Standings keys of the cars' driver names: a roster driver's profile real name, the
    /// player's tag for any other name (the player's car carries the player's name).
    static std::vector<std::string> FinishingOrderOf(const std::vector<std::string>& driverNames);

    // ---- storage on the backend ----
    /// Rebuilds the whole career from the player's user data (key to value text). A
    /// missing or unreadable record gets its default, logged: the start of the career
    /// (at the first Insane series once one was completed) or a fresh series.
    void ParseCareerPlayerData(const UserDataValues& data);
    /// The routine of one series save: the texts of `progress` and `standings` are taken
    /// when it starts, and sent in one update after `waitTime` s (0: the next frame).
    platform::Routine SaveToPlayfab(PlayerCareerStatusData progress, CareerStageData standings, float waitTime);
    /// Writes the number of completed careers at once.
    void SaveCompletedFullCareerMode();
    /// Starts the career again at its first series (the first Insane series once a career
    /// was completed), in memory and on the backend; the completed careers stay. Only
    /// logs before the career is loaded.
    void ResetCareerModeData();

protected:
    void OnFirstFrame() override;

private:
    Series CurrentSeries() const;
    int CurrentIndexOrZero() const;
    PlayerCareerStatusData DefaultProgress() const;
    CareerStageData& CurrentStage();
    /// Starts a series save on this manager's runner, which outlives track scenes.
    void StartSave(const CareerStageData& standings, float waitTime);
    void SendUserDataUpdate(std::vector<std::pair<std::string, std::string>> data, std::vector<std::string> removed, bool publicData,
                            const std::string& what, bool reset);
    void SendEvent(std::string_view eventName, const std::string& key, const std::string& value);

    CareerStatus status_ = CareerStatus::InRaces;
    std::optional<CareerScores> cachedSeriesData_;
    GameConstants::DayNight lastTimeOfDay_ = GameConstants::DayNight::Day;
    bool hasCompletedFullCareer_ = false;
    int timesCompletedCareerMode_ = 0;
    std::optional<PlayerCareerStatusData> progress_;
    std::optional<std::map<Series, CareerStageData>> stages_;
    std::vector<platform::RoutineHandle> pendingSaves_;  ///< series saves not sent yet
};
