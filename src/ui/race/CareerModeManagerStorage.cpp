// The career's copy on the backend: the progress record under `CareerStatusDataKey`,
// each series' standings under the series' name and the number of completed careers
// under `CompletedCareerModeKey`, all as text in the player's user data.

#include <charconv>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/AudioManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayFabManager.h"
#include "ui/race/CareerModeManager.h"

using AIDifficulty = GameConstants::AIDifficulty;
using CarTypes = GameConstants::CarTypes;
using Series = GameConstants::CareerSeries;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Parsing and resetting both walk these two lists, so together they must cover every series: 4
// classes by 4 levels give 16 keys. A class missing here would get no standings on load and keep
// its backend records on a reset.
constexpr CarTypes CLASSES_IN_ORDER[] = {CarTypes::WingedCar, CarTypes::NonWingedCar, CarTypes::MidgetCar, CarTypes::BBModifiedCar};
constexpr AIDifficulty LEVELS[] = {AIDifficulty::Easy, AIDifficulty::Medium, AIDifficulty::Hard, AIDifficulty::Insane};

std::optional<int> ReadCount(const std::string& text) {
    int count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // The whole text must be one non-negative decimal number. "12" gives 12; "12x" stops before
    // the end, "-3" is negative, and an empty, space-led or overflowing text is refused as well.
    if (text.empty() || error != std::errc() || stop != end || count < 0) return std::nullopt;
    return count;
}

}  // namespace

PlayerCareerStatusData CareerModeManager::DefaultProgress() const {
    PlayerCareerStatusData progress;
    // Reads the completed career flag, so ParseCareerPlayerData has to set that flag before asking
    // for the default.
    progress.SeriesId = hasCompletedFullCareer_ ? Series::MidgetCarInsane : Series::MidgetCarEasy;
    progress.RaceSeriesIndex = "0";
    VOQDebug::LogWarningFormat("PlayerCareerStatusData data not found - setting defaults: {0}", progress.ToString());
    return progress;
}

void CareerModeManager::ParseCareerPlayerData(const UserDataValues& data) {
    // Replaces all standings at once, so nothing from an earlier login survives in the map. The
    // loop below fills in every series again.
    stages_.emplace();

    const auto completed = data.find(std::string(CompletedCareerModeKey));
    // The key's presence alone marks a completed career. A value such as "abc" still sets the
    // flag, and only the count falls back to its last value.
    hasCompletedFullCareer_ = completed != data.end();
    // Another account's count never carries over; only an unreadable one keeps the last.
    if (completed == data.end()) timesCompletedCareerMode_ = 0;
    if (completed != data.end()) {
        if (const std::optional<int> count = ReadCount(completed->second))
            timesCompletedCareerMode_ = *count;
        else
            VOQDebug::LogErrorFormat("The completed careers \"{0}\" are not a count; the count stays {1}.", completed->second,
                                     timesCompletedCareerMode_);
    }

    const auto stored = data.find(std::string(CareerStatusDataKey));
    std::optional<PlayerCareerStatusData> progress =
        stored == data.end() ? std::nullopt : PlayerCareerStatusData::DeserializeFromJson(stored->second);
    if (stored != data.end() && !progress) VOQDebug::LogError("The stored career progress cannot be read; the career starts again.");
    if (progress) {
        // A readable record with a bad index loses only its place in the series; the series itself
        // is kept.
        if (!progress->RaceIndex()) {
            VOQDebug::LogErrorFormat("The stored race index \"{0}\" is not a race; the series starts at its first.",
                                     progress->RaceSeriesIndex);
            progress->RaceSeriesIndex = "0";
        }
        VOQDebug::LogFormat("PlayerCareerStatusData data found - {0}", progress->ToString());
        progress_ = *progress;
    } else {
        progress_ = DefaultProgress();
    }

    for (CarTypes car : CLASSES_IN_ORDER) {
        for (AIDifficulty level : LEVELS) {
            const Series series = GetStageId(car, level);
            const std::string name = EnumHelpers::Name(series);
            // The key is the series name, for example WingedCarEasy, the same text SaveToPlayfab
            // writes under.
            const auto found = data.find(name);
            std::optional<CareerStageData> stage = found == data.end() ? std::nullopt : CareerStageData::DeserializeFromJson(found->second);
            if (found != data.end() && !stage)
                VOQDebug::LogErrorFormat("The stored standings of {0} cannot be read; the series starts fresh.", name);
            if (!stage) {
                stage.emplace();
                stage->InitSeries(series);
            } else if (stage->SeriesId != series) {
                // Every series keeps exactly one table: a record filed under another
                // series' key is taken as this one's.
                VOQDebug::LogWarningFormat("The standings stored as {0} name {1}; they are kept as {0}.", name, stage->SeriesId);
                stage->SeriesId = series;
            }
            (*stages_)[series] = std::move(*stage);
        }
    }

    // Index "16" alone is not enough, since a failed earlier series is also saved with it for a
    // moment; it must be on the last series. Otherwise a completed status from earlier data is
    // taken back, while CompletedSeries and FailedSeries stay as they are.
    if (progress_->RaceSeriesIndex == "16" && progress_->SeriesId == Series::BBModifiedCarInsane)
        status_ = CareerStatus::CompletedFullCareer;
    else if (status_ == CareerStatus::CompletedFullCareer)
        status_ = CareerStatus::InRaces;
}

