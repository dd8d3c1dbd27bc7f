/*
 * Scores career races and answers what the next one looks like: class, level, track, time of day,
 * field and ranking. Two records drive it all: the progress, which names the current series and
 * race, and a map of standings per series. A finished race goes from the track's standings through
 * FinishingOrderOf into ScoreRace, which adds the points, advances the race index and, after the
 * last race, decides whether the series is repeated, left behind or ends the career. Each outcome
 * sets the status and starts saves. Queries follow the progress record, so any step that moves the
 * series or index changes their answers at once.
 */
#include "ui/race/CareerModeManager.h"

#include <array>
#include <random>

#include "ai/KALDCarControllerAI.h"
#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/math/Random.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"
#include "race/TrackManager.h"
#include "ui/race/CarRenderTexture.h"

using AIDifficulty = GameConstants::AIDifficulty;
using CarTypes = GameConstants::CarTypes;
using DayNight = GameConstants::DayNight;
using Series = GameConstants::CareerSeries;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// SetCurrentSeriesId casts any integer to a series unchecked, so an id must pass here before it is
// used to index the class list or cast to a level.
bool IsSeries(int id) {
    return id >= 0 && id < CareerModeManager::SERIES_COUNT;
}

// A fresh first series: what the queries read until the career is loaded.
CareerStageData FirstSeries() {
    CareerStageData stage;
    stage.InitSeries(Series::MidgetCarEasy);
    return stage;
}

}  // namespace

void CareerModeManager::OnFirstFrame() {
    // Each run of the game starts its first career race at day or night; never stored.
    // Drawn from a source of its own: a draw from the world's would shift every random
    // number of the race that follows, which a seed must fix whatever the menus did.
    platform::Random own(std::random_device{}());
    lastTimeOfDay_ = own.Range(0, 2) == 0 ? DayNight::Day : DayNight::Night;
}

// ---- state ----

const CareerStageData* CareerModeManager::StageData(Series series) const {
    if (!stages_) return nullptr;
    const auto found = stages_->find(series);
    return found == stages_->end() ? nullptr : &found->second;
}

const CareerStageData* CareerModeManager::CurrentStageData() const {
    return StageData(CurrentSeries());
}

// Dereferences the standings map without a check, so the career must be loaded; ScoreRace returns
// early otherwise. The result is bound to the series current at the call: std::map keeps the
// reference valid when entries are added, but it does not follow a later change of SeriesId.
CareerStageData& CareerModeManager::CurrentStage() {
    const Series series = CurrentSeries();
    auto found = stages_->find(series);
    if (found == stages_->end()) {
        VOQDebug::Log("==> CurrentStageData is null - creating new instance.");
        CareerStageData stage;
        stage.SeriesId = series;
        found = stages_->emplace(series, stage).first;
    }
    return found->second;
}

void CareerModeManager::SetCareerLoaded(bool loaded) {
    if (!loaded) {
        progress_.reset();
        stages_.reset();
        return;
    }
    if (IsCareerLoaded()) return;
    // Parsing empty data replaces the progress with the default, so a record made by the setters
    // is put back afterwards. For example, setting series id 5 and then loading leaves id 5
    // current, with fresh standings for all series. The parse also clears the completed career
    // flag and its count.
    const std::optional<PlayerCareerStatusData> kept = progress_;
    ParseCareerPlayerData({});
    if (kept) progress_ = kept;
}

Series CareerModeManager::CurrentSeries() const {
    return progress_ ? progress_->SeriesId : Series::MidgetCarEasy;
}

int CareerModeManager::CurrentIndexOrZero() const {
    if (!progress_) return 0;
    // The index is stored as text; one that does not read as a race counts as the first race.
    return progress_->RaceIndex().value_or(0);
}

int CareerModeManager::CurrentRaceIndex() const {
    return CurrentIndexOrZero();
}

// Creates only the progress record, not the standings, so the career does not count as loaded
// through this alone.
void CareerModeManager::SetCurrentSeriesId(int id) {
    if (!progress_) progress_ = PlayerCareerStatusData{};
    progress_->SeriesId = static_cast<Series>(id);
}

void CareerModeManager::SetCurrentRaceIndex(int index) {
    if (!progress_) progress_ = PlayerCareerStatusData{};
    progress_->RaceSeriesIndex = std::to_string(index);
}

// ---- queries ----

