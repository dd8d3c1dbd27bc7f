/*
 * Keeps the standings of one career series and turns finishing orders into points. InitSeries or
 * ResetScoreData fills the list with zeros, UpdateResults then adds one race at a time, and the
 * JSON pair stores and restores the record. Scores are found by name text, so the finishing orders
 * passed in must use the keys InitSeries made: the player's tag and the drivers' names.
 */
#include "ui/career/CareerStageData.h"

#include <limits>

#include "core/VOQDriver.h"
#include "core/VOQSerializerStrategy.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"

using Series = GameConstants::CareerSeries;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// In `CareerSeries` order: class blocks of four levels.
const std::array<const std::array<GameConstants::Driver, 8>*, 16> SERIES_FIELDS = {
    &GameConstants::MidgetEasyDrivers,           &GameConstants::MidgetMediumDrivers,
    &GameConstants::MidgetHardDrivers,           &GameConstants::MidgetInsaneDrivers,
    &GameConstants::NonWingedEasyDrivers,        &GameConstants::NonWingedMediumDrivers,
    &GameConstants::NonWingedHardDrivers,        &GameConstants::NonWingedInsaneDrivers,
    &GameConstants::WingedEasyDrivers,           &GameConstants::WingedMediumDrivers,
    &GameConstants::WingedHardDrivers,           &GameConstants::WingedInsaneDrivers,
    &GameConstants::BigBlockModifiedEasyDrivers, &GameConstants::BigBlockModifiedMediumDrivers,
    &GameConstants::BigBlockModifiedHardDrivers, &GameConstants::BigBlockModifiedInsaneDrivers,
};

// Indexed by the 0-based place. Nine entries cover a full field: the player and the eight drivers
// of a series.
constexpr int POINTS[] = {10, 8, 7, 6, 5, 4, 3, 2, 1};

}  // namespace

int CareerStageData::GetPointsForPosition(int position) {
    // Index 8 still earns 1 point; index 9 and negative values earn 0 instead of reading outside
    // the table.
    if (position < 0 || position >= static_cast<int>(std::size(POINTS))) return 0;
    return POINTS[position];
}

const std::array<GameConstants::Driver, 8>& CareerStageData::GetDriversForSeries(Series seriesId) {
    const int id = static_cast<int>(seriesId);
    // Checked while still signed, since a negative id would turn into a huge index. A valid id is
    // block × 4 + level: 5 is block 1, level 1, the medium non-winged field.
    if (id < 0 || id >= static_cast<int>(SERIES_FIELDS.size())) {
        VOQDebug::LogErrorFormat("Failed getting drivers for series {0}", id);
        return GameConstants::MidgetEasyDrivers;
    }
    return *SERIES_FIELDS[static_cast<std::size_t>(id)];
}

void CareerStageData::InitSeries(Series seriesId) {
    SeriesId = seriesId;
    // Emptied first, because emplace leaves an existing entry alone and its old score would
    // survive.
    CareerSeriesDriversAndScore.clear();
    CareerSeriesDriversAndScore.emplace(std::string(PLAYER_TAG), 0);
    for (GameConstants::Driver driver : GetDriversForSeries(seriesId)) {
        const VOQDriver* profile = GameConstants::GetDriverData(driver);
        // A driver without a profile still gets an entry, under its enum name.
        const std::string name = profile ? profile->RealName : EnumHelpers::Name(driver);
        // Two drivers with the same name share one entry, so the field is then one shorter.
        if (!CareerSeriesDriversAndScore.emplace(name, 0).second) VOQDebug::LogWarningFormat("Driver {0} already in career list.", name);
    }
}

void CareerStageData::UpdateResults(const std::vector<std::string>& finishingOrder) {
    for (std::size_t i = 0; i < finishingOrder.size(); ++i) {
        const int points = GetPointsForPosition(static_cast<int>(i));
        const std::string& key = finishingOrder[i];
        // The total is compared with the maximum less the points, because adding first could
        // itself overflow: with 10 points to add, anything above 2147483637 becomes 2147483647.
        if (auto entry = CareerSeriesDriversAndScore.find(key); entry != CareerSeriesDriversAndScore.end()) {
            // Stored standings come from the backend as any whole number: a total stops at
            // the most it can hold rather than wrapping round.
            entry->second = entry->second > std::numeric_limits<std::int32_t>::max() - points ? std::numeric_limits<std::int32_t>::max()
                                                                                              : entry->second + points;
        } else {
            CareerSeriesDriversAndScore.emplace(key, points);
            VOQDebug::LogErrorFormat(
                "This should not happen as you should be racing with the same drivers.  Driver {0} - Current score: {1}", key, points);
        }
    }
}

void CareerStageData::ResetScoreData(const std::vector<std::string>& finishingOrder) {
    CareerSeriesDriversAndScore.clear();
    // Whoever is not in the finishing order drops out of the standings, and a repeated key keeps
    // its first place. SeriesId is left as it was.
    for (const std::string& key : finishingOrder) CareerSeriesDriversAndScore.emplace(key, 0);
}

std::string CareerStageData::ToString() const {
    std::string text = platform::Format("Series Id: {0}\n", EnumHelpers::Name(SeriesId));
    for (const auto& [key, points] : CareerSeriesDriversAndScore) text += platform::Format("\n Driver: {0} - Score: {1}.", key, points);
    return text;
}

std::string CareerStageData::SerializeToJson() const {
    return VOQSerializerStrategy::Serialize(*this);
}

std::optional<CareerStageData> CareerStageData::DeserializeFromJson(std::string_view json) {
    return VOQSerializerStrategy::Deserialize<CareerStageData>(json);
}