void CareerModeManager::StartSave(const CareerStageData& standings, float waitTime) {
    // Needs a progress record, which is dereferenced unchecked. The handle is kept so that
    // ResetCareerModeData can stop a save that is still waiting. Several may wait together: a
    // failed series starts one without delay and one of SERIES_SAVE_DELAY.
    pendingSaves_.push_back(StartRoutine(SaveToPlayfab(*progress_, standings, waitTime)));
    // Finished saves are dropped whenever a new one starts, which keeps the list from growing
    // through a long run.
    std::erase_if(pendingSaves_, [](const platform::RoutineHandle& save) { return !save.IsRunning(); });
}

// The records come in by value because the routine outlives the call: the career in memory may
// move on, and the caller's objects may be gone, before it resumes.
platform::Routine CareerModeManager::SaveToPlayfab(PlayerCareerStatusData progress, CareerStageData standings, float waitTime) {
    // The texts are taken now, so a save writes the career as it was when it started.
    const std::string seriesName = EnumHelpers::Name(standings.SeriesId);
    std::vector<std::pair<std::string, std::string>> data = {{seriesName, standings.SerializeToJson()},
                                                             {std::string(CareerStatusDataKey), progress.SerializeToJson()}};
    const PlayFabManager* backend = PlayFabManager::Instance();
    if (!backend || !backend->IsClientLoggedIn()) {
        VOQDebug::LogWarning("The player is not logged in to the backend; the career save waits a frame.");
        co_await platform::NextFrame();
    }
    co_await platform::Seconds(waitTime);
    VOQDebug::LogFormat("Saving series {0} - {1}. {2}.", seriesName, progress.RaceSeriesIndex, seriesName);
    SendUserDataUpdate(std::move(data), {}, true, seriesName, false);
}

void CareerModeManager::SaveCompletedFullCareerMode() {
    VOQDebug::LogFormat("Saving completed full career series {0} - {1}", CompletedCareerModeKey, timesCompletedCareerMode_);
    // Sent directly rather than as a routine, so it has no delay and a reset cannot stop it.
    // Writing this key is also what marks the career as completed on later loads.
    SendUserDataUpdate({{std::string(CompletedCareerModeKey), std::to_string(timesCompletedCareerMode_)}}, {}, false,
                       std::string(CompletedCareerModeKey), false);
}

void CareerModeManager::ResetCareerModeData() {
    if (!IsCareerLoaded()) {
        VOQDebug::LogWarning("The career is not loaded yet, so there is nothing to reset.");
        return;
    }
    status_ = CareerStatus::InRaces;
    // Sent first, while the progress still names the series and race that are being given up.
    SendEvent(AnalyticsConstants::ResetCareerProgress, EnumHelpers::Name(progress_->SeriesId), progress_->RaceSeriesIndex);
    // A save still waiting would put the old career back after the removal.
    for (platform::RoutineHandle& save : pendingSaves_) StopRoutine(save);
    pendingSaves_.clear();
    cachedSeriesData_.reset();

    stages_.emplace();
    // The completed career flag is left alone by a reset, so it still decides between the first
    // Easy and the first Insane series here.
    progress_ = DefaultProgress();
    for (CarTypes car : CLASSES_IN_ORDER) {
        for (AIDifficulty level : LEVELS) {
            const Series series = GetStageId(car, level);
            (*stages_)[series].InitSeries(series);
        }
    }
    // The backend is reset by removing keys, not by writing fresh records: the next load fills a
    // missing key with its default. CompletedCareerModeKey is not in any list, so the count
    // remains.
    for (CarTypes car : CLASSES_IN_ORDER) {
        std::vector<std::string> removed;
        // The progress key belongs to no class, so it goes along with one of them and is removed
        // once: that update lists 1 + 4 = 5 keys, the other three list 4 each.
        if (car == CarTypes::WingedCar) removed.emplace_back(CareerStatusDataKey);
        for (AIDifficulty level : LEVELS) removed.push_back(EnumHelpers::Name(GetStageId(car, level)));
        SendUserDataUpdate({}, std::move(removed), false, EnumHelpers::Description(car), true);
    }
}

// The one way to the backend for saves and resets; a save passes only data and a reset only keys
// to remove. Both answers hold copies of `what` and `reset`, because `what` refers to the caller's
// string, which can be gone when an answer arrives.
void CareerModeManager::SendUserDataUpdate(std::vector<std::pair<std::string, std::string>> data, std::vector<std::string> removed,
                                           bool publicData, const std::string& what, bool reset) {
    PlayFabManager* backend = PlayFabManager::Instance();
    if (!backend) {
        VOQDebug::LogErrorFormat("No backend front: the career update of {0} is not sent.", what);
        return;
    }
    PlayFabManager::UserDataUpdate update;
    update.Data = std::move(data);
    update.KeysToRemove = std::move(removed);
    // Only the series saves ask for this; the completed count and the removals leave the update's
    // permission unset.
    if (publicData) update.Permission = PlayFabManager::UserDataPermission::Public;
    // The answers only log: nothing waits for them, and they may come after this manager is gone.
    backend->UpdateUserData(
        update,
        [what, reset] {
            if (reset)
                VOQDebug::LogFormat("Reset {0} career data", what);
            else
                VOQDebug::Log("Saved Career data on server.");
        },
        [what, reset](const PlayFabManager::PlayFabError& error) {
            if (reset) {
                // Only a failed reset is audible. Each class is its own update, so one reset can
                // fail for some classes and succeed for others.
                if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::error);
                VOQDebug::LogErrorFormat("Failed to reset {0} Career Data. {1}", what, error.Error);
            } else {
                VOQDebug::LogErrorFormat("Failed to saved career data. {0}", error.Error);
            }
        });
}