Series CareerModeManager::GetStageId(CarTypes car, AIDifficulty level) {
    // Relies on each series being named as its class name followed by its level name: MidgetCar
    // and Easy give MidgetCarEasy. Renaming a value in one of the three enums breaks this lookup,
    // and the series name is also the backend key of its standings.
    return EnumHelpers::FromString<Series>(EnumHelpers::Name(car) + EnumHelpers::Name(level));
}

CarTypes CareerModeManager::GetCurrentCarType() const {
    constexpr std::array<CarTypes, 4> CLASSES = {CarTypes::MidgetCar, CarTypes::NonWingedCar, CarTypes::WingedCar, CarTypes::BBModifiedCar};
    const int id = CurrentSeriesId();
    if (!IsSeries(id)) {
        VOQDebug::LogErrorFormat("No Car type found for series id {0}. Returning SS.", id);
        return CarTypes::MidgetCar;
    }
    // Four consecutive ids share a class, so CLASSES must stay in the order of the series ids: id
    // 9 gives 9 / 4 = 2, WingedCar. The remainder, 9 % 4 = 1, is the level.
    return CLASSES[static_cast<std::size_t>(id / 4)];
}

AIDifficulty CareerModeManager::GetCurrentAIDifficulty() const {
    const int id = CurrentSeriesId();
    if (!IsSeries(id)) {
        VOQDebug::LogErrorFormat("No AI difficulty type found for series id {0}. Returning Easy.", id);
        return AIDifficulty::Easy;
    }
    return static_cast<AIDifficulty>(id % 4);
}

int CareerModeManager::GetCurrentNumberOfLapsForCareerSeries() const {
    if (!IsSeries(CurrentSeriesId()))
        VOQDebug::LogErrorFormat("No lap count found for series id {0}. Returning Midget lap count.", CurrentSeriesId());
    return LAPS_PER_RACE;
}

GameConstants::Tracks CareerModeManager::GetCurrentRaceTrack() const {
    const int stages = static_cast<int>(GameConstants::CareerStage.size());
    // The track order is shorter than a series, so it repeats: with 8 tracks, race index 9 gives 9
    // % 8 = 1, the second track again.
    return GameConstants::CareerStage[static_cast<std::size_t>(CurrentIndexOrZero() % stages)];
}

// Only computes the value; ScoreRace stores it. The track test uses the current race index, so
// ScoreRace advances the index first. A forced night also becomes the new starting point of the
// cycle: after Day, a race at DownUnderSpeedway is at Night and the one after it at Day, without a
// sunset between.
DayNight CareerModeManager::GetNextTimeOfDay() const {
    if (GetCurrentRaceTrack() == GameConstants::Tracks::DownUnderSpeedway) return DayNight::Night;
    switch (lastTimeOfDay_) {
        case DayNight::Day:
            return DayNight::SunSet;
        case DayNight::SunSet:
            return DayNight::Night;
        default:
            return DayNight::Day;
    }
}

std::vector<std::string> CareerModeManager::GetDriverRefsForCurrentSeries() const {
    std::vector<std::string> keys;
    if (const CareerStageData* stage = CurrentStageData()) {
        for (const auto& [key, points] : stage->CareerSeriesDriversAndScore) keys.push_back(key);
    } else {
        // Before the career is loaded: the series' field in roster order.
        for (GameConstants::Driver driver : CareerStageData::GetDriversForSeries(CurrentSeries())) {
            const VOQDriver* profile = GameConstants::GetDriverData(driver);
            keys.push_back(profile ? profile->RealName : EnumHelpers::Name(driver));
        }
    }
    // Standings are keyed by real name while callers want Driver value names, so each key is
    // looked up again. The player's key has no profile and drops out here, which makes one warning
    // per call normal once the career is loaded.
    std::vector<std::string> names;
    for (const std::string& key : keys) {
        const VOQDriver* found = GameConstants::GetDriverDataFromRealName(key);
        if (!found) {
            VOQDebug::LogWarningFormat("= > Cannot add driver {0}", key);
            continue;
        }
        names.push_back(EnumHelpers::Name(found->DriverRef));
    }
    return names;
}

