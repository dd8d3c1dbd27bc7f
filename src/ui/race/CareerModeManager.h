#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"

/// The career: sixteen series (`GameConstants::CareerSeries`) of races on the career's
/// track order. So far it answers what a career race launch needs: the current series'
/// car class, AI level, field and lap count, and the next race's track and time of day.
/// Progress, scoring and its saved record come with the career screens.
class CareerModeManager : public VOQSingleton<CareerModeManager> {
public:
    static constexpr int SERIES_COUNT = 16;
    static constexpr int LAPS_PER_RACE = 20;

    /// Which sequence the career screen plays next; memory only.
    enum class CareerStatus : std::int32_t { InRaces = 0, CompletedSeries = 1, FailedSeries = 2, CompletedFullCareer = 3 };

    CareerStatus CurrentCareerStatus() const { return status_; }
    void SetCurrentCareerStatus(CareerStatus status) { status_ = status; }
    /// Whether the player's career has been read from the backend; until it has, nothing
    /// may reset or overwrite it.
    bool IsCareerLoaded() const { return careerLoaded_; }
    void SetCareerLoaded(bool loaded) { careerLoaded_ = loaded; }
    /// Starts the career again from the first series and race. Its backend copy is
    /// written with the career storage.
    void ResetCareerModeData() {
        seriesId_ = 0;
        raceIndex_ = 0;
        status_ = CareerStatus::InRaces;
    }

    int CurrentSeriesId() const { return seriesId_; }
    void SetCurrentSeriesId(int id) { seriesId_ = id; }
    /// 0-based race of the current series.
    int CurrentRaceIndex() const { return raceIndex_; }
    void SetCurrentRaceIndex(int index) { raceIndex_ = index; }
    /// The time of day of the next career race.
    GameConstants::DayNight LastTimeOfDay() const { return lastTimeOfDay_; }
    void SetLastTimeOfDay(GameConstants::DayNight time) { lastTimeOfDay_ = time; }

    /// Midgets for series 0-3, non-winged 4-7, winged 8-11, big blocks 12-15; midgets,
    /// with an error logged, for any other id.
    GameConstants::CarTypes GetCurrentCarType() const;
    /// The career track order at the race index modulo 8.
    GameConstants::Tracks GetCurrentRaceTrack() const;
    /// Series id modulo 4; Easy, with an error logged, for an id outside the series.
    GameConstants::AIDifficulty GetCurrentAIDifficulty() const;
    /// The `Driver` value names of the series' field, through their profiles' real names;
    /// a driver without a registered profile is logged and left out.
    std::vector<std::string> GetDriverRefsForCurrentSeries() const;
    /// 20; an id above the series also logs an error.
    int GetCurrentNumberOfLapsForCareerSeries() const;
    /// Scores the career race whose finish the player facade has just handled; comes with
    /// the career progress.
    void UpdateResultsForRace() {}

private:
    CareerStatus status_ = CareerStatus::InRaces;
    bool careerLoaded_ = false;
    int seriesId_ = 0;
    int raceIndex_ = 0;
    GameConstants::DayNight lastTimeOfDay_ = GameConstants::DayNight::Day;
};