int CareerModeManager::GetMyRankingPosition() const {
    const CareerStageData* stage = CurrentStageData();
    // The first series is built only when there are no standings to read. It is a named local so
    // that the conditional below can pick either table by reference without copying it.
    const CareerStageData fresh = stage ? CareerStageData{} : FirstSeries();
    const std::vector<CareerScores::value_type> ranked = (stage ? *stage : fresh).CareerSeriesDriversAndScore.Ranked();
    for (std::size_t place = 0; place < ranked.size(); ++place) {
        // Matches the tag anywhere in the key, not only as the whole key.
        if (ranked[place].first.find(PlayerTag) != std::string::npos) {
            VOQDebug::LogFormat("Player tag found. Will place player in position {0}", place);
            return static_cast<int>(place);
        }
    }
    VOQDebug::LogErrorFormat("Player tag not found while looking in database. Will place player in position {0}", ranked.size());
    // One past the last place, so in a table with entrants a missing player is never taken for the
    // leader, whom ScoreRace recognises by place 0.
    return static_cast<int>(ranked.size());
}

std::string CareerModeManager::GetDriverNameOnGridPosition(int gridPosition) const {
    const CareerStageData* stage = CurrentStageData();
    const CareerStageData fresh = stage ? CareerStageData{} : FirstSeries();
    const std::vector<CareerScores::value_type> ranked = (stage ? *stage : fresh).CareerSeriesDriversAndScore.Ranked();
    if (gridPosition < 0 || gridPosition >= static_cast<int>(ranked.size())) return {};
    return ranked[static_cast<std::size_t>(gridPosition)].first;
}

Series CareerModeManager::GetNextSeriesId() const {
    const CarTypes car = GetCurrentCarType();
    const int level = CurrentSeriesId() % 4;
    // Levels of a class come first, then the next class. Id 1 has level 1 and moves to level 2 of
    // the same class; id 7 has level 3, so it leaves NonWingedCar for WingedCar.
    if (level >= 0 && level < 3) return GetStageId(car, static_cast<AIDifficulty>(level + 1));
    if (level == 3) {
        CarTypes next = CarTypes::MidgetCar;
        switch (car) {
            case CarTypes::MidgetCar:
                next = CarTypes::NonWingedCar;
                break;
            case CarTypes::NonWingedCar:
                next = CarTypes::WingedCar;
                break;
            case CarTypes::WingedCar:
                next = CarTypes::BBModifiedCar;
                break;
            case CarTypes::BBModifiedCar:
                next = CarTypes::MidgetCar;
                break;
        }
        // Once a career was completed the lower levels are skipped. Starting from an Insane
        // series, each move then lands on the next class's Insane series, which makes four series
        // in all.
        return GetStageId(next, hasCompletedFullCareer_ ? AIDifficulty::Insane : AIDifficulty::Easy);
    }
    // Reached only with a negative remainder, such as id -1, where -1 % 4 is -1. Ids of 16 and
    // above still have a level from 0 to 3 and are handled above as midgets.
    VOQDebug::LogErrorFormat("Should never get here. Car Type: {0}. Difficulty: {1}", car, level);
    return hasCompletedFullCareer_ ? Series::MidgetCarInsane : Series::MidgetCarEasy;
}

// ---- scoring ----

std::vector<std::string> CareerModeManager::FinishingOrderOf(const std::vector<std::string>& driverNames) {
    std::vector<std::string> order;
    order.reserve(driverNames.size());
    for (const std::string& name : driverNames) {
        const VOQDriver* profile = GameConstants::GetDriverData(name);
        order.push_back(profile ? profile->RealName : std::string(PlayerTag));
        // The name is already added, so the size is its place counted from 1.
        VOQDebug::LogFormat("#{0} - {1}", order.size(), order.back());
    }
    return order;
}

void CareerModeManager::UpdateResultsForRace() {
    VOQDebug::LogWarning("============ ON CAREER RACE ENDED =======");
    std::vector<std::string> names;
    const TrackManager* track = TrackManager::Instance();
    if (KALDStatistics* standings = track ? track->KALDStatisticsInstance.Get() : nullptr) {
        // Empty handles are left out, which moves the cars behind them up one place in the scored
        // order.
        for (const KALDStatistics::CarHandle& car : standings->GetAllDriversList())
            if (car) names.push_back(car->GetDriverName());
    } else {
        VOQDebug::LogError("A career race ended without the track's standings; nothing is scored.");
        return;
    }
    ScoreRace(FinishingOrderOf(names));
}

void CareerModeManager::ScoreRace(const std::vector<std::string>& finishingOrder) {
    if (!IsCareerLoaded()) {
        // A career made up here would replace the stored one with its saves.
        VOQDebug::LogError("A career race ended before the career was loaded; it is not scored.");
        return;
    }
    // Cleared for each scored race, so the career screen finds a final table only when this race
    // ended a series.
    cachedSeriesData_.reset();
    CareerStageData& stage = CurrentStage();
    stage.UpdateResults(finishingOrder);
    VOQDebug::LogFormat("UpdateResultsForRace CurrentStageData: {0}. Updated results.", stage.ToString());

    PlayerCareerStatusData& progress = *progress_;
    const std::string seriesName = EnumHelpers::Name(progress.SeriesId);
    // Sent before the index advances, so the event carries the 0-based index of the race just run.
    SendEvent(AnalyticsConstants::CompletedACareerRace, seriesName, progress.RaceSeriesIndex);
    const int next = CurrentIndexOrZero() + 1;
    progress.RaceSeriesIndex = std::to_string(next);

    // Index 14 becomes 15 and the series goes on; index 15 becomes 16, which means all sixteen
    // races are run and the final place decides.
    if (next < RACE_COUNT_IN_SERIES) {
        status_ = CareerStatus::InRaces;
        lastTimeOfDay_ = GetNextTimeOfDay();
        StartSave(stage, SERIES_SAVE_DELAY);
        return;
    }

    // Ranks the current series, so it must be asked before SeriesId moves on below.
    const int place = GetMyRankingPosition();
    VOQDebug::LogFormat("You reached end of current career series. You finished at: {0}", place);
    // A copy, because the branches below may reset or refill the standings while the career screen
    // still needs the final table.
    cachedSeriesData_ = stage.CareerSeriesDriversAndScore;
    if (place != 0) {
        VOQDebug::LogWarningFormat("You finished all {0} races but didn't place first. You placed {1}. Try again.", RACE_COUNT_IN_SERIES,
                                   place);
        for (const auto& [key, points] : stage.CareerSeriesDriversAndScore) VOQDebug::LogFormat("Score. {0} - {1}", key, points);
        // The last series' record at "16" would load as a completed career, so that
        // series saves its zeroed restart straight away; the others keep their final table
        // until the later save.
        const bool lastSeries = progress.SeriesId == Series::BBModifiedCarInsane;
        // StartSave copies the progress and standings when called, so this save carries index "16"
        // and the final table although the next lines set both back. Moving it below them would
        // store the restart instead.
        if (!lastSeries) StartSave(stage, 0.f);
        progress.RaceSeriesIndex = "0";
        stage.ResetScoreData(finishingOrder);
        if (lastSeries) StartSave(stage, 0.f);
        status_ = CareerStatus::FailedSeries;
        SendEvent(AnalyticsConstants::FailedCareerSeries, seriesName, "0");
    } else if (progress.SeriesId != Series::BBModifiedCarInsane) {
        VOQDebug::Log("You placed first at END OF THE SERIES. Congrats.");
        if (CarRenderTexture* preview = CarRenderTexture::Instance()) preview->SetCarTextureToLastPlayedCar();
        VOQDebug::LogWarningFormat("================================        You completed series {0} - move onto next one", seriesName);
        progress.RaceSeriesIndex = "0";
        // From here CurrentStage() means the next series, while `stage` still refers to the
        // finished one.
        progress.SeriesId = GetNextSeriesId();
        StartSave(CurrentStage(), 0.f);
        VOQDebug::LogFormat("Your next series is {0}", progress.SeriesId);
        CurrentStage().InitSeries(progress.SeriesId);
        status_ = CareerStatus::CompletedSeries;
        SendEvent(AnalyticsConstants::CompletedCareerSeries, EnumHelpers::Name(progress.SeriesId), "0");
    } else {
        VOQDebug::Log("You placed first at END OF THE SERIES. Congrats.");
        if (CarRenderTexture* preview = CarRenderTexture::Instance()) preview->SetCarTextureToLastPlayedCar();
        VOQDebug::Log("You completed career mode - unlock cool thing here....");
        status_ = CareerStatus::CompletedFullCareer;
        // From now on GetNextSeriesId and DefaultProgress choose Insane series. The progress
        // itself stays at index "16" of the last series, which is how the next load recognises a
        // completed career.
        hasCompletedFullCareer_ = true;
        ++timesCompletedCareerMode_;
        SaveCompletedFullCareerMode();
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->SendCustomEvent(AnalyticsConstants::CompletedFullCareerMode);
    }
    // Reached by every series ending, whichever branch ran, and writes the career as that branch
    // left it: the zeroed restart, the next series, or the completed last one. A race inside a
    // series has already returned with its own save.
    StartSave(CurrentStage(), SERIES_SAVE_DELAY);
}

void CareerModeManager::SendEvent(std::string_view eventName, const std::string& key, const std::string& value) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(eventName, AnalyticsData{{key, value}});
}
